// The world chest a boss drops and its dialog: one flight per touch, the dialog at arrival with
// the world frozen, the first chest's one button (ad or no ad facade), the later chests' ad and
// decline roads, and the world's time scale after each.

#include "tests/game/progression/ChestSceneFixture.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/PreferenceStore.h"
#include "game/core/records/StorageKeys.h"
#include "game/player/control/PlayerController.h"
#include "game/progression/ChestPickup.h"

namespace progression_tests {
namespace {

// Drives a chest through its life as a player meets it: Drop puts it in the scene, TouchAndArrive
// brings it to the hero and opens the dialog, and Press on a dialog button decides what becomes of
// it. Which buttons the dialog offers depends on the save, so a test for a later chest writes
// kOpenedFirstLootChest to the store before the scene starts, while a test for the first chest
// leaves that key unset. The checks then compare the inventory, the chest page and the global time
// scale, which the dialog holds at 1e-7 while it is up.
class ChestPickupTest : public ChestSceneFixture {
protected:
    // Plain pointers into the scene, none of them owning. The chest and its glow are destroyed
    // during play, so a test that plays past the chest's removal watches it through an engine::Ref
    // and leaves the pointer here alone.
    struct Pickup {
        ChestPickup* pickup = nullptr;
        OnPickedUpChestCanvas* dialog = nullptr;
        engine::GameObject* dialogObject = nullptr;
        engine::GameObject* glow = nullptr;
        engine::Collider* playerCollider = nullptr;
        engine::Button* ok = nullptr;
        engine::Button* open = nullptr;
        engine::Button* decline = nullptr;
        engine::GameObject* first = nullptr;
        engine::GameObject* later = nullptr;
        engine::GameObject* hand = nullptr;
    };

