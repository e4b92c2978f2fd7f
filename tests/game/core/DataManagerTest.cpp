/*
 * Exercises the saving and loading of records as JSON: through the key-value store, through files
 * in a cache folder, and through the text helpers for compression, hex and white space. The store
 * tests check both the value returned and the traces left behind, namely logged errors and copies
 * of damaged text kept under keys of their own. Two fixtures provide a fresh in-memory store or a
 * fresh temporary folder for each test, and a services scope undoes those settings afterwards.
 */
#include "game/core/profile/Player.h"
#include "game/core/records/DataManager.h"
#include "game/core/records/StorageKeys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "tests/support/LogCapture.h"

namespace {

namespace fs = std::filesystem;

// Each test gets an empty in-memory main store and sees the errors logged meanwhile.
class DataManagerStore : public testing::Test {
protected:
    // The services get a plain pointer, so store_ keeps ownership and has to live as long as
    // anything reads or saves through DataManager.
    void SetUp() override {
        store_ = engine::PreferenceStore::InMemory();
        engine::Services::SetStore(store_.get());
    }

    engine::PreferenceStore& store() { return *store_; }

    // Declared first and therefore destroyed last, after the log capture and the store; this is
    // what makes a TearDown unnecessary here.
    const engine::Services::Scope services_;
    std::unique_ptr<engine::PreferenceStore> store_;
    testing_support::LogCapture log_;
};

// Sets the inventory and the settings but leaves the other members at their defaults, so tests
// that use it also cover records that are only partly filled.
Player SomeProfile() {
    Player p;
    p.playerLevel = 3;
    p.playerExp = 120;
    p.inventory = PlayerInventory{{{"cash", "250", std::nullopt}}};
    p.gameSettings = GameSettings{};
    return p;
}

TEST_F(DataManagerStore, SavedRecordsAndListsReadBack) {
    DataManager::SaveData(SomeProfile(), StorageKeys::kPlayerProfile);
    // The stored text has to equal ToJson exactly, which ties saving to the one serialiser and
    // adds nothing around the record.
    EXPECT_EQ(store().GetString(StorageKeys::kPlayerProfile), DataManager::ToJson(SomeProfile()));
    auto p = DataManager::LoadData<Player>(StorageKeys::kPlayerProfile);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->playerExp, 120);
    EXPECT_EQ(p->inventory->items.at(0).value, "250");

