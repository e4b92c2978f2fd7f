// The chests in the `game` executable's --report: none at a first run; the chests held and the
// chest unlocking (with its countdown run on by the headless run's clock) once the save has them.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Services.h"
#include "engine/storage/PreferenceStore.h"
#include "game/core/profile/Player.h"
#include "game/core/records/DataManager.h"
#include "game/core/records/StorageKeys.h"
#include "game/progression/PersistentChest.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;

// Runs the game as a separate process for ten seconds on the save in temp/data and returns the
// report's "chests" part. A report that cannot be parsed, or has no such part, gives a null JSON
// value, which the callers' is_object checks turn into a readable failure.
nlohmann::json Chests(const testing_support::TempFolder& temp) {
    const fs::path report = temp / "report.json";
    const int code = testing_support::RunGame({"--headless", "--scene", "QvGame_LVL1", "--seconds", "10", "--data-dir",
                                               (temp / "data").string(), "--report", report.string()},
                                              temp / "output.txt");
    EXPECT_EQ(code, 0);
    // The last argument switches exceptions off: bad text gives a discarded value, for which
    // is_object is false.
    const nlohmann::json parsed = nlohmann::json::parse(ReadFile(report), nullptr, false);
    return parsed.is_object() && parsed.contains("chests") ? parsed["chests"] : nlohmann::json();
}

TEST(ChestReport, TheReportTellsTheChestsHeldAndTheOneUnlocking) {
    testing_support::TempFolder temp;
    ASSERT_TRUE(temp.valid());
    const nlohmann::json first = Chests(temp);
    ASSERT_TRUE(first.is_object()) << first.dump();
    EXPECT_EQ(first, (nlohmann::json{{"held", 0}, {"unlocking", nullptr}, {"secondsLeft", nullptr}}));

    {
        // The block closes the store before the second run opens the same database. The profile it
        // loads was saved by the first run.
        const engine::Services::Scope services;
        engine::PreferenceStore prefs((temp / "data" / "prefs.sqlite").string());
        engine::Services::SetStore(&prefs);
        std::optional<Player> profile = DataManager::LoadData<Player>(StorageKeys::kPlayerProfile);
        ASSERT_TRUE(profile && profile->inventory);
        // Amounts are stored as text. 2 and 1 make the 3 reported as held; the unlocking chest_T2
        // is saved under its own key and is not part of that sum.
        profile->inventory->items.push_back({"chest_T3", "2", {}});
        profile->inventory->items.push_back({"chest_T1", "1", {}});
        DataManager::SaveData(*profile, StorageKeys::kPlayerProfile);
        PersistentChest unlocking;
        unlocking.chestId = "rare";
        unlocking.inventoryId = "chest_T2";
        unlocking.timeToUnlock = 500;
        DataManager::SaveData(unlocking, StorageKeys::kPersistentChest);
    }
    const nlohmann::json second = Chests(temp);
    ASSERT_TRUE(second.is_object()) << second.dump();
    EXPECT_EQ(second["held"], 3);
    EXPECT_EQ(second["unlocking"], "chest_T2");
    // 500 s saved less the 10 s run leaves 490.
    EXPECT_NEAR(second["secondsLeft"].get<double>(), 490.0, 0.06) << "ten seconds of the clock's ticks";
}

}  // namespace
