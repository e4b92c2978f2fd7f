// Sound effects, loot thrown out of a point, haptics and music, gated by the profile's switches.

#include "tests/game/core/GameSceneFixture.h"

#include <map>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "game/player/carry/PickupBase.h"

namespace gamecore_tests {
namespace {

using EffectsTest = GameSceneFixture;

// The sources playing one-shot copies under the manager (its switched-off template excluded).
std::vector<engine::AudioSource*> SoundCopies(const FXManager& fx) {
    std::vector<engine::AudioSource*> copies;
    // Only direct children are visited, so a source nested deeper under the manager is not
    // counted. Children without an AudioSource are passed over.
    for (engine::Transform* child : fx.transform().children()) {
        engine::AudioSource* source = child->gameObject().GetComponent<engine::AudioSource>();
        if (source != nullptr && child->gameObject().activeSelf()) copies.push_back(source);
    }
    return copies;
}

TEST_F(EffectsTest, WithSoundEffectsOffNoCopyOfTheSourceIsMade) {
    SceneSetup setup;
    setup.firstRun.gameSettings->isSFX = false;
    Scene s = StartScene(setup);
    LogCapture log;
    // The baseline is taken after the scene has started, so its own objects are already in the
    // count. The frame stepped before the comparison gives a late creation the chance to show up.
    const std::size_t objects = world().objectCount();
    s.fx->PlaySoundFX("SwordSwing", 0.2f);
    world().Step(kFrame);
    EXPECT_EQ(world().objectCount(), objects);
    EXPECT_TRUE(SoundCopies(*s.fx).empty());
    // The same log text is required in the next test, where effects are on, so its absence here
    // shows that the call stopped early.
    EXPECT_EQ(log.Find("PlaySoundFX:"), nullptr);
}

TEST_F(EffectsTest, ASoundEffectCopyPlaysUnderTheManagerUntilItsClipEnds) {
    Scene s = StartScene();
    const std::optional<engine::AudioClip> clip = engine::AudioClipLibrary::Find("SwordSwing");
    ASSERT_TRUE(clip);
    // The length is read from the clip itself, so the waits below follow the sound if it is
    // replaced. A length of zero would make the halfway check meaningless, hence the assertion
    // after it.
    const double length = clip->length();
    ASSERT_GT(length, 0.0);
    s.fx->audioSource->volume = 0.9f;  // the template's own volume is not what plays
    LogCapture log;
    s.fx->PlaySoundFX("SwordSwing", 0.2f);
    s.fx->PlaySoundFX("SwordSwing", 0.2f);  // sounds overlap
    EXPECT_NE(log.Find("PlaySoundFX:SwordSwing"), nullptr);
    // Both calls fall in the same frame and still give two copies, so a second effect does not
    // replace the first one of the same name.
    ASSERT_EQ(SoundCopies(*s.fx).size(), 2u);
    for (const engine::AudioSource* copy : SoundCopies(*s.fx)) {
        EXPECT_EQ(copy->clip, "SwordSwing");
        EXPECT_FLOAT_EQ(copy->volume, 0.2f);
        EXPECT_FALSE(copy->loop);
        EXPECT_TRUE(copy->isPlaying());
    }
    EXPECT_FALSE(s.fx->audioSource->isPlaying()) << "the template itself stays silent";
    // Removed on real time: a paused world does not keep the copies.
    engine::Time::SetTimeScale(0.0f);
    // Two waits bracket the clip's end: both copies must still be there at half its length, and
    // both must be gone 0.1 s after its full length.
    Play(length * 0.5);
    EXPECT_EQ(SoundCopies(*s.fx).size(), 2u);
    Play(length * 0.5 + 0.1);
    EXPECT_TRUE(SoundCopies(*s.fx).empty());
    EXPECT_NE(s.fx->audioSource.get(), nullptr) << "the template stays for the next effect";
}

TEST_F(EffectsTest, AnUnknownClipIsLoggedAndNoCopyIsMade) {
    Scene s = StartScene();
    LogCapture log;
    const std::size_t objects = world().objectCount();
    s.fx->PlaySoundFX("NoSuchClip", 1.0f);
    EXPECT_TRUE(SoundCopies(*s.fx).empty());
    EXPECT_EQ(world().objectCount(), objects);
    // An unknown name is reported as an error entry in the log. The test asks only that there is
    // one, not how it is worded.
    EXPECT_FALSE(log.Errors().empty());
}

TEST_F(EffectsTest, EachSwingPicksOneOfTheSwordSoundsAtRandom) {
    Scene s = StartScene();
    // The empty list has to be checked before the names are filled in; its result is an empty
    // name.
    EXPECT_EQ(s.fx->RandomSwordSound(), "") << "no sword sounds, nothing to play";
    s.fx->swordSound = {"SwingA", "SwingB", "SwingC"};
    std::map<std::string, int> picked;
    // With an even choice among three names, 300 draws give about 100 each with a standard
    // deviation near 8. The floor of 50 is some six deviations lower, so chance alone practically
    // never fails the test, while a name that is hardly ever picked does.
    for (int i = 0; i < 300; ++i) ++picked[s.fx->RandomSwordSound()];
    ASSERT_EQ(picked.size(), 3u) << "only the listed sounds, each of them at some swing";
    for (const auto& [name, count] : picked) {
        // Three distinct names alone would not prove that they are the listed ones, so each is
        // checked as well.
        EXPECT_TRUE(name == "SwingA" || name == "SwingB" || name == "SwingC") << name;
        EXPECT_GT(count, 50) << name;
    }
}

// Pickups whose component is still disabled are returned too; the sea test relies on this to get
// hold of loot that is waiting to become collectable.
std::vector<PickupBase*> Pickups() { return engine::Object::FindObjectsOfType<PickupBase>(true); }

TEST_F(EffectsTest, LootOnTheSeaIsFiveAndAHalfTimesBiggerAndWaitsBeforeItCanBeCollected) {
    SceneSetup setup;
    setup.area = Area::OpenSeaWater;
    Scene s = StartScene(setup);
    Play(0.7);  // the ship is out
    // The sea size is checked only once the player's current base is the boat, so the test stops
    // here if the switch has not happened in 0.7 s.
    ASSERT_EQ(s.gm->pcBase.get(), s.gm->pcBoat.get());
    const float templateScale = 0.8f;  // content/templates/CashPickup.json

    // Three pickups around (10, 0, 10): 3.0 is the spread, 1.5 the seconds before they can be
    // collected, and the last two values arrive in each pickup as shouldGoToInventory and
    // amountToGive.
    s.fx->SpawnPickupsAtPosition(s.fx->cashPickup, 3, {10, 0, 10}, 3.0f, 1.5f, true, 25);
    std::vector<PickupBase*> pickups = Pickups();
    ASSERT_EQ(pickups.size(), 3u);
    for (PickupBase* p : pickups) {
        // The exact factor is 5.625, so a template scale of 0.8 becomes 4.5. On an island the same
        // template becomes 1.0.
        EXPECT_NEAR(p->transform().localScale().x, templateScale * 5.625f, 1e-4f);
        EXPECT_NEAR(p->transform().localScale().y, templateScale * 5.625f, 1e-4f);
        EXPECT_FALSE(p->enabled());
        EXPECT_TRUE(p->shouldGoToInventory);
        EXPECT_EQ(p->amountToGive, 25);
    }
    Play(1.4);
    for (PickupBase* p : pickups) {
        EXPECT_FALSE(p->enabled()) << "collectable before 1.5 s";
        // Landed within the spread, 0.1 up.
        const glm::vec3 at = p->transform().position();
        // The spread is checked on each axis by itself, so loot may land anywhere in a 6 by 6
        // square, and a corner about 4.24 from the centre still passes.
        EXPECT_LE(std::abs(at.x - 10.0f), 3.0f + 1e-4f);
        EXPECT_LE(std::abs(at.z - 10.0f), 3.0f + 1e-4f);
        EXPECT_NEAR(at.y, 0.1f, 1e-4f);
    }
    // 1.4 s and 0.15 s make 1.55 s, just past the 1.5 s wait, so the two checks close in on the
    // moment of enabling from both sides.
    Play(0.15);
    for (PickupBase* p : pickups) EXPECT_TRUE(p->enabled());
}

TEST_F(EffectsTest, LootOnAnIslandIsAQuarterBiggerAndNothingIsThrownForNoCount) {
    Scene s = StartScene();
    // Zero and a negative count both throw nothing. They come before the real throw so that the
    // single pickup found afterwards can only be from that one.
    s.fx->SpawnPickupsAtPosition(s.fx->cashPickup, 0, {0, 0, 0}, 3.0f, 0.5f, false, 1);
    s.fx->SpawnPickupsAtPosition(s.fx->cashPickup, -2, {0, 0, 0}, 3.0f, 0.5f, false, 1);
    EXPECT_TRUE(Pickups().empty());
    s.fx->SpawnPickupsAtPosition(s.fx->cashPickup, 1, {0, 0, 0}, 3.0f, 0.5f, false, 1);
    ASSERT_EQ(Pickups().size(), 1u);
    EXPECT_NEAR(Pickups()[0]->transform().localScale().z, 0.8f * 1.25f, 1e-4f);
}

TEST_F(EffectsTest, HapticsPlayOnlyWhileTheSwitchCopiedFromTheProfileIsOn) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        store().DeleteAll();  // a first run each time: the scene's record decides
        SceneSetup setup;
        setup.firstRun.gameSettings->isHapticOn = on;
        StartScene(setup);
        HapticsManager* haptics = world().CreateGameObject("Haptics")->AddComponent<HapticsManager>();
        world().Step(kFrame);  // its Start
        EXPECT_EQ(haptics->isHapticOn, on);
        // The capture opens after the component's first frame, so only the three calls below can
        // add to the count.
        LogCapture log;
        haptics->SelectionVibrate();
        haptics->LightVibrate();
        haptics->RigidVibrate();
        EXPECT_EQ(log.Count("HapticsManager: "), on ? 3 : 0);
        // The settings menu flips the field itself.
        haptics->isHapticOn = true;
        // In the pass that began switched off, this call logs only if the field is read at each
        // vibration instead of being remembered from the start.
        haptics->LightVibrate();
        EXPECT_EQ(log.Entries().back().text, "HapticsManager: Light");
    }
}

