/*
 * Builds small sound files in memory, writes them to a folder made for the running test, and
 * checks what engine::ReadAudioClip and ReadAudioClipFolder report about them. Wav assembles the
 * bytes, the fixture's Write puts them on disk and hands back the path, and the reader gets that
 * path, so the real file route is exercised. Refused files are judged by both the empty result and
 * the captured error log. The last test reads the game's own audio folder instead.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "tests/support/LogCapture.h"

namespace {

namespace fs = std::filesystem;

// Writes the lowest byte first, as WAV needs whatever the host's byte order: 22050 is 0x5622 and
// becomes 22 56 00 00.
void Put32(std::string& s, uint32_t v) { for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff); }
void Put16(std::string& s, uint16_t v) { for (int i = 0; i < 2; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff); }

// A PCM WAV with an extra chunk before "fmt " and an odd-sized one before "data", so the chunk
// walk has to honour sizes and padding. `claimed` overrides the data size in the header.
std::string Wav(int rate, int channels, int bits, uint32_t frames, int64_t claimed = -1) {
    // Bytes in one frame across all channels: 2 channels of 24 bits give 2 * 24 / 8 = 6.
    uint32_t block = static_cast<uint32_t>(channels * bits / 8);
    std::string body = "WAVE";
    body += "LIST"; Put32(body, 4); body += "INFO";
    body += "fmt "; Put32(body, 16); Put16(body, 1); Put16(body, static_cast<uint16_t>(channels));
    Put32(body, static_cast<uint32_t>(rate)); Put32(body, static_cast<uint32_t>(rate) * block);
    Put16(body, static_cast<uint16_t>(block)); Put16(body, static_cast<uint16_t>(bits));
    // The size says 3 while 4 bytes follow: chunks start on even offsets, and the pad byte is not
    // counted. A reader that skips just 3 bytes misses "data".
    body += "junk"; Put32(body, 3); body += "abc"; body += '\0';
    // Any claim from 0 up replaces the size field alone; the sample bytes written below still
    // follow `frames`.
    body += "data"; Put32(body, claimed >= 0 ? static_cast<uint32_t>(claimed) : frames * block);
    body += std::string(frames * block, '\0');
    std::string out = "RIFF";
    Put32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

class AudioClipFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder's, so tests of this fixture don't see each other's
        // files.
        dir_ = fs::temp_directory_path() / ("clips_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Write(const std::string& name, const std::string& bytes) {
        std::string path = (dir_ / name).string();
        // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
        // before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    fs::path dir_;
};

TEST_F(AudioClipFiles, WavLengthComesFromTheHeader) {
    struct Case { int rate, channels, bits; uint32_t frames; double seconds; };
    // Seconds are frames over rate, whatever the channels and bits: 12000 / 48000 = 0.25, though
    // that clip holds 72000 bytes.
    const Case cases[] = {{22050, 1, 16, 11025, 0.5}, {44100, 2, 16, 44100, 1.0}, {8000, 1, 8, 2000, 0.25}, {48000, 2, 24, 12000, 0.25}};
    for (const Case& c : cases) {
        auto clip = engine::ReadAudioClip(Write("Swing.wav", Wav(c.rate, c.channels, c.bits, c.frames)));
        ASSERT_TRUE(clip.has_value());
        EXPECT_EQ(clip->name, "Swing");
        EXPECT_EQ(clip->sampleRate, c.rate);
        EXPECT_EQ(clip->channels, c.channels);
        EXPECT_EQ(clip->frames, c.frames);
        EXPECT_DOUBLE_EQ(clip->length(), c.seconds);
    }
}

TEST_F(AudioClipFiles, HeaderClaimingMoreDataThanTheFileHoldsIsCutToTheFile) {
    // The header claims 1000000 bytes but 200 follow; at 2 bytes a frame that leaves 100 frames.
    auto clip = engine::ReadAudioClip(Write("Cut.wav", Wav(22050, 1, 16, 100, 1000000)));
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(clip->frames, 100);
}

TEST_F(AudioClipFiles, BadFilesAreRefusedWithTheirNameInTheLog) {
    testing_support::LogCapture log;
    std::string wav = Wav(22050, 1, 16, 10);
    const std::pair<const char*, std::string> bad[] = {
        {"text.wav", "hello, not a sound"},
        {"nodata.wav", wav.substr(0, 12 + 12 + 24)},  // header, LIST, fmt; no data chunk
        {"zero.wav", Wav(0, 1, 16, 10)},
        {"fake.ogg", "OggS but nothing else"},
    };
    for (const auto& [name, bytes] : bad) EXPECT_FALSE(engine::ReadAudioClip(Write(name, bytes)).has_value()) << name;
    EXPECT_FALSE(engine::ReadAudioClip((dir_ / "missing.wav").string()).has_value());
    const std::vector<std::string> errors = log.Errors();
    // One error for each of the four bad files and one for the missing file, in the order they
    // were read.
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_NE(errors[0].find("text.wav"), std::string::npos);
    EXPECT_NE(errors[4].find("missing.wav"), std::string::npos);
}

TEST_F(AudioClipFiles, FolderReadsSoundFilesSortedAndSkipsTheRest) {
    Write("b.wav", Wav(22050, 1, 16, 22050));
    // Written after b.wav and with its extension in capitals, so both the sorting and the case of
    // the extension are tested.
    Write("a.WAV", Wav(22050, 1, 16, 2205));
    Write("notes.txt", "not a clip");
    Write("broken.wav", "nope");
    auto clips = engine::ReadAudioClipFolder(dir_.string());
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0].name, "a");
    EXPECT_EQ(clips[1].name, "b");
    EXPECT_DOUBLE_EQ(clips[1].length(), 1.0);
}

TEST(AudioClipContent, TheGamesClipsHaveLengths) {
    auto clips = engine::ReadAudioClipFolder(std::string(GAME_SOURCE_CONTENT_DIR) + "/audio");
    std::map<std::string, double> lengths;
    for (const auto& c : clips) lengths[c.name] = c.length();
    for (const char* name : {"CashPickup", "SwordSwing", "LevelUp", "MusicLoop"}) {
        // Checked first because operator[] below would add a missing name with length 0.
        ASSERT_TRUE(lengths.count(name)) << name;
        EXPECT_GT(lengths[name], 0.05) << name;
    }
    EXPECT_GT(lengths["MusicLoop"], lengths["CashPickup"]);
}

}  // namespace
