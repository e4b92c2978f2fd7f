#include "game/player/HeroForCameras.h"

#include "engine/core/Ref.h"
#include "engine/scene/Transform.h"

namespace {
engine::Ref<engine::Transform> gHero;  // empty when no hero has spawned or it was destroyed
}

engine::Transform* HeroForCameras() { return gHero.get(); }

void SetHeroForCameras(engine::Transform* hero) { gHero = hero; }
