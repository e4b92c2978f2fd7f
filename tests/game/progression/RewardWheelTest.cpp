// The reward wheel with the game's seeded random source: the amounts each visit draws, the
// winning slot's draw (uniform among every slot but the last one won), the free spin, the
// second spin for an ad, the payments and the ways a visit ends, each chest paying once.

#include "tests/game/progression/ChestSceneFixture.h"

#include <array>
#include <cmath>
#include <map>

#include "engine/storage/PreferenceStore.h"
#include "engine/time/Random.h"
#include "game/core/records/StorageKeys.h"

namespace progression_tests {
namespace {

using Type = RouletteSlot::SlotRewardType;

// Takes a completed chest through the wheel to its payment and checks the wallet, the claim events
// and the stored chest after the different ways a visit can end. OnTheWheel stores the chest,
// starts the scene and presses claim, which fills the slots and draws the first winner. Rig may
// then replace that winner before FreeSpin turns the wheel, and pressing takeReward pays it. The
// page's spinCount goes from 0 to 1 with the free spin and to 2 with the ad spin, while
// firstRewardClaimed in the stored chest keeps the free spin used up across a restart.
class RewardWheelTest : public ChestSceneFixture {
protected:
    void SetUp() override {
        ChestSceneFixture::SetUp();
        store().SetInt(StorageKeys::kFirstChestQuickOpen, 1);
    }
    // A scene whose active chest is a completed chest_T1 of `rarity`, one more held, the page open
    // on the wheel.
    Started OnTheWheel(const ChestOptions& options = {}, const std::string& rarity = "common") {
        PersistentChest done;
        done.chestId = rarity;
        done.inventoryId = "chest_T1";
        done.isCompleted = true;
        // Saved before the scene starts, because the start loads the active chest from this
        // record.
        DataManager::SaveData(done, StorageKeys::kPersistentChest);
        Started st = StartWithChests(Holding("chest_T1", 1), options);
        st.p.chests->OpenChestCanvas(false);
        // Brings the claim button in line with the completed chest, so that the press below finds
        // it.
        st.p.chests->Update();
        Press(st.p.claim);
        return st;
    }
    // The winning slot forced to `step` and its pay to `amount`, as a draw would leave them.
    static void Rig(ChestPage& p, int step, int amount) {
        p.wheel->chosenSlot = step;
        // PreCalculateSlot leaves both fields equal, and the next draw leaves out lastChosen.
        // Setting one alone would let the second spin win the same slot again. Call Rig after
        // OnTheWheel, whose own draw would overwrite it.
        p.wheel->lastChosen = step;
        p.wheel->slots[static_cast<std::size_t>(step)].rewardAmount = amount;
    }
    // The free spin, its 6 s turn, and the reward panel.
    void FreeSpin(ChestPage& p) {
        Press(p.spin);
        // Slightly more than the 6 s turn, so the reward panel is up when this returns.
        Play(6.05);
    }
    int Wallet(const std::string& key) { return Held(key); }
    // The wheel's z turn from its resting rotation, in degrees, 0..360.
    static float Turn(const ChestPage& p) {
        const glm::quat q = p.wheelTurn->localRotation();
        // For a turn about z the quaternion holds the sine and cosine of half the angle, so twice
        // the arctangent gives the angle back: z = 0.924 and w = 0.383 give 2 x 67.5 = 135
        // degrees. The result can lie between -360 and 360, and the loops below fold it into one
        // turn.
        float degrees = glm::degrees(2.0f * std::atan2(q.z, q.w));
        while (degrees < 0) degrees += 360.0f;
        while (degrees >= 360.0f) degrees -= 360.0f;
        return degrees;
    }
};

TEST_F(RewardWheelTest, EachSlotDrawsItsOwnRarityUniformlyAndShowsItsAmount) {
    Started st = OnTheWheel();
    SimpleRoulette& wheel = *st.p.wheel;
    // chest_T1's variants pay cash 1000 (common), 2000 (rare), 4000 (epic).
    std::map<int, int> seen;
    // The wheel has two cash slots, so 600 fills give the 1200 samples that the shares below are
    // divided by.
    for (int visit = 0; visit < 600; ++visit) {
        wheel.PopulateSlotInfo();
        for (const RouletteSlot& slot : wheel.slots)
            if (slot.type == Type::Cash) ++seen[slot.rewardAmount];
    }
    // Checked before the loop reads seen[amount], since reading a missing key would add it to the
    // map. The active chest is common, yet all three rarities must turn up.
    ASSERT_EQ(seen.size(), 3u) << "only the three variants' amounts";
    for (int amount : {1000, 2000, 4000}) EXPECT_NEAR(seen[amount] / 1200.0, 1.0 / 3.0, 0.05) << amount;
    const RouletteSlot& first = wheel.slots[0];
    EXPECT_EQ(first.slotObject->GetComponentInChildren<engine::Text>()->text,
              SimpleRoulette::KMBMaker(first.rewardAmount));
}

TEST_F(RewardWheelTest, TheWinnerIsUniformAmongTheOtherSlotsAndNeverTheLastOneWon) {
    Started st = OnTheWheel();
    SimpleRoulette& wheel = *st.p.wheel;
    std::array<int, 8> wins{};
    // The claim has already made one draw, so the first draw of the loop must avoid that slot too.
    int previous = wheel.chosenSlot;
    const int draws = 7000;
    for (int n = 0; n < draws; ++n) {
        wheel.PreCalculateSlot();
        ASSERT_NE(wheel.chosenSlot, previous) << "draw " << n;
        ASSERT_EQ(wheel.lastChosen, wheel.chosenSlot);
        ++wins[static_cast<std::size_t>(wheel.chosenSlot)];
        previous = wheel.chosenSlot;
    }
    // A draw picks among 7 slots, but which one is left out keeps changing, so over many draws the
    // slots come out even at 1/8. That is 875 wins of 7000, with about 105 either way allowed.
    for (int step = 0; step < 8; ++step) EXPECT_NEAR(wins[step] / double(draws), 1.0 / 8.0, 0.015) << step;
}

TEST_F(RewardWheelTest, TheSameSeedDrawsTheSameWheel) {
    std::vector<int> first;
    for (int run = 0; run < 2; ++run) {
        // Seeded before the scene starts, because the amounts and the first winner are drawn
        // inside OnTheWheel.
        random().SetSeed(42);
        Started st = OnTheWheel();
        std::vector<int> drawn = {st.p.wheel->chosenSlot};
        for (const RouletteSlot& slot : st.p.wheel->slots) drawn.push_back(slot.rewardAmount);
        if (run == 0) first = drawn;
        else EXPECT_EQ(drawn, first);
        store().DeleteAll();
        // Both runs must start from the same store. Without this flag the second run would take
        // its amounts from chest_T0 and differ despite the same seed.
        store().SetInt(StorageKeys::kFirstChestQuickOpen, 1);
    }
}

TEST_F(RewardWheelTest, TheFreeSpinTurnsOntoItsSlotAndTheFirstRewardPaysAndKeepsTheChest) {
    Started st = OnTheWheel();
    ChestPage& p = st.p;
    ASSERT_TRUE(Shown(p.wheelView));
    EXPECT_FALSE(Shown(p.slotsView));
    // The amount of 0 is a placeholder. The type and the amount for this test are set on the slot
    // right after.
    Rig(p, 3, 0);
    p.wheel->slots[3].type = Type::Cash;
    p.wheel->slots[3].rewardAmount = 249;  // a variant's 249.9 cash, truncated
    LogCapture log;
    Press(p.spin);
    EXPECT_NE(log.Find("SpinWheel.slotSteps = 3"), nullptr);
    EXPECT_FALSE(p.spin->interactable);
    EXPECT_FALSE(Shown(p.close)) << "no leaving while it turns";
    // Half way through the turn the reward must not show yet. The 3.05 s played next carry it past
    // 6 s.
    Play(3.0);
    EXPECT_FALSE(Shown(p.rewardPanel));
    Play(3.05);
    EXPECT_NE(log.Find("Spin done..."), nullptr);
    // 1080 degrees are three full turns and drop out of the angle. Eight slots stand 360 / 8 = 45
    // degrees apart, so slot 3 leaves 135.
    EXPECT_NEAR(Turn(p), 135.0f, 0.5f) << "1080 + 45 x 3 degrees: slot 3 under the pointer";
    EXPECT_EQ(p.chests->spinCount, 1);
    EXPECT_TRUE(p.chests->spinCompleted);
    ASSERT_TRUE(Shown(p.rewardPanel));
    EXPECT_EQ(p.rewardAmount->text, "+ 249");
    for (int t = 0; t < 5; ++t) EXPECT_EQ(Shown(p.rewardIcons[t]), t == static_cast<int>(Type::Cash)) << t;

    Press(p.takeReward);
    EXPECT_EQ(Wallet("cash"), 249);
    EXPECT_EQ(st.s.services->CallsOf("LogLootingChestClaim"),
              (std::vector<QEL::ServicesCall>{{"LogLootingChestClaim", {"249", "LootChest", "Looting", "Cash"}}}));
    EXPECT_FALSE(Shown(p.rewardPanel));
    EXPECT_TRUE(p.chests->activeChest.IsActive()) << "the chest stays for the ad spin";
    ASSERT_TRUE(StoredChest());
    // The mark is stored as soon as the reward is paid, so closing the game now cannot bring the
    // free spin back.
    EXPECT_TRUE(StoredChest()->firstRewardClaimed);
    p.chests->Update();
    EXPECT_FALSE(Shown(p.spin));
    EXPECT_TRUE(Shown(p.spinAgain));
    // With the world nearly stopped, a delay on world time would not end within this test. 1.9 s
    // and then 0.15 s step over the 2 s limit.
    engine::Time::SetTimeScale(1e-7f);
    Play(1.9);
    EXPECT_FALSE(Shown(p.noThanks));
    Play(0.15);
    EXPECT_TRUE(Shown(p.noThanks)) << "the decline after 2 s of real time";
}

TEST_F(RewardWheelTest, EachRewardTypePaysItsCurrencyAndXpGoesThroughTheProfileWithoutAnEvent) {
    // XP has no key and no currency because it raises the profile's playerExp instead of an
    // inventory count. The null key selects that branch below.
    const struct {
        Type type;
        const char* key;
        const char* currency;
    } cases[] = {{Type::Gem, "gems", "Gem"}, {Type::Wood, "wood", "Wood"}, {Type::Food, "food", "Food"},
                 {Type::XP, nullptr, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Starts the case with an empty wallet and no chest left over, so that a count of 7 can
        // come only from this payment.
        store().DeleteAll();
        store().SetInt(StorageKeys::kFirstChestQuickOpen, 1);
        Started st = OnTheWheel();
        Rig(st.p, 2, 7);
        st.p.wheel->slots[2].type = c.type;
        const int expBefore = st.s.profile->player.playerExp;
        FreeSpin(st.p);
        Press(st.p.takeReward);
        if (c.key != nullptr) {
            EXPECT_EQ(Wallet(c.key), 7);
            EXPECT_EQ(st.s.services->CallsOf("LogLootingChestClaim"),
                      (std::vector<QEL::ServicesCall>{{"LogLootingChestClaim", {"7", "LootChest", "Looting", c.currency}}}));
        } else {
            EXPECT_EQ(st.s.profile->player.playerExp, expBefore + 7);
            EXPECT_TRUE(st.s.services->CallsOf("LogLootingChestClaim").empty());
        }
    }
}

TEST_F(RewardWheelTest, TheSecondSpinForAnAdWinsAnotherSlotAndItsRewardConsumesTheChest) {
    Started st = OnTheWheel();
    ChestPage& p = st.p;
    const int firstWin = p.wheel->chosenSlot;
    FreeSpin(p);
    Press(p.takeReward);
    const int cashAfterFirst = Wallet("cash");
    p.chests->Update();
    Press(p.spinAgain);
    EXPECT_EQ(st.s.services->CallsOf("ShowRewardedVideo"),
              (std::vector<QEL::ServicesCall>{{"ShowRewardedVideo", {"C", "RV_LootBoxSpin"}}}));
    // Requesting the ad must not start a spin. The spin waits for the reward that the test gives
    // next.
    Play(0.5);
    EXPECT_EQ(p.chests->spinCount, 1) << "no ad, no spin";

    ASSERT_TRUE(st.s.services->CompleteRewardedVideo());
    // The second winner is drawn when the ad pays out, before the wheel has turned, so it can be
    // compared at once.
    EXPECT_NE(p.wheel->chosenSlot, firstWin) << "two spins of a visit win two slots";
    EXPECT_FALSE(p.spinAgain->interactable);
    EXPECT_FALSE(Shown(p.noThanks));
    Play(6.05);
    EXPECT_EQ(p.chests->spinCount, 2);
    ASSERT_TRUE(Shown(p.rewardPanel));
    // A copy, taken before the press, because taking the second reward ends the visit and resets
    // its state.
    const RouletteSlot won = *p.wheel->ChosenSlot();
    Press(p.takeReward);
    // The second winner is left to the draw, so the wallet is compared only if it happens to be a
    // cash slot.
    if (won.type == Type::Cash) {
        EXPECT_EQ(Wallet("cash"), cashAfterFirst + won.rewardAmount);
    }
    EXPECT_FALSE(p.chests->activeChest.IsActive());
    EXPECT_EQ(p.chests->activeChest.chestId, "null");
    EXPECT_FALSE(store().HasKey(StorageKeys::kPersistentChest)) << "the saved record is deleted";
    EXPECT_FALSE(Shown(p.wheelView));
    EXPECT_TRUE(Shown(p.slotsView)) << "back to the slots";
    EXPECT_EQ(p.chests->spinCount, 0);
    EXPECT_FALSE(p.chests->spinCompleted);
    EXPECT_TRUE(store().HasKey(StorageKeys::kFirstChestQuickOpen));

    const auto paid = st.s.services->CallsOf("LogLootingChestClaim").size();
    // The chest is already gone, so the handler itself has to refuse. A hidden button alone would
    // not stop this call.
    p.chests->OnClaimRewardFromButton();  // the hidden panel's button, once more
    EXPECT_EQ(st.s.services->CallsOf("LogLootingChestClaim").size(), paid) << "nothing more";
}

TEST_F(RewardWheelTest, DecliningAfterTheFirstRewardConsumesTheChestWithoutMorePay) {
    Started st = OnTheWheel();
    ChestPage& p = st.p;
    // Slot 0 is a cash slot as the fixture builds it, so its type needs no change for the 300 to
    // reach the cash count.
    Rig(p, 0, 300);
    FreeSpin(p);
    Press(p.takeReward);
    Play(2.1);
    ASSERT_TRUE(Shown(p.noThanks));
    Press(p.noThanks);
    EXPECT_EQ(Wallet("cash"), 300);
    EXPECT_FALSE(p.chests->activeChest.IsActive());
    EXPECT_FALSE(store().HasKey(StorageKeys::kPersistentChest));
    EXPECT_FALSE(Shown(p.wheelView));
    EXPECT_FALSE(Shown(p.noThanks));
    EXPECT_TRUE(store().HasKey(StorageKeys::kFirstChestQuickOpen));
    // The one event belongs to the free spin. Declining ends the visit without paying or logging a
    // second time.
    EXPECT_EQ(st.s.services->CallsOf("LogLootingChestClaim").size(), 1u);
}

TEST_F(RewardWheelTest, LeavingByTheQuestsTabAfterASpinConsumesTheChestAndAfterItsEndChangesNothing) {
    Started st = OnTheWheel();
    ChestPage& p = st.p;
    FreeSpin(p);
    Press(p.takeReward);
    Tab(st.s, MenuButtonType::Quests)->OnButtonClicked();
    EXPECT_FALSE(p.chests->activeChest.IsActive());
    EXPECT_FALSE(p.chests->IsPageOpen());
    EXPECT_EQ(Held("chest_T1"), 1) << "the other chest held stays";

    // With no active chest left, another press of the Quests tab has nothing to end. The count has
    // to stay at 1 + 1 = 2.
    p.chests->AddChestToInventory("chest_T1", false);
    Tab(st.s, MenuButtonType::Quests)->OnButtonClicked();
    EXPECT_EQ(Held("chest_T1"), 2);
    EXPECT_FALSE(p.chests->activeChest.IsActive());
}

TEST_F(RewardWheelTest, AChestPaysItsFreeRewardOnceWhateverWayThePlayerComesBack) {
    Started st = OnTheWheel();
    ChestPage& p = st.p;
    Rig(p, 0, 500);
    FreeSpin(p);
    Press(p.takeReward);
    ASSERT_EQ(Wallet("cash"), 500);

    // Away by the Player tab (which keeps the chest) and back to claim it again.
    Tab(st.s, MenuButtonType::Player)->OnButtonClicked();
    // Unlike the Quests tab, this one leaves the visit unfinished, which opens a way back to a
    // wheel that has already paid.
    ASSERT_TRUE(p.chests->activeChest.IsActive());
    Tab(st.s, MenuButtonType::Chests)->OnButtonClicked();
    p.chests->Update();
    Press(p.claim);
    ASSERT_TRUE(Shown(p.wheelView));
    EXPECT_FALSE(p.spin->interactable) << "no second free spin";
    p.chests->Update();
    EXPECT_TRUE(Shown(p.spinAgain)) << "the ad spin is still offered";
    LogCapture log;
    // Calls the methods directly, past the disabled button and the hidden panel, so that their own
    // refusals are tested.
    p.wheel->SpinTheWheel();
    p.chests->OnClaimRewardFromButton();
    // Long enough for a whole turn, so a spin started by mistake would have ended and shown its
    // reward by now.
    Play(6.1);
    EXPECT_EQ(Wallet("cash"), 500) << "claiming again gives nothing";
    EXPECT_FALSE(log.Errors().empty()) << "each refusal says why";

    // And after a restart.
    EndWorld();
    Started again = StartWithChests();
    again.p.chests->OpenChestCanvas(false);
    again.p.chests->Update();
    Press(again.p.claim);
    // The new scene has not spun. The 1 is restored from the stored mark of the first reward, and
    // it keeps the free spin closed.
    EXPECT_EQ(again.p.chests->spinCount, 1);
    again.p.wheel->SpinTheWheel();
    again.p.chests->OnClaimRewardFromButton();
    Play(6.1);
    EXPECT_EQ(Wallet("cash"), 500);
    Play(2.0);
    EXPECT_TRUE(Shown(again.p.noThanks)) << "the decline stays open";
}

TEST_F(RewardWheelTest, BeforeTheFirstVisitEverEndsTheAmountsComeFromTheFirstChest) {
    // Takes back the flag from SetUp. It has to happen before OnTheWheel, which fills the slots.
    store().DeleteKey(StorageKeys::kFirstChestQuickOpen);
    Started st = OnTheWheel();
    for (const RouletteSlot& slot : st.p.wheel->slots) {
        if (slot.type != Type::Cash) continue;
        // chest_T0 pays a tenth of chest_T1's 1000, 2000 and 4000, so the two chests cannot be
        // mistaken for each other.
        EXPECT_TRUE(slot.rewardAmount == 100 || slot.rewardAmount == 200 || slot.rewardAmount == 400)
            << slot.rewardAmount << ": chest_T0's cash, though chest_T1 is active";
    }
}

TEST_F(RewardWheelTest, AOneSlotWheelEndsItsSecondDrawWithALogLine) {
    ChestOptions one;
    // One slot is enough for the first draw, which has no earlier winner to leave out. The next
    // draw leaves out slot 0 and finds nothing, so chosenSlot becomes -1.
    one.wheelSlots = 1;
    Started st = OnTheWheel(one);
    EXPECT_EQ(st.p.wheel->chosenSlot, 0) << "the first draw has its one slot";
    FreeSpin(st.p);
    Press(st.p.takeReward);
    LogCapture log;
    st.p.wheel->PreCalculateSlot();
    EXPECT_EQ(st.p.wheel->chosenSlot, -1);
    EXPECT_NE(log.Find("no slot to draw other than the one won last"), nullptr);
    // Sets the count that stands after a free spin, so the check below sees whether the ad spin
    // moved it to 2.
    st.p.chests->spinCount = 1;
    st.p.wheel->SpinTheWheelRv();
    Play(6.1);
    EXPECT_EQ(st.p.chests->spinCount, 1) << "no winner: no spin";
}

TEST_F(RewardWheelTest, AMissingCatalogueEntryLeavesTheSlotsPayingNothing) {
    store().DeleteKey(StorageKeys::kFirstChestQuickOpen);
    ChestOptions noT0;
    noT0.catalogueT0 = false;
    // Set up before OnTheWheel, since the failed lookup is logged while the slots are being
    // filled.
    LogCapture log;
    Started st = OnTheWheel(noT0);
    EXPECT_NE(log.Find("the chest catalogue has no entry chest_T0"), nullptr);
    // The lookup asks for chest_T0 because the flag is missing, although the active chest_T1 is
    // another one. Without an entry the amounts stay at 0.
    for (const RouletteSlot& slot : st.p.wheel->slots) EXPECT_EQ(slot.rewardAmount, 0);
}

TEST(KMBMaker, AmountsReadShortWithTheirSuffix) {
    // Suffixes start at exactly 1000, and the quotient is not rounded: 999999 / 1000 stays
    // 999.999K and does not become 1M. B is the largest suffix, so 1250000000000 is shown as
    // 1250B.
    const struct {
        double num;
        const char* text;
    } cases[] = {{950, "950"},          {0, "0"},         {999, "999"},          {1000, "1K"},
                 {1500, "1.5K"},        {1234, "1.234K"}, {999999, "999.999K"},  {2000000, "2M"},
                 {2500000, "2.5M"},     {3000000000.0, "3B"}, {1250000000000.0, "1250B"}};
    for (const auto& c : cases) EXPECT_EQ(SimpleRoulette::KMBMaker(c.num), c.text) << c.num;
}

}  // namespace
}  // namespace progression_tests