    // Lists go through the same SaveData and LoadData calls, and their stored text is that of
    // ListToJson, so JsonToList can read it as well.
    std::vector<AlliesData> slots = {{"-1", "-1", 0.0f}, {"archer", "archer_1", 80.5f}};
    DataManager::SaveData(slots, "allySlots");
    EXPECT_EQ(store().GetString("allySlots"), DataManager::ListToJson(slots));
    auto back = DataManager::LoadData<std::vector<AlliesData>>("allySlots");
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[1].uniqueAllyId, "archer_1");
    EXPECT_EQ((*back)[1].hp, 80.5f);
    auto viaList = DataManager::JsonToList<AlliesData>(DataManager::ListToJson(slots));
    ASSERT_TRUE(viaList.has_value());
    EXPECT_EQ(viaList->size(), 2u);

    // A second save replaces the whole value.
    Player later = SomeProfile();
    // If saving merged with the old text, the earlier inventory would still be there after
    // loading.
    later.inventory.reset();
    DataManager::SaveData(later, StorageKeys::kPlayerProfile);
    EXPECT_FALSE(DataManager::LoadData<Player>(StorageKeys::kPlayerProfile)->inventory.has_value());
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(DataManagerStore, TodaysSavedTextsLoadWithoutComplaintAndSaveBackByteForByte) {
    // The first-run profile the first area saves, and one from later in a game.
    const std::string firstRun =
        R"({"playerId":null,"playerName":null,"playerLevel":1,"playerExp":0,"hasUsedPowerModeRvFree":false,)"
        R"("inventory":{"items":[{"key":"cash","value":"0","name":null},{"key":"skulls","value":"0","name":null},)"
        R"({"key":"gems","value":"0","name":null},{"key":"wood","value":"0","name":null},{"key":"food","value":"0","name":null}]},)"
        R"("attributes":{"values":[]},"lastVisitedArea":0,"allies":{"allies":[{"allyNpcId":"-1","uniqueAllyId":"-1","hp":0.0},)"
        R"({"allyNpcId":"-2","uniqueAllyId":"-2","hp":0.0},{"allyNpcId":"-3","uniqueAllyId":"-3","hp":0.0},)"
        R"({"allyNpcId":"-4","uniqueAllyId":"-4","hp":0.0},{"allyNpcId":"-5","uniqueAllyId":"-5","hp":0.0}]},)"
        R"("activeHumanSkin":"default","activeShipSkin":"defaultShip","gameSettings":{"isHapticOn":true,"isMusicOn":true,"isSFX":true}})";
    // Covers what the first-run text lacks: names that are set, switches turned off, a non-numeric
    // item value, and fractions such as 80.5 and 0.1, which must not gain digits when written
    // back.
    const std::string later =
        R"({"playerId":"p-81","playerName":"Ann","playerLevel":12,"playerExp":48210,"hasUsedPowerModeRvFree":true,)"
        R"("inventory":{"items":[{"key":"cash","value":"300000","name":null},{"key":"skin_pirateHat","value":"Owned","name":null}]},)"
        R"("attributes":{"values":[{"key":"stat_totalTimePlayed","value":"1234.5","name":null},{"key":"stat_levelUps","value":"11","name":null}]},)"
        R"("lastVisitedArea":4,"allies":{"allies":[{"allyNpcId":"archer","uniqueAllyId":"archer_1","hp":80.5},)"
        R"({"allyNpcId":"-2","uniqueAllyId":"-2","hp":0.1}]},"activeHumanSkin":"pirateHat","activeShipSkin":"defaultShip",)"
        R"("gameSettings":{"isHapticOn":false,"isMusicOn":true,"isSFX":true}})";
    for (const std::string& text : {firstRun, later}) {
        store().SetString(StorageKeys::kPlayerProfile, text);
        std::optional<Player> p = DataManager::LoadData<Player>(StorageKeys::kPlayerProfile);
        ASSERT_TRUE(p.has_value());
        // Equality of the whole text also fixes the order of the members, the explicit nulls and
        // the form 0.0 for a whole float. A change to any of them would alter the saves that
        // players already have.
        EXPECT_EQ(DataManager::ToJson(*p), text);
    }
    EXPECT_FALSE(store().HasKey(StorageKeys::CorruptCopy(StorageKeys::kPlayerProfile)));
    EXPECT_TRUE(log_.Errors().empty()) << testing::PrintToString(log_.Errors());
}

