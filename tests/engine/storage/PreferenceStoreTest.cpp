#include "engine/storage/PreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Services.h"
#include "engine/time/WallClock.h"
#include "tests/engine/storage/FullDiskVfs.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::PreferenceStore;
using testing_support::LogCapture;
using testing_support::ReadFile;
using testing_support::TempFolder;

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

// A value read as another kind than it was written is read from its text when that can be done,
// and gives the fallback when it cannot; either way one line names the key and what it held.
struct OtherKindRead {
    const char* name;
    std::function<void(PreferenceStore&)> write;  // sets "k"
    const char* asked;                             // "int", "float" or "string"
    const char* read;       // what the getter gives: the fallbacks are -1, -1 and "fb"
    const char* held;       // what the line says "k" held; null when nothing is logged
    engine::LogLevel level;  // of that line
};

std::string ReadAs(PreferenceStore& store, const std::string& asked) {
    if (asked == "int") return std::to_string(store.GetInt("k", -1));
    if (asked == "float") return engine::NumberText(store.GetFloat("k", -1.0f));
    return store.GetString("k", "fb");
}

TEST_P(PreferenceStoreRules, AValueOfAnotherKindIsReadFromItsTextOrGivesTheFallbackAndIsLogged) {
    using engine::LogLevel;
    const auto Int = [](int v) { return [v](PreferenceStore& s) { s.SetInt("k", v); }; };
    const auto Float = [](float v) { return [v](PreferenceStore& s) { s.SetFloat("k", v); }; };
    const auto Text = [](const char* v) { return [v](PreferenceStore& s) { s.SetString("k", v); }; };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const OtherKindRead cases[] = {
        {"an int as an int", Int(7), "int", "7", nullptr, LogLevel::Info},
        {"a text as a text", Text("{}"), "string", "{}", nullptr, LogLevel::Info},
        {"a float as a float", Float(0.25f), "float", "0.25", nullptr, LogLevel::Info},
        {"an int as a text", Int(7), "string", "7", "an integer of kind 'int'", LogLevel::Warning},
        {"an int as a float", Int(-7), "float", "-7", "an integer of kind 'int'", LogLevel::Warning},
        {"a float as a text", Float(0.25f), "string", "0.25", "a real of kind 'float'", LogLevel::Warning},
        {"a whole float as an int", Float(3.0f), "int", "3", "a real of kind 'float'", LogLevel::Warning},
        {"a number's text as an int", Text("12"), "int", "12", "a text of kind 'string'", LogLevel::Warning},
        {"a number's text as a float", Text("2.5"), "float", "2.5", "a text of kind 'string'", LogLevel::Warning},
        {"a fraction as an int", Float(0.25f), "int", "-1", "a real of kind 'float'", LogLevel::Error},
        {"a fraction's text as an int", Text("2.5"), "int", "-1", "a text of kind 'string'", LogLevel::Error},
        {"a record as a float", Text("{}"), "float", "-1", "a text of kind 'string'", LogLevel::Error},
        {"a number with a space as an int", Text(" 12"), "int", "-1", "a text of kind 'string'", LogLevel::Error},
        {"an empty text as an int", Text(""), "int", "-1", "a text of kind 'string'", LogLevel::Error},
        {"a NaN as a text", Float(nan), "string", "fb", "NULL of kind 'float'", LogLevel::Error},
    };
    for (const OtherKindRead& c : cases) {
        SCOPED_TRACE(c.name);
        c.write(*store);
        log.Clear();
        EXPECT_EQ(ReadAs(*store, c.asked), c.read);
        const std::vector<LogCapture::Line>& lines = log.Entries();
        if (c.held == nullptr) {
            EXPECT_TRUE(lines.empty()) << lines.front().text;
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, c.level) << lines[0].text;
        EXPECT_NE(lines[0].text.find("'k'"), std::string::npos) << lines[0].text;
        EXPECT_NE(lines[0].text.find(c.held), std::string::npos) << lines[0].text;
    }

    // A write of another kind replaces the old value and its kind.
    store->SetInt("level", 7);
    store->SetString("level", "seven");
    EXPECT_EQ(store->GetInt("level", -1), -1);
    EXPECT_EQ(store->GetString("level"), "seven");
    EXPECT_TRUE(store->GetStored("level")->Is("string"));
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

TEST_P(PreferenceStoreRules, GetStoredGivesWhatEachSetWrote) {
    store->SetInt("i", -3);
    store->SetFloat("f", 2.5f);
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store->SetString("s", "text");
    using Type = PreferenceStore::StoredValue::Type;
    const struct {
        const char* key;
        const char* kind;
        Type type;
        const char* text;
    } expected[] = {{"i", "int", Type::Integer, "-3"},
                    {"f", "float", Type::Real, "2.5"},
                    {"nan", "float", Type::Null, ""},
                    {"s", "string", Type::Text, "text"}};
    for (const auto& e : expected) {
        std::optional<PreferenceStore::StoredValue> stored = store->GetStored(e.key);
        ASSERT_TRUE(stored) << e.key;
        EXPECT_EQ(stored->kind, e.kind) << e.key;
        EXPECT_EQ(stored->type, e.type) << e.key;
        EXPECT_EQ(stored->text, e.text) << e.key;
        EXPECT_TRUE(stored->Is(e.kind)) << e.key;
    }
    EXPECT_FALSE(store->GetStored("missing"));
}

INSTANTIATE_TEST_SUITE_P(Backings, PreferenceStoreRules,
                         ::testing::Values(Backing::File, Backing::InMemory, Backing::Unopenable),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

// 2026-03-14T09:00:00Z: the wall clock's time in the file tests, so names made from it are known.
engine::DateTime TestTime() { return *engine::DateTime::FromParts(2026, 3, 14, 9, 0, 0); }

class PreferenceStoreFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.valid());
        engine::Services::SetClock(&clock);
    }
    std::string path() const { return (folder / "prefs.sqlite").string(); }
    const engine::Services::Scope services;
    engine::FixedWallClock clock{TestTime()};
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