TEST_F(EffectsTest, MusicStartsOnceAndIsMutedByVolumeWhenSwitchedOff) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        store().DeleteAll();  // a first run each time: the scene's record decides
        SceneSetup setup;
        setup.firstRun.gameSettings->isMusicOn = on;
        Scene s = StartScene(setup);
        // These fields are set before the music player exists, because its start, run by the step
        // below, takes the clip and the volume from them.
        s.fx->playMusic = true;
        s.fx->levelMusic = "MusicLoop";
        s.fx->musicVolume = 0.4f;
        MusicPlayer* music = world().CreateGameObject("Music")->AddComponent<MusicPlayer>();
        world().Step(kFrame);
        ASSERT_NE(music->musicObj.get(), nullptr);
        EXPECT_EQ(music->musicObj->name(), "MusicObject");
        engine::AudioSource* source = music->audioSource.get();
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->gameObject().name(), "MusicObject");
        EXPECT_EQ(source->clip, "MusicLoop");
        EXPECT_TRUE(source->loop);
        // Playing is expected in both passes: a switched-off profile silences the music through
        // its volume and does not stop the source.
        EXPECT_TRUE(source->isPlaying());
        Play(0.15);
        EXPECT_FLOAT_EQ(source->volume, on ? 0.4f : 0.0f);
        music->MusicOff();
        EXPECT_FLOAT_EQ(source->volume, 0.0f);
        Play(6.0);  // longer than the clip: a muted loop keeps its place
        EXPECT_TRUE(source->isPlaying());
        // 0.15 s and 6.0 s have passed since the first frame, so the play time exceeds 6.0 only if
        // it ran on while muted and was not set back when the clip looped.
        EXPECT_GT(source->playTime(), 6.0);
        music->MusicOn();
        // MusicOn brings back the manager's 0.4 in both passes, even where the profile had music
        // off at the start.
        EXPECT_FLOAT_EQ(source->volume, 0.4f);
        // A second start finds the music object and makes no other.
        music->Start();
        EXPECT_EQ(music->audioSource.get(), source);
    }
}

}  // namespace
}  // namespace gamecore_tests
