/*
 * Connects the debug panel's buttons to the game's managers. Start does all the wiring; the clicks
 * then go through the small helpers above it or the action methods below. Managers are looked up
 * at each click and not stored, so a button acts on whichever instance exists at that moment.
 */
#include "game/ui/panels/DebugMode.h"

#include "engine/core/Precondition.h"
#include "engine/core/Services.h"
#include "engine/storage/PreferenceStore.h"
#include "game/core/effects/HapticsManager.h"
#include "game/core/manager/QELGameManager.h"
#include "game/core/profile/PlayerProfile.h"

namespace {

// A button the scene leaves unset is skipped here, which lets Start list them all without checks.
// Listeners are added to those already on the button, not put in their place.
void AddListener(const engine::Ref<engine::Button>& button, std::function<void()> call) {
    if (engine::Button* b = button.get()) b->onClick.AddListener(std::move(call));
}

// Every grant goes through the wallet with no location, so its icons rise from the player.
void Grant(CarryableType ct, int amount) {
    // The wallet is reached through the game manager, so both must exist; if either is absent,
    // nothing is granted.
    QELGameManager* gm = QELGameManager::Instance();
    ENSURE_OR_RETURN(gm, "DebugMode: no QELGameManager for the wallet");
    PlayerCarryMultiple* wallet = gm->playerCarryMultiple.get();
    ENSURE_OR_RETURN(wallet, "DebugMode: no wallet to add to");
    wallet->AddItem(ct, amount, nullptr);
}

void AddExp(int amount) {
    PlayerProfile* profile = PlayerProfile::Instance();
    ENSURE_OR_RETURN(profile, "DebugMode: no profile for the experience");
    profile->AddExp(amount);
}

// A scene jump, without the transition.
void Load(const std::string& scene) {
    // Tested before the manager, so an unset scene name is ignored quietly and raises no failed
    // check.
    if (scene.empty()) return;
    QELGameManager* gm = QELGameManager::Instance();
    ENSURE_OR_RETURN(gm, "DebugMode: no QELGameManager to load " + scene);
    gm->LoadSceneCleanly(scene);
}

}  // namespace

void DebugMode::Start() {
    AddListener(addBadgesBtn, [this] { AddBadgesAction(); });
    AddListener(addMoneyBtn, [this] { AddMoneyAction(); });
    AddListener(addWoodBtn, [] { Grant(CarryableType::Wood, 10000); });
    AddListener(addFoodBtn, [] { Grant(CarryableType::Food, 10000); });
    AddListener(addGemsButton, [] { Grant(CarryableType::Gems, 1000); });
    AddListener(addXpButton, [] { AddExp(100); });
    AddListener(add3000XpButton, [] { AddExp(30000); });
    AddListener(clearPlayerPrefsBtn, [this] { ClearPlayerPrefsAction(); });
    AddListener(hapticsOnOffBtn, [this] { HapticsOnOff(); });

    // The table holds the addresses of this component's fields. The array itself ends with Start,
    // but each listener copies the pointer to its string, which stays valid as long as the
    // component does.
    const std::pair<const engine::Ref<engine::Button>*, const std::string*> jumps[] = {
        {&loadScene1Button, &scene1},   {&loadScene2Button, &scene2},   {&loadScene3Button, &scene3},
        {&loadScene4Button, &scene4},   {&loadScene5Button, &scene5},   {&loadScene6Button, &scene6},
        {&loadScene7Button, &scene7},   {&loadScene8Button, &scene8},   {&loadScene9Button, &scene9},
        {&loadScene10Button, &scene10}, {&loadScene11Button, &scene11}, {&loadSceneDungeon1Button, &dungeon1},
        {&loadSceneDungeon2Button, &dungeon2}, {&loadScenePortButton, &portScene},
        {&loadSceneOpenSeaButton, &openSeaScene},
    };
    // The name is read at the click, so a name changed after start is the one loaded.
    for (const auto& [button, scene] : jumps) AddListener(*button, [scene] { Load(*scene); });

    // With no game manager, these two buttons do nothing and log nothing, unlike the grants and
    // scene jumps.
    AddListener(showNpcsButton, [] {
        if (QELGameManager* gm = QELGameManager::Instance()) gm->ShowAllNPCs();
    });
    AddListener(hideNpcsButton, [] {
        if (QELGameManager* gm = QELGameManager::Instance()) gm->HideAllNPCs();
    });
}

void DebugMode::AddBadgesAction() { Grant(CarryableType::Keys, 10000); }

void DebugMode::AddMoneyAction() { Grant(CarryableType::Cash, 100000); }

void DebugMode::ClearPlayerPrefsAction() {
    engine::Log("Player prefs cleared!");
    // The store is emptied before the scene loads, so the scene starts without the old keys. With
    // sceneToLoad empty, the current scene keeps running with whatever it already has in memory.
    engine::Services::Store().DeleteAll();
    if (!sceneToLoad.empty()) engine::SceneManager::LoadScene(sceneToLoad);
}

void DebugMode::HapticsOnOff() {
    HapticsManager* haptics = HapticsManager::Instance();
    ENSURE_OR_RETURN(haptics, "DebugMode: no HapticsManager to switch");
    // Flips the manager's flag in memory only and writes nothing to the store here; the log line
    // reads the flag after the change.
    haptics->isHapticOn = !haptics->isHapticOn;
    engine::Log(std::string("Haptic set to ") + (haptics->isHapticOn ? "True" : "False"));
}