// A store file that cannot be used (not a database, another program's table, a damaged page)
// is moved aside with its WAL and SHM, never deleted, and a fresh store takes its place.
struct UnusableFile {
    const char* name;
    void (*make)(const std::filesystem::path& store);
    bool withWalAndShm;  // junk -wal and -shm files lie beside it and must move with it
};

void PrintTo(const UnusableFile& file, std::ostream* out) { *out << file.name; }

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Noise(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    return bytes;
}

void Sql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

const UnusableFile kUnusableFiles[] = {
    {"RandomBytes", [](const std::filesystem::path& store) { WriteBytes(store, Noise(8192, 1)); }, true},
    {"AnotherProgramsTable",
     [](const std::filesystem::path& store) {
         Sql(store, "CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('theirs', x'0102');");
     },
     false},
    {"TableWithoutAPrimaryKey",
     [](const std::filesystem::path& store) {
         Sql(store, "CREATE TABLE prefs(key TEXT, kind TEXT NOT NULL, value); "
                    "INSERT INTO prefs VALUES('coins', 'int', 40);");
     },
     false},
    {"DamagedPage",
     [](const std::filesystem::path& store) {
         {
             PreferenceStore good(store.string());
             for (int i = 0; i < 300; ++i) good.SetString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
         }
         std::string bytes = ReadFile(store);
         ASSERT_GT(bytes.size(), 4u * 4096u);
         // The third page, a page of the table, overwritten.
         for (size_t i = 2 * 4096; i < 3 * 4096; ++i) bytes[i] = '\x5a';
         WriteBytes(store, bytes);
     },
     false},
};

class UnusableStoreFile : public ::testing::TestWithParam<UnusableFile> {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.valid());
        engine::Services::SetClock(&clock);
    }
    std::filesystem::path path() const { return folder / "prefs.sqlite"; }
    const engine::Services::Scope services;
    engine::FixedWallClock clock{TestTime()};
    TempFolder folder;
};

