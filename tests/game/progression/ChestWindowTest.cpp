// The chest page and the reward wheel in a window: the `game` executable runs the first area
// on a data folder that holds chests, scripted taps open the menu's Chests tab (and, on the
// wheel, the completed chest and its free spin), and the saved picture is checked by colour
// regions: the slots with their counts and the unlocking chest's countdown; the wheel at rest
// with the won slot under its pointer and the same reward on the reward panel. Needs a display
// (scripts/test runs the suite under xvfb-run). KEEP_SCREENSHOT=folder keeps both pictures there
// (chest-page.png, reward-wheel.png).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Services.h"
#include "engine/storage/PreferenceStore.h"
#include "game/core/records/DataManager.h"
#include "game/core/records/StorageKeys.h"
#include "game/progression/PersistentChest.h"
#include "tests/game/core/GameSceneFixture.h"
#include "tests/support/GameProcess.h"
#include "tests/support/Picture.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Near;
using testing_support::Picture;
using testing_support::Pixel;

// The wheel's slot tints by reward type, as the scene content paints them (XP, Cash, Gem, Wood, Food).
const Pixel kRewardTints[] = {{52, 152, 219}, {245, 197, 66}, {176, 92, 240}, {156, 107, 60}, {240, 138, 60}};

// A data folder as a player's who has chests: two chest_T1 and one chest_T3 held, the first wheel
// visit long done, and `active` as the chest on the timer.
void SeedData(const fs::path& data, const PersistentChest& active) {
    fs::create_directories(data);
    const engine::Services::Scope services;
    engine::PreferenceStore prefs((data / "prefs.sqlite").string());
    engine::Services::SetStore(&prefs);
    Player player = gamecore_tests::FirstRunPlayer();
    for (const char* key : {"cash", "skulls", "gems", "wood", "food"}) player.inventory->items.push_back({key, "0", {}});
    player.inventory->items.push_back({"chest_T1", "2", {}});
    player.inventory->items.push_back({"chest_T3", "1", {}});
    DataManager::SaveData(player, StorageKeys::kPlayerProfile);
    DataManager::SaveData(active, StorageKeys::kPersistentChest);
    prefs.SetInt(StorageKeys::kFirstChestQuickOpen, 1);
    prefs.SetInt(StorageKeys::kClickedFirstChestOnce, 1);
    prefs.SetInt(StorageKeys::kClaimedFirstChestOnce, 1);
    prefs.Flush();
}

// Runs the first area for `seconds` with the taps `script`, saving the picture as `shot`.
int RunFirstArea(const testing_support::TempFolder& temp, const std::string& script, const std::string& seconds,
        const fs::path& shot) {
    const fs::path input = temp / "input.txt";
    std::ofstream(input) << script;
    return testing_support::RunGame({"--scene", "QvGame_LVL1", "--seconds", seconds, "--input", input.string(),
                                     "--screenshot", shot.string(), "--data-dir", (temp / "data").string(),
                                     "--seed", "11", "--dt", "0.05"},
                                    temp / "log.txt");
}

void Keep(const fs::path& shot, const char* name) {
    if (const char* keep = std::getenv("KEEP_SCREENSHOT"))
        fs::copy_file(shot, fs::path(keep) / name, fs::copy_options::overwrite_existing);
}

// Pixels in the box [x0, x1) x [y0, y1) that pass `test`.
template <class Test>
int CountIn(const Picture& p, int x0, int y0, int x1, int y1, Test test) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += test(p.At(x, y)) ? 1 : 0;
    return n;
}

bool White(Pixel p) { return p.r > 225 && p.g > 225 && p.b > 225; }
bool Black(Pixel p) { return p.r < 30 && p.g < 30 && p.b < 30; }

// The taps that open the unified menu and its Chests tab (screen pixels on the 540 x 960 window).
constexpr const char* kOpenChestsTab = "0.5 tap 64 192\n1.0 tap 378 912\n";

