// The developer panel's buttons, pressed with the panel open over the paused world: the grants go
// through the wallet and are saved, the scene jumps load their scenes, clearing the stored data
// deletes every key before its scene loads.

#include "tests/game/core/GameSceneFixture.h"

#include "game/core/records/StorageKeys.h"
#include "game/player/carry/PlayerCarryMultiple.h"
#include "game/ui/panels/DebugMode.h"
#include "tests/support/DeveloperRun.h"

namespace gamecore_tests {
namespace {

// Drives the DebugMode component with real button presses and reads the results back from the
// stored profile, the key store, the log and the active scene. Opened starts a scene, gives it a
// wallet, fills the chosen button fields of the panel and opens the panel through the HUD's debug
// button. A test then fetches a button by its member pointer and hands it to Press, which fails
// the test when the button is missing or refuses presses. Opened has to run first, since it sets
// the panel pointer that the other steps use.
void Press(engine::Button* button) {
    // A fatal assertion here leaves Press alone; the calling test carries on with its next line.
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->AcceptsPress()) << button->gameObject().name() << " cannot be pressed";
    button->OnPointerClick(engine::PointerEvent{});
}

class DebugModeTest : public GameSceneFixture {
protected:
    // The time scale is global and the open panel leaves it near zero, so it is put back before
    // the next test can inherit it.
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        GameSceneFixture::TearDown();
    }

    // The scene with its panel given one button per field in `buttons`, and the panel opened.
    Scene Opened(const std::vector<engine::Ref<engine::Button> DebugMode::*>& buttons) {
        Scene s = StartScene();
        s.gm->playerCarryMultiple = world().CreateGameObject("Wallet")->AddComponent<PlayerCarryMultiple>();
        panel_ = s.main.developerPanel->GetComponent<DebugMode>();
        for (size_t k = 0; k < buttons.size(); ++k) {
            // Writes through the member pointer, so one loop can fill whichever fields a test asks
            // for. The buttons stand 90 units apart: y is 300 for the first, 210 for the second.
            panel_->*buttons[k] = ui_tests::UiButton(panel_->gameObject(), "Cheat" + std::to_string(k), {0.5f, 0.5f},
                                                     {0, 300.0f - 90.0f * k});
        }
        Play(1.2);
        Press(s.main.debug);
        Play(0.35);
        return s;
    }
    engine::Button* Button(engine::Ref<engine::Button> DebugMode::*field) const { return (panel_->*field).get(); }

    int Stored(const std::string& key) {
        std::optional<Player> p = StoredProfile();
        // -1 marks a missing profile or inventory, so it can't be mistaken for a currency that is
        // merely absent, which gives 0.
        if (!p || !p->inventory) return -1;
        for (const AttributeData& item : p->inventory->items)
            if (item.key == key) return std::stoi(item.value);
        return 0;
    }

    // Set by Opened and replaced on each further call; null before the first.
    DebugMode* panel_ = nullptr;
    testing_support::DeveloperRun developer_;  // the panel opens in a developer's run only
};

TEST_F(DebugModeTest, TheGrantsGoIntoTheWalletAndAreSaved) {
    struct Case {
        engine::Ref<engine::Button> DebugMode::*button;
        const char* key;
        int amount;
    };
    const Case cases[] = {{&DebugMode::addMoneyBtn, "cash", 100000}, {&DebugMode::addBadgesBtn, "skulls", 10000},
                          {&DebugMode::addWoodBtn, "wood", 10000},   {&DebugMode::addFoodBtn, "food", 10000},
                          {&DebugMode::addGemsButton, "gems", 1000}};
    std::vector<engine::Ref<engine::Button> DebugMode::*> buttons;
    for (const Case& c : cases) buttons.push_back(c.button);
    Scene s = Opened(buttons);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Press(Button(c.button));
        EXPECT_EQ(Stored(c.key), c.amount);
        // The second press tells adding from setting: cash goes from 100000 to 200000.
        Press(Button(c.button));
        EXPECT_EQ(Stored(c.key), 2 * c.amount);
    }
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1e-5f) << "the world stays paused behind the panel";
}