// An absent key and an empty value both mean that there is no save yet, so neither may leave a
// copy or an error; damaged text is treated differently, as the next test shows.
TEST_F(DataManagerStore, MissingKeyOrEmptyTextIsNoRecordAndNoError) {
    EXPECT_FALSE(DataManager::LoadData<Player>(StorageKeys::kPlayerProfile).has_value());
    store().SetString(StorageKeys::kPlayerProfile, "");
    EXPECT_FALSE(DataManager::LoadData<Player>(StorageKeys::kPlayerProfile).has_value());
    EXPECT_FALSE(store().HasKey(StorageKeys::CorruptCopy(StorageKeys::kPlayerProfile)));
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(DataManagerStore, TextThatIsNoRecordIsKeptAsideReadsAsMissingAndSurvivesTheFreshSave) {
    // Brackets nested 200000 deep would exhaust the call stack of a reader that recurses without a
    // limit. The text has to be refused like other broken input, not end the process.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    // Covers text cut off in the middle, valid JSON that is not an object, extreme nesting, and a
    // number too large even for a double (1e400, where the limit is about 1.8e308). That last one
    // costs the whole record, whereas 1e30, which a double can hold, costs only its member in the
    // cases further down.
    for (const std::string& broken : {std::string(R"({"playerLevel":3,"playerExp":12)"), std::string("[]"),
                                      std::string("null"), std::string(R"("level 3")"),
                                      R"({"playerId":)" + deep + "}",
                                      std::string(R"({"playerLevel":3,"playerExp":1e400})")}) {
        // Shortened because the nested text is over 400000 characters long.
        SCOPED_TRACE(broken.substr(0, 60));
        // Each round starts from nothing, so the copy and the single error checked below come from
        // this text and not from an earlier one.
        store().DeleteAll();
        log_.Clear();
        store().SetString(StorageKeys::kPlayerProfile, broken);

        EXPECT_FALSE(DataManager::LoadData<Player>(StorageKeys::kPlayerProfile).has_value());
        EXPECT_EQ(store().GetString(StorageKeys::CorruptCopy(StorageKeys::kPlayerProfile)), broken);
        // One error for each failed load, naming both the key that was read and the key where the
        // text was put, so that the save can be recovered by hand.
        ASSERT_EQ(log_.Errors().size(), 1u);
        EXPECT_NE(log_.Errors()[0].find("\"" + std::string(StorageKeys::kPlayerProfile) + "\""), std::string::npos) << log_.Errors()[0];
        EXPECT_NE(log_.Errors()[0].find(StorageKeys::CorruptCopy(StorageKeys::kPlayerProfile)), std::string::npos) << log_.Errors()[0];

        // The owner seeds and saves a fresh record; the broken text stays where it was put.
        DataManager::SaveData(SomeProfile(), StorageKeys::kPlayerProfile);
        ASSERT_TRUE(DataManager::LoadData<Player>(StorageKeys::kPlayerProfile).has_value());
        EXPECT_EQ(store().GetString(StorageKeys::CorruptCopy(StorageKeys::kPlayerProfile)), broken);
    }
}

// A saved profile with one member that does not read as its kind or range.
struct BadMember {
    // The text is stored exactly as written here. In each case one member is bad and the others
    // are good, so level and exp also show whether the damage stayed within that member.
    const char* text;
    const char* member;  // the path the log names
    int level;           // what the profile reads as
    int exp;
};

// Makes GoogleTest show the JSON of a failing case in place of the struct's bytes.
void PrintTo(const BadMember& c, std::ostream* os) { *os << c.text; }

class DataManagerBadMember : public DataManagerStore, public testing::WithParamInterface<BadMember> {};

// Differs from the unreadable texts above in that a record does come back. The original is still
// kept aside, because the next save would write the default over the bad member.
TEST_P(DataManagerBadMember, TakesItsDefaultTheRestLoadsAndTheTextIsKeptAside) {
    const BadMember& c = GetParam();
    store().SetString(StorageKeys::kPlayerProfile, c.text);
    std::optional<Player> p = DataManager::LoadData<Player>(StorageKeys::kPlayerProfile);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->playerLevel, c.level);
    EXPECT_EQ(p->playerExp, c.exp);
    // False is the default as well as the expected result when this member is itself the bad one;
    // lastVisitedArea works the same way, with Area1 as its default.
    EXPECT_FALSE(p->hasUsedPowerModeRvFree);
    EXPECT_EQ(p->lastVisitedArea, Area::Area1);
    EXPECT_EQ(p->activeHumanSkin, "pirateHat") << "a member after the bad one is read";
    ASSERT_TRUE(p->inventory.has_value());
    ASSERT_EQ(p->inventory->items.size(), 2u);
    EXPECT_EQ(p->inventory->items[1].key, "gems");
    // The second item must be intact even when the first one has the bad value, so an error inside
    // a list does not end the reading of that list.
    EXPECT_EQ(p->inventory->items[1].value, "4");

    EXPECT_EQ(store().GetString(StorageKeys::CorruptCopy(StorageKeys::kPlayerProfile)), c.text);
    ASSERT_EQ(log_.Errors().size(), 1u);
    EXPECT_NE(log_.Errors()[0].find("\"" + std::string(StorageKeys::kPlayerProfile) + "\""), std::string::npos) << log_.Errors()[0];
    // The path leads to the exact member, list index included, as in /inventory/items/0/value.
    EXPECT_NE(log_.Errors()[0].find(c.member), std::string::npos) << log_.Errors()[0];
    EXPECT_NE(log_.Errors()[0].find(StorageKeys::CorruptCopy(StorageKeys::kPlayerProfile)), std::string::npos) << log_.Errors()[0];
}

