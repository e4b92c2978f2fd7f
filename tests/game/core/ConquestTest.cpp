// Area conquest: the last enemy of an island area to die marks it conquered in the profile (saved
// at once), and the slow-motion camera show locks the player, hides the HUD, slows the world and
// gives everything back after 4 s (8 s with a celebration); never on the open sea or in a dungeon,
// never twice in one scene, and the review prompt once for Area2.

#include "game/core/manager/SceneSpecifics.h"
#include "game/core/records/StorageKeys.h"
#include "game/services/GooglePlayReviewPrompt.h"
#include "tests/game/npc/NpcSceneFixture.h"

namespace gamecore_tests {
namespace {

using npc_tests::ExpectNear;
using npc_tests::Spawn;

// Adds the steps that the conquest tests share: fill an area with enemies, kill them through the
// normal hit path, and look in the saved profile for the conquest mark. The show is checked
// through the game manager, the camera target and the global time scale.
class ConquestTest : public npc_tests::NpcSceneFixture {
protected:
    // A scene of `area` with `count` level-1 enemies standing apart, the player away from them.
    std::vector<NPC*> Enemies(Area area, int count) {
        // Starts a new scene on each call, so pointers from an earlier call must not be used
        // afterwards. withCelebration_ has to be set before the call, since it is read only here.
        SceneSetup setup;
        setup.area = area;
        setup.specifics = withCelebration_;
        Scene s = StartNpcScene(setup);
        // The object starts inactive so that a test can see the moment the show switches it on.
        if (withCelebration_) {
            celebration_ = world().CreateGameObject("Fireworks");
            celebration_->SetActive(false);
            s.specifics->onConquerGameObject = celebration_;
        }
        // The hero stands 21 units in z from the enemies, which line up at z 6 with x at -4, 0, 4
        // and so on.
        PutPlayer({0, 0, -15});
        std::vector<NPC*> npcs;
        for (int k = 0; k < count; ++k) npcs.push_back(SpawnAt(Spawn("pirateMelee", 1), {4.0f * k - 4.0f, 0, 6}));
        Play(1.5, kStep);  // past their first culling switch
        return npcs;
    }
    // One hit of 1000 is meant to kill a level-1 enemy outright, with the player named as the one
    // who dealt it. The tests step a frame afterwards before they look for the conquest.
    void Kill(NPC* npc) { npc->OnGetHitByEnemy(1000.0f, &ActivePlayer()->gameObject()); }
    // Reads the stored profile and not the live one, so it is true only once the mark has been
    // saved. The mark is an attribute with the value 0 under the active area's key; with no stored
    // profile the answer is false.
    bool Conquered() {
        std::optional<Player> stored = StoredProfile();
        const std::string key = StorageKeys::AreaConquered(QELGameManager::Instance()->activeArea);
        return stored && AttributeValue(*stored, key) == "0";
    }
    static float HudAlpha() { return CanvasManager::Instance()->View(ViewIndex::Gameplay)->alpha; }

    bool withCelebration_ = false;
    engine::GameObject* celebration_ = nullptr;
};

TEST_F(ConquestTest, TheLastKillConquersTheAreaSavesItAtOnceAndPlaysTheShowForFourSeconds) {
    std::vector<NPC*> npcs = Enemies(Area::Area1, 2);
    QELGameManager* gm = QELGameManager::Instance();
    Kill(npcs[0]);
    Steps(1);
    EXPECT_FALSE(gm->alreadyPlayedAnimationForConquering) << "one is left";
    Kill(npcs[1]);
    Steps(1);
    ASSERT_TRUE(gm->alreadyPlayedAnimationForConquering);
    EXPECT_TRUE(Conquered()) << "in the store the frame it was added";
    EXPECT_FALSE(ActivePlayer()->isControllable);
    const engine::Transform* center = gm->cameraFollow->target.get();
    ASSERT_NE(center, nullptr);
    EXPECT_EQ(center->gameObject().name(), "Center");
    // The camera looks at the midpoint between hero and last victim. With the hero at z -15 and an
    // enemy still near its spawn at z 6, that is about z -4.5.
    ExpectNear(center->position(), (glm::vec3(0, 0, -15) + npcs[1]->npcMesh->transform().position()) * 0.5f, 0.1f);

    // The checks close in on the 4 s limit from both sides: 0.6 + 3.2 = 3.8 s is still inside the
    // show, and another 0.25 s makes 4.05 s, just past it.
    Play(0.6, kFrame);
    EXPECT_NEAR(engine::Time::timeScale(), 0.2f, 0.01f) << "slow motion";
    EXPECT_LT(HudAlpha(), 0.01f);
    Play(3.2, kFrame);
    EXPECT_FALSE(ActivePlayer()->isControllable);
    EXPECT_FALSE(gm->conqueredAnimationIsOver);
    Play(0.25, kFrame);
    EXPECT_TRUE(ActivePlayer()->isControllable) << "control back after 4 s";
    EXPECT_TRUE(gm->conqueredAnimationIsOver);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), gm->globalTimescale);
    // Either an empty target or the hero's own transform counts as the camera being back.
    EXPECT_TRUE(!gm->cameraFollow->target || gm->cameraFollow->target.get() == &ActivePlayer()->transform())
        << "the rig follows the hero again";
    Play(0.6, kFrame);
    EXPECT_GT(HudAlpha(), 0.99f);

