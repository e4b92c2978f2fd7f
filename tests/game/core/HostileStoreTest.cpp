// Stored values the game did not write the way it writes them (another kind, NULL, blobs, NaN,
// numbers too big for their field, garbage), put straight into the store's file: the profile and
// the clock start without a crash, keep what they can read, and put a copy of every value they
// replace aside under a numbered "_corrupt" key, with a log line naming the key.

#include <sqlite3.h>

#include <cmath>

#include "game/core/records/StorageKeys.h"
#include "tests/game/core/GameSceneFixture.h"
#include "tests/support/TempFolder.h"

namespace gamecore_tests {
namespace {

// A level-12 profile as a text of JSON; any kind it is stored as, it is still the player's.
constexpr const char* kLevel12 = R"({"playerLevel":12,"playerExp":30})";

struct HostileValue {
    const char* name;
    const char* kindSql;   // the kind column, as SQL
    const char* valueSql;  // the value column, as SQL
    // Profile rows: the level the scene ends with (12: read from the text, 1: the first-run record).
    // Clock rows: the game-world seconds the clock starts from (0: treated as missing).
    double expected;
    std::string copy;  // the text kept under "<key>_corrupt"
};

void PrintTo(const HostileValue& v, std::ostream* out) { *out << v.name; }

class HostileStore : public GameSceneFixture, public ::testing::WithParamInterface<HostileValue> {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        ASSERT_TRUE(folder_.valid());
        file_ = std::make_unique<engine::PreferenceStore>(path());
        ASSERT_TRUE(file_->persistent());
        engine::Services::SetStore(file_.get());
    }
    void TearDown() override {
        GameSceneFixture::TearDown();
        file_.reset();
    }

    std::string path() const { return (folder_ / "prefs.sqlite").string(); }
    engine::PreferenceStore& file() { return *file_; }

    // Writes a row with another connection, the way a damaged file or another writer leaves it.
    void WriteRow(const std::string& key, const char* kindSql, const char* valueSql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path().c_str(), &db), SQLITE_OK);
        const std::string sql = "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES('" + key + "', " + kindSql +
                                ", " + valueSql + ")";
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(db);
    }

    static bool Names(const std::vector<std::string>& lines, const std::string& key) {
        for (const std::string& line : lines)
            if (line.find(key) != std::string::npos) return true;
        return false;
    }

private:
    testing_support::TempFolder folder_;
    std::unique_ptr<engine::PreferenceStore> file_;
};

using HostileProfile = HostileStore;

TEST_P(HostileProfile, IsReadFromItsTextOrReplacedOnlyAfterACopyIsKept) {
    const HostileValue& v = GetParam();
    WriteRow(StorageKeys::kPlayerProfile, v.kindSql, v.valueSql);
    LogCapture log;
    Scene s = StartScene();

    EXPECT_EQ(s.profile->player.playerLevel, static_cast<int>(v.expected));
    // The profile is stored the game's way again, at the level the player has.
    ASSERT_TRUE(file().GetStored(StorageKeys::kPlayerProfile));
    EXPECT_TRUE(file().GetStored(StorageKeys::kPlayerProfile)->Is("string"));
    std::optional<Player> stored = StoredProfile();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->playerLevel, static_cast<int>(v.expected));
    ASSERT_TRUE(file().HasKey(StorageKeys::CorruptCopy(StorageKeys::kPlayerProfile)));
    EXPECT_EQ(file().GetString(StorageKeys::CorruptCopy(StorageKeys::kPlayerProfile)), v.copy);
    EXPECT_TRUE(Names(log.Errors(), StorageKeys::kPlayerProfile)) << ::testing::PrintToString(log.Errors());
}

const HostileValue kProfileValues[] = {
    {"AnInt", "'int'", "12", 1, "12"},
    {"ProfileTextOfKindInt", "'int'", "'{\"playerLevel\":12,\"playerExp\":30}'", 12, kLevel12},
    {"ProfileTextOfAnUnknownKind", "'w\xc3\xa4t'", "'{\"playerLevel\":12,\"playerExp\":30}'", 12, kLevel12},
    {"Null", "'string'", "NULL", 1, ""},
    {"ProfileAsABlob", "'string'", "CAST('{\"playerLevel\":12,\"playerExp\":30}' AS BLOB)", 12, kLevel12},
    {"NoiseAsABlob", "'string'", "x'00fffe7b'", 1, std::string("\0\xff\xfe{", 4)},
    {"NaNFloat", "'float'", "NULL", 1, ""},
    {"HugeInt", "'int'", "9223372036854775807", 1, "9223372036854775807"},
    {"GarbageText", "'string'", "'level twelve, honest'", 1, "level twelve, honest"},
};