// A profile text: level and experience as given, then an inventory and a skin.
#define PROFILE(levelAndExp, cashValue)                                                       \
    "{" levelAndExp R"(,"inventory":{"items":[{"key":"cash","value":)" cashValue R"(},)"      \
                    R"({"key":"gems","value":"4"}]},"activeHumanSkin":"pirateHat"})"
// Has to be a string literal: PROFILE joins its arguments to the surrounding text by placing
// literals side by side, which would not compile with a variable.
#define GOOD_LEVEL R"("playerLevel":12,"playerExp":900)"

// The level 4294967299 is 2^32 + 3, so a reader that cut it to 32 bits would quietly give 3; it
// has to give the default 0 instead. Likewise 1e30 fits a double but not an integer. Kinds are not
// converted either: the text "12" is no level, and the bare number 250 is no item value. Areas 77
// and -1 are whole numbers but outside the accepted range.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataManagerBadMember,
    testing::Values(
        BadMember{PROFILE(GOOD_LEVEL R"(,"hasUsedPowerModeRvFree":null)", R"("250")"), "/hasUsedPowerModeRvFree",
                  12, 900},
        BadMember{PROFILE(GOOD_LEVEL R"(,"hasUsedPowerModeRvFree":"yes")", R"("250")"), "/hasUsedPowerModeRvFree",
                  12, 900},
        BadMember{PROFILE(GOOD_LEVEL R"(,"lastVisitedArea":77)", R"("250")"), "/lastVisitedArea", 12, 900},
        BadMember{PROFILE(GOOD_LEVEL R"(,"lastVisitedArea":-1)", R"("250")"), "/lastVisitedArea", 12, 900},
        BadMember{PROFILE(R"("playerLevel":4294967299,"playerExp":900)", R"("250")"), "/playerLevel", 0, 900},
        BadMember{PROFILE(R"("playerLevel":12,"playerExp":1e30)", R"("250")"), "/playerExp", 12, 0},
        BadMember{PROFILE(R"("playerLevel":"12","playerExp":900)", R"("250")"), "/playerLevel", 0, 900},
        BadMember{PROFILE(GOOD_LEVEL, "250"), "/inventory/items/0/value", 12, 900}));

#undef GOOD_LEVEL
#undef PROFILE

// Copies are numbered from the plain key upwards. The same text read twice keeps one copy, while a
// different broken text takes number 2 and leaves the first as it was.
TEST_F(DataManagerStore, EveryDistinctBrokenTextGetsItsOwnCopy) {
    store().SetString(StorageKeys::kMissions, "{oops");
    EXPECT_FALSE(DataManager::LoadData<std::vector<AttributeData>>(StorageKeys::kMissions).has_value());
    // Read again before anyone saves: no second copy of the same text.
    EXPECT_FALSE(DataManager::LoadData<std::vector<AttributeData>>(StorageKeys::kMissions).has_value());
    EXPECT_FALSE(store().HasKey(StorageKeys::CorruptCopy(StorageKeys::kMissions, 2)));

    store().SetString(StorageKeys::kMissions, R"([{"key":5}])");
    // The list itself is readable, so it loads with its one entry; the number 5 under key is the
    // bad member, and that is enough for the text to be kept aside.
    EXPECT_TRUE(DataManager::LoadData<std::vector<AttributeData>>(StorageKeys::kMissions).has_value())
        << "one bad member keeps its default";
    EXPECT_EQ(store().GetString(StorageKeys::CorruptCopy(StorageKeys::kMissions)), "{oops");
    EXPECT_EQ(store().GetString(StorageKeys::CorruptCopy(StorageKeys::kMissions, 2)), R"([{"key":5}])");
}

