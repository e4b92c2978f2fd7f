/*
 * Deletes the stored keys in kOldArea3Deposits, then loads the area's scene.
 */
#include "game/core/GoToArea3Loader.h"

#include "engine/core/Services.h"
#include "engine/storage/PreferenceStore.h"
#include "game/core/GameCalls.h"
#include "game/core/StorageKeys.h"

void GoToArea3Loader::GoToArea3AndResetPOIs() {
    engine::PreferenceStore& store = engine::Services::Store();
    for (const char* key : StorageKeys::kOldArea3Deposits) store.DeleteKey(key);
    // Done before loading, so no tween or deferred call of the old scene runs on.
    KillAllTweens();
    engine::SceneManager::LoadScene("QvGame_LVL3");
}