INSTANTIATE_TEST_SUITE_P(Values, HostileProfile, ::testing::ValuesIn(kProfileValues),
                         [](const auto& info) { return std::string(info.param.name); });

using HostileWorldTime = HostileStore;

TEST_P(HostileWorldTime, IsReadFromItsTextOrCountedAsNoneAfterACopyIsKept) {
    const HostileValue& v = GetParam();
    WriteRow(StorageKeys::kTotalGameWorldTime, v.kindSql, v.valueSql);
    LogCapture log;
    SceneSetup setup;
    setup.clock = true;
    Scene s = StartScene(setup);
    ASSERT_NE(s.clock, nullptr);

    EXPECT_DOUBLE_EQ(s.clock->gameWorldTime, v.expected);
    ASSERT_TRUE(file().HasKey(StorageKeys::CorruptCopy(StorageKeys::kTotalGameWorldTime)));
    EXPECT_EQ(file().GetString(StorageKeys::CorruptCopy(StorageKeys::kTotalGameWorldTime)), v.copy);
    EXPECT_TRUE(Names(log.Errors(), StorageKeys::kTotalGameWorldTime)) << ::testing::PrintToString(log.Errors());

    // The next 3-second save writes a float the clock can read, and leaves the copy alone.
    Play(3.1);
    ASSERT_TRUE(file().GetStored(StorageKeys::kTotalGameWorldTime));
    EXPECT_TRUE(file().GetStored(StorageKeys::kTotalGameWorldTime)->Is("float"));
    const float saved = file().GetFloat(StorageKeys::kTotalGameWorldTime);
    EXPECT_TRUE(std::isfinite(saved));
    EXPECT_NEAR(saved, v.expected + 3.0, 1e-3);
    EXPECT_EQ(file().GetString(StorageKeys::CorruptCopy(StorageKeys::kTotalGameWorldTime)), v.copy);
}

const HostileValue kWorldTimeValues[] = {
    {"NaN", "'float'", "NULL", 0, ""},
    {"Infinite", "'float'", "9e999", 0, "inf"},
    {"TooBigForAFloat", "'float'", "1e300", 0, "1e+300"},
    {"CenturiesOfPlay", "'float'", "1e20", 0, "1e+20"},
    {"Negative", "'float'", "-5.0", 0, "-5"},
    {"GarbageText", "'string'", "'a while'", 0, "a while"},
    {"ABlob", "'float'", "x'01'", 0, "\x01"},
    {"HugeInt", "'int'", "9223372036854775807", 0, "9223372036854775807"},
    {"SecondsOfKindInt", "'int'", "5000", 5000, "5000"},
    {"SecondsAsText", "'string'", "'42.5'", 42.5, "42.5"},
    {"SecondsOfAnUnknownKind", "'?'", "7.5", 7.5, "7.5"},
};

INSTANTIATE_TEST_SUITE_P(Values, HostileWorldTime, ::testing::ValuesIn(kWorldTimeValues),
                         [](const auto& info) { return std::string(info.param.name); });

// Two launches on two different broken values: both copies are kept.
TEST_F(HostileStore, ADifferentBrokenValueOnTheNextLaunchGetsTheNextCopy) {
    WriteRow(StorageKeys::kPlayerProfile, "'int'", "7");
    WriteRow(StorageKeys::kTotalGameWorldTime, "'float'", "NULL");
    SceneSetup setup;
    setup.clock = true;
    StartScene(setup);
    WriteRow(StorageKeys::kPlayerProfile, "'string'", "x'ff'");
    WriteRow(StorageKeys::kTotalGameWorldTime, "'float'", "-1.0");
    StartScene(setup);

    EXPECT_EQ(file().GetString(StorageKeys::CorruptCopy(StorageKeys::kPlayerProfile)), "7");
    EXPECT_EQ(file().GetString(StorageKeys::CorruptCopy(StorageKeys::kPlayerProfile, 2)), "\xff");
    EXPECT_EQ(file().GetString(StorageKeys::CorruptCopy(StorageKeys::kTotalGameWorldTime)), "");
    EXPECT_EQ(file().GetString(StorageKeys::CorruptCopy(StorageKeys::kTotalGameWorldTime, 2)), "-1");
}

}  // namespace
}  // namespace gamecore_tests