TEST_P(UnusableStoreFile, IsMovedAsideWithItsWalAndAFreshStoreIsStarted) {
    const UnusableFile& c = GetParam();
    c.make(path());
    if (c.withWalAndShm) {
        WriteBytes(path().string() + "-wal", "wal that belongs to it");
        WriteBytes(path().string() + "-shm", "shm that belongs to it");
    }
    const std::string before = ReadFile(path());
    const std::filesystem::path aside = folder / "prefs.sqlite.corrupt-20260314T090000Z";

    LogCapture log;
    {
        PreferenceStore store(path().string());
        EXPECT_TRUE(store.persistent());
        EXPECT_FALSE(store.HasKey("coins"));
        store.SetInt("coins", 5);
    }
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(path().string()), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find(aside.string()), std::string::npos) << log.Errors()[0];
    EXPECT_EQ(ReadFile(aside), before);
    if (c.withWalAndShm) {
        EXPECT_EQ(ReadFile(aside.string() + "-wal"), "wal that belongs to it");
        // The SHM is SQLite's index of the WAL, rebuilt from it whenever it is opened: it goes
        // along, whatever SQLite made of it.
        EXPECT_TRUE(std::filesystem::exists(aside.string() + "-shm"));
    }


    // The fresh store is a store like any other from now on.
    LogCapture reopenLog;
    PreferenceStore store(path().string());
    EXPECT_EQ(store.GetInt("coins"), 5);
    EXPECT_TRUE(reopenLog.Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, UnusableStoreFile, ::testing::ValuesIn(kUnusableFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreFile, ASecondUnusableFileInTheSameSecondGetsItsOwnName) {
    const std::string first = Noise(4096, 7);
    const std::string second = Noise(4096, 8);
    WriteBytes(path(), first);
    { PreferenceStore store(path()); }
    WriteBytes(path(), second);
    { PreferenceStore store(path()); }
    EXPECT_EQ(ReadFile(folder / "prefs.sqlite.corrupt-20260314T090000Z"), first);
    EXPECT_EQ(ReadFile(folder / "prefs.sqlite.corrupt-20260314T090000Z-2"), second);
}

// A valid store of another shape that happens to be empty, or with tables of its own besides
// ours, is used as it is.
TEST_F(PreferenceStoreFile, AnEmptyFileOrOneWithOtherTablesIsUsedInPlace) {
    WriteBytes(path(), "");
    {
        LogCapture log;
        PreferenceStore store(path());
        store.SetInt("coins", 1);
        EXPECT_EQ(store.GetInt("coins"), 1);
        EXPECT_TRUE(log.Errors().empty());
    }
    Sql(path(), "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('mine');");
    LogCapture log;
    PreferenceStore store(path());
    EXPECT_EQ(store.GetInt("coins"), 1);
    EXPECT_TRUE(log.Errors().empty());
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
    }
}

// Rows another writer (or a damaged file) left: each reads through GetStored with its kind and
// text, and the typed getters give their fallback for what they cannot read.
TEST_F(PreferenceStoreFile, HostileRowsReadAsTheirKindAndText) {
    using Type = PreferenceStore::StoredValue::Type;
    struct Row {
        const char* kind;
        const char* valueSql;
        Type type;
        std::string text;
        const char* isKind;  // the kind it counts as written by this store, or null
        int asInt;              // GetInt with the fallback -7
        std::string asString;   // GetString with the fallback "fb"
    };
    const Row rows[] = {
        {"int", "12", Type::Integer, "12", "int", 12, "12"},
        {"int", "'{\"playerLevel\":12}'", Type::Text, "{\"playerLevel\":12}", nullptr, -7, "{\"playerLevel\":12}"},
        {"int", "' 12'", Type::Text, " 12", nullptr, -7, " 12"},
        {"kind?", "'text'", Type::Text, "text", nullptr, -7, "text"},
        {"kind?", "'40'", Type::Text, "40", nullptr, 40, "40"},
        {"string", "NULL", Type::Null, "", nullptr, -7, "fb"},
        {"string", "x'00ff7b'", Type::Blob, std::string("\0\xff{", 3), nullptr, -7, std::string("\0\xff{", 3)},
        {"float", "NULL", Type::Null, "", "float", -7, "fb"},
        {"float", "1e300", Type::Real, "1e+300", "float", -7, "1e+300"},
        {"float", "9e999", Type::Real, "inf", "float", -7, "inf"},
        {"float", "-2.5", Type::Real, "-2.5", "float", -7, "-2.5"},
        {"float", "'abc'", Type::Text, "abc", nullptr, -7, "abc"},
        {"int", "9223372036854775807", Type::Integer, "9223372036854775807", "int", -7, "9223372036854775807"},
        {"string", "'plain'", Type::Text, "plain", "string", -7, "plain"},
    };
    { PreferenceStore create(path()); }
    std::string sql;
    for (size_t i = 0; i < std::size(rows); ++i) {
        sql += "INSERT INTO prefs VALUES('row" + std::to_string(i) + "', '" + rows[i].kind + "', " + rows[i].valueSql + ");";
    }
    Sql(path(), sql.c_str());

    PreferenceStore store(path());
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        const std::string key = "row" + std::to_string(i);
        SCOPED_TRACE(std::string(row.kind) + " " + row.valueSql);
        std::optional<PreferenceStore::StoredValue> stored = store.GetStored(key);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->kind, row.kind);
        EXPECT_EQ(stored->type, row.type);
        EXPECT_EQ(stored->text, row.text);
        for (const char* kind : {"int", "float", "string"}) {
            EXPECT_EQ(stored->Is(kind), row.isKind != nullptr && std::string(row.isKind) == kind) << kind;
        }
        EXPECT_TRUE(store.HasKey(key));
        // The typed getters read the value's text where it reads as asked, and nothing else.
        EXPECT_EQ(store.GetInt(key, -7), row.asInt);
        EXPECT_EQ(store.GetString(key, "fb"), row.asString);
    }
    EXPECT_FALSE(store.GetStored("never-set").has_value());
}

