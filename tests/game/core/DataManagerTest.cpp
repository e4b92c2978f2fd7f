#include "game/core/DataManager.h"
#include "game/core/Player.h"
#include "game/core/StorageKeys.h"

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
    void SetUp() override {
        store_ = engine::PreferenceStore::InMemory();
        engine::Services::SetStore(store_.get());
    }

    engine::PreferenceStore& store() { return *store_; }

    const engine::Services::Scope services_;
    std::unique_ptr<engine::PreferenceStore> store_;
    testing_support::LogCapture log_;
};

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
    EXPECT_EQ(store().GetString(StorageKeys::kPlayerProfile), DataManager::ToJson(SomeProfile()));
    auto p = DataManager::LoadData<Player>(StorageKeys::kPlayerProfile);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->playerExp, 120);
    EXPECT_EQ(p->inventory->items.at(0).value, "250");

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
    later.inventory.reset();
    DataManager::SaveData(later, StorageKeys::kPlayerProfile);
    EXPECT_FALSE(DataManager::LoadData<Player>(StorageKeys::kPlayerProfile)->inventory.has_value());
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(DataManagerStore, MissingKeyOrEmptyTextIsNoRecordAndNoError) {
    EXPECT_FALSE(DataManager::LoadData<Player>(StorageKeys::kPlayerProfile).has_value());
    store().SetString(StorageKeys::kPlayerProfile, "");
    EXPECT_FALSE(DataManager::LoadData<Player>(StorageKeys::kPlayerProfile).has_value());
    EXPECT_FALSE(store().HasKey(StorageKeys::CorruptCopy(StorageKeys::kPlayerProfile)));
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(DataManagerStore, BrokenTextIsKeptAsideReadsAsMissingAndSurvivesTheFreshSave) {
    for (const char* broken : {R"({"playerLevel":3,"playerExp":12)", R"({"playerLevel":"3"})",
                               R"({"inventory":{"items":[{"key":"cash","value":250}]}})", "[]", "null"}) {
        SCOPED_TRACE(broken);
        store().DeleteAll();
        log_.Clear();
        store().SetString(StorageKeys::kPlayerProfile, broken);

        EXPECT_FALSE(DataManager::LoadData<Player>(StorageKeys::kPlayerProfile).has_value());
        EXPECT_EQ(store().GetString(StorageKeys::CorruptCopy(StorageKeys::kPlayerProfile)), broken);
        ASSERT_EQ(log_.Errors().size(), 1u);
        EXPECT_NE(log_.Errors()[0].find("\"" + std::string(StorageKeys::kPlayerProfile) + "\""), std::string::npos) << log_.Errors()[0];
        EXPECT_NE(log_.Errors()[0].find(StorageKeys::CorruptCopy(StorageKeys::kPlayerProfile)), std::string::npos) << log_.Errors()[0];

        // The owner seeds and saves a fresh record; the broken text stays where it was put.
        DataManager::SaveData(SomeProfile(), StorageKeys::kPlayerProfile);
        ASSERT_TRUE(DataManager::LoadData<Player>(StorageKeys::kPlayerProfile).has_value());
        EXPECT_EQ(store().GetString(StorageKeys::CorruptCopy(StorageKeys::kPlayerProfile)), broken);
    }
}

TEST_F(DataManagerStore, EveryDistinctBrokenTextGetsItsOwnCopy) {
    store().SetString(StorageKeys::kMissions, "{oops");
    EXPECT_FALSE(DataManager::LoadData<std::vector<AttributeData>>(StorageKeys::kMissions).has_value());
    // Read again before anyone saves: no second copy of the same text.
    EXPECT_FALSE(DataManager::LoadData<std::vector<AttributeData>>(StorageKeys::kMissions).has_value());
    EXPECT_FALSE(store().HasKey(StorageKeys::CorruptCopy(StorageKeys::kMissions, 2)));

    store().SetString(StorageKeys::kMissions, R"([{"key":5}])");
    EXPECT_FALSE(DataManager::LoadData<std::vector<AttributeData>>(StorageKeys::kMissions).has_value());
    EXPECT_EQ(store().GetString(StorageKeys::CorruptCopy(StorageKeys::kMissions)), "{oops");
    EXPECT_EQ(store().GetString(StorageKeys::CorruptCopy(StorageKeys::kMissions, 2)), R"([{"key":5}])");
}

TEST_F(DataManagerStore, FromJsonOfBrokenTextIsNoRecordWithAnError) {
    EXPECT_FALSE(DataManager::FromJson<PlayerInventory>(R"({"items":"cash"})").has_value());
    EXPECT_FALSE(DataManager::JsonToList<AttributeData>(R"({"key":"cash"})").has_value());
    EXPECT_EQ(log_.Errors().size(), 2u);
}

TEST(DataManagerText, InvalidUtf8IsReplacedInsteadOfBreakingTheSave) {
    AttributeData entry{"skin", std::string("bad\xff") + "text", std::nullopt};
    std::string json = DataManager::ToJson(entry);
    auto back = DataManager::FromJson<AttributeData>(json);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->value, "bad\xEF\xBF\xBDtext");
}

