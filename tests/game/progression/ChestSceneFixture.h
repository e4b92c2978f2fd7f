/*
 * Builds a chest scene in code for the tests to play: StartWithChests starts the core game scene,
 * AddChests hangs the chest manager, its page and its wheel onto it, and one frame is played
 * before the test takes over. The ChestPage handed back points at the same widgets that were wired
 * into the manager, so a test presses and reads what the manager works with. Results can be read
 * from the live profile or from the saved one, which tells a change in memory from one that was
 * written.
 */
#pragma once
// A gameplay scene with chests for the chest, wheel and pickup tests: the game scene of the core
// tests (profile, services facade, main canvas, clock) plus the chest manager with a task
// manager holding the ChestTimer template, its page and wheel built in code from real widgets, a
// wallet, and a small catalogue whose amounts tell the rarities apart:
//
//   id        rarity  seconds  xp   cash   gems  wood  food
//   chest_T0  common    60     10    100     1    11    21
//             rare      90     20    200     2    12    22
//             epic     120     40    400     4    14    24
//   chest_T1  common   300     50   1000     5    15    25   (rare, epic: x2, x4)
//   chest_T2  rare    1800    ...   (every variant: 3 x chest_T1's)
//   chest_T3  epic    3600    ...   (every variant: 9 x chest_T1's)
//
// The slots: A "chest_T0" unlocking as "common" (it shows "chest_T1" once a wheel visit ended),
// B "chest_T2" as "rare", C "chest_T3" as "epic". The wheel's eight slots pay, by slotStep 0..7:
// Cash, XP, Gem, Wood, Cash, Food, XP, Gem.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Ui.h"
#include "game/core/clock/TaskManager.h"
#include "game/core/records/StorageKeys.h"
#include "game/player/carry/PlayerCarryMultiple.h"
#include "game/progression/ChestManager.h"
#include "game/progression/SimpleRoulette.h"
#include "tests/game/core/GameSceneFixture.h"

namespace progression_tests {

using gamecore_tests::GameSceneFixture;
using gamecore_tests::LogCapture;
using gamecore_tests::SceneSetup;

// The ASSERTs return from Press alone, so after a failed press the test is marked as failed but
// runs on. AcceptsPress is checked first because OnPointerClick is called directly, without the
// pointer having to hit the button.
inline void Press(engine::Button* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->AcceptsPress()) << button->gameObject().name() << " cannot be pressed";
    button->OnPointerClick(engine::PointerEvent{});
}

// Shown on screen: active in the hierarchy.
inline bool Shown(const engine::GameObject* o) { return o != nullptr && o->activeInHierarchy(); }
// Takes components such as Button and Text. For a GameObject pointer both overloads match equally
// well and the plain function wins. A null pointer counts as not shown in both.
template <class T>
bool Shown(const T* c) {
    return c != nullptr && c->gameObject().activeInHierarchy();
}

// Pointers to what AddChests built, owned by the scene and valid as long as its objects live. The
// defaults are null so that a part left out of the build shows up in Press or Shown.
struct ChestPage {
    ChestManager* chests = nullptr;
    TaskManager* tasks = nullptr;
    PlayerCarryMultiple* wallet = nullptr;
    SimpleRoulette* wheel = nullptr;
    engine::CanvasGroup* page = nullptr;
    engine::GameObject* slotsView = nullptr;
    engine::GameObject* wheelView = nullptr;
    engine::GameObject* rewardPanel = nullptr;
    engine::GameObject* popup = nullptr;
    engine::GameObject* noChests = nullptr;
    engine::GameObject* hint = nullptr;
    engine::GameObject* shadow = nullptr;
    engine::GameObject* close = nullptr;
    engine::GameObject* handSlots = nullptr;
    engine::GameObject* handClaim = nullptr;
    std::vector<engine::GameObject*> rewardIcons;  // by SlotRewardType
    engine::Text* title = nullptr;
    engine::Text* subtitle = nullptr;
    engine::Text* countdown = nullptr;
    engine::Text* rewardAmount = nullptr;
    engine::Button* claim = nullptr;
    engine::Button* skip = nullptr;
    engine::Button* spin = nullptr;
    engine::Button* spinAgain = nullptr;
    engine::Button* takeReward = nullptr;
    engine::Button* noThanks = nullptr;
    engine::Button* yes = nullptr;
    engine::Button* no = nullptr;
    std::vector<ChestUiElement*> slots;       // A, B, C
    std::vector<engine::GameObject*> models;  // chest_T0 .. chest_T3
    engine::Transform* wheelTurn = nullptr;
};

