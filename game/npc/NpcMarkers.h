#pragma once
// Two empty markers on a child of an NPC model: an NPC's gun shots start at the first
// GunShootingPoint below it, and an enemy ship fires its cannonballs from the first
// CannonballSpawnTransform of its model.

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

class GunShootingPoint : public engine::Component {
    ENGINE_COMPONENT(GunShootingPoint, engine::Component)
};

class CannonballSpawnTransform : public engine::Component {
    ENGINE_COMPONENT(CannonballSpawnTransform, engine::Component)
};
