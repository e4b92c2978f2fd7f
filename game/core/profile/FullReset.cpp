/*
 * Empties the running world and the preference store, then loads sceneToLoad. Start queues every
 * step at once, and only the rising delays put them in order. This object must survive its own
 * clean-up, because the last call still reads the scene name from it.
 */
#include "game/core/profile/FullReset.h"

#include "engine/core/Services.h"
#include "engine/storage/PreferenceStore.h"
#include "game/core/manager/GameCalls.h"

void FullReset::Start() { FullResetOnScene(); }

void FullReset::FullResetOnScene() {
    engine::Log("<color=orange>FullReset: wiping every object and every stored value</color>");
    CallLater(*this, 0.35, [this] { DestroyEverythingElse(); });
    CallLater(*this, 0.85, [] { engine::Services::Store().DeleteAll(); });
    CallLater(*this, 0.95, [] { engine::Services::Store().Flush(); });
    // The second wipe removes whatever was written to the store after the first.
    CallLater(*this, 1.35, [] { engine::Services::Store().DeleteAll(); });
    CallLater(*this, 1.45, [] { engine::Services::Store().Flush(); });
    CallLater(*this, 1.55, [this] {
        engine::Log("FullReset: starting over in " + sceneToLoad);
        engine::SceneManager::LoadScene(sceneToLoad);
    });
}

void FullReset::DestroyEverythingElse() {
    // This object goes to the top level first, so destroying what held it leaves it be.
    transform().SetParent(nullptr, true);
    engine::GameObject* self = &gameObject();
    // Iterates over a copy of the root list; children go with their roots.
    const std::vector<engine::GameObject*> roots = engine::World::Current().roots();
    for (engine::GameObject* root : roots)
        if (root != self) Destroy(root);
}