struct ChestOptions {
    // From 0 to 8: the builder reads its table of eight reward types by this index without a
    // check.
    int wheelSlots = 8;          // how many of the eight slots the wheel has
    // When false, the model and slot A for chest_T0 are still built, which gives a slot whose
    // chest the catalogue does not know.
    bool catalogueT0 = true;     // the catalogue has its chest_T0 entry
    // Has no effect when catalogueT0 is false.
    float cashT0Common = 100;    // the cash of chest_T0's common variant
};

class ChestSceneFixture : public GameSceneFixture {
protected:
    // The position in this list is also the index of the chest's model, so the order must match
    // the indexes given to entry in AddChests.
    static constexpr const char* kIds[] = {"chest_T0", "chest_T1", "chest_T2", "chest_T3"};

    void TearDown() override {
        // The time scale is global and outlives a test, and a test may end with the dialog's
        // freeze still on. It is reset before the base class takes the scene down.
        engine::Time::SetTimeScale(1.0f);
        GameSceneFixture::TearDown();
    }

    static SceneSetup WithClock(SceneSetup setup = {}) {
        // The setup is taken by value, so the caller's own copy stays unchanged.
        setup.clock = true;
        return setup;
    }
    // A first-run profile that holds `count` chests of `id`.
    static SceneSetup Holding(const std::string& id, int count, SceneSetup setup = WithClock()) {
        // The amount is kept as text, as in the saved profile. The item is appended without
        // looking for an earlier one of the same id, and Held reads the first match. The setup
        // must come with an inventory.
        setup.firstRun.inventory->items.push_back({id, std::to_string(count), {}});
        return setup;
    }

    // XP, cash and gems are multiplied by the factor, while wood and food have it added to 10 and
    // 20. Factor 4 gives 40 XP, 400 cash, 4 gems, 14 wood and 24 food; factor 10 gives 100, 1000,
    // 10, 20 and 30. The sums differ from one another, so a wrong variant or a wrong reward type
    // shows in the number.
    static PersistentChest Variant(const std::string& id, const std::string& rarity, float seconds, float factor) {
        PersistentChest c;
        c.chestId = rarity;
        c.inventoryId = id;
        c.timeToUnlock = seconds;
        c.xpReward = 10 * factor;
        c.cashReward = 100 * factor;
        c.gemReward = 1 * factor;
        c.woodReward = 10 + factor;
        c.foodReward = 20 + factor;
        return c;
    }

    static engine::GameObject* Child(engine::GameObject& parent, const std::string& name) {
        return ui_tests::UiChild(parent, name, {0.5f, 0.5f}, {0, 0}, {60, 40});
    }
    static engine::Text* Label(engine::GameObject& parent, const std::string& name) {
        return Child(parent, name)->AddComponent<engine::Text>();
    }
    static engine::Button* ButtonIn(engine::GameObject& parent, const std::string& name) {
        return ui_tests::UiButton(parent, name, {0.5f, 0.5f}, {0, 0});
    }