// The store, its WAL and its SHM can be read by their owner only, whatever the umask, and a file
// an older version left readable to others is closed up when opened.
TEST_F(PreferenceStoreFile, TheStoreAndItsWalAndShmAreTheUsersAlone) {
    const mode_t oldMask = umask(022);
    {
        PreferenceStore store(path());
        store.SetInt("coins", 3);
        for (const std::string& file : {path(), path() + "-wal", path() + "-shm"}) {
            struct stat st {};
            ASSERT_EQ(stat(file.c_str(), &st), 0) << file;
            EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
        }
    }
    ASSERT_EQ(chmod(path().c_str(), 0644), 0);
    {
        PreferenceStore store(path());
        store.SetInt("coins", 4);
        for (const std::string& file : {path(), path() + "-wal", path() + "-shm"}) {
            struct stat st {};
            ASSERT_EQ(stat(file.c_str(), &st), 0) << file;
            EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
        }
    }
    umask(oldMask);
}

// A full disk: the first failed write is logged, later ones are counted; the values set meanwhile
// read back in this run and reach the file once it has room, tried again after growing delays.
class PreferenceStoreFullDisk : public PreferenceStoreFile {
protected:
    // The value of `key` in the file as another process would read it now; nullopt when absent.
    std::optional<std::string> InFile(const std::string& key) const {
        sqlite3* db = nullptr;
        std::optional<std::string> value;
        if (sqlite3_open_v2(path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
                sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
                if (sqlite3_step(stmt) == SQLITE_ROW) {
                    const unsigned char* text = sqlite3_column_text(stmt, 0);
                    value = text ? reinterpret_cast<const char*>(text) : "";
                }
            }
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        return value;
    }

    storage_tests::FullDiskVfs disk;  // made before any store, so every store opens through it
};

TEST_F(PreferenceStoreFullDisk, WritesHeldWhileFullReadBackAndReachTheFileOnceThereIsRoom) {
    PreferenceStore store(path());
    store.SetInt("old", 1);
    store.SetString("profile", "level 3");

    LogCapture log;
    disk.SetFull(true);
    for (int i = 0; i < 1000; ++i) {
        store.SetInt("coins", i);
        store.SetFloat("totalGameWorldTime", static_cast<float>(i) * 3.0f);
        clock.Advance(0.5);
    }
    store.SetString("profile", "level 12");
    store.DeleteKey("old");
    store.SetString("brief", "b");
    store.DeleteKey("brief");
    EXPECT_EQ(log.Errors().size(), 1u) << "one line for the first failed write, not one per write";
    ASSERT_FALSE(log.Errors().empty());
    EXPECT_NE(log.Errors()[0].find(path()), std::string::npos) << log.Errors()[0];

    // This run reads what it set last.
    EXPECT_EQ(store.GetInt("coins"), 999);
    EXPECT_EQ(store.GetFloat("totalGameWorldTime"), 2997.0f);
    EXPECT_EQ(store.GetString("profile"), "level 12");
    EXPECT_FALSE(store.HasKey("old"));
    EXPECT_FALSE(store.HasKey("brief"));
    ASSERT_TRUE(store.GetStored("coins"));
    EXPECT_EQ(store.GetStored("coins")->text, "999");
    // The file still holds what was written before the disk filled.
    EXPECT_EQ(InFile("profile"), "level 3");
    EXPECT_EQ(InFile("old"), "1");
    EXPECT_EQ(InFile("coins"), std::nullopt);

    disk.SetFull(false);
    clock.Advance(600);
    store.SetInt("after", 7);
    EXPECT_EQ(InFile("coins"), "999");
    EXPECT_EQ(InFile("totalGameWorldTime"), "2997.0");
    EXPECT_EQ(InFile("profile"), "level 12");
    EXPECT_EQ(InFile("old"), std::nullopt);
    EXPECT_EQ(InFile("brief"), std::nullopt);
    EXPECT_EQ(InFile("after"), "7");
    EXPECT_EQ(log.Errors().size(), 1u);
    // The count comes once, when the held writes are saved: the 2004 made while full and the one
    // that found room again.
    EXPECT_EQ(log.Count("2005 writes"), 1) << ::testing::PrintToString(log.Lines());

    // A second spell of full disk, with everything deleted while it lasts.
    disk.SetFull(true);
    store.DeleteAll();
    store.SetInt("fresh", 1);
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_EQ(store.GetInt("fresh"), 1);
    disk.SetFull(false);
    clock.Advance(600);
    store.Flush();
    EXPECT_EQ(InFile("coins"), std::nullopt);
    EXPECT_EQ(InFile("after"), std::nullopt);
    EXPECT_EQ(InFile("fresh"), "1");
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST_F(PreferenceStoreFullDisk, TriesAgainAfterGrowingDelays) {
    PreferenceStore store(path());
    disk.SetFull(true);
    // A write every quarter second for two minutes.
    for (int i = 0; i < 480; ++i) {
        store.SetInt("coins", i);
        clock.Advance(0.25);
    }
    // One attempt is every refused write at one instant.
    std::vector<engine::DateTime> attempts;
    for (const engine::DateTime& t : disk.refusedWrites()) {
        if (attempts.empty() || attempts.back() != t) attempts.push_back(t);
    }
    ASSERT_GE(attempts.size(), 4u);
    EXPECT_LE(attempts.size(), 12u) << "the store kept trying the full disk";
    std::vector<double> gaps;
    for (size_t i = 1; i < attempts.size(); ++i) gaps.push_back(attempts[i].SecondsSince(attempts[i - 1]));
    for (size_t i = 1; i < gaps.size(); ++i) EXPECT_GE(gaps[i], gaps[i - 1]) << ::testing::PrintToString(gaps);
    EXPECT_GE(gaps.back(), 4 * gaps.front()) << ::testing::PrintToString(gaps);
}

TEST_F(PreferenceStoreFullDisk, ClosingWritesWhatWasHeldOrSaysWhatIsLost) {
    {
        PreferenceStore store(path());
        store.SetInt("coins", 1);
        disk.SetFull(true);
        store.SetInt("coins", 2);
        disk.SetFull(false);  // room again, before any retry was due: the close writes it
    }
    EXPECT_EQ(InFile("coins"), "2");

    LogCapture log;
    {
        PreferenceStore store(path());
        disk.SetFull(true);
        store.SetInt("coins", 3);
        store.SetInt("gems", 4);
    }
    disk.SetFull(false);
    EXPECT_EQ(InFile("coins"), "2");
    ASSERT_EQ(log.Errors().size(), 2u);  // the first failure, then what the close could not save
    EXPECT_NE(log.Errors()[1].find("2 changes"), std::string::npos) << log.Errors()[1];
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

}  // namespace