    // A later "last" enemy plays nothing more.
    NPC* late = SpawnAt(Spawn("pirateMelee", 1), {0, 0, 10});
    Kill(late);
    Steps(1);
    EXPECT_TRUE(ActivePlayer()->isControllable);
    std::optional<Player> stored = StoredProfile();
    // Counts entries under the area's key, because a second conquest could append a duplicate that
    // a plain lookup by key would not reveal.
    int entries = 0;
    for (const AttributeData& a : stored->attributes->values) entries += a.key == StorageKeys::AreaConquered(Area::Area1) ? 1 : 0;
    EXPECT_EQ(entries, 1);
}

// Health is set directly so that both deaths fall in the same frame. A rule that waited for
// exactly one survivor before the last death would never fire here.
TEST_F(ConquestTest, TheLastTwoEnemiesDyingInOneFrameStillConquerTheArea) {
    std::vector<NPC*> npcs = Enemies(Area::Area1, 2);
    npcs[0]->health = 0.0f;
    npcs[1]->health = 0.0f;
    Steps(1);
    EXPECT_TRUE(QELGameManager::Instance()->alreadyPlayedAnimationForConquering);
    EXPECT_TRUE(Conquered());
}

// ConquestTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class NoConquestTest : public ConquestTest, public ::testing::WithParamInterface<Area> {};

TEST_P(NoConquestTest, TheLastKillOnTheOpenSeaOrInADungeonConquersNothing) {
    std::vector<NPC*> npcs = Enemies(GetParam(), 1);
    // Taken before the kill, so the later comparison shows that nothing changed, whatever the
    // area's own starting value is.
    const bool controllable = ActivePlayer()->isControllable;
    Kill(npcs[0]);
    Play(0.5, kFrame);
    EXPECT_FALSE(QELGameManager::Instance()->alreadyPlayedAnimationForConquering);
    EXPECT_FALSE(Conquered());
    EXPECT_EQ(ActivePlayer()->isControllable, controllable);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Areas, NoConquestTest, ::testing::Values(Area::OpenSeaWater, Area::Dungeon1, Area::Dungeon2),
                         [](const ::testing::TestParamInfo<Area>& info) { return AreaName(info.param); });

TEST_F(ConquestTest, WithACelebrationObjectTheShowSwitchesItOnAtTwoSecondsAndLastsEight) {
    withCelebration_ = true;
    std::vector<NPC*> npcs = Enemies(Area::Area1, 1);
    // A value other than 0.02, so that the later check can tell that the show itself set the fixed
    // step.
    engine::Time::SetFixedDeltaTime(0.05f);
    Kill(npcs[0]);
    Steps(1);
    // The running total goes 1.9 s, 2.1 s, 4.1 s and 8.1 s: just before and after the switch at 2
    // s, then past the short show's end, then past the long one's.
    Play(1.9, kFrame);
    EXPECT_FALSE(celebration_->activeSelf());
    Play(0.2, kFrame);
    EXPECT_TRUE(celebration_->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
    Play(2.0, kFrame);
    EXPECT_FALSE(ActivePlayer()->isControllable) << "past 4 s";
    Play(4.0, kFrame);
    EXPECT_TRUE(ActivePlayer()->isControllable);
}

TEST_F(ConquestTest, TheTimeScaleComesBackAtTheShowsEndEvenWhenTheKilledNpcIsGoneBeforeIt) {
    std::vector<NPC*> npcs = Enemies(Area::Area1, 1);
    Kill(npcs[0]);
    Steps(1);
    // Removes the NPC's whole parent object while the show is running, so the restoring of the
    // time scale cannot depend on the victim still being there.
    engine::Object::Destroy(&npcs[0]->transform().parent()->gameObject());
    Play(0.5, kFrame);
    // Guards the final check, which would pass for nothing if slow motion had never begun.
    ASSERT_LT(engine::Time::timeScale(), 0.5f);
    Play(3.6, kFrame);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(ConquestTest, ConqueringArea2AsksForTheReviewOnceForTheLifeOfTheSave) {
    // Each round builds a new scene, while the store carries the shown flag from the first round
    // into the second.
    for (int round = 0; round < 2; ++round) {
        std::vector<NPC*> npcs = Enemies(Area::Area2, 1);
        // Added after Enemies, which starts the scene that this object has to live in.
        world().CreateGameObject("Review")->AddComponent<GooglePlayReviewPrompt>();
        LogCapture log;
        Kill(npcs[0]);
        Play(4.2, kFrame);
        EXPECT_TRUE(ActivePlayer()->isControllable);
        EXPECT_EQ(log.Count("Call In-app review API"), round == 0 ? 1 : 0) << "round " << round;
        EXPECT_EQ(store().GetInt(StorageKeys::RatingPromptShown(Area::Area2)), 1);
    }
}

}  // namespace
}  // namespace gamecore_tests