    // The chest manager and its page in the scene `s` (built before its first frame, so every
    // part starts in that frame as in a loaded scene).
    ChestPage AddChests(Scene& s, const ChestOptions& options = {}) {
        ChestPage p;
        engine::GameObject* clockObject = engine::GameObject::Create("Chests");
        // Kept inactive while the manager's many references are filled in below; it is switched on
        // as the last step.
        clockObject->SetActive(false);
        p.tasks = clockObject->AddComponent<TaskManager>();
        PeristentGameTask timer;
        timer.taskId = "activeChest";
        timer.type = GameTaskType::ChestTimer;
        timer.updatePeriod = 60;
        timer.isActive = true;
        timer.processPeriod = false;
        p.tasks->gameTasks.persistent.push_back(timer);
        p.chests = clockObject->AddComponent<ChestManager>();
        ChestManager& c = *p.chests;

        // The game manager holds the reference to the wallet, and the page's pointer is read back
        // from it, so the test and the game look at the same one.
        s.gm->playerCarryMultiple = engine::GameObject::Create("Wallet")->AddComponent<PlayerCarryMultiple>();
        p.wallet = s.gm->playerCarryMultiple.get();

        engine::GameObject& root = *s.main.root;
        engine::GameObject* page = ui_tests::FullScreen(root, "ChestPage");
        p.page = ui_tests::Group(*page);
        c.chestOpenCanvas = p.page;
        p.title = Label(*page, "Title");
        p.subtitle = Label(*page, "SubTitle");
        p.countdown = Label(*page, "Countdown");
        c.chestTierLabel = p.title;
        c.chestSubTitle = p.subtitle;
        c.chestUnlockTimeLeftLabel = p.countdown;
        p.shadow = Child(*page, "Shadow");
        p.noChests = Child(*page, "NoChests");
        p.hint = Child(*page, "Hint");
        c.chestShadow = p.shadow;
        c.noChestsTextLabel = p.noChests;
        c.ChestsHintTextLabel = p.hint;
        p.skip = ButtonIn(*page, "Skip");
        p.claim = ButtonIn(*page, "Open");
        c.rvButton = p.skip;
        c.claimButton = p.claim;
        p.close = Child(*page, "Close");
        c.closeViewButton = p.close;
        p.handSlots = Child(*page, "HandSlots");
        p.handClaim = Child(*page, "HandClaim");
        c.handTutObject = p.handSlots;
        c.handTutObjectClaim = p.handClaim;
        c.chestSpinView = Child(*page, "WheelGlow");

        // The four models are built whatever the options say, which keeps the indexes 1 to 3 right
        // when chest_T0 is left out of the catalogue.
        for (int k = 0; k < 4; ++k) {
            engine::GameObject* model = Child(*page, std::string("Model_") + kIds[k]);
            model->AddComponent<engine::Animator>()->SetController("LootChest");
            p.models.push_back(model);
            c.chest3dParents.emplace_back(model);
        }
        // Adds one catalogue entry that ties an id to its model and its three variants. The
        // entries land in chestData in the order of these calls.
        const auto entry = [&](const std::string& id, std::vector<PersistentChest> variants, int model) {
            PersistentChestData e;
            e.inventoryId = id;
            e.chestRend = p.models[static_cast<std::size_t>(model)];
            e.chests = std::move(variants);
            c.chestData.push_back(e);
        };
        if (options.catalogueT0) {
            std::vector<PersistentChest> t0 = {Variant("chest_T0", "common", 60, 1), Variant("chest_T0", "rare", 90, 2),
                                               Variant("chest_T0", "epic", 120, 4)};
            // Must come before entry, which takes a copy of the list. The rare and epic variants
            // keep their 200 and 400 cash.
            t0[0].cashReward = options.cashT0Common;
            entry("chest_T0", t0, 0);
        }
        entry("chest_T1", {Variant("chest_T1", "common", 300, 10), Variant("chest_T1", "rare", 600, 20),
                           Variant("chest_T1", "epic", 900, 40)}, 1);
        // The three variants share one unlock time, so here the rarities differ in their rewards
        // alone: 3000, 6000 and 12000 cash.
        entry("chest_T2", {Variant("chest_T2", "common", 1800, 30), Variant("chest_T2", "rare", 1800, 60),
                           Variant("chest_T2", "epic", 1800, 120)}, 2);
        entry("chest_T3", {Variant("chest_T3", "common", 3600, 90), Variant("chest_T3", "rare", 3600, 180),
                           Variant("chest_T3", "epic", 3600, 360)}, 3);

        p.slotsView = Child(*page, "Slots");
        c.chestInvView = p.slotsView;
        // Read together with slotTiers: the two name one variant for each slot, for example B the
        // 1800 s chest_T2 with 6000 cash. No slot begins with chest_T1, although its model and
        // catalogue entry exist.
        const char* slotIds[] = {"chest_T0", "chest_T2", "chest_T3"};
        const char* slotTiers[] = {"common", "rare", "epic"};
        for (int k = 0; k < 3; ++k) {
            engine::Button* button = ButtonIn(*p.slotsView, "Slot" + std::to_string(k));
            auto* slot = button->gameObject().AddComponent<ChestUiElement>();
            slot->chestInventoryId = slotIds[k];
            slot->chestTierId = slotTiers[k];
            // Gives 5min, 10min and 15min. The variants named for these slots take 1, 30 and 60
            // minutes, so a label that still shows its default can be told from one showing the
            // unlock time.
            slot->defaultTime = std::to_string(5 * (k + 1)) + "min";
            slot->inventoryAmountLabel = Label(button->gameObject(), "Count");
            slot->timeToUnlockLabel = Label(button->gameObject(), "Time");
            slot->chestImage = button->GetComponent<engine::Image>();
            p.slots.push_back(slot);
            c.chestElements.emplace_back(slot);
        }

        engine::GameObject* wheelView = Child(*page, "WheelView");
        // Hidden from the start, so a test that finds the wheel shown knows that the game opened
        // it.
        wheelView->SetActive(false);
        p.wheelView = wheelView;
        c.spinwheelView = wheelView;
        p.wheel = wheelView->AddComponent<SimpleRoulette>();
        c.rouletteSpinner = p.wheel;
        engine::GameObject* turn = Child(*wheelView, "WheelTurn");
        p.wheelTurn = &turn->transform();
        c.spinningTransform = p.wheelTurn;
        using Type = RouletteSlot::SlotRewardType;
        const Type types[] = {Type::Cash, Type::XP, Type::Gem, Type::Wood, Type::Cash, Type::Food, Type::XP, Type::Gem};
        // A smaller wheelSlots keeps the front of the table: with 3 the wheel pays Cash, XP and
        // Gem.
        for (int step = 0; step < options.wheelSlots; ++step) {
            RouletteSlot slot;
            slot.slotStep = step;
            slot.type = types[step];
            engine::GameObject* graphic = Child(*turn, "WheelSlot" + std::to_string(step));
            Label(*graphic, "Amount");
            slot.slotObject = graphic;
            p.wheel->slots.push_back(slot);
        }
        p.spin = ButtonIn(*wheelView, "Spin");
        p.spinAgain = ButtonIn(*wheelView, "SpinAgain");
        p.noThanks = ButtonIn(*wheelView, "NoThanks");
        // Switched off on its own account: hiding the wheel view hides it for now, but it would
        // appear as soon as the view is opened. The reward panel below is treated the same way.
        p.noThanks->gameObject().SetActive(false);
        c.spinWheelBtn = p.spin;
        c.spinWheelAgainRvBtn = p.spinAgain;
        c.noThanksButton = p.noThanks;
        p.rewardPanel = Child(*wheelView, "RewardPanel");
        p.rewardPanel->SetActive(false);
        c.claimRewardView = p.rewardPanel;
        p.rewardAmount = Label(*p.rewardPanel, "Amount");
        c.rewardAmountLabel = p.rewardAmount;
        p.takeReward = ButtonIn(*p.rewardPanel, "Claim");
        c.claimSpinRewardButton = p.takeReward;
        for (const char* name : {"XpIcon", "CashIcon", "GemIcon", "WoodIcon", "FoodIcon"})
            p.rewardIcons.push_back(Child(*p.rewardPanel, name));
        // The indexes follow the order of the names in the loop above, so a change to one needs
        // the same change to the other.
        c.rewardXpIcon = p.rewardIcons[0];
        c.rewardCashIcon = p.rewardIcons[1];
        c.rewardGemIcon = p.rewardIcons[2];
        c.rewardWoodIcon = p.rewardIcons[3];
        c.rewardFoodIcon = p.rewardIcons[4];

        // Not switched off here, unlike the wheel view and the reward panel.
        p.popup = Child(*page, "SwitchPopup");
        p.yes = ButtonIn(*p.popup, "Yes");
        p.no = ButtonIn(*p.popup, "No");
        c.doYouWantToCancelCurrentUnlockPopup = p.popup;
        c.yesCancel = p.yes;
        c.noCancel = p.no;

        // Comes last because the manager goes live here and needs its widgets, catalogue, slots
        // and wheel in place.
        clockObject->SetActive(true);
        return p;
    }