    // The chest template's copy, dropped at (0, 0, 6) with tier `tier`, and a player collider to
    // touch it with (the hero standing at the origin).
    Pickup Drop(Scene& s, ChestTier tier) {
        Pickup d;
        s.fx->badgePickupSound = "CashPickup";
        engine::GameObject* hero = s.gm->pcBase ? &s.gm->pcBase->gameObject() : nullptr;
        // Drop returns a value, and gtest's ASSERT macros need a void function, so its checks are
        // EXPECTs. The scene must already have its pcBase, because the toucher is parented to it
        // next.
        EXPECT_NE(hero, nullptr);
        engine::GameObject* toucher = engine::GameObject::Create("HeroBody");
        // The collider sits on a child of the hero, not on the hero itself, yet the flight is
        // expected to head for pcBase's own transform. Passing false keeps the child's local
        // values, which places it at the hero.
        toucher->transform().SetParent(&hero->transform(), false);
        auto* sphere = toucher->AddComponent<engine::SphereCollider>();
        sphere->radius = 0.5f;
        d.playerCollider = sphere;

        engine::GameObject* drop = engine::Object::Instantiate(engine::TemplateRef{"ChestPickup"}, glm::vec3(0, 0, 6),
                                                               glm::quat(1, 0, 0, 0));
        EXPECT_NE(drop, nullptr);
        d.pickup = drop->GetComponent<ChestPickup>();
        d.pickup->Init(tier);
        d.dialog = d.pickup->onPickedUpChestCanvas.get();
        d.dialogObject = d.pickup->canvasObj.get();
        // A plain object takes the place of the loot effect, so that a test can watch the flight
        // remove it.
        d.glow = engine::GameObject::Create("LootGlow");
        d.glow->transform().SetParent(&drop->transform(), false);
        d.pickup->fxInstance = d.glow;
        d.ok = d.dialog->onFirstOkButton.get();
        d.open = d.dialog->onConfirmButton.get();
        d.decline = d.dialog->onDeclineButton.get();
        d.first = d.dialog->firstTimeButtons.get();
        d.later = d.dialog->anyTimeButtons.get();
        d.hand = d.dialog->firstTimeHandTut.get();
        return d;
    }
    // The touch, the 1.5 s wait and the flight until the dialog is up and started.
    void TouchAndArrive(Pickup& d) {
        // The trigger is called directly, so the touch does not depend on the physics step finding
        // an overlap.
        d.pickup->OnTriggerEnter(*d.playerCollider);
        // The limit of 600 frames turns a chest that fails to arrive into a failed assertion
        // instead of an endless loop.
        for (int frame = 0; frame < 600 && !d.pickup->isDone; ++frame) Play(kFrame);
        ASSERT_TRUE(d.pickup->isDone) << "the chest reached the player";
        Play(kFrame);  // the dialog's start
    }
};

TEST_F(ChestPickupTest, TheChestShowsItsTiersModelAndTwoTouchesStartOneFlight) {
    Started st = StartWithChests();
    Pickup d = Drop(st.s, ChestTier::Rare);
    EXPECT_EQ(d.pickup->thisChestTier, ChestTier::Rare);
    // Comparing the two booleans checks both directions: the Rare mesh must be on, and a mesh of
    // another tier must be off.
    for (const ChestPair& pair : d.pickup->chestPairs)
        EXPECT_EQ(pair.chestMesh->activeSelf(), pair.ct == ChestTier::Rare) << pair.chestId;
    EXPECT_FALSE(d.dialogObject->activeSelf()) << "the dialog is hidden until arrival";

    LogCapture log;
    d.pickup->OnTriggerEnter(*d.playerCollider);
    // The second touch comes in the same frame, while the first one's wait is still running; the
    // single pickup sound counted below shows that it started nothing.
    d.pickup->OnTriggerEnter(*d.playerCollider);
    EXPECT_TRUE(d.pickup->isPickedUp);
    const glm::vec3 start = d.pickup->transform().position();
    engine::Time::SetTimeScale(0.0f);  // the wait runs on unscaled time
    // 1.45 s is just short of the wait. The 0.1 s played afterwards makes 1.55 s, just past it, so
    // the two checks bracket the 1.5 s from both sides.
    Play(1.45);
    EXPECT_EQ(d.pickup->transform().position(), start) << "it waits 1.5 s before it flies";
    EXPECT_EQ(d.pickup->pickedUpByTransform.get(), nullptr);
    Play(0.1);
    EXPECT_EQ(d.pickup->pickedUpByTransform.get(), &st.s.gm->pcBase->transform());
    EXPECT_EQ(d.pickup->transform().parent(), nullptr);
    EXPECT_EQ(log.Count("PlaySoundFX:"), 1) << "one flight: one pickup sound";
    engine::Time::SetTimeScale(1.0f);
    // Now 1.9 s after the touch and about 0.4 s into the flight.
    Play(0.35);
    EXPECT_FALSE(static_cast<bool>(d.pickup->fxInstance)) << "the glow shrank and went";
}

TEST_F(ChestPickupTest, TheFirstChestEverOffersOnlyItsOkWhichKeepsItAndOpensThePage) {
    Started st = StartWithChests();
    Pickup d = Drop(st.s, ChestTier::Small);
    TouchAndArrive(d);
    EXPECT_TRUE(d.dialogObject->activeInHierarchy());
    EXPECT_EQ(d.dialogObject->transform().parent(), nullptr) << "moved to the scene root";
    // Not quite zero: world time still creeps on at a ten-millionth of its normal speed.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1e-7f);
    EXPECT_EQ(d.dialog->chestNameText->text, "Small Chest");
    EXPECT_TRUE(Shown(d.ok));
    EXPECT_TRUE(Shown(d.hand));
    EXPECT_FALSE(Shown(d.later));
    // This key is set by the chest's arrival, before a button is pressed. It is separate from
    // kOpenedFirstLootChest, which is checked after the OK.
    EXPECT_TRUE(store().HasKey(StorageKeys::kOnboardingChestPickedUp));
    EXPECT_EQ(st.s.services->CallsOf("LogOnboardingDesignEvent"),
              (std::vector<QEL::ServicesCall>{{"LogOnboardingDesignEvent", {"LootBox", "1"}}}));
    EXPECT_EQ(Held("chest_T0"), 0) << "nothing held before a button";

    Press(d.ok);
    EXPECT_EQ(Held("chest_T0"), 1);
    EXPECT_TRUE(store().HasKey(StorageKeys::kOpenedFirstLootChest));
    EXPECT_FALSE(d.dialogObject->activeSelf());
    EXPECT_TRUE(st.p.chests->IsPageOpen());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1e-7f) << "paused under the open chest page";
    // A Ref turns false once its object is destroyed, so it can still be asked about the chest
    // when d.pickup would dangle.
    const engine::Ref<ChestPickup> pickup = d.pickup;
    // Two real seconds at a scale of 1e-7 are 0.0000002 s of world time, far from the second that
    // the removal waits for.
    Play(2.0);
    EXPECT_TRUE(static_cast<bool>(pickup)) << "its removal waits for the world to run";

