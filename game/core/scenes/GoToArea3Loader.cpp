/*
 * Deletes the listed deposit keys first and loads last, so the new scene no longer finds them in
 * the store when it starts.
 */
#include "game/core/scenes/GoToArea3Loader.h"

#include "engine/core/Services.h"
#include "engine/storage/PreferenceStore.h"
#include "game/core/manager/GameCalls.h"
#include "game/core/records/StorageKeys.h"

void GoToArea3Loader::GoToArea3AndResetPOIs() {
    engine::PreferenceStore& store = engine::Services::Store();
    for (const char* key : StorageKeys::kOldArea3Deposits) store.DeleteKey(key);
    KillAllTweens();
    engine::SceneManager::LoadScene("QvGame_LVL3");
}