    // The scene `setup` with chests, after its first frame.
    struct Started {
        // The page points into this scene, so the two are handed to the test together.
        Scene s;
        ChestPage p;
    };
    Started StartWithChests(const SceneSetup& setup = WithClock(), const ChestOptions& options = {}) {
        Started started;
        // The scene must come first: AddChests hangs the page under its main canvas and the wallet
        // on its game manager. The frame is played last, so that the chests start in it together
        // with the rest.
        started.s = StartScene(setup);
        started.p = AddChests(started.s, options);
        Play(kFrame);
        return started;
    }

    // Lets ads show (the interval is over) and makes their units ready.
    static void AdsAllowed(Scene& s) { s.services->canShowAd = true; }

    int Held(const std::string& id) {
        // Reads the live profile. -1 means that there is no profile or inventory and 0 that the
        // chest is not in it, so a check for 0 does not pass on a missing profile. The amount must
        // be a number in text, since std::stoi throws otherwise.
        const PlayerProfile* profile = PlayerProfile::Instance();
        if (profile == nullptr || !profile->player.inventory) return -1;
        for (const AttributeData& item : profile->player.inventory->items)
            if (item.key == id) return std::stoi(item.value);
        return 0;
    }
    int StoredHeld(const std::string& id) {
        // The same count and the same -1 and 0, but taken from the saved profile, so a change that
        // was made in memory and not yet saved does not show here.
        std::optional<Player> saved = StoredProfile();
        if (!saved || !saved->inventory) return -1;
        for (const AttributeData& item : saved->inventory->items)
            if (item.key == id) return std::stoi(item.value);
        return 0;
    }
    // Reads the unlocking chest from storage, not from the manager's activeChest, so a test can
    // check that it was saved.
    std::optional<PersistentChest> StoredChest() { return DataManager::LoadData<PersistentChest>(StorageKeys::kPersistentChest); }
    static MenuButton* Tab(Scene& s, MenuButtonType type) {
        // Returns the first tab of this type, or null when the menu has none; a caller that uses
        // the result directly relies on the tab being there.
        for (MenuButton* tab : s.main.tabs)
            if (tab->mbType == type) return tab;
        return nullptr;
    }
};

}  // namespace progression_tests
