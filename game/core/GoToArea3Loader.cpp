#include "game/core/GoToArea3Loader.h"

#include "engine/storage/PreferenceStore.h"
#include "game/core/GameCalls.h"

void GoToArea3Loader::GoToArea3AndResetPOIs() {
    engine::PreferenceStore& store = engine::PreferenceStore::Main();
    for (const char* key : {"DEPOSIT_BountyBoard_Area3", "DEPOSIT_Agent_Area3", "DEPOSIT_CCTV_Area3", "DEPOSIT_Heli_Area3"})
        store.DeleteKey(key);
    KillAllTweens();
    engine::SceneManager::LoadScene("QvGame_LVL3");
}
