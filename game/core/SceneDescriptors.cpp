// The scene descriptors: they only hold data.
#include "game/core/OpenSeaManager.h"
#include "game/core/SceneSpecifics.h"
#include "game/core/Singletons.h"

namespace {
// Both caches outlive a scene change: the handle empties with its object, and the next Instance()
// call searches the scene again.
engine::Ref<OpenSeaManager> s_openSea;
engine::Ref<SceneSpecifics> s_specifics;
}  // namespace

OpenSeaManager* OpenSeaManager::Instance() { return SceneSingleton(s_openSea); }

SceneSpecifics* SceneSpecifics::Instance() { return SceneSingleton(s_specifics); }

void SceneSpecifics::PaintFlagsBlue() { ++flagsPaintedBlue; }
