// The wallet: adding, spending, the carry caps, exchanges and what every change saves, shows and
// plays; 64-bit amounts; a saved amount that is not a count.

#include "tests/game/player/WalletSceneFixture.h"

#include <limits>

#include "game/core/records/StorageKeys.h"
#include "game/player/carry/CarriedAmount.h"
#include "game/ui/hud/CurrencyPanelUi.h"

namespace wallet_tests {
namespace {

using WalletTest = WalletSceneFixture;

// The opening 100 sits in the profile before the scene starts, so it counts as held but not as
// earned: after adding 50 the wallet holds 150 while the total earned reads 50, and 25 more make
// that 75.
TEST_F(WalletTest, AddingCashSavesItAndTheTotalEarnedAndFloatsThePlusFromThePlayer) {
    Wallet w = StartWallet({{"cash", "100"}});
    LogCapture log;
    w.wallet->AddItem(CarryableType::Cash, 50, nullptr);
    EXPECT_EQ(Held("cash"), "150");
    EXPECT_EQ(StoredHeld("cash"), "150");
    const std::optional<Player> stored = StoredProfile();
    ASSERT_TRUE(stored);
    EXPECT_EQ(AttributeValue(*stored, StorageKeys::kStatTotalEarned), "50");
    w.wallet->AddItem(CarryableType::Cash, 25, nullptr);
    EXPECT_EQ(AttributeValue(*StoredProfile(), StorageKeys::kStatTotalEarned), "75");
    // The capture also covers the second add, whose text carries +25, so the count of one belongs
    // to the first add.
    EXPECT_EQ(log.Count("CanvasManager: CreateFloatingResource +50"), 1);
    EXPECT_TRUE(w.cashGain->isPlaying()) << "the gain's particles play";
    // The fixture makes CashGain without a parent and gives it no position, while the wallet
    // stands at height 5. Equal positions therefore mean that the add moved the particles.
    EXPECT_EQ(w.cashGain->transform().position(), w.wallet->transform().position()) << "at the wallet";
    EXPECT_FALSE(w.cashSpend->isPlaying());
    EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
}

TEST_F(WalletTest, EachCurrencyGoesToItsOwnKeyAndOnlyGemsAndChestsFloatNothing) {
    const struct {
        CarryableType type;
        // The key is the name in the saved inventory, which need not match the type's name: Keys
        // are stored under "skulls". Changing a key here would mean that amounts already saved
        // under the old one are no longer found.
        const char* key;  // null: nothing is written
        bool floats;
    } cases[] = {{CarryableType::Cash, "cash", true},  {CarryableType::Keys, "skulls", true},
                 {CarryableType::Gems, "gems", false}, {CarryableType::Wood, "wood", true},
                 {CarryableType::Food, "food", true},  {CarryableType::Chest, nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(CarryableTypeName(c.type));
        // The store outlasts a case's scene, and a stored profile is what the next scene starts
        // on, so without this the amounts of one case would carry over into the next.
        store().DeleteAll();
        Wallet w = StartWallet();
        LogCapture log;
        w.wallet->AddItem(c.type, 7, nullptr);
        EXPECT_EQ(log.Count("CreateFloatingResource +7"), c.floats ? 1 : 0);
        if (c.key != nullptr) {
            EXPECT_EQ(StoredHeld(c.key), "7");
        } else {
            // The HUD's recount may create entries at "0"; none holds anything.
            for (const AttributeData& item : PlayerProfile::Instance()->player.inventory->items)
                EXPECT_EQ(item.value, "0") << item.key;
        }
        // Held answers "(missing)" for a key with no entry, which passes here just as "0" does.
        // The loop is after one mistake, the 7 landing under another currency's key as well.
        for (const char* other : {"cash", "skulls", "gems", "wood", "food"}) {
            if (c.key == nullptr || std::string(other) != c.key) {
                EXPECT_NE(Held(other), "7") << other;
            }
        }
    }
}

TEST_F(WalletTest, SpendingTakesFromItsKeyAndPlaysItsEffects) {
    const struct {
        CarryableType type;
        const char* key;
        const char* achievement;  // null: none advances
        bool sound;               // the spend-cash sound
    } cases[] = {{CarryableType::Cash, "cash", nullptr, true},   {CarryableType::Keys, "skulls", nullptr, false},
                 {CarryableType::Gems, "gems", nullptr, false},  {CarryableType::Wood, "wood", "spendWood", false},
                 {CarryableType::Food, "food", "spendFish", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(CarryableTypeName(c.type));
        store().DeleteAll();
        Wallet w = StartWallet({{c.key, "20"}});
        w.scene.fx->spendCashSound = "CashPickup";
        LogCapture log;
        w.wallet->DeductItem(c.type, 3);
        EXPECT_EQ(Held(c.key), "17");
        EXPECT_EQ(StoredHeld(c.key), "17");
        // Counting the bare prefix "spend" catches progress on a wrong spending achievement too.
        // The check below then ties the one allowed entry to its name and to the amount spent, 3,
        // not to the 17 left over.
        EXPECT_EQ(log.Count("AddProgressToAchievement spend"), c.achievement ? 1 : 0);
        if (c.achievement) {
            EXPECT_EQ(log.Count(std::string("AddProgressToAchievement ") + c.achievement + " 3"), 1);
        }
        EXPECT_EQ(log.Count("PlaySoundFX:CashPickup"), c.sound ? 1 : 0);
        // The fountain has no entry for gems, so in the gems case every burst has to stay still.
        // In the other cases the matching burst alone plays.
        for (const ParticlesCurrency& entry : w.fountain->particlesCurrencies)
            EXPECT_EQ(entry.ps->isPlaying(), entry.ct == c.type) << CarryableTypeName(entry.ct);
        EXPECT_EQ(w.cashSpend->isPlaying(), c.type == CarryableType::Cash);
        if (c.type == CarryableType::Cash) {
            // The fixture parents CashSpend to the wallet, so a null parent here shows that the
            // spending detached it.
            EXPECT_EQ(w.cashSpend->transform().parent(), nullptr) << "the spend particles leave the wallet";
        }
        EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
    }
}

TEST_F(WalletTest, ASpendingThatCannotBeMadeChangesNothing) {
    // Chests have no wallet entry: their spending does not fall through to cash. A spending past
    // what is carried, or a negative one, is refused whole.
    const struct {
        const char* what;
        CarryableType type;
        // 41 is one more than the 40 held, the smallest spending that must fail. Taking away -10
        // would leave 50, so a negative amount that got through would show up as a gain.
        CarriedAmount amount;
    } cases[] = {{"a chest", CarryableType::Chest, 5},
                 {"more cash than carried", CarryableType::Cash, 41},
                 {"food never earned", CarryableType::Food, 1},
                 {"a negative amount", CarryableType::Cash, -10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store().DeleteAll();
        Wallet w = StartWallet({{"cash", "40"}});
        // The whole stored text is compared, not just cash, so an entry added under another key or
        // a changed statistic would show as well.
        const std::string before = store().GetString(StorageKeys::kPlayerProfile);
        LogCapture log;
        w.wallet->DeductItem(c.type, c.amount);
        EXPECT_EQ(Held("cash"), "40");
        EXPECT_EQ(store().GetString(StorageKeys::kPlayerProfile), before) << "nothing saved";
        EXPECT_EQ(log.Errors().size(), 1u) << ::testing::PrintToString(log.Errors());
        EXPECT_FALSE(w.cashSpend->isPlaying());
        for (const ParticlesCurrency& entry : w.fountain->particlesCurrencies) EXPECT_FALSE(entry.ps->isPlaying());
        EXPECT_EQ(log.Count("PlaySoundFX"), 0);
    }
}

TEST_F(WalletTest, TheCarryCapTestsWhatIsAlreadyCarried) {
    // The caps are 100 cash and 5 keys. The check asks whether the carried amount is below the cap
    // and is told nothing of the size of the coming pickup: 99 leaves room, 5 of 5 does not.
    Wallet w = StartWallet({{"cash", "99"}, {"skulls", "5"}});
    EXPECT_TRUE(w.wallet->CanCarryMoreOfThatType(CarryableType::Cash));
    EXPECT_FALSE(w.wallet->CanCarryMoreOfThatType(CarryableType::Keys)) << "5 keys is the key cap";
    // AddItem does not trim to the cap: 99 + 10 is kept whole as 109. The cap works only where the
    // caller asks CanCarryMoreOfThatType before adding.
    w.wallet->AddItem(CarryableType::Cash, 10, nullptr);
    EXPECT_EQ(Held("cash"), "109") << "one pickup can carry the total past the cap";
    EXPECT_FALSE(w.wallet->CanCarryMoreOfThatType(CarryableType::Cash));
    w.wallet->DeductItem(CarryableType::Cash, 10);
    EXPECT_TRUE(w.wallet->CanCarryMoreOfThatType(CarryableType::Cash)) << "99 again";
    w.wallet->AddItem(CarryableType::Cash, 1, nullptr);
    EXPECT_FALSE(w.wallet->CanCarryMoreOfThatType(CarryableType::Cash)) << "at the cap itself";
    // The other currencies have no cap.
    w.wallet->AddItem(CarryableType::Wood, 1000000, nullptr);
    // The fixture gives wood a maxCarryCount of 0, which means no limit. Read as a real cap it
    // would refuse even the first piece.
    EXPECT_TRUE(w.wallet->CanCarryMoreOfThatType(CarryableType::Wood));

    // A wallet without settings for cash says so and carries it without a cap.
    w.wallet->carryingSettings.clear();
    LogCapture log;
    EXPECT_TRUE(w.wallet->CanCarryMoreOfThatType(CarryableType::Cash));
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(WalletTest, HasEnoughCurrencyComparesWithWhatIsCarried) {
    Wallet w = StartWallet({{"gems", "12"}});
    EXPECT_TRUE(w.wallet->HasEnoughCurrency(CarryableType::Gems, 12));
    EXPECT_FALSE(w.wallet->HasEnoughCurrency(CarryableType::Gems, 13));
    EXPECT_TRUE(w.wallet->HasEnoughCurrency(CarryableType::Food, 0)) << "a currency never earned reads 0";
    EXPECT_EQ(Held("food"), "0") << "and its entry is created by the first read";
    EXPECT_EQ(StoredHeld("food"), "(missing)") << "but not saved";
    // Food and chests differ at a price of 0. Food has a key, so an absent amount reads 0 and that
    // is enough; a chest has no amount to compare, so even a price of nothing is refused.
    EXPECT_FALSE(w.wallet->HasEnoughCurrency(CarryableType::Chest, 0)) << "chests are not in the wallet";
}

TEST_F(WalletTest, AnExchangePaysAndGetsOrSaysWhatIsMissing) {
    Wallet w = StartWallet({{"wood", "50"}, {"cash", "5"}});
    LogCapture log;
    // The price is tested before either side changes: 50 wood is short of 100, so neither the wood
    // nor the cash moves.
    w.wallet->Give100WoodFor10CoinsDebug();
    EXPECT_EQ(log.Count("Exchange: Not enough Wood!"), 1);
    EXPECT_EQ(Held("wood"), "50");
    EXPECT_EQ(Held("cash"), "5");

    // This brings wood to 120, so the second try can pay: 120 - 100 leaves 20 wood, and 5 + 10
    // makes 15 cash.
    w.wallet->AddItem(CarryableType::Wood, 70, nullptr);
    w.wallet->Give100WoodFor10CoinsDebug();
    EXPECT_EQ(log.Count("Exchange: 100 Wood -> 10 Cash "), 1);
    EXPECT_EQ(StoredHeld("wood"), "20");
    EXPECT_EQ(StoredHeld("cash"), "15");
    // The payment counts as spending and advances the wood achievement by the full 100. One entry
    // after two tries also shows that the refused exchange advanced nothing.
    EXPECT_EQ(log.Count("AddProgressToAchievement spendWood 100"), 1);
}

TEST_F(WalletTest, AmountsAre64BitAndStopAtTheTop) {
    constexpr CarriedAmount top = std::numeric_limits<CarriedAmount>::max();
    Wallet w = StartWallet({{"cash", "9000000000"}});
    // The start is already past the 32-bit range and the amount added is the largest 32-bit int,
    // so a 32-bit step anywhere on the way to the store would spoil the sum 11147483647.
    w.wallet->AddItem(CarryableType::Cash, 2147483647, nullptr);
    EXPECT_EQ(StoredHeld("cash"), "11147483647");
    EXPECT_TRUE(w.wallet->HasEnoughCurrency(CarryableType::Cash, 11147483647));
    EXPECT_EQ(PlayerProfile::Instance()->GetCurrentAmountOfCarryable(CarryableType::Cash), 11147483647);
    w.wallet->DeductItem(CarryableType::Cash, 11000000000);
    EXPECT_EQ(StoredHeld("cash"), "147483647");

    w.wallet->SaveToInventory(top, "gems");
    // The first call brings gems to the top, so this one would overflow. The sum has to be limited
    // before it is made, since signed overflow is undefined in C++ and could not be detected
    // reliably afterwards.
    w.wallet->SaveToInventory(top, "gems");
    EXPECT_EQ(StoredHeld("gems"), std::to_string(top)) << "a sum past the top stays at the top";

    // The HUD counter counts to a 64-bit amount exactly.
    w.wallet->AddItem(CarryableType::Wood, 8000000000, nullptr);
    // The counters run up to a new amount over several frames, so the texts are read after some
    // play time and not straight after the add.
    Play(0.6);
    for (const engine::Ref<CurrencyPanelUi>& panel : w.scene.canvas->currencyPanelsUi) {
        if (panel->carryableType == CarryableType::Wood) {
            EXPECT_EQ(panel->amountText->text, "8000000000");
        } else if (panel->carryableType == CarryableType::Cash) {
            // 147483647 is odd and above 2^24, so a float cannot hold it: a counter that passed
            // through one would show 147483648.
            EXPECT_EQ(panel->amountText->text, "147483647");
        }
    }
}

TEST_F(WalletTest, AmountsComeBackWithTheProfileAfterARestart) {
    {
        // These pointers belong to the world that EndWorld tears down. The inner block keeps them
        // out of reach of the lines after the restart.
        Wallet w = StartWallet();
        w.wallet->AddItem(CarryableType::Cash, 30, nullptr);
        w.wallet->AddItem(CarryableType::Keys, 2, nullptr);
        w.wallet->AddItem(CarryableType::Food, 4, nullptr);
        w.wallet->DeductItem(CarryableType::Food, 1);
    }
    EndWorld();
    // No inventory is passed this time, so the amounts below can come only from the store. Food
    // reads 3, the 4 added less the 1 spent.
    Wallet w = StartWallet();
    EXPECT_EQ(Held("cash"), "30");
    EXPECT_EQ(Held("skulls"), "2");
    EXPECT_EQ(Held("food"), "3");
    EXPECT_TRUE(w.wallet->HasEnoughCurrency(CarryableType::Cash, 30));
}

TEST_F(WalletTest, ASavedAmountThatIsNotACountIsKeptAsideAndReadsZero) {
    // A count is a whole number, not negative, that fits in 64 bits. "7 coins" and "1e3" show that
    // leading digits are not accepted on their own. The twenty nines exceed 9223372036854775807
    // and read as 0, unlike a sum past the top, which stays at the top.
    const char* hostile[] = {"abc", "12.5", "-3", "99999999999999999999", "", "1e3", "7 coins", "0x10"};
    const std::string copyKey = StorageKeys::CorruptCopy(StorageKeys::kPlayerProfile);
    for (const char* value : hostile) {
        SCOPED_TRACE(value);
        store().DeleteAll();
        // The player's saved profile holds the bad value; the game starts on it.
        Player saved = gamecore_tests::FirstRunPlayer();
        saved.inventory->items = {{"cash", value, {}}, {"gems", "4", {}}};
        const std::string savedText = DataManager::ToJson(saved);
        // The text goes straight into the store before the scene starts, so the game loads it as
        // an existing save. The same string later serves to compare the copy character for
        // character.
        store().SetString(StorageKeys::kPlayerProfile, savedText);
        Wallet w = StartWallet();
        // The capture opens after start-up, so the single error expected below comes from the two
        // reads that follow: the first reports the bad value and the second stays silent.
        LogCapture log;
        EXPECT_TRUE(w.wallet->HasEnoughCurrency(CarryableType::Cash, 0));
        EXPECT_FALSE(w.wallet->HasEnoughCurrency(CarryableType::Cash, 1));
        ASSERT_EQ(log.Errors().size(), 1u) << ::testing::PrintToString(log.Errors());
        EXPECT_NE(log.Errors()[0].find("\"cash\""), std::string::npos) << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find(copyKey), std::string::npos) << log.Errors()[0];
        EXPECT_EQ(store().GetString(copyKey), savedText) << "the saved text is kept as it was";

        // The add counts from 0, so the bad text is replaced by "10". From here the profile and
        // the copy differ, which is why the copy is compared again after this save.
        w.wallet->AddItem(CarryableType::Cash, 10, nullptr);
        EXPECT_EQ(StoredHeld("cash"), "10");
        EXPECT_EQ(StoredHeld("gems"), "4") << "the rest of the wallet stays";
        EXPECT_EQ(store().GetString(copyKey), savedText) << "later saves leave the copy";
        EXPECT_EQ(log.Errors().size(), 1u) << "logged once";
    }
}

TEST_F(WalletTest, TheReportReadsTheLiveAmountsWithoutTouchingTheRecord) {
    Player player;
    player.inventory = PlayerInventory{};
    player.inventory->items = {{"cash", "12000000000", {}}, {"skulls", "junk", {}}, {"food", "+6", {}}};
    EXPECT_EQ(CarriedAmountIn(player, CarryableType::Cash), 12000000000);
    EXPECT_EQ(CarriedAmountIn(player, CarryableType::Keys), 0);
    // A leading plus sign is accepted, so "+6" reads as 6.
    EXPECT_EQ(CarriedAmountIn(player, CarryableType::Food), 6);
    EXPECT_EQ(CarriedAmountIn(player, CarryableType::Gems), 0);
    EXPECT_EQ(CarriedAmountIn(player, CarryableType::Chest), 0);
    // Asking for gems, which have no entry, added none. This is where CarriedAmountIn differs from
    // HasEnoughCurrency, whose first read creates an entry at "0".
    EXPECT_EQ(player.inventory->items.size(), 3u);
    EXPECT_EQ(player.inventory->items[1].value, "junk");
}

TEST_F(WalletTest, DoubleCoinsDoublesWhileItsTaskRunsAndTheButtonAsksForAnAd) {
    SceneSetup setup;
    setup.canvas.boosts = true;
    Wallet w = StartWallet({}, setup);
    DoubleCoins* boost = DoubleCoins::Instance();
    ASSERT_NE(boost, nullptr);
    boost->templateGameTask.autoComplete = true;
    // The template is filled in before Activate, which starts the running task. With 2 to
    // complete, the boost is still on after 39 ticks and off after 41, which fits 0.05 a tick.
    boost->templateGameTask.timeToComplete = 2;
    boost->templateGameTask.callbackObjectOnCompletion = &boost->gameObject();
    // The callback is found by this string, so the compiler will not notice if the method is
    // renamed and the text is not.
    boost->templateGameTask.callbackMethodOnCompletion = "OnCompleteTask";
    EXPECT_FLOAT_EQ(boost->coinsMultiplier, 1.0f);

    // TurnOn only asks for the ad; the doubling waits for Activate. The test calls Activate itself
    // in place of a watched ad.
    boost->TurnOn();
    EXPECT_TRUE(w.scene.services->canShowAd);
    ASSERT_EQ(w.scene.services->CallsOf("ShowRewardedVideo").size(), 1u);
    EXPECT_EQ(w.scene.services->CallsOf("LogRvInitiatedDesignEvent").size(), 1u);

    boost->Activate();  // the ad's reward
    EXPECT_TRUE(boost->isActive);
    EXPECT_FLOAT_EQ(boost->coinsMultiplier, 2.0f);
    ASSERT_NE(boost->activeGameTask, nullptr);
    EXPECT_TRUE(w.scene.canvas->activeDoubleCoinButton->activeSelf());
    EXPECT_FALSE(w.scene.canvas->inactiveDoubleCoinButton->activeSelf());
    boost->TurnOn();
    // CallsOf lists the calls since the scene began, so a size still at 1 means this second TurnOn
    // added none.
    EXPECT_EQ(w.scene.services->CallsOf("ShowRewardedVideo").size(), 1u) << "no second ad while it runs";

    // The task runs on the game clock's ticks and calls OnCompleteTask by name when it is done.
    for (int i = 0; i < 39; ++i) TaskManager::Instance()->RunActiveTasks();
    EXPECT_TRUE(boost->isActive);
    // Two ticks take the count from 39 to 41, one to either side of the expected 40, so rounding
    // in the summed tick times cannot decide the result.
    for (int i = 0; i < 2; ++i) TaskManager::Instance()->RunActiveTasks();
    EXPECT_FALSE(boost->isActive);
    EXPECT_FLOAT_EQ(boost->coinsMultiplier, 1.0f);
    EXPECT_FALSE(w.scene.canvas->activeDoubleCoinButton->activeSelf());
    EXPECT_TRUE(w.scene.canvas->inactiveDoubleCoinButton->activeSelf());
}

}  // namespace
}  // namespace wallet_tests
