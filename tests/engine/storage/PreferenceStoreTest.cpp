#include "engine/storage/PreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::PreferenceStore;
using testing_support::LogCapture;
using testing_support::TempFolder;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Counts rows straight from the file, bypassing the store.
int CountRows(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            count = sqlite3_column_int(stmt, 0);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return count;
}

// The rules that hold whatever is behind the store: a file, nothing, or a file that failed to open.
enum class Backing { File, InMemory, Unopenable };

const char* NameOf(Backing backing) {
    switch (backing) {
        case Backing::File: return "File";
        case Backing::InMemory: return "InMemory";
        case Backing::Unopenable: return "Unopenable";
    }
    return "?";
}

void PrintTo(Backing backing, std::ostream* out) { *out << NameOf(backing); }

class PreferenceStoreRules : public ::testing::TestWithParam<Backing> {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.valid());
        switch (GetParam()) {
            case Backing::File: store = std::make_unique<PreferenceStore>((folder / "prefs.sqlite").string()); break;
            case Backing::InMemory: store = PreferenceStore::InMemory(); break;
            case Backing::Unopenable:
                store = std::make_unique<PreferenceStore>((folder / "no-such-folder" / "prefs.sqlite").string());
                break;
        }
        EXPECT_EQ(store->persistent(), GetParam() == Backing::File);
    }

    TempFolder folder;
    LogCapture log;
    std::unique_ptr<PreferenceStore> store;
};

TEST_P(PreferenceStoreRules, MissingKeysGiveTheFallbackAndAMissingStringIsEmpty) {
    EXPECT_FALSE(store->HasKey("coins"));
    EXPECT_EQ(store->GetInt("coins"), 0);
    EXPECT_EQ(store->GetInt("coins", 42), 42);
    EXPECT_EQ(store->GetFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(store->GetString("name"), "");
    EXPECT_EQ(store->GetString("name", "nobody"), "nobody");
}

TEST_P(PreferenceStoreRules, AKeyReadAsAnotherKindGivesTheFallback) {
    store->SetInt("level", 7);
    store->SetFloat("volume", 0.25f);
    store->SetString("profile", "{}");
    for (const char* key : {"level", "volume", "profile"}) EXPECT_TRUE(store->HasKey(key)) << key;

    EXPECT_EQ(store->GetFloat("level", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("level", "fb"), "fb");
    EXPECT_EQ(store->GetInt("volume", -1), -1);
    EXPECT_EQ(store->GetString("volume", "fb"), "fb");
    EXPECT_EQ(store->GetInt("profile", -1), -1);
    EXPECT_EQ(store->GetFloat("profile", -1.0f), -1.0f);

    // A write of another kind replaces the old value and its kind.
    store->SetString("level", "seven");
    EXPECT_EQ(store->GetInt("level", -1), -1);
    EXPECT_EQ(store->GetString("level"), "seven");
}

TEST_P(PreferenceStoreRules, DeleteRemovesOneKeyAndDeleteAllRemovesEvery) {
    store->SetInt("a", 1);
    store->SetFloat("b", 2.0f);
    store->SetString("c", "3");
    store->DeleteKey("b");
    store->DeleteKey("never-set");
    EXPECT_TRUE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetFloat("b", 9.0f), 9.0f);
    EXPECT_EQ(store->GetString("c"), "3");

    store->DeleteAll();
    for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(store->HasKey(key)) << key;
    store->SetInt("a", 5);  // still usable afterwards
    EXPECT_EQ(store->GetInt("a"), 5);
}

TEST_P(PreferenceStoreRules, OnlyAnUnopenableFileLogsAnError) {
    store->SetInt("x", 3);
    store->Flush();
    EXPECT_EQ(store->GetInt("x"), 3);
    if (GetParam() == Backing::Unopenable) {
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("no-such-folder/prefs.sqlite"), std::string::npos) << log.Errors()[0];
    } else {
        EXPECT_TRUE(log.Errors().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Backings, PreferenceStoreRules,
                         ::testing::Values(Backing::File, Backing::InMemory, Backing::Unopenable),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

class PreferenceStoreFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.valid()); }
    std::string path() const { return (folder / "prefs.sqlite").string(); }
    TempFolder folder;
};