// A member of the wrong kind still gives a record, here with an empty item list. An object where a
// list is wanted, or a text cut short, gives none.
TEST_F(DataManagerStore, FromJsonReadsWhatItCanAndLogsWhatItCannot) {
    std::optional<PlayerInventory> inventory = DataManager::FromJson<PlayerInventory>(R"({"items":"cash"})");
    ASSERT_TRUE(inventory.has_value());
    EXPECT_TRUE(inventory->items.empty());
    ASSERT_EQ(log_.Errors().size(), 1u);
    EXPECT_NE(log_.Errors()[0].find("/items"), std::string::npos) << log_.Errors()[0];
    EXPECT_FALSE(DataManager::JsonToList<AttributeData>(R"({"key":"cash"})").has_value());
    EXPECT_FALSE(DataManager::FromJson<AttributeData>(R"({"key":)").has_value());
    // The count is cumulative: one error from the bad member above and one from each of the two
    // refused texts.
    EXPECT_EQ(log_.Errors().size(), 3u);
}

// The byte FF can never occur in UTF-8. It is written as the replacement character U+FFFD, whose
// bytes are EF BF BD, and the text on both sides of it survives.
TEST(DataManagerText, InvalidUtf8IsReplacedInsteadOfBreakingTheSave) {
    AttributeData entry{"skin", std::string("bad\xff") + "text", std::nullopt};
    std::string json = DataManager::ToJson(entry);
    auto back = DataManager::FromJson<AttributeData>(json);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->value, "bad\xEF\xBF\xBDtext");
}

TEST(DataManagerText, CompressedRoundTripsAndIsBase64OfGzip) {
    // The samples include empty text, which must still come back as a value and not as a failure,
    // and characters of several bytes, which must pass through untouched.
    for (const std::string& text : {std::string(), std::string("a"), std::string(R"({"playerLevel":3})"),
                                    std::string("Grüße, 世界 \n\t"), std::string(100000, 'x')}) {
        std::string packed = DataManager::Compressed(text);
        EXPECT_EQ(packed.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos);
        // Base64 turns every 3 bytes into 4 characters and pads the last group, so the length is a
        // multiple of 4.
        EXPECT_EQ(packed.size() % 4, 0u);
        // The bits of 1F 8B begin 000111 111000, which are 7 and 56, and base64 writes those as H
        // and 4.
        EXPECT_EQ(packed.substr(0, 2), "H4") << "gzip magic 1F 8B";
        auto unpacked = DataManager::Decompressed(packed);
        ASSERT_TRUE(unpacked.has_value());
        EXPECT_EQ(*unpacked, text);
    }
    // Proves that the data is really compressed: stored as it is, the text would grow to about
    // 133000 characters in base64.
    EXPECT_LT(DataManager::Compressed(std::string(100000, 'x')).size(), 1000u);
}

TEST(DataManagerText, DecompressedRefusesWhatIsNotBase64OfGzip) {
    std::string good = DataManager::Compressed("hello, island");
    // Each text fails at a different stage: characters outside the alphabet, valid base64 without
    // the gzip start, a stream that has lost part of its 8-byte trailer, one that ends inside its
    // header, and padding in the wrong place.
    for (const std::string& bad : {std::string("not base64!"), std::string("aGVsbG8="), good.substr(0, good.size() - 8),
                                   std::string("H4sI"), std::string("=AAA")}) {
        EXPECT_FALSE(DataManager::Decompressed(bad).has_value()) << bad;
    }
}

TEST(DataManagerText, HexAndWhitespaceHelpers) {
    // Bytes below 16 are included because each must still give two digits, with a leading zero.
    std::vector<uint8_t> bytes = {0x00, 0x0f, 0xa5, 0xff, 0x10};
    EXPECT_EQ(DataManager::ByteArrayToHex(bytes), "000FA5FF10");
    EXPECT_EQ(DataManager::ByteArrayToHex({}), "");
    EXPECT_EQ(DataManager::StringToByteArray("000FA5FF10"), bytes);
    EXPECT_EQ(DataManager::StringToByteArray("000fa5ff10"), bytes);
    // An odd number of digits cannot be divided into bytes, and G is no hex digit; both give no
    // value rather than a partial array. Lower-case digits are accepted, although the output is in
    // upper case.
    EXPECT_FALSE(DataManager::StringToByteArray("ABC").has_value());
    EXPECT_FALSE(DataManager::StringToByteArray("0G").has_value());
    // The sample holds spaces, a tab, a carriage return, a line feed, a form feed and a vertical
    // tab, and all of them go.
    EXPECT_EQ(DataManager::RemoveWhitespace(" { \"a\" :\t1,\r\n\"b\" : 2 }\f\v"), "{\"a\":1,\"b\":2}");
}

