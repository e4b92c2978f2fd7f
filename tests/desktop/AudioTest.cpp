#include "engine/desktop/Audio.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"

namespace {

const std::string kAudioFolder = std::string(GAME_SOURCE_CONTENT_DIR) + "/audio";

TEST(Audio, ClipLengthsAreKnownWithoutADevice) {
    engine::Audio audio;
    EXPECT_EQ(audio.LoadFolder(kAudioFolder), 4u);
    EXPECT_NEAR(audio.ClipLength("MusicLoop"), 4.0, 0.01);
    EXPECT_GT(audio.ClipLength("CashPickup"), 0.1);
    EXPECT_EQ(audio.ClipLength("Nothing"), 0.0);
    audio.PlayOneShot("CashPickup", 1.0f);  // no device: silently nothing
    EXPECT_EQ(audio.playingOneShots(), 0);
}

// SDL's dummy driver consumes sound without a sound card, so this runs on any machine.
class AudioDevice : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(audio_.Open());
        ASSERT_EQ(audio_.LoadFolder(kAudioFolder), 4u);
    }
    engine::Audio audio_;
};

TEST_F(AudioDevice, MutedMusicKeepsPlaying) {
    audio_.PlayMusic("MusicLoop", 0.6f);
    EXPECT_TRUE(audio_.musicPlaying());
    EXPECT_EQ(audio_.musicClip(), "MusicLoop");
    audio_.SetMusicVolume(0.0f);
    EXPECT_TRUE(audio_.musicPlaying());
    EXPECT_EQ(audio_.musicVolume(), 0.0f);
    audio_.SetMusicVolume(0.8f);
    EXPECT_TRUE(audio_.musicPlaying());
    audio_.StopMusic();
    EXPECT_FALSE(audio_.musicPlaying());
}

TEST_F(AudioDevice, OneShotsOverlapAndUnknownClipsAreLogged) {
    audio_.PlayOneShot("SwordSwing", 1.0f);
    audio_.PlayOneShot("CashPickup", 0.5f);
    EXPECT_EQ(audio_.playingOneShots(), 2);

    std::vector<std::string> errors;
    int sink = engine::AddLogSink([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Error) errors.push_back(line);
    });
    audio_.PlayOneShot("NoSuchClip", 1.0f);
    audio_.PlayMusic("NoSuchMusic", 1.0f);
    engine::RemoveLogSink(sink);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("\"NoSuchClip\""), std::string::npos);
    EXPECT_EQ(audio_.playingOneShots(), 2);
}

}  // namespace