TEST_F(PreferenceStoreFile, EveryKindSurvivesCloseAndReopenExactly) {
    const int ints[] = {0, -1, 1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    const float floats[] = {0.1f, -0.0f, 1e-40f /* subnormal */, std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(), 3.14159265f, 16777217.0f,
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    const std::string strings[] = {"", "plain", std::string("nul\0inside", 10), "Ünïcødé ✓ 島", std::string(4096, 'z')};
    {
        PreferenceStore store(path());
        for (size_t i = 0; i < std::size(ints); ++i) store.SetInt("int" + std::to_string(i), ints[i]);
        for (size_t i = 0; i < std::size(floats); ++i) store.SetFloat("float" + std::to_string(i), floats[i]);
        for (size_t i = 0; i < std::size(strings); ++i) store.SetString("string" + std::to_string(i), strings[i]);
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    }
    PreferenceStore store(path());
    ASSERT_TRUE(store.persistent());
    for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(store.GetInt("int" + std::to_string(i), 12345), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i) {
        // Bit for bit: the sign of zero and subnormals included.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat("float" + std::to_string(i), 12345.0f)),
                  std::bit_cast<std::uint32_t>(floats[i]))
            << "float " << floats[i];
    }
    for (size_t i = 0; i < std::size(strings); ++i) {
        EXPECT_TRUE(store.HasKey("string" + std::to_string(i)));
        EXPECT_EQ(store.GetString("string" + std::to_string(i), "fallback"), strings[i]) << i;
    }
    EXPECT_TRUE(std::isnan(store.GetFloat("nan", 1.0f)));
}

TEST_F(PreferenceStoreFile, DeletesAreKeptAcrossReopen) {
    {
        PreferenceStore store(path());
        store.SetInt("kept", 1);
        store.SetInt("dropped", 2);
        store.DeleteKey("dropped");
    }
    {
        PreferenceStore store(path());
        EXPECT_EQ(store.GetInt("kept"), 1);
        EXPECT_FALSE(store.HasKey("dropped"));
        store.DeleteAll();
    }
    PreferenceStore store(path());
    EXPECT_FALSE(store.HasKey("kept"));
    EXPECT_EQ(CountRows(path()), 0);
}

TEST_F(PreferenceStoreFile, KeysAndValuesThatLookLikeSqlStayData) {
    const std::string hostile[] = {
        "'; DROP TABLE prefs; --",
        "Robert'); DELETE FROM prefs WHERE ('1'='1",
        "\"quoted\" and 'single'",
        "a;b;c",
        "%s %d ?1 :key @value $x",
        "x' OR '1'='1",
    };
    {
        PreferenceStore store(path());
        store.SetString("canary", "alive");
        for (size_t i = 0; i < std::size(hostile); ++i) {
            store.SetString(hostile[i], hostile[(i + 1) % std::size(hostile)]);
        }
        store.DeleteKey("x' OR '1'='1");  // must delete that one key only
        EXPECT_FALSE(store.HasKey("x' OR '1'='1"));
        EXPECT_EQ(store.GetString("canary"), "alive");
    }
    PreferenceStore store(path());
    EXPECT_EQ(store.GetString("canary"), "alive");
    for (size_t i = 0; i + 1 < std::size(hostile); ++i) {
        EXPECT_EQ(store.GetString(hostile[i]), hostile[(i + 1) % std::size(hostile)]) << hostile[i];
    }
    EXPECT_FALSE(store.HasKey("'"));
    EXPECT_EQ(CountRows(path()), static_cast<int>(std::size(hostile)));  // canary + all but the deleted one
}

// The game can be killed at any moment (the OS does it to background apps): whatever a set or a
// delete did before that must be in the file, with no close, no flush and no destructor run.
TEST_F(PreferenceStoreFile, AKilledProcessLosesNothingAlreadyWritten) {
    {
        PreferenceStore store(path());
        store.SetInt("deletedByChild", 1);
    }
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Leaked on purpose: the process dies with the connection open.
        auto* store = new PreferenceStore(path());
        store->SetString("playerProfile", R"({"playerLevel":3})");
        store->SetInt("coins", 250);
        store->SetFloat("music", 0.75f);
        store->DeleteKey("deletedByChild");
        kill(getpid(), SIGKILL);
        _exit(3);  // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child was meant to be killed, status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    // A clean close would have folded the WAL into the file and removed it; it is still there.
    EXPECT_TRUE(std::filesystem::exists(path() + "-wal"));

    PreferenceStore store(path());
    EXPECT_EQ(store.GetString("playerProfile"), R"({"playerLevel":3})");
    EXPECT_EQ(store.GetInt("coins"), 250);
    EXPECT_EQ(store.GetFloat("music"), 0.75f);
    EXPECT_FALSE(store.HasKey("deletedByChild"));
}

TEST_F(PreferenceStoreFile, AFileThatIsNotAStoreIsLeftAloneAndTheRunKeepsValuesInMemory) {
    const std::string junk = "these are not the bytes of a database, and they belong to someone\n";
    { std::ofstream(path(), std::ios::binary) << junk; }
    LogCapture log;
    {
        PreferenceStore store(path());
        EXPECT_FALSE(store.persistent());
        store.SetInt("coins", 9);
        EXPECT_EQ(store.GetInt("coins"), 9);
    }
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(path()), std::string::npos) << log.Errors()[0];
    EXPECT_EQ(ReadFile(path()), junk);
}

TEST_F(PreferenceStoreFile, TheFileUsesWalAndTheDocumentedTable) {
    { PreferenceStore store(path()); store.SetFloat("f", 1.5f); store.SetInt("i", 2); store.SetString("s", "t"); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, kind, typeof(value) FROM prefs ORDER BY key", -1, &stmt, nullptr),
              SQLITE_OK);
    std::vector<std::string> rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::string row;
        for (int c = 0; c < 3; ++c) row += std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c))) + " ";
        rows.push_back(row);
    }
    sqlite3_finalize(stmt);
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    std::string mode = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    EXPECT_EQ(rows, (std::vector<std::string>{"f float real ", "i int integer ", "s string text "}));
    EXPECT_EQ(mode, "wal");
}

TEST(PreferenceStoreMain, WithoutAStoreMainLogsOnceAndKeepsValuesInMemory) {
    PreferenceStore::SetMain(nullptr);
    LogCapture log;
    PreferenceStore::Main().SetInt("coins", 4);
    EXPECT_EQ(PreferenceStore::Main().GetInt("coins"), 4);
    EXPECT_FALSE(PreferenceStore::Main().persistent());
    EXPECT_EQ(log.Errors().size(), 1u);

    auto store = PreferenceStore::InMemory();
    PreferenceStore::SetMain(store.get());
    EXPECT_EQ(&PreferenceStore::Main(), store.get());
    EXPECT_FALSE(PreferenceStore::Main().HasKey("coins"));
    store.reset();  // a destroyed store is no longer handed out (the sanitizer build would see it)
    PreferenceStore::Main().SetInt("after", 1);
    EXPECT_EQ(PreferenceStore::Main().GetInt("after"), 1);
    EXPECT_EQ(log.Errors().size(), 2u);  // the stand-in is back, and says so
    PreferenceStore::SetMain(nullptr);
}

}  // namespace
