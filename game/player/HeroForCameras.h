#pragma once
// How the cameras find the hero: QELGameManager.pc once the game manager's branch builds on the
// object layer; until then the hero's controller registers itself here when it spawns.
//
// TODO(gamecore): return QELGameManager::Instance()->pc's transform and drop SetHeroForCameras.

namespace engine {
class Transform;
}

// The live hero's transform, or null when no hero exists.
engine::Transform* HeroForCameras();
// Sets (or, with null, clears) the hero the cameras pick up; the handle empties itself when the
// hero is destroyed.
void SetHeroForCameras(engine::Transform* hero);
