// Audio sources keep time headless: a source stops when its clip would, a one-shot copy is
// removed when its clip ends, and music goes to the output's one music track.

#include <fstream>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Services.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace rendertest {
namespace {

void Put32(std::string& s, uint32_t v) { for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff); }
void Put16(std::string& s, uint16_t v) { for (int i = 0; i < 2; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff); }

// A silent mono 16-bit PCM WAV of `seconds` at 8000 Hz.
std::string SilentWav(double seconds) {
    const uint32_t frames = static_cast<uint32_t>(seconds * 8000.0);
    std::string body = "WAVE";
    body += "fmt "; Put32(body, 16); Put16(body, 1); Put16(body, 1); Put32(body, 8000); Put32(body, 16000);
    Put16(body, 2); Put16(body, 16);
    body += "data"; Put32(body, frames * 2);
    body += std::string(frames * 2, '\0');
    std::string out = "RIFF";
    Put32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

std::filesystem::path ContentWithClips(const testing_support::TempFolder& folder) {
    std::filesystem::create_directories(folder / "audio");
    std::ofstream(folder / "audio/Swing.wav", std::ios::binary) << SilentWav(0.5);
    std::ofstream(folder / "audio/Music.wav", std::ios::binary) << SilentWav(0.25);
    return folder.path();
}

struct RecordingOutput : engine::AudioOutput {
    std::vector<std::string> calls;
    void PlayOneShot(const std::string& clip, float volume) override { calls.push_back("oneshot " + clip + " " + Text(volume)); }
    void PlayMusic(const std::string& clip, float volume) override { calls.push_back("music " + clip + " " + Text(volume)); }
    void SetMusicVolume(float volume) override { calls.push_back("volume " + Text(volume)); }
    void StopMusic() override { calls.push_back("stop"); }
    static std::string Text(float v) { return std::to_string(static_cast<int>(v * 100 + 0.5f)); }
};

// A base of its own, so the folder exists before the world is pointed at it.
struct ClipFolder {
    testing_support::TempFolder folder_;
};

class AudioSourceTest : private ClipFolder, public RenderWorldTest {
protected:
    AudioSourceTest() : RenderWorldTest(ContentWithClips(folder_)) {}
    ~AudioSourceTest() override { engine::AudioClipLibrary::Clear(); }
    engine::AudioSource* MakeTemplate() {
        engine::GameObject* fx = engine::GameObject::Create("FX");
        engine::GameObject* templ = engine::GameObject::Create("SoundTemplate");
        templ->transform().SetParent(&fx->transform());
        return templ->AddComponent<engine::AudioSource>();
    }
};

TEST_F(AudioSourceTest, AOneShotCopyIsRemovedAtTheEndOfTheFrameItsClipEnds) {
    engine::AudioSource* templ = MakeTemplate();
    engine::Transform* fx = templ->transform().parent();
    engine::Ref<engine::AudioSource> copy = engine::AudioSource::PlayCopy(*templ, "Swing", 0.2f, fx);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), templ);
    EXPECT_EQ(fx->childCount(), 2);
    EXPECT_TRUE(copy->isPlaying());
    EXPECT_FLOAT_EQ(copy->volume, 0.2f);

    // The clip is 0.5 s; sound runs on real time, so a paused world still hears it end.
    engine::Time::SetTimeScale(0.0f);
    Run(24, 0.02);  // 0.48 s
    EXPECT_TRUE(copy);
    Run(1, 0.02);  // 0.50 s: over, and gone at the end of this frame
    EXPECT_FALSE(copy);
    EXPECT_EQ(fx->childCount(), 1);
    EXPECT_FALSE(templ->isPlaying());  // the template itself never played
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(AudioSourceTest, CopiesOverlapAndAMissingClipMakesNoCopy) {
    engine::AudioSource* templ = MakeTemplate();
    templ->clip = "Music";
    templ->playOnAwake = true;  // the copy plays the clip it is given, not the template's
    RecordingOutput out;
    const engine::Services::Scope sound;  // ends before `out` does
    engine::Services::SetAudioOut(&out);
    engine::Transform* fx = templ->transform().parent();
    engine::AudioSource::PlayCopy(*templ, "Swing", 1.0f, fx);
    Run(10, 0.02);
    engine::AudioSource::PlayCopy(*templ, "Swing", 0.4f, fx);
    EXPECT_EQ(fx->childCount(), 3);
    EXPECT_EQ(out.calls, (std::vector<std::string>{"oneshot Swing 100", "oneshot Swing 40"}));
    Run(16, 0.02);  // the first ended, the second still sounds
    EXPECT_EQ(fx->childCount(), 2);

    testing_support::LogCapture log;
    EXPECT_EQ(engine::AudioSource::PlayCopy(*templ, "Nope", 1.0f, fx), nullptr);
    EXPECT_EQ(fx->childCount(), 2);
    ASSERT_FALSE(log.Errors().empty());
    EXPECT_NE(log.Errors().front().find("Nope"), std::string::npos);
}

TEST_F(AudioSourceTest, ASourceStopsWithItsClipUnlessItLoops) {
    engine::GameObject* go = engine::GameObject::Create("Speaker");
    auto* source = go->AddComponent<engine::AudioSource>();
    source->clip = "Music";
    source->Play();
    Run(13, 0.02);  // 0.26 s of a 0.25 s clip
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(go);  // not a copy: it stays

    source->loop = true;
    source->Play();
    Run(100, 0.02);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, LoopingSourcesAreTheMusicAndKeepPlayingMutedByVolume) {
    RecordingOutput out;
    const engine::Services::Scope sound;  // ends before `out` does
    engine::Services::SetAudioOut(&out);
    engine::GameObject* go = engine::GameObject::Create("MusicObject");
    auto* music = go->AddComponent<engine::AudioSource>();
    music->clip = "Music";
    music->loop = true;
    music->volume = 0.5f;
    music->Play();
    music->volume = 0.0f;
    Run(1);
    EXPECT_TRUE(music->isPlaying());
    music->volume = 0.5f;
    Run(1);
    engine::Object::Destroy(go);
    Run(1);
    EXPECT_EQ(out.calls, (std::vector<std::string>{"music Music 50", "volume 0", "volume 50", "stop"}));
}

}  // namespace
}  // namespace rendertest