// The cache folder under a fresh temporary data folder.
class DataManagerFiles : public testing::Test {
protected:
    // The process id and the test name make the folder unique, so tests running in parallel do not
    // touch each other's files. Anything left by an earlier run under the same name is removed
    // before the folder is made.
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("datamanager-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        engine::Services::SetDataFolderPath(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Puts the previous data folder back when the test object is destroyed, after TearDown has
    // removed the temporary one.
    const engine::Services::Scope services_;
    fs::path root_;
};

TEST_F(DataManagerFiles, RecordsGoToFilesInTheCacheFolder) {
    // DataCache has not been created at this point, so building a path, asking for existence and
    // loading must all cope with a folder that is not there yet.
    EXPECT_EQ(DataManager::GetFullPath("profile.json"), (root_ / "DataCache" / "profile.json").string());
    EXPECT_FALSE(DataManager::DataExists("profile.json"));
    EXPECT_FALSE(DataManager::LoadDataFromDisk<Player>("profile.json").has_value());

    DataManager::SaveDataToDisk(SomeProfile(), "profile.json");
    EXPECT_TRUE(DataManager::DataExists("profile.json"));
    // The file holds the JSON text alone, in the same form that the key-value store gets.
    EXPECT_EQ(DataManager::ReadJsonToString("profile.json"), DataManager::ToJson(SomeProfile()));
    auto p = DataManager::LoadDataFromDisk<Player>("profile.json");
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->playerExp, 120);

    DataManager::DeleteFile("profile.json");
    EXPECT_FALSE(DataManager::DataExists("profile.json"));
}

TEST_F(DataManagerFiles, AllFilesComeOldestFirstAndTheJsonFilterLooksAtTheExtension) {
    // File times are coarse (a few milliseconds); space the files out so their order shows.
    DataManager::SaveTextToDisk("first", "b.json");
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    DataManager::SaveTextToDisk("second", "a.txt");
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    DataManager::SaveTextToDisk("third", "c.jsonl");
    // Sorted by name, a.txt would come first and the result would be second, first, third; the
    // expected order can only come from the file times.
    EXPECT_EQ(DataManager::GetAllFilesContent(), (std::vector<std::string>{"first", "second", "third"}));
    // The file c.jsonl passes the filter although its extension is longer than .json, while a.txt
    // is left out.
    EXPECT_EQ(DataManager::GetJsonStringsFromAllFiles(), (std::vector<std::string>{"first", "third"}));
    DataManager::DeleteAllFilesInDir();
    EXPECT_TRUE(DataManager::GetAllFilesContent().empty());
    // Only the contents go; the folder itself stays for later saves.
    EXPECT_TRUE(fs::is_directory(root_ / "DataCache"));
}

TEST_F(DataManagerFiles, NamesThatLeaveTheCacheFolderAreRefused) {
    // Has to exist, so that ../outside.json leads to a real file that a careless save or delete
    // would hit.
    fs::create_directories(root_ / "DataCache");
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // loop starts.
    std::ofstream(root_ / "outside.json") << "keep";
    // Parent steps, an absolute path, an empty name and a subfolder are all refused: a name has to
    // denote a file directly in the cache folder.
    for (const char* bad : {"../outside.json", "/etc/passwd", "", "..", "sub/file.json"}) {
        // An empty path is the sign of refusal; saving and deleting under such a name then do
        // nothing, and reading gives no value.
        EXPECT_EQ(DataManager::GetFullPath(bad), "") << bad;
        DataManager::SaveTextToDisk("overwritten", bad);
        DataManager::DeleteFile(bad);
        EXPECT_FALSE(DataManager::ReadJsonToString(bad).has_value()) << bad;
    }
    // The file outside has to be both present and unchanged, which rules out the delete as well as
    // the overwrite.
    std::ifstream in(root_ / "outside.json");
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "keep");
}

}  // namespace