TEST(ChestWindow, TheChestPageShowsTheSlotsWithTheirCountsAndTheChestUnlocking) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: window tests run under xvfb-run (scripts/test does that)";
    testing_support::TempFolder temp;
    ASSERT_TRUE(temp.valid());
    PersistentChest unlocking;
    unlocking.chestId = "rare";
    unlocking.inventoryId = "chest_T2";
    unlocking.timeToUnlock = 1500.9f;  // 25:00, less the run's two seconds
    SeedData(temp / "data", unlocking);
    const fs::path shot = temp / "chest-page.png";
    ASSERT_EQ(RunFirstArea(temp, kOpenChestsTab, "2", shot), 0);
    Keep(shot, "chest-page.png");

    Picture picture(shot);
    ASSERT_TRUE(picture.loaded());
    ASSERT_EQ(picture.width(), 540);
    ASSERT_EQ(picture.height(), 960);
    const auto backdrop = [](Pixel p) { return Near(p, {59, 42, 20}, 6); };
    EXPECT_GT(picture.Count(250, 700, backdrop), 540 * 450 / 3) << "the page's backdrop over the menu's view";
    // The unlocking chest: its purple model, its countdown in white, the skip button beside.
    EXPECT_GT(CountIn(picture, 185, 300, 355, 470, [](Pixel p) { return Near(p, {142, 68, 173}, 20); }), 5000)
        << "chest_T2's model";
    EXPECT_GT(CountIn(picture, 170, 526, 370, 572, White), 150) << "the countdown's digits";
    EXPECT_TRUE(Near(picture.At(100, 600), {243, 156, 18})) << "the skip-for-an-ad button";
    // The slots along the bottom: the first (chest_T1, 2 held) and the third (chest_T3, 1 held)
    // with white chests, the middle one (chest_T2, none left) black; each with its unlock time.
    EXPECT_GT(CountIn(picture, 70, 710, 150, 790, White), 1500) << "the first slot's chest";
    EXPECT_GT(CountIn(picture, 230, 710, 310, 790, Black), 1500) << "the middle slot's chest, tinted black";
    EXPECT_GT(CountIn(picture, 390, 710, 470, 790, White), 1500) << "the third slot's chest";
    for (int x : {110, 270, 430}) EXPECT_GT(CountIn(picture, x - 60, 810, x + 60, 842, White), 40) << "a slot's time at " << x;
    EXPECT_FALSE(Near(picture.At(380, 621), {39, 174, 96})) << "no open button while it unlocks";
}

TEST(ChestWindow, TheWheelTurnsOntoTheSlotItPaysAndShowsThatReward) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: window tests run under xvfb-run (scripts/test does that)";
    testing_support::TempFolder temp;
    ASSERT_TRUE(temp.valid());
    PersistentChest completed;
    completed.chestId = "common";
    completed.inventoryId = "chest_T1";
    completed.isCompleted = true;
    SeedData(temp / "data", completed);
    const fs::path shot = temp / "reward-wheel.png";
    // The completed chest's open button, then the free spin; the turn takes 6 s.
    ASSERT_EQ(RunFirstArea(temp, std::string(kOpenChestsTab) + "1.5 tap 380 621\n2.0 tap 270 767\n", "9", shot), 0);
    Keep(shot, "reward-wheel.png");

    Picture picture(shot);
    ASSERT_TRUE(picture.loaded());
    EXPECT_TRUE(Near(picture.At(270, 470), {244, 246, 247})) << "the wheel's hub";
    EXPECT_TRUE(Near(picture.At(90, 545), {245, 197, 66})) << "the wheel's rim, between two slots";
    // The slot under the pointer, beside its icon.
    const Pixel top = picture.At(240, 330);
    int won = -1;
    for (int t = 0; t < 5; ++t)
        if (Near(top, kRewardTints[t], 16)) won = t;
    ASSERT_NE(won, -1) << "a slot stands under the pointer: " << top.r << "," << top.g << "," << top.b;
    // The reward panel's icon has the tint of that slot's reward, and no other reward's.
    for (int t = 0; t < 5; ++t) {
        const int pixels = CountIn(picture, 140, 575, 220, 655, [t](Pixel p) { return Near(p, kRewardTints[t], 16); });
        if (t == won) EXPECT_GT(pixels, 400) << "the panel shows reward " << t;
        else EXPECT_LT(pixels, 40) << "the panel shows no reward " << t;
    }
    EXPECT_GT(CountIn(picture, 240, 575, 400, 640, [](Pixel p) { return Near(p, {245, 197, 66}, 24); }), 100)
        << "the amount won, in gold";
}

}  // namespace
