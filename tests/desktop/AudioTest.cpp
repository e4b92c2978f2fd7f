/*
 * Tests engine::Audio in three situations: never opened, opened on SDL's dummy driver, and opened
 * where there may be no sound device. The first needs only the clip files; the fixture opens the
 * device and then loads the folder, so its tests start with four clips ready to play. The last
 * captures both the engine log and the process's standard error around one Open and Close, to
 * check what a failed start prints.
 */
#include "engine/desktop/Audio.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/Log.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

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
        // Set before Open, as SDL reads this variable when it starts its audio.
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
    // Zero volume means muted, not stopped: the music plays on and can be turned up again.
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

    testing_support::LogCapture log;
    audio_.PlayOneShot("NoSuchClip", 1.0f);
    audio_.PlayMusic("NoSuchMusic", 1.0f);
    const std::vector<std::string> errors = log.Errors();
    // One error from the one-shot and one from the music, in call order, so errors[0] is the one
    // naming NoSuchClip.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("\"NoSuchClip\""), std::string::npos);
    EXPECT_EQ(audio_.playingOneShots(), 2);
}

// Standard error, written by this process and the libraries it loads, collected while it lives.
class StderrCapture {
public:
    // Repoints the file descriptor itself, so text that C libraries write is caught too. The flush
    // sends what is already buffered to the old target, and the duplicate in saved_ is what
    // Restore puts back.
    explicit StderrCapture(const std::filesystem::path& file) : file_(file) {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, STDERR_FILENO);
        close(fd);
    }
    ~StderrCapture() { Restore(); }
    // Ends the capture before reading, so the file is complete and later output goes to the real
    // standard error.
    std::string Text() {
        Restore();
        std::ifstream in(file_, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    void Restore() {
        // Text and the destructor both come here; -1 marks the descriptor as already put back, so
        // the second call does nothing.
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }
    std::filesystem::path file_;
    int saved_ = -1;
};

// On a machine without a sound card: SDL's own choice of driver, and ALSA asked for by name (the
// driver whose library prints each step of its failed search).
TEST(AudioWithoutADevice, IsOneInfoLineAndNoDriverNoise) {
    testing_support::TempFolder temp;
    ASSERT_TRUE(temp.valid());
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied, because the setenv and unsetenv calls below may invalidate the pointer from getenv.
    const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
    for (const std::optional<std::string>& driver : {std::optional<std::string>(), std::optional<std::string>("alsa")}) {
        SCOPED_TRACE(driver.value_or("SDL's choice"));
        if (driver) setenv("SDL_AUDIODRIVER", driver->c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");

        testing_support::LogCapture log;
        StderrCapture captured(temp / "stderr.txt");
        engine::Audio audio;
        const bool opened = audio.Open();
        // Closed before the text is read, so noise made while shutting down counts as well.
        audio.Close();
        const std::string noise = captured.Text();
        if (opened) continue;  // this machine has sound there

        const std::vector<testing_support::LogCapture::Line>& lines = log.Entries();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, engine::LogLevel::Info) << lines[0].text;
        EXPECT_EQ(lines[0].text.rfind("Audio: no sound device (", 0), 0u) << lines[0].text;
        EXPECT_EQ(noise, "") << "an info line goes to stdout; the drivers keep quiet";
    }
    if (saved) setenv("SDL_AUDIODRIVER", saved->c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