    // The page's close runs the world again.
    st.p.chests->CloseChestCanvas();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), st.s.gm->globalTimescale);
    Play(1.05);
    EXPECT_FALSE(static_cast<bool>(pickup)) << "gone a second of world time later";

    // A second chest: no onboarding event again.
    Pickup again = Drop(st.s, ChestTier::Small);
    // The key stored by the first chest's arrival is still there, so the count of events stays at
    // one.
    TouchAndArrive(again);
    EXPECT_EQ(st.s.services->CallsOf("LogOnboardingDesignEvent").size(), 1u);
}

TEST_F(ChestPickupTest, TheFirstChestsOkWorksWithoutTheServicesFacade) {
    SceneSetup setup = WithClock();
    setup.services = false;
    Started st = StartWithChests(setup);
    // Makes sure that no facade is left from an earlier scene; with one present the test would
    // pass without covering its case.
    ASSERT_EQ(QEL::ServicesManager::Instance(), nullptr);
    Pickup d = Drop(st.s, ChestTier::Small);
    TouchAndArrive(d);
    Press(d.ok);
    EXPECT_EQ(Held("chest_T0"), 1);
    EXPECT_FALSE(d.dialogObject->activeSelf());
    EXPECT_TRUE(st.p.chests->IsPageOpen());
}

TEST_F(ChestPickupTest, WithoutAChestManagerTheFirstOkLeavesTheWorldRunning) {
    // StartScene alone leaves out AddChests, so there is no ChestManager. The first frame, which
    // StartWithChests would play, is played by hand.
    Scene s = StartScene(WithClock());
    Play(kFrame);
    Pickup d = Drop(s, ChestTier::Small);
    TouchAndArrive(d);
    // Asserted before the press, so that the running time scale found afterwards must come from
    // the OK button.
    ASSERT_FLOAT_EQ(engine::Time::timeScale(), 1e-7f);
    LogCapture log;
    Press(d.ok);
    EXPECT_FALSE(d.dialogObject->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), s.gm->globalTimescale) << "no page to stay paused under";
    EXPECT_NE(log.Find("no ChestManager in the scene"), nullptr);
}

TEST_F(ChestPickupTest, ALaterChestHidesItsDeclineFor2sOfRealTimeAndDecliningKeepsIt) {
    // Both keys are written before the scene starts: the first selects the later chests' buttons,
    // the second keeps the onboarding event from being logged.
    store().SetInt(StorageKeys::kOpenedFirstLootChest, 1);
    store().SetInt(StorageKeys::kOnboardingChestPickedUp, 1);
    Started st = StartWithChests();
    Pickup d = Drop(st.s, ChestTier::Epic);
    TouchAndArrive(d);
    EXPECT_EQ(d.dialog->chestNameText->text, "Epic Chest");
    EXPECT_TRUE(Shown(d.later));
    EXPECT_FALSE(Shown(d.first));
    EXPECT_TRUE(Shown(d.open));
    EXPECT_FALSE(Shown(d.decline));
    EXPECT_TRUE(st.s.services->CallsOf("LogOnboardingDesignEvent").empty());
    Play(1.9);
    EXPECT_FALSE(Shown(d.decline)) << "hidden for 2 s although the world is frozen";
    // 1.9 s and 0.15 s make 2.05 s of real time. Counted in world time at 1e-7, the 2 s would take
    // 20,000,000 s, so this fails if the delay is moved to scaled time.
    Play(0.15);
    ASSERT_TRUE(Shown(d.decline));

    Press(d.decline);
    EXPECT_EQ(Held("chest_T3"), 1);
    EXPECT_TRUE(Tab(st.s, MenuButtonType::Chests)->hasAlert);
    EXPECT_FALSE(d.dialogObject->activeSelf());
    EXPECT_FALSE(st.p.chests->IsPageOpen());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), st.s.gm->globalTimescale);
}