TEST_F(DebugModeTest, TheExperienceButtonsAddTheirAmountsAndLevelUp) {
    Scene s = Opened({&DebugMode::addXpButton, &DebugMode::add3000XpButton});
    Press(Button(&DebugMode::addXpButton));
    EXPECT_EQ(StoredProfile()->playerExp, 100);
    Press(Button(&DebugMode::add3000XpButton));
    EXPECT_EQ(StoredProfile()->playerExp, 30100);
    Play(0.1);
    // 30100 experience is far past 90, where level 3 starts, so this pins a single level step per
    // gain.
    EXPECT_EQ(s.profile->player.playerLevel, 2) << "one level now, the next ones on later gains";
}

TEST_F(DebugModeTest, TheSceneJumpsLoadTheirScenesAndAnEmptyNameStays) {
    struct Case {
        engine::Ref<engine::Button> DebugMode::*button;
        std::string DebugMode::*scene;
        const char* name;  // empty: no scene set
    };
    const Case cases[] = {{&DebugMode::loadScenePortButton, &DebugMode::portScene, "QvGame_Port"},
                          {&DebugMode::loadSceneOpenSeaButton, &DebugMode::openSeaScene, "QvGame_OpenSea"},
                          {&DebugMode::loadScene1Button, &DebugMode::scene1, "QvGame_LVL1"},
                          {&DebugMode::loadScene2Button, &DebugMode::scene2, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A jump replaces the active scene, so each case opens a new one with its own panel.
        Scene s = Opened({c.button});
        panel_->*c.scene = c.name;
        const std::string before = engine::SceneManager::GetActiveScene().name;
        Press(Button(c.button));
        Play(1.0 / 60);
        // An empty name has the terminator as its first character, so the expected scene is then
        // the one active before the press.
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name, *c.name ? c.name : before);
    }
}

TEST_F(DebugModeTest, ClearingTheStoredDataDeletesEveryKeyThenLoadsItsScene) {
    Scene s = Opened({&DebugMode::clearPlayerPrefsBtn});
    panel_->sceneToLoad = "QvGame_LVL1";
    // A key outside the profile shows that the clearing reaches further than the profile.
    store().SetInt(StorageKeys::BossKilled(Area::Area1), 1);
    ASSERT_TRUE(store().HasKey(StorageKeys::kPlayerProfile));
    LogCapture log;
    Press(Button(&DebugMode::clearPlayerPrefsBtn));
    EXPECT_NE(log.Find("Player prefs cleared!"), nullptr);
    // Checked before the next frame loads the new scene, so nothing that scene stores can blur the
    // result.
    EXPECT_FALSE(store().HasKey(StorageKeys::BossKilled(Area::Area1)));
    EXPECT_FALSE(store().HasKey(StorageKeys::kPlayerProfile));
    Play(1.0 / 60);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "QvGame_LVL1");
}

TEST_F(DebugModeTest, TheHapticsButtonFlipsTheSwitchButNotTheSavedSetting) {
    Scene s = Opened({&DebugMode::hapticsOnOffBtn});
    auto* haptics = world().CreateGameObject("Haptics")->AddComponent<HapticsManager>();
    // Set by hand so that the first press is known to switch off, whatever the default.
    haptics->isHapticOn = true;
    LogCapture log;
    Press(Button(&DebugMode::hapticsOnOffBtn));
    EXPECT_FALSE(haptics->isHapticOn);
    EXPECT_NE(log.Find("Haptic set to False"), nullptr);
    Press(Button(&DebugMode::hapticsOnOffBtn));
    EXPECT_TRUE(haptics->isHapticOn);
    EXPECT_TRUE(StoredProfile()->gameSettings->isHapticOn);
}

}  // namespace
}  // namespace gamecore_tests
