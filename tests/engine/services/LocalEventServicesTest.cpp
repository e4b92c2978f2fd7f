// The desktop's reporting SDKs write what the game reports to JSON-lines files in the data
// folder, one event a line, stamped, private to the user, capped; keys never reach a file. The
// handlers of a service event can unsubscribe at any time, even while it is raised.

#include "engine/services/LocalEventServices.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Services.h"
#include "engine/services/Signal.h"
#include "engine/time/WallClock.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

// Runs the local reporting services against a temporary folder and compares the exact text of the
// files they write, along with file modes, what the log says and what happens when a file is full
// or cannot be opened. The fixture puts a fixed clock into the shared services before each test
// body, so the stamp on every expected line is known in advance. Tests call a service first and
// then read its file back from disk while the service is still alive, so a line has to be readable
// as soon as the call returns. The signal test at the end uses neither the folder nor the clock.
std::vector<std::string> ReadLines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class LocalEventServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs without
        // a usable folder.
        ASSERT_TRUE(folder.valid());
        engine::Services::SetClock(&clock_);
    }
    engine::Services::Scope services_;  // first, so the real clock is back after the fixed one is gone
    engine::FixedWallClock clock_{*engine::DateTime::FromParts(2026, 3, 14, 9, 30, 5)};
    testing_support::TempFolder folder;
};

