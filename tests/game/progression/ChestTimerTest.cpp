// The chest inventory and the unlock timer as the player meets them on the chest page: chests
// held and activated one at a time, the countdown on the game clock (also while the world is
// paused), the offline catch-up when a scene starts, the saved record across a restart, the skip
// for an ad, the switch popup, the first-chest rules and the alerts.

#include "tests/game/progression/ChestSceneFixture.h"

#include "engine/storage/PreferenceStore.h"
#include "game/core/records/StorageKeys.h"

namespace progression_tests {
namespace {

// Drives the chest page by pressing its buttons and playing game time, then compares the running
// chest, the shown texts and buttons, and the stored records. A test starts a scene with
// StartWithChests, usually opens the page and presses a slot through Activate, and lets Play move
// the countdown. The scene reads its chest, timestamp and flags from the store, so a test writes
// these before it starts the scene. A second start within a test picks up what the first scene
// left there, which is how restarts and scene changes are played. FirstChestTest leaves out the
// flag written in SetUp and so meets the quick first chest.
class ChestTimerTest : public ChestSceneFixture {
protected:
    // Keeps the first-chest rules out of the way: a wheel visit has ended before.
    void SetUp() override {
        ChestSceneFixture::SetUp();
        // Written before a test body starts its first scene. A test that calls DeleteAll loses the
        // flag and has to write it again if it relies on full unlock times.
        store().SetInt(StorageKeys::kFirstChestQuickOpen, 1);
    }
    // The page opened and slot `k` pressed.
    static void Activate(Started& st, int k) {
        st.p.chests->OpenChestCanvas(false);
        // `k` counts from 0 along the page: slot 1 activates chest_T2 and slot 2 chest_T3 in the
        // tests below. The page is opened first, as a player would reach the slot.
        Press(st.p.slots[static_cast<std::size_t>(k)]->b.get());
    }
};

TEST_F(ChestTimerTest, AnActivatedChestCountsDownOnTheClockWhileTheWorldIsPausedAndCompletesOnce) {
    Started st = StartWithChests(Holding("chest_T2", 2));
    ChestPage& p = st.p;
    Activate(st, 1);
    ASSERT_EQ(p.chests->activeChest.inventoryId, "chest_T2");
    EXPECT_EQ(p.chests->activeChest.chestId, "rare");
    EXPECT_FLOAT_EQ(p.chests->activeChest.timeToUnlock, 1800.0f);
    EXPECT_EQ(p.title->text, "RARE CHEST");
    EXPECT_EQ(p.subtitle->text, "UNLOCKS IN:");
    // No time has been played since the press, so the label still shows the full time in minutes:
    // 1800 / 60 = 30. Ticks switch it to minutes and seconds.
    EXPECT_EQ(p.countdown->text, "30min");
    EXPECT_EQ(Held("chest_T2"), 1) << "one chest left the inventory";
    EXPECT_EQ(StoredHeld("chest_T2"), 1);
    ASSERT_TRUE(StoredChest());
    EXPECT_EQ(StoredChest()->inventoryId, "chest_T2");

    // The scale stays this low to the end of the test, so the completion below is also reached
    // while the world stands still.
    engine::Time::SetTimeScale(1e-7f);  // the unified menu's pause
    Play(10.0);
    EXPECT_NEAR(p.chests->activeChest.timeToUnlock, 1790.0f, 0.11f) << "real time, not the world's";
    // Exactly 1790 s would read 29:50. The prefix 29:4 expects a time slightly under that, such as
    // 1789.95 s, which is cut down to 29:49.
    EXPECT_EQ(p.countdown->text.substr(0, 4), "29:4") << p.countdown->text;
    EXPECT_TRUE(Shown(p.skip));
    EXPECT_FALSE(Shown(p.claim));

    // Jumps close to the end instead of playing half an hour. The 0.2 s that follow pass the 0.12
    // s left, and the exact 0 checked afterwards shows that the time is held at zero and does not
    // become -0.08.
    p.chests->activeChest.timeToUnlock = 0.12f;
    LogCapture log;
    Play(0.2);
    EXPECT_TRUE(p.chests->activeChest.isCompleted);
    EXPECT_EQ(p.chests->activeChest.timeToUnlock, 0.0f);
    EXPECT_EQ(p.countdown->text, "COMPLETED");
    EXPECT_EQ(p.subtitle->text, "");
    EXPECT_FALSE(Shown(p.skip));
    EXPECT_TRUE(Shown(p.claim));
    EXPECT_TRUE(Tab(st.s, MenuButtonType::Chests)->hasAlert);
    EXPECT_EQ(log.Count("MenuButton:Alert = True, type = Chests"), 1) << "the completion raises the alert once";
    // Further ticks on a chest that is already completed must not raise the alert again, so the
    // count stays at 1.
    Play(1.0);
    EXPECT_EQ(log.Count("MenuButton:Alert = True, type = Chests"), 1);
}

TEST_F(ChestTimerTest, TheCountdownShowsWholeMinutesAndSeconds) {
    Started st = StartWithChests(Holding("chest_T2", 1));
    Activate(st, 1);
    // Fractions are cut off, not rounded: 125.9 becomes 125 = 2 x 60 + 5, shown as 02:05. Minutes
    // do not roll over into hours, so 6005 = 100 x 60 + 5 reads 100:05.
    const struct {
        float left;
        const char* shown;
    } cases[] = {{125.9f, "02:05"}, {6005.0f, "100:05"}, {59.99f, "00:59"}, {0.5f, "00:00"}};
    for (const auto& c : cases) {
        st.p.chests->activeChest.timeToUnlock = c.left;
        // Update is called without Play, so it redraws the label and takes no time off. The case
        // of exactly 6005 s would otherwise drop to 100:04.
        st.p.chests->Update();
        EXPECT_EQ(st.p.countdown->text, c.shown) << c.left << " s left";
    }
}

// The offline catch-up: q = seconds away / 600 (the clock's ratio), applied at scene start from
// 3 units on, never below 0; a clock set back is no time away.
TEST_F(ChestTimerTest, TheSceneStartCatchesUpTheOfflineTimeFromThreeUnitsOn) {
    // The time taken off is q itself, not the seconds away: 1800 / 600 = 3 turns 100 into 97, and
    // 86400 / 600 = 144 turns 1000 into 856. 1700 / 600 = 2.83 stays under 3 and takes nothing.
    // 3000 / 600 = 5 is more than the 2 s left, so the result stops at 0.
    const struct {
        const char* name;
        double secondsAway;
        float left;     // before
        float after;    // at scene start
        bool completedAtFirstTick;
    } cases[] = {{"half an hour: q = 3", 1800, 100, 97, false},
                 {"1700 s: q < 3", 1700, 100, 100, false},
                 {"2 s left, q = 5", 3000, 2, 0, true},
                 {"a day: q = 144", 86400, 1000, 856, false},
                 {"clock set back a day", -86400, 100, 100, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store. Clearing it keeps the record and timestamp of one case out of
        // the next, and the quick-open flag has to be put back after it.
        store().DeleteAll();
        store().SetInt(StorageKeys::kFirstChestQuickOpen, 1);
        PersistentChest saved;
        saved.chestId = "rare";
        saved.inventoryId = "chest_T2";
        saved.timeToUnlock = c.left;
        DataManager::SaveData(saved, StorageKeys::kPersistentChest);
        const engine::DateTime lastSave = *engine::DateTime::FromParts(2026, 3, 14, 9, 0, 0);
        store().SetString(StorageKeys::kLastCacheTimestamp, lastSave.ToIsoString());
        // The time away is the distance between the stored timestamp and this clock. The negative
        // case puts the clock before the last save.
        wallClock().Set(lastSave.AddSeconds(c.secondsAway));

        Started st = StartWithChests();
        EXPECT_FLOAT_EQ(st.p.chests->activeChest.timeToUnlock, c.after);
        EXPECT_FALSE(st.p.chests->activeChest.isCompleted) << "the catch-up does not complete a chest itself";
        // In the two cases without a catch-up `after` equals the value saved above, so this also
        // checks that the record was left unchanged.
        EXPECT_FLOAT_EQ(StoredChest()->timeToUnlock, c.after) << "saved at once when it applies";
        // A tick is what completes a chest whose time is already 0. The other cases have far more
        // than 0.1 s left and keep running.
        Play(0.1);
        EXPECT_EQ(st.p.chests->activeChest.isCompleted, c.completedAtFirstTick);
    }
}

TEST_F(ChestTimerTest, TheCatchUpIsPaidAtTheSceneStartOnlyAndASceneChangeAfterASaveAddsNothing) {
    PersistentChest saved;
    saved.chestId = "rare";
    saved.inventoryId = "chest_T2";
    saved.timeToUnlock = 1000;
    DataManager::SaveData(saved, StorageKeys::kPersistentChest);
    const engine::DateTime lastSave = *engine::DateTime::FromParts(2026, 3, 14, 9, 0, 0);
    store().SetString(StorageKeys::kLastCacheTimestamp, lastSave.ToIsoString());
    wallClock().Set(lastSave.AddSeconds(6000));  // q = 10

    Started st = StartWithChests();
    EXPECT_FLOAT_EQ(st.p.chests->activeChest.timeToUnlock, 990.0f);
    st.p.chests->OpenChestCanvas(false);
    // 3.05 s go just past the 3-second save, so the record holds about 990 - 3 = 987 when the next
    // scene loads it.
    Play(3.05);  // the clock's save
    const float beforeChange = st.p.chests->activeChest.timeToUnlock;
    EXPECT_NEAR(beforeChange, 987.0f, 0.11f) << "the page and the ticks pay no catch-up again";

    // The save fell at 6000 + 3 = 6003, so 6004 is one second away from it. That is 1/600 of a
    // unit, against the 3 needed.
    wallClock().Set(lastSave.AddSeconds(6004));
    Started next = StartWithChests();
    EXPECT_NEAR(next.p.chests->activeChest.timeToUnlock, beforeChange, 0.11f)
        << "a scene change a second after the save is far below the threshold";
}

TEST_F(ChestTimerTest, ASceneChangeBeforeTheClocksFirstSaveCatchesUpNothingMore) {
    PersistentChest saved;
    saved.chestId = "rare";
    saved.inventoryId = "chest_T2";
    saved.timeToUnlock = 1000;
    DataManager::SaveData(saved, StorageKeys::kPersistentChest);
    const engine::DateTime lastSave = *engine::DateTime::FromParts(2026, 3, 14, 9, 0, 0);
    store().SetString(StorageKeys::kLastCacheTimestamp, lastSave.ToIsoString());
    wallClock().Set(lastSave.AddSeconds(6000));  // q = 10

    Started st = StartWithChests();
    ASSERT_FLOAT_EQ(st.p.chests->activeChest.timeToUnlock, 990.0f);
    Play(1.0);  // left before the clock's first 3-second save
    // If the first start had kept the old timestamp, 6001 / 600 would again take off 10 units and
    // give 980. The start therefore has to renew the timestamp together with the time it has
    // caught up.
    wallClock().Set(lastSave.AddSeconds(6001));
    Started next = StartWithChests();
    // The narrow tolerance matters: 990 is the value stored at the first scene's start, and the
    // second played since then never reached the record.
    EXPECT_NEAR(next.p.chests->activeChest.timeToUnlock, 990.0f, 0.01f)
        << "the hour away was caught up once; the second scene only loses what was not saved";
}

TEST_F(ChestTimerTest, TheRunningChestIsKeptAcrossARestartAndANullRecordIsNeverSaved) {
    {
        Started st = StartWithChests(Holding("chest_T3", 1));
        EXPECT_FALSE(StoredChest()) << "no chest active: nothing saved";
        // Plays past one 3-second save with no chest active, which would leave a key behind if an
        // empty chest were written.
        Play(3.1);
        EXPECT_FALSE(store().HasKey(StorageKeys::kPersistentChest)) << "the clock's save skips a null record";
        Activate(st, 2);
        Play(12.05);  // four saves of the clock
    }
    EndWorld();
    // 20 / 600 is about 0.03 units, far below 3, so the countdown resumes from the saved value of
    // roughly 3600 - 12 = 3588.
    wallClock().Advance(20);  // closed for 20 s
    Started st = StartWithChests();
    EXPECT_EQ(st.p.chests->activeChest.inventoryId, "chest_T3");
    EXPECT_EQ(st.p.chests->activeChest.chestId, "epic");
    EXPECT_NEAR(st.p.chests->activeChest.timeToUnlock, 3600.0f - 12.0f, 0.2f)
        << "the last save's time; 20 s away is no catch-up";
    // The running chest left the count when it was activated, and loading it again must not return
    // it to the inventory as well.
    EXPECT_EQ(Held("chest_T3"), 0);
    Play(1.0);
    EXPECT_NEAR(st.p.chests->activeChest.timeToUnlock, 3600.0f - 13.0f, 0.2f) << "and it runs on";
}

TEST_F(ChestTimerTest, TheSkipButtonCompletesTheChestOnlyWhenItsAdRewards) {
    Started st = StartWithChests(Holding("chest_T2", 1));
    Activate(st, 1);
    // Lets the page bring its buttons in line with the newly active chest before one of them is
    // pressed.
    st.p.chests->Update();
    Press(st.p.skip);
    EXPECT_EQ(st.s.services->CallsOf("ShowRewardedVideo"),
              (std::vector<QEL::ServicesCall>{{"ShowRewardedVideo", {"B", "RV_LootBoxTimer"}}}));
    // The press has only requested the ad. The chest still has nearly all of its 1800 s, so
    // completing here could only come from the skip.
    Play(0.5);
    EXPECT_FALSE(st.p.chests->activeChest.isCompleted) << "no ad shown (the interval is not over): nothing";

    // Raised by hand so that the check below can see the reward clear it.
    Tab(st.s, MenuButtonType::Chests)->Alert(true);
    ASSERT_TRUE(st.s.services->CompleteRewardedVideo());
    EXPECT_TRUE(st.p.chests->activeChest.isCompleted);
    EXPECT_EQ(st.p.chests->activeChest.timeToUnlock, 0.0f);
    EXPECT_FALSE(Tab(st.s, MenuButtonType::Chests)->hasAlert) << "the tab's alert is cleared";
    // The chest's state changes inside the ad's reward, while the claim button appears with the
    // next frame.
    Play(kFrame);
    EXPECT_TRUE(Shown(st.p.claim));
}

TEST_F(ChestTimerTest, WithoutTheServicesFacadeTheSkipButtonDoesNothing) {
    SceneSetup setup = Holding("chest_T2", 1);
    setup.services = false;
    Started st = StartWithChests(setup);
    // Guards the premise: with an instance left over, the press would go through the facade and
    // the test would prove nothing.
    ASSERT_EQ(QEL::ServicesManager::Instance(), nullptr);
    Activate(st, 1);
    st.p.chests->Update();
    Press(st.p.skip);
    Play(0.5);
    EXPECT_FALSE(st.p.chests->activeChest.isCompleted);
}

TEST_F(ChestTimerTest, ASwitchNeedsConfirmingAndReturnsTheRunningChestWithItsTimeLost) {
    // The inner Holding builds a setup with one chest_T2, and the outer call adds one chest_T3 to
    // it.
    Started st = StartWithChests(Holding("chest_T3", 1, Holding("chest_T2", 1)));
    ChestPage& p = st.p;
    Activate(st, 1);
    Play(5.0);
    ASSERT_EQ(p.chests->activeChest.inventoryId, "chest_T2");

    LogCapture log;
    // Calls the handler directly, so that its own check for the active chest is tested whatever
    // state the slot's button is in.
    p.chests->OnChestClicked(p.slots[1]);
    EXPECT_FALSE(Shown(p.popup)) << "the active chest's own slot does nothing";
    Press(p.slots[2]->b.get());
    EXPECT_TRUE(Shown(p.popup));
    Press(p.no);
    EXPECT_NE(log.Find("OnCancelChestChange"), nullptr);
    EXPECT_FALSE(Shown(p.popup));
    EXPECT_EQ(p.chests->activeChest.inventoryId, "chest_T2");
    // Opening the popup must not take the new chest out of the inventory. That waits for the
    // confirmation, so cancelling has nothing to put back.
    EXPECT_EQ(Held("chest_T3"), 1);

    Press(p.slots[2]->b.get());
    Press(p.yes);
    EXPECT_NE(log.Find("OnConfirmChestChange"), nullptr);
    EXPECT_EQ(p.chests->activeChest.inventoryId, "chest_T3");
    EXPECT_FLOAT_EQ(p.chests->activeChest.timeToUnlock, 3600.0f) << "the new chest from its full time";
    // The count goes 1, then 0 at activation, then 1 again at the switch. Without the return the
    // player would lose the chest.
    EXPECT_EQ(Held("chest_T2"), 1) << "the running chest is back in its count";
    EXPECT_EQ(Held("chest_T3"), 0);
    EXPECT_EQ(StoredChest()->inventoryId, "chest_T3");
    EXPECT_NE(log.Find("AddChestToInventory: 1, chest_T2"), nullptr);

    // Only the flag is set and the time still stands at 3600 s, so it is isCompleted and not the
    // remaining time that skips the popup.
    p.chests->activeChest.isCompleted = true;  // a completed chest waiting for its claim
    Press(p.slots[1]->b.get());
    EXPECT_FALSE(Shown(p.popup)) << "switching from a completed chest needs no confirmation";
    EXPECT_EQ(p.chests->activeChest.inventoryId, "chest_T2");
    EXPECT_EQ(Held("chest_T3"), 1) << "the unclaimed chest goes back without reward";
}

TEST_F(ChestTimerTest, AddingAChestCreatesItsCountSavesItAndRaisesTheChestsAlert) {
    Started st = StartWithChests();
    LogCapture log;
    // The scene starts without a count for chest_T1, so this add has to create it. The second
    // argument decides whether the page opens as well.
    st.p.chests->AddChestToInventory("chest_T1", false);
    EXPECT_EQ(Held("chest_T1"), 1);
    EXPECT_EQ(StoredHeld("chest_T1"), 1);
    EXPECT_NE(log.Find("AddChestToInventory: 1, chest_T1"), nullptr);
    EXPECT_TRUE(Tab(st.s, MenuButtonType::Chests)->hasAlert);
    EXPECT_TRUE(st.s.main.canvas->notificationObjectOnInventoryButton->activeSelf());
    EXPECT_FALSE(st.p.chests->IsPageOpen());
    st.p.chests->AddChestToInventory("chest_T1", true);
    EXPECT_EQ(Held("chest_T1"), 2);
    EXPECT_TRUE(st.p.chests->IsPageOpen());
    // Both chests are of one kind, so this number counts chests held and not kinds.
    EXPECT_EQ(st.p.chests->inventoryCount, 2);
}

TEST_F(ChestTimerTest, ChestsHeldLightTheChestsTabAtTheNextSceneStart) {
    Started st = StartWithChests(Holding("chest_T2", 1));
    EXPECT_TRUE(Tab(st.s, MenuButtonType::Chests)->hasAlert) << "read from the loaded inventory";
    EXPECT_TRUE(st.s.main.canvas->notificationObjectOnInventoryButton->activeSelf());

    // Empties the inventory for the next start. The alert must then stay off, which shows that it
    // follows the chests held and is not carried over from the scene before.
    store().DeleteAll();
    Started none = StartWithChests();
    EXPECT_FALSE(Tab(none.s, MenuButtonType::Chests)->hasAlert);
    EXPECT_FALSE(none.s.main.canvas->notificationObjectOnInventoryButton->activeSelf());
}

TEST_F(ChestTimerTest, AChestWithNoCatalogueEntryIsNotActivatedAndStaysHeld) {
    Started st = StartWithChests(Holding("chest_T9", 1));
    // The id is put on the slot by hand so that its press asks for an entry the catalogue does not
    // have.
    st.p.slots[1]->chestInventoryId = "chest_T9";
    st.p.chests->OpenChestCanvas(false);
    LogCapture log;
    Press(st.p.slots[1]->b.get());
    EXPECT_NE(log.Find("the chest catalogue has no entry chest_T9"), nullptr);
    EXPECT_FALSE(st.p.chests->activeChest.IsActive());
    // The lookup has to fail before the count is lowered, or the press would use up a chest that
    // never starts.
    EXPECT_EQ(Held("chest_T9"), 1);
}

// The first chest ever: with "FirstChestQuickOpen" absent and exactly one chest on the page it
// opens in 0.05 s with chest_T0's amounts; the slot's id follows the first-chest flags.
class FirstChestTest : public ChestSceneFixture {};

TEST_F(FirstChestTest, TheFirstChestOpensAtOnceUntilAWheelVisitHasEnded) {
    store().SetInt(StorageKeys::kOnboardingChestPickedUp, 1);
    Started st = StartWithChests(Holding("chest_T0", 1));
    ChestPage& p = st.p;
    st.p.chests->OpenChestCanvas(false);
    EXPECT_TRUE(Shown(p.handSlots)) << "the first page visit points at the slots";
    EXPECT_TRUE(store().HasKey(StorageKeys::kClickedFirstChestOnce));
    EXPECT_EQ(p.slots[0]->chestInventoryId, "chest_T0");
    Press(p.slots[0]->b.get());
    EXPECT_TRUE(Shown(p.handClaim));
    EXPECT_TRUE(store().HasKey(StorageKeys::kClaimedFirstChestOnce));
    EXPECT_FLOAT_EQ(p.chests->activeChest.timeToUnlock, 0.05f);
    EXPECT_EQ(p.chests->activeChest.inventoryId, "chest_T0");
    // Twice the 0.05 s unlock time, so the countdown has certainly run out.
    Play(0.1);
    EXPECT_TRUE(p.chests->activeChest.isCompleted);

    store().SetInt(StorageKeys::kFirstChestQuickOpen, 1);  // a wheel visit ended
    Started later = StartWithChests();
    Play(0.1);  // the first chest, saved 0.05 s from its end, completes in the next scene
    ASSERT_TRUE(later.p.chests->activeChest.isCompleted);
    later.p.chests->AddChestToInventory("chest_T1", true);
    EXPECT_EQ(later.p.slots[0]->chestInventoryId, "chest_T1") << "the first slot now holds chest_T1";
    EXPECT_FALSE(Shown(later.p.handSlots));
    Press(later.p.slots[0]->b.get());
    // Again exactly one chest is held, as at the quick opening above, so the flag alone brings
    // back the full 300 s.
    EXPECT_FLOAT_EQ(later.p.chests->activeChest.timeToUnlock, 300.0f) << "never quick again";
}

TEST_F(FirstChestTest, TheFirstSlotShowsChestT0WhileTheFirstChestWaitsForItsVisit) {
    store().SetInt(StorageKeys::kOnboardingChestPickedUp, 1);
    Started st = StartWithChests(Holding("chest_T0", 1));
    // Gives the slot a wrong id so that Init has something to correct. The page has not been
    // opened here, so the flags of the first visit are still absent.
    st.p.slots[0]->chestInventoryId = "chest_T1";
    st.p.slots[0]->Init(false);
    EXPECT_EQ(st.p.slots[0]->chestInventoryId, "chest_T0");
    // The label follows the corrected id: one chest_T0 is held and no chest_T1, which would not
    // give 1.
    EXPECT_EQ(st.p.slots[0]->inventoryAmountLabel->text, "1");
}

}  // namespace
}  // namespace progression_tests
