#include "game/services/PlayfabLoginManager.h"

#include "game/core/Singletons.h"

namespace {
engine::Ref<PlayfabLoginManager> s_instance;
}

PlayfabLoginManager* PlayfabLoginManager::Instance() { return SceneSingleton(s_instance); }

void PlayfabLoginManager::Awake() { ClaimPersistentSingleton(*this, s_instance); }
