// The `game` executable started the way a player starts it, with no --scene: the BootScene signs in
// on the local backends and ends in the first area (the first run after the player accepts the
// consent notice, later runs straight away); with --offline it stays on the splash with the
// network-error panel, and the log says why.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/net/Device.h"
#include "engine/storage/PreferenceStore.h"
#include "game/core/records/StorageKeys.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;

class BootRun : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(temp.valid()); }

    // Twenty seconds from the BootScene with `extra` options; the report as JSON, the output in `output`.
    nlohmann::json Play(std::vector<std::string> extra, std::string& output) {
        const fs::path report = temp / "report.json";
        std::vector<std::string> args = {"--headless", "--seconds", "20", "--data-dir", data.string(), "--report",
                                         report.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const int code = testing_support::RunGame(args, temp / "output.txt");
        output = ReadFile(temp / "output.txt");
        EXPECT_EQ(code, 0) << output;
        return nlohmann::json::parse(ReadFile(report), nullptr, false);
    }

    testing_support::TempFolder temp;
    fs::path data = temp / "data";
};

TEST_F(BootRun, AFirstRunEndsInTheFirstAreaOnceTheConsentIsAcceptedAndTheNextGoesStraightThere) {
    // The player taps Accept on the consent card (above the progress bar of the 540 x 960 screen).
    const fs::path accept = temp / "accept.txt";
    std::ofstream(accept) << "6 tap 270 428\n";
    std::string output;
    nlohmann::json first = Play({"--input", accept.string()}, output);
    ASSERT_TRUE(first.is_object()) << output;
    EXPECT_EQ(first["scene"]["name"], "QvGame_LVL1") << output;
    EXPECT_EQ(first["scene"]["buildIndex"], 1);
    ASSERT_TRUE(first.contains("player"));
    EXPECT_EQ(first["player"]["level"], 1);
    EXPECT_NE(output.find("LocalGameBackend: signed in on this machine"), std::string::npos);
    EXPECT_NE(output.find("RC: OnUpdateFromSDK isDone = True"), std::string::npos);
    const std::string id = ReadFile(data / "device-id");
    EXPECT_TRUE(engine::Device::IsUniqueId(id.substr(0, id.size() - 1))) << id;
    {
        engine::PreferenceStore prefs((data / "prefs.sqlite").string());
        EXPECT_EQ(prefs.GetInt(StorageKeys::kConsentShown), 1);
    }

    nlohmann::json second = Play({}, output);
    ASSERT_TRUE(second.is_object()) << output;
    EXPECT_EQ(second["scene"]["name"], "QvGame_LVL1") << output;
    EXPECT_EQ(ReadFile(data / "device-id"), id) << "the same device";
}

TEST_F(BootRun, OfflineItStaysOnTheSplashWithTheNetworkPanelAndTheLogSaysWhy) {
    std::string output;
    nlohmann::json run = Play({"--offline"}, output);
    ASSERT_TRUE(run.is_object()) << output;
    EXPECT_EQ(run["scene"]["name"], "BootScene");
    EXPECT_NE(output.find("LoadMainScene: no internet connection at start; showing the network-error panel"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("cannot reach the game backend for the sign-in: the device has no internet connection"),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("OnUpdateFromSDK"), std::string::npos) << "no start-up tick without a sign-in";
}

}  // namespace