TEST_F(LocalEventServicesTest, EachEventIsOneStampedLineInItsSdksFile) {
    testing_support::LogCapture log;
    engine::LocalGameAnalytics analytics(folder.path(), {{"activeConfig", "B"}});
    engine::LocalAttribution attribution(folder.path());
    engine::LocalSocialAppEvents social(folder.path());
    engine::LocalAppAnalytics app(folder.path());

    EXPECT_FALSE(analytics.RemoteValuesReady());
    analytics.Initialize();
    EXPECT_TRUE(analytics.RemoteValuesReady());
    // A configured value wins over the caller's default, so "B" is returned rather than "A"; a
    // name that was not configured gives the default back.
    EXPECT_EQ(analytics.RemoteValue("activeConfig", "A"), "B");
    EXPECT_EQ(analytics.RemoteValue("other", "A"), "A");
    analytics.DesignEvent("AreaAttempt:Area1", 1.0f);
    // With no value given, the line must leave out the "value" field altogether rather than write
    // null or 0.
    analytics.DesignEvent("RV_Initiated:RV_Shop:Area1", std::nullopt);
    analytics.ProgressionEvent(engine::ProgressionStatus::Complete, "Area1", "LevelProgression", 12);
    analytics.ResourceEvent(engine::ResourceFlow::Sink, "Cash", 250.0f, "Shop", "HumanoidUpgradeSpeed");
    analytics.AdEvent(engine::AdAction::FailedShow, engine::AdType::Interstitial, "MaxSDK", "in-1");
    attribution.SendEvent("Level_3_reached", "3");
    bool initCallback = false;
    // The callback must have run by the time Initialize returns, since the flag is checked on the
    // very next line; the second argument may be null.
    social.Initialize([&initCallback] { initCallback = true; }, nullptr);
    EXPECT_TRUE(initCallback);
    EXPECT_TRUE(social.IsInitialized());
    social.ActivateApp();
    social.LogPurchase(0.25, "USD", json{{"adRevenue", 0.25}, {"adType", "Interstitial"}});
    app.LogEvent("ad_impression", json{{"ad_platform", "AppLovin"}, {"value", 0.25}});

    // The fixed clock's 09:30:05 becomes this prefix. It leaves the JSON object open, and each
    // expected line supplies the remaining fields and the closing brace.
    const std::string at = R"({"at":"2026-03-14T09:30:05Z",)";
    // Text is compared rather than parsed JSON, so field order and number form count too: the
    // float 1.0f must appear as 1.0 and the integer score as 12. Reading remote values adds no
    // line.
    EXPECT_EQ(ReadLines(folder / "analytics.jsonl"),
              (std::vector<std::string>{
                  at + R"("event":"initialize"})",
                  at + R"("event":"design","name":"AreaAttempt:Area1","value":1.0})",
                  at + R"("event":"design","name":"RV_Initiated:RV_Shop:Area1"})",
                  at + R"("event":"progression","status":"complete","progression1":"Area1","progression2":"LevelProgression","score":12})",
                  at + R"("event":"resource","flow":"sink","currency":"Cash","amount":250.0,"itemType":"Shop","itemId":"HumanoidUpgradeSpeed"})",
                  at + R"("event":"ad","action":"failed_show","adType":"interstitial","sdk":"MaxSDK","placement":"in-1"})",
              }));
    EXPECT_EQ(ReadLines(folder / "attribution.jsonl"),
              (std::vector<std::string>{at + R"("event":"attribution","name":"Level_3_reached","value":"3"})"}));
    EXPECT_EQ(ReadLines(folder / "social-events.jsonl"),
              (std::vector<std::string>{
                  at + R"("event":"initialize"})",
                  at + R"("event":"activate_app"})",
                  at + R"("event":"purchase","amount":0.25,"currency":"USD","parameters":{"adRevenue":0.25,"adType":"Interstitial"}})",
              }));
    EXPECT_EQ(ReadLines(folder / "app-analytics.jsonl"),
              (std::vector<std::string>{
                  at + R"("event":"ad_impression","parameters":{"ad_platform":"AppLovin","value":0.25}})"}));

    for (const char* name : {"analytics.jsonl", "attribution.jsonl", "social-events.jsonl", "app-analytics.jsonl"}) {
        struct stat st {};
        ASSERT_EQ(stat((folder / name).c_str(), &st), 0) << name;
        // The mask drops the file type bits, leaving the permissions: read and write for the
        // owner, nothing for anyone else.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }
    EXPECT_EQ(log.Count("nothing is sent anywhere"), 4) << "each SDK says once where its events go";
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(LocalEventServicesTest, TheAttributionKeyIsNeverWrittenNorLogged) {
    testing_support::LogCapture log;
    const std::string key = "k3y-0f-the-bu1ld";
    engine::LocalAttribution attribution(folder.path());
    attribution.Connect(key);
    // An empty key is still recorded as a connect, but as "missing" instead of "set", so the file
    // tells the two apart without showing the key.
    attribution.Connect("");
    std::ifstream in(folder / "attribution.jsonl");
    // The whole file is read as one text so that the key would be found in any field. The extra
    // parentheses around the first argument keep this from being parsed as a function declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find(key), std::string::npos);
    EXPECT_NE(text.find(R"("event":"connect","key":"set")"), std::string::npos);
    EXPECT_NE(text.find(R"("event":"connect","key":"missing")"), std::string::npos);
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find(key), std::string::npos) << line;
}

TEST_F(LocalEventServicesTest, AFullFileMovesAsideAndANewOneStarts) {
    const fs::path path = folder / "events.jsonl";
    engine::JsonLinesFile file(path, "Test", 200);
    // Five lines have to pass the 200 bytes once but not twice. A stamped line of this shape takes
    // 53 bytes with its newline, so three fit in 159 and a fourth would make 212.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(file.Append(json{{"event", "design"}, {"n", i}}));
    const std::vector<std::string> older = ReadLines(path.string() + ".1");
    const std::vector<std::string> newer = ReadLines(path);
    ASSERT_FALSE(older.empty());
    ASSERT_FALSE(newer.empty());
    EXPECT_EQ(older.size() + newer.size(), 5u) << "every line kept once, across the two files";
    EXPECT_LE(fs::file_size(path.string() + ".1"), 200u);
    // The last event must be in the file at the original path, which shows that the older lines
    // are the ones moved.
    EXPECT_NE(newer.back().find(R"("n":4)"), std::string::npos);

    // A file already past the cap when the game starts moves aside before the first new line.
    engine::JsonLinesFile reopened(path, "Test", 10);
    // The cap of 10 is smaller than the line itself, yet the append must succeed: a fresh file
    // takes its first line whatever its length.
    ASSERT_TRUE(reopened.Append(json{{"event", "design"}, {"n", 5}}));
    EXPECT_EQ(ReadLines(path).size(), 1u);
}

TEST_F(LocalEventServicesTest, AFileThatCannotBeOpenedIsSaidOnceAndItsEventsDropped) {
    // Capturing starts before the service is built, so an error logged as early as its constructor
    // is counted too.
    testing_support::LogCapture log;
    engine::LocalGameAnalytics analytics(folder / "no-such-folder");
    analytics.Initialize();
    analytics.DesignEvent("AreaAttempt:Area1", 1.0f);
    // Two events were reported but only one error may appear. The check is fatal because the next
    // line reads the first entry.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("no-such-folder/analytics.jsonl"), std::string::npos) << log.Errors()[0];
}

TEST(ServiceSignal, AHandlerRemovedWhileTheEventIsRaisedIsNotCalledAfterItsRemoval) {
    engine::Signal<int> signal;
    std::vector<std::string> calls;
    // Declared ahead of the first handler, which captures it by reference; the real id is filled
    // in by the second Add, before anything is raised.
    int second = 0;
    const int first = signal.Add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        signal.Remove(second);  // the next handler goes before its turn
    });
    second = signal.Add([&](int v) { calls.push_back("second " + std::to_string(v)); });
    signal.Add([&](int v) {
        calls.push_back("third " + std::to_string(v));
        signal.Add([&](int w) { calls.push_back("added " + std::to_string(w)); });  // hears the next raise
    });
    signal.Raise(1);
    // "second 1" is missing because its handler was removed before its turn, and "added 1" because
    // a handler added during a raise waits for the next one.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third 1"}));
    signal.Remove(first);
    calls.clear();
    signal.Raise(2);
    // The third handler adds another one during this raise too, but only the one added during the
    // first raise is heard.
    EXPECT_EQ(calls, (std::vector<std::string>{"third 2", "added 2"}));
    // Two of the five handlers added were removed, leaving the third and the two it added.
    EXPECT_EQ(signal.count(), 3u);
}

}  // namespace