TEST(DataManagerText, CompressedRoundTripsAndIsBase64OfGzip) {
    for (const std::string& text : {std::string(), std::string("a"), std::string(R"({"playerLevel":3})"),
                                    std::string("Grüße, 世界 \n\t"), std::string(100000, 'x')}) {
        std::string packed = DataManager::Compressed(text);
        EXPECT_EQ(packed.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos);
        EXPECT_EQ(packed.size() % 4, 0u);
        EXPECT_EQ(packed.substr(0, 2), "H4") << "gzip magic 1F 8B";
        auto unpacked = DataManager::Decompressed(packed);
        ASSERT_TRUE(unpacked.has_value());
        EXPECT_EQ(*unpacked, text);
    }
    EXPECT_LT(DataManager::Compressed(std::string(100000, 'x')).size(), 1000u);
}

TEST(DataManagerText, DecompressedRefusesWhatIsNotBase64OfGzip) {
    std::string good = DataManager::Compressed("hello, island");
    for (const std::string& bad : {std::string("not base64!"), std::string("aGVsbG8="), good.substr(0, good.size() - 8),
                                   std::string("H4sI"), std::string("=AAA")}) {
        EXPECT_FALSE(DataManager::Decompressed(bad).has_value()) << bad;
    }
}

TEST(DataManagerText, HexAndWhitespaceHelpers) {
    std::vector<uint8_t> bytes = {0x00, 0x0f, 0xa5, 0xff, 0x10};
    EXPECT_EQ(DataManager::ByteArrayToHex(bytes), "000FA5FF10");
    EXPECT_EQ(DataManager::ByteArrayToHex({}), "");
    EXPECT_EQ(DataManager::StringToByteArray("000FA5FF10"), bytes);
    EXPECT_EQ(DataManager::StringToByteArray("000fa5ff10"), bytes);
    EXPECT_FALSE(DataManager::StringToByteArray("ABC").has_value());
    EXPECT_FALSE(DataManager::StringToByteArray("0G").has_value());
    EXPECT_EQ(DataManager::RemoveWhitespace(" { \"a\" :\t1,\r\n\"b\" : 2 }\f\v"), "{\"a\":1,\"b\":2}");
}

// The cache folder under a fresh temporary data folder.
class DataManagerFiles : public testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("datamanager-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        engine::Services::SetDataFolderPath(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    const engine::Services::Scope services_;
    fs::path root_;
};

TEST_F(DataManagerFiles, RecordsGoToFilesInTheCacheFolder) {
    EXPECT_EQ(DataManager::GetFullPath("profile.json"), (root_ / "DataCache" / "profile.json").string());
    EXPECT_FALSE(DataManager::DataExists("profile.json"));
    EXPECT_FALSE(DataManager::LoadDataFromDisk<Player>("profile.json").has_value());

    DataManager::SaveDataToDisk(SomeProfile(), "profile.json");
    EXPECT_TRUE(DataManager::DataExists("profile.json"));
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
    EXPECT_EQ(DataManager::GetAllFilesContent(), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(DataManager::GetJsonStringsFromAllFiles(), (std::vector<std::string>{"first", "third"}));
    DataManager::DeleteAllFilesInDir();
    EXPECT_TRUE(DataManager::GetAllFilesContent().empty());
    EXPECT_TRUE(fs::is_directory(root_ / "DataCache"));
}

TEST_F(DataManagerFiles, NamesThatLeaveTheCacheFolderAreRefused) {
    fs::create_directories(root_ / "DataCache");
    std::ofstream(root_ / "outside.json") << "keep";
    for (const char* bad : {"../outside.json", "/etc/passwd", "", "..", "sub/file.json"}) {
        EXPECT_EQ(DataManager::GetFullPath(bad), "") << bad;
        DataManager::SaveTextToDisk("overwritten", bad);
        DataManager::DeleteFile(bad);
        EXPECT_FALSE(DataManager::ReadJsonToString(bad).has_value()) << bad;
    }
    std::ifstream in(root_ / "outside.json");
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "keep");
}

}  // namespace
