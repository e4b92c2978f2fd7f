// The settings across scenes, on the shipped scenes: music switched off in one scene starts off in
// the next, its toggle showing it and the scene's music muted (not stopped).

#include "tests/game/core/GameSceneFixture.h"

#include "game/core/effects/MusicPlayer.h"
#include "game/ui/panels/SettingsMenu.h"

namespace gamecore_tests {
namespace {

class SettingsTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        world_ = std::make_unique<engine::World>();
    }
    void TearDown() override {
        world_.reset();
        GameSceneFixture::TearDown();
    }
    void Load(const std::string& scene) {
        engine::SceneManager::LoadScene(scene);
        world_->Step(kFrame);
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name, scene);
        for (int i = 0; i < 30; ++i) world_->Step(kFrame);  // the music starts and reads the setting
    }
    static SettingsMenuToggle* Toggle(MenuSetting setting) {
        for (SettingsMenuToggle* t : engine::Object::FindObjectsOfType<SettingsMenuToggle>(true))
            if (t->menuSetting == setting) return t;
        return nullptr;
    }
    static engine::AudioSource* Music() {
        MusicPlayer* player = engine::Object::FindObjectOfType<MusicPlayer>();
        return player != nullptr ? player->audioSource.get() : nullptr;
    }
    std::unique_ptr<engine::World> world_;
};

TEST_F(SettingsTest, MusicSwitchedOffStaysOffInTheNextSceneMutedNotStopped) {
    Load("QvGame_LVL1");
    ASSERT_NE(Music(), nullptr);
    EXPECT_GT(Music()->volume, 0.0f);
    SettingsMenuToggle* music = Toggle(MenuSetting::Music);
    ASSERT_NE(music, nullptr);
    music->toggle->SetIsOn(false);  // as the player flips it
    EXPECT_EQ(Music()->volume, 0.0f);
    EXPECT_TRUE(Music()->isPlaying()) << "muted by volume, so it resumes where it is";

    Load("QvGame_Port");
    ASSERT_NE(Toggle(MenuSetting::Music), nullptr);
    EXPECT_FALSE(Toggle(MenuSetting::Music)->toggle->isOn());
    EXPECT_TRUE(Toggle(MenuSetting::SFX)->toggle->isOn());
    ASSERT_NE(Music(), nullptr);
    EXPECT_EQ(Music()->volume, 0.0f);

    Toggle(MenuSetting::Music)->toggle->SetIsOn(true);
    EXPECT_GT(Music()->volume, 0.0f);
}

}  // namespace
}  // namespace gamecore_tests
