// A rewarded ad in the window, the whole way: the facade starts the simulated network, asks for
// an ad once it may, and the run loop freezes the world while the labelled "Simulated ad" screen
// covers it. The last frame is saved and checked where the screen puts its parts on the portrait
// default. Needs a display (scripts/test runs the suite under xvfb-run). KEEP_SCREENSHOT=path
// keeps a copy of the picture.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/app/RunLoop.h"
#include "engine/desktop/GlRenderer.h"
#include "engine/desktop/Window.h"
#include "engine/desktop/WindowHost.h"
#include "engine/services/LocalAdNetwork.h"
#include "tests/game/services/ServicesTestSupport.h"
#include "tests/support/Picture.h"
#include "tests/support/TempFolder.h"

namespace services_tests {
namespace {

namespace fs = std::filesystem;
using testing_support::Near;
using testing_support::Picture;
using testing_support::Pixel;

// Asks for one rewarded video as soon as the facade's start-up has loaded an ad.
class AdAsker : public engine::Behaviour {
    ENGINE_COMPONENT(AdAsker, engine::Behaviour)
public:
    bool asked = false;
    double askedAt = -1.0;  // scaled seconds
    int rewards = 0;
    void Update() override {
        QEL::ServicesManager* services = QEL::ServicesManager::Instance();
        if (asked || services == nullptr || !services->initialized) return;
        if (!engine::Services::Ads()->IsRewardedAdReady(RewardedUnit(0))) return;
        asked = true;
        askedAt = engine::Time::time();
        services->ShowRewardedVideo({*this, [this] { ++rewards; }}, "B", "RV_PowerMode");
    }
};

TEST(SimulatedAdWindow, ARewardedAdCoversTheFrozenGameWithItsLabelledScreen) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: window tests run under xvfb-run (scripts/test does that)";
    testing_support::TempFolder temp;
    ASSERT_TRUE(temp.valid());
    const fs::path shot = temp / "simulated-ad.png";

    const engine::Services::Scope services;
    std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::InMemory();
    engine::Services::SetStore(store.get());
    engine::Window window;
    engine::WindowSettings settings;
    settings.title = "simulated ad";
    settings.vsync = false;
    ASSERT_TRUE(window.Open(settings));
    engine::GlRenderer renderer;
    ASSERT_TRUE(renderer.Init());

    engine::LocalAdSettings adSettings;
    adSettings.initDelay = 0.2;
    adSettings.loadDelay = 0.2;
    engine::LocalAdNetwork ads(adSettings);
    engine::RecordingServices events;
    events.Install();
    engine::Services::SetAds(&ads);
    engine::Services::SetOverlay(&ads);

    std::uint64_t worldFrames = 0;
    bool upAtTheEnd = false;
    double askedAt = -1.0;
    {
        engine::World world;
        engine::WindowHost host(window, renderer, world, {shot.string(), false});
        QEL::ServicesManager* services = MakeFacade(1, 1, true);
        engine::GameObject* askerObject = world.CreateGameObject("AdAsker");
        AdAsker* asker = askerObject->AddComponent<AdAsker>();
        engine::Object::DontDestroyOnLoad(askerObject);
        services->Init();

        engine::RunPlan plan;
        plan.scene = "RenderCheck";
        plan.frames = 180;  // 3 s at 60 frames a second
        plan.dt = 1.0 / 60.0;
        const engine::RunOutcome outcome = engine::RunFrames(world, host, plan);
        EXPECT_EQ(outcome.frames, 180);
        worldFrames = world.time().frameCount;
        upAtTheEnd = ads.up();
        askedAt = asker->askedAt;
        EXPECT_EQ(asker->rewards, 0) << "the reward comes after 5 s of the ad";
    }
    renderer.Shutdown();
    window.Close();

    // The start-up took about 1.2 s (the SDK 0.2 s, the follow-up 1 s with the load inside);
    // from the ad on, the world stood still.
    ASSERT_TRUE(upAtTheEnd);
    EXPECT_GT(askedAt, 1.1);
    EXPECT_LT(askedAt, 1.4);
    EXPECT_LT(worldFrames, 90u);
    EXPECT_EQ(events.Lines("analytics", "ad"),
              (std::vector<std::string>{
                  R"({"event":"ad","action":"show","adType":"rewarded_video","sdk":"MaxMediation","placement":"RV_PowerMode"})"}));

    if (const char* keep = std::getenv("KEEP_SCREENSHOT")) fs::copy_file(shot, keep, fs::copy_options::overwrite_existing);
    Picture picture(shot);
    ASSERT_TRUE(picture.loaded());
    ASSERT_EQ(picture.width(), 540);
    ASSERT_EQ(picture.height(), 960);
    // Places on the 540 × 960 screen, from the top: the amber banner across the top 102 rows,
    // the Close button at x 388..518, y 22..80; the panel at x 54..486, y 413..643; the watch
    // bar under it at y 655..667, about a third filled.
    const Pixel banner{250, 194, 46};
    EXPECT_TRUE(Near(picture.At(8, 8), banner)) << "the banner's corner";
    EXPECT_TRUE(Near(picture.At(300, 95), banner)) << "the banner's lower edge";
    EXPECT_TRUE(Near(picture.At(392, 26), {237, 240, 245})) << "the Close button";
    EXPECT_TRUE(Near(picture.At(20, 600), {18, 20, 28}, 16)) << "the backdrop hides the game";
    EXPECT_TRUE(Near(picture.At(60, 420), {48, 59, 79})) << "the panel";
    EXPECT_TRUE(Near(picture.At(60, 661), banner)) << "the watched part of the bar";
    EXPECT_TRUE(Near(picture.At(480, 661), {77, 84, 102})) << "the rest of the bar";
    // Text: dark letters on the banner and the button, light ones for the title.
    auto dark = [](Pixel p) { return p.r < 90 && p.g < 90 && p.b < 90; };
    auto light = [](Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    EXPECT_GT(picture.Count(30, 75, [&](Pixel p) { return dark(p); }), 800) << "\"SIMULATED AD\" and \"Close\"";
    EXPECT_GT(picture.Count(256, 326, light), 800) << "the title \"Simulated ad\"";
}

}  // namespace
}  // namespace services_tests