TEST_F(ChestPickupTest, OpeningALaterChestForAnAdPutsItStraightOnTheWheel) {
    store().SetInt(StorageKeys::kOpenedFirstLootChest, 1);
    store().SetInt(StorageKeys::kOnboardingChestPickedUp, 1);
    store().SetInt(StorageKeys::kFirstChestQuickOpen, 1);
    // One chest_T2 is held beforehand so that the sum can be followed: 1 held, 1 added by the
    // pickup, 1 taken for unlocking, which leaves 1.
    Started st = StartWithChests(Holding("chest_T2", 1));
    Pickup d = Drop(st.s, ChestTier::Rare);
    TouchAndArrive(d);
    Press(d.open);
    EXPECT_EQ(st.s.services->CallsOf("ShowRewardedVideo"),
              (std::vector<QEL::ServicesCall>{{"ShowRewardedVideo", {"C", "RV_OpenChestOnPickup"}}}));
    // The facade has recorded the request but no ad has finished. Until then the chest is not
    // granted, and the count stays at 1.
    Play(0.2);
    EXPECT_TRUE(d.dialogObject->activeSelf()) << "no ad shown: the dialog stays";
    EXPECT_EQ(Held("chest_T2"), 1);

    ASSERT_TRUE(st.s.services->CompleteRewardedVideo());
    EXPECT_FALSE(d.dialogObject->activeSelf());
    EXPECT_EQ(st.p.chests->activeChest.inventoryId, "chest_T2");
    // The unlock time is cut from the catalogue's 1800 s to 0.1 s, so the chest is ready almost at
    // once.
    EXPECT_FLOAT_EQ(st.p.chests->activeChest.timeToUnlock, 0.1f);
    EXPECT_EQ(Held("chest_T2"), 1) << "one added, one activated";
    EXPECT_TRUE(Shown(st.p.wheelView));
    EXPECT_TRUE(st.p.chests->IsPageOpen());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1e-7f);
    // The world is still frozen here, so completion after 0.15 s also shows that the countdown
    // does not run on scaled time.
    Play(0.15);
    EXPECT_TRUE(st.p.chests->activeChest.isCompleted) << "two countdown steps complete it";
}

TEST_F(ChestPickupTest, AChestWhoseSlotWasSwitchedAwayStaysHeldAndTheWheelStaysShut) {
    store().SetInt(StorageKeys::kOpenedFirstLootChest, 1);
    store().SetInt(StorageKeys::kOnboardingChestPickedUp, 1);
    store().SetInt(StorageKeys::kFirstChestQuickOpen, 1);  // the chest_T0 slot now shows chest_T1
    Started st = StartWithChests();
    Pickup d = Drop(st.s, ChestTier::Small);
    TouchAndArrive(d);
    Press(d.open);
    // Captured from here on, so the message found must come from the ad's completion and not from
    // the press that asked for it.
    LogCapture log;
    ASSERT_TRUE(st.s.services->CompleteRewardedVideo());
    EXPECT_NE(log.Find("no chest slot holds chest_T0"), nullptr);
    EXPECT_EQ(Held("chest_T0"), 1) << "kept in the inventory";
    EXPECT_FALSE(st.p.chests->activeChest.IsActive());
    EXPECT_FALSE(Shown(st.p.wheelView));
    EXPECT_FALSE(d.dialogObject->activeSelf());
}

TEST_F(ChestPickupTest, ALaterChestWithoutTheFacadeCanStillBeDeclined) {
    store().SetInt(StorageKeys::kOpenedFirstLootChest, 1);
    SceneSetup setup = WithClock();
    setup.services = false;
    Started st = StartWithChests(setup);
    Pickup d = Drop(st.s, ChestTier::Common);
    TouchAndArrive(d);
    Press(d.open);
    EXPECT_TRUE(d.dialogObject->activeSelf()) << "the ad button does nothing";
    // Past the 2 s for which the decline button is hidden; Press would otherwise fail on a button
    // that cannot be pressed.
    Play(2.1);
    Press(d.decline);
    EXPECT_EQ(Held("chest_T1"), 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), st.s.gm->globalTimescale);
}

}  // namespace
}  // namespace progression_tests
