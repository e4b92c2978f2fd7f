#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include <SDL.h>
#include <stb_image.h>

#include "engine/core/Log.h"
#include "engine/desktop/GlRenderer.h"
#include "engine/desktop/Window.h"
#include "engine/input/KeyNames.h"
#include "tests/desktop/TestDrawList.h"

namespace {

namespace fs = std::filesystem;

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    // (x, y) with y from the bottom, as the screen counts.
    glm::vec3 At(int x, int y) const {
        size_t i = (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return glm::vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
    }
    template <class Pred>
    int Count(glm::ivec2 min, glm::ivec2 max, Pred pred) const {
        int n = 0;
        for (int y = min.y; y < max.y; ++y)
            for (int x = min.x; x < max.x; ++x)
                if (pred(At(x, y))) ++n;
        return n;
    }
};

Image Load(const std::string& path) {
    Image img;
    int channels = 0;
    stbi_set_flip_vertically_on_load(0);
    unsigned char* data = stbi_load(path.c_str(), &img.width, &img.height, &channels, 4);
    if (data) {
        img.rgba.assign(data, data + static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4);
        stbi_image_free(data);
    }
    return img;
}

float Grey(const glm::vec3& c) { return std::max({std::abs(c.r - c.g), std::abs(c.g - c.b), std::abs(c.r - c.b)}); }

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: window tests run under xvfb-run (scripts/test does that)";
        engine::WindowSettings settings;
        settings.title = "window test";
        settings.vsync = false;
        ASSERT_TRUE(window_.Open(settings));
        ASSERT_TRUE(renderer_.Init());
    }
    void TearDown() override {
        renderer_.Shutdown();
        window_.Close();
    }
    engine::Window window_;
    engine::GlRenderer renderer_;
};

TEST_F(WindowTest, DrawsTheTestSceneIntoAScreenshot) {
    testscene::TestScene scene = testscene::MakeTestScene();
    glm::ivec2 size = window_.drawableSize();
    ASSERT_EQ(size, glm::ivec2(540, 960));
    std::vector<engine::InputEvent> events;
    window_.PollEvents(events);
    renderer_.Draw(scene.frame, size);
    fs::path out = fs::path(testing::TempDir()) / "window_test_scene.png";
    ASSERT_TRUE(window_.Screenshot(out.string()));
    window_.SwapBuffers();
    if (const char* keep = std::getenv("KEEP_SCREENSHOT")) fs::copy_file(out, keep, fs::copy_options::overwrite_existing);

    Image img = Load(out.string());
    ASSERT_EQ(img.width, 540);
    ASSERT_EQ(img.height, 960);

    // Not a blank or flat frame: shading, shadows, text and particles give many colours.
    std::set<uint32_t> colours;
    for (size_t i = 0; i < img.rgba.size(); i += 4)
        colours.insert(img.rgba[i] << 16 | img.rgba[i + 1] << 8 | img.rgba[i + 2]);
    EXPECT_GT(colours.size(), 1000u);

    // The ground, lit by the sun, fills much of the lower half.
    glm::vec3 litGround = glm::vec3(scene.groundColor) * scene.frame.light.color * scene.frame.light.intensity;
    int ground = img.Count({0, 0}, {540, 480}, [&](glm::vec3 c) { return glm::length(c - litGround) < 0.05f; });
    EXPECT_GT(ground, 540 * 480 / 5);
    // Shadows: the same ground darker and bluer, where the shapes block the sun.
    glm::vec3 shadowGround = glm::vec3(scene.groundColor) * scene.frame.light.ambient;
    int shade = img.Count({0, 0}, {540, 960}, [&](glm::vec3 c) { return glm::length(c - shadowGround) < 0.08f; });
    EXPECT_GT(shade, 500);

    // Each toon shape shows its own colour where the camera projects its centre, which also
    // checks that the camera maths and the drawing agree.
    for (const testscene::Shape& shape : scene.shapes) {
        glm::vec3 p = scene.frame.camera.WorldToScreenPoint(shape.position, scene.screen);
        int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        ASSERT_TRUE(x >= 0 && x < 540 && y >= 0 && y < 960);
        glm::vec3 seen = glm::normalize(img.At(x, y) + 1e-4f);
        glm::vec3 own = glm::normalize(glm::vec3(shape.color));
        EXPECT_GT(glm::dot(seen, own), 0.97f) << "shape at " << shape.position.x << "," << shape.position.z << " seen as "
                                              << img.At(x, y).r << "," << img.At(x, y).g << "," << img.At(x, y).b;
    }
    // The greyscale-toon capsule is grey though its material is pink.
    {
        glm::vec3 p = scene.frame.camera.WorldToScreenPoint(scene.greyCapsuleAt, scene.screen);
        glm::vec3 c = img.At(static_cast<int>(p.x), static_cast<int>(p.y));
        EXPECT_LT(Grey(c), 0.02f);
        EXPECT_GT(c.r, 0.2f);
    }

    // The trail's cyan shows in the foreground.
    int trail = img.Count({0, 0}, {540, 480}, [&](glm::vec3 c) { return c.r < 0.45f && c.g > 0.75f && c.b > 0.75f; });
    EXPECT_GT(trail, 300);
    // Gold sparks around the sphere.
    int sparks = img.Count({0, 0}, {540, 960}, [&](glm::vec3 c) { return c.r > 0.9f && c.g > 0.7f && c.g < 0.9f && c.b < 0.45f; });
    EXPECT_GT(sparks, 100);

    // The opaque HUD icon is exactly its colour, all over its rect.
    glm::vec3 icon(scene.icon.color);
    glm::ivec2 iconMin(scene.icon.position), iconMax(scene.icon.position + scene.icon.size);
    int iconPixels = img.Count(iconMin, iconMax, [&](glm::vec3 c) { return glm::length(c - icon) < 0.01f; });
    EXPECT_EQ(iconPixels, 64 * 64);
    EXPECT_GT(glm::length(img.At(iconMin.x - 4, iconMin.y + 10) - icon), 0.2f);  // and not beyond it

    // The label: white text and the gold of its <color> tag inside its box, nothing outside.
    glm::ivec2 boxMin(scene.label.position), boxMax(scene.label.position + scene.label.size);
    int white = img.Count(boxMin, boxMax, [](glm::vec3 c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; });
    int gold = img.Count(boxMin, boxMax, [](glm::vec3 c) { return c.r > 0.85f && c.g > 0.65f && c.b < 0.25f; });
    EXPECT_GT(white, 400);
    EXPECT_GT(gold, 300);
}

TEST_F(WindowTest, MeshesAreUploadedOnceAndFollowEdits) {
    testscene::TestScene scene = testscene::MakeTestScene();
    engine::Mesh own = engine::MakeBox();
    scene.frame.AddMesh(own, engine::Material(engine::ShaderKind::Greyscale), glm::mat4(1.0f));
    glm::ivec2 size = window_.drawableSize();
    renderer_.Draw(scene.frame, size);
    size_t uploaded = renderer_.uploadedMeshCount();
    EXPECT_EQ(uploaded, 6u);  // five primitives and the own box
    renderer_.Draw(scene.frame, size);
    EXPECT_EQ(renderer_.uploadedMeshCount(), uploaded);

    own.positions[0].y += 1.0f;
    own.MarkChanged();
    renderer_.Draw(scene.frame, size);
    EXPECT_EQ(renderer_.uploadedMeshCount(), uploaded);  // replaced, not added

    // A mesh nobody draws any more leaves the GPU after the idle limit.
    renderer_.meshIdleFrames = 10;
    scene.frame.meshes.pop_back();
    for (int i = 0; i < 80; ++i) renderer_.Draw(scene.frame, size);
    EXPECT_EQ(renderer_.uploadedMeshCount(), uploaded - 1);
}

TEST_F(WindowTest, ReportsSizeAndResizes) {
    EXPECT_EQ(window_.size(), glm::ivec2(540, 960));
    window_.SetSize(480, 800);
    std::vector<engine::InputEvent> events;
    for (int i = 0; i < 50 && window_.size() != glm::ivec2(480, 800); ++i) window_.PollEvents(events);
    EXPECT_EQ(window_.size(), glm::ivec2(480, 800));
    EXPECT_FALSE(window_.quitRequested());
}

TEST_F(WindowTest, PumpsMouseTouchAndKeysAsPlainEvents) {
    using Type = engine::InputEvent::Type;
    std::vector<engine::InputEvent> events;
    window_.PollEvents(events);  // whatever the window manager sent on opening
    events.clear();

    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); };
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;  // no button down: not a finger
    e.motion.x = 10;
    e.motion.y = 10;
    push(e);
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 200;  // SDL counts from the top
    push(e);
    e = SDL_Event{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 110;
    e.motion.y = 210;
    push(e);
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 120;
    e.button.y = 220;
    push(e);
    // Two touch fingers with large SDL ids become fingers 1 and 2; a lifted one frees its number.
    auto touch = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event t{};
        t.type = type;
        t.tfinger.fingerId = id;
        t.tfinger.x = x;
        t.tfinger.y = y;
        push(t);
    };
    touch(SDL_FINGERDOWN, 7001, 0.5f, 0.25f);
    touch(SDL_FINGERDOWN, 9002, 0.1f, 0.9f);
    touch(SDL_FINGERUP, 7001, 0.5f, 0.25f);
    touch(SDL_FINGERMOTION, 5555, 0.3f, 0.3f);  // a finger never seen landing: ignored
    touch(SDL_FINGERDOWN, 4242, 0.2f, 0.2f);
    e = SDL_Event{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_SPACE;
    push(e);
    e.key.repeat = 1;  // held key repeating: not a new press
    push(e);
    e = SDL_Event{};
    e.type = SDL_KEYUP;
    e.key.keysym.sym = SDLK_a;
    push(e);

    window_.PollEvents(events);
    std::vector<engine::InputEvent> mine;  // not what the display itself sent meanwhile
    for (const auto& ev : events)
        if (ev.type != Type::WindowResized && ev.type != Type::ApplicationPaused && ev.type != Type::ApplicationResumed)
            mine.push_back(ev);
    ASSERT_EQ(mine.size(), 9u);
    EXPECT_EQ(mine[0].type, Type::FingerDown);
    EXPECT_EQ(mine[0].finger, 0);
    EXPECT_EQ(mine[0].position, glm::vec2(100, 760));
    EXPECT_EQ(mine[1].type, Type::FingerMove);
    EXPECT_EQ(mine[1].position, glm::vec2(110, 750));
    EXPECT_EQ(mine[2].type, Type::FingerUp);
    EXPECT_EQ(mine[2].position, glm::vec2(120, 740));
    EXPECT_EQ(mine[3].finger, 1);
    EXPECT_EQ(mine[3].position, glm::vec2(270, 720));
    EXPECT_EQ(mine[4].finger, 2);
    EXPECT_EQ(mine[5].type, Type::FingerUp);
    EXPECT_EQ(mine[5].finger, 1);
    EXPECT_EQ(mine[6].type, Type::FingerDown);
    EXPECT_EQ(mine[6].finger, 1);  // the freed number is reused
    EXPECT_EQ(mine[7].type, Type::KeyDown);
    EXPECT_EQ(mine[7].key, "Space");
    EXPECT_EQ(mine[8].type, Type::KeyUp);
    EXPECT_EQ(mine[8].key, "A");

    e = SDL_Event{};
    e.type = SDL_QUIT;
    push(e);
    events.clear();
    window_.PollEvents(events);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().type, Type::Quit);
    EXPECT_TRUE(window_.quitRequested());
}

// SDL's window events handed straight to the window, so that a real focus change on a shared
// display (another test's window opening) cannot slip in between; no display is needed.
TEST(WindowPause, MinimisingOrLosingTheFocusPausesOnceAndComingBackResumes) {
    using Type = engine::InputEvent::Type;
    engine::Window window;
    ASSERT_FALSE(window.paused()) << "a window starts as the player's focus";
    const struct {
        Uint8 event;
        std::vector<Type> reported;
        bool paused;
    } steps[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, {Type::ApplicationPaused}, true},
        {SDL_WINDOWEVENT_MINIMIZED, {}, true},  // already paused
        {SDL_WINDOWEVENT_RESTORED, {}, true},   // still without the focus
        {SDL_WINDOWEVENT_FOCUS_GAINED, {Type::ApplicationResumed}, false},
        {SDL_WINDOWEVENT_FOCUS_GAINED, {}, false},
        {SDL_WINDOWEVENT_MINIMIZED, {Type::ApplicationPaused}, true},
        {SDL_WINDOWEVENT_MAXIMIZED, {Type::ApplicationResumed}, false},
        {SDL_WINDOWEVENT_EXPOSED, {}, false},
    };
    for (const auto& step : steps) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = step.event;
        std::vector<engine::InputEvent> events;
        window.HandleEvent(e, events);
        std::vector<Type> reported;
        for (const engine::InputEvent& ev : events) reported.push_back(ev.type);
        EXPECT_EQ(reported, step.reported) << "window event " << int(step.event);
        EXPECT_EQ(window.paused(), step.paused) << "window event " << int(step.event);
    }
}

TEST(WindowVsync, ADisplayWithoutItIsSaidOnceAtTheInfoLevel) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: window tests run under xvfb-run (scripts/test does that)";
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    const int sink = engine::AddLogSink([&](engine::LogLevel level, const std::string& line) { lines.emplace_back(level, line); });
    bool vsyncOn = true;
    for (int i = 0; i < 2; ++i) {  // two windows, one after the other, as a run with a restart would
        engine::Window window;
        engine::WindowSettings settings;
        settings.vsync = true;
        ASSERT_TRUE(window.Open(settings));
        window.SetVsync(true);
        vsyncOn = window.vsync();
        window.Close();
    }
    engine::RemoveLogSink(sink);
    int vsyncLines = 0;
    for (const auto& [level, line] : lines) {
        if (line.find("vsync") == std::string::npos) continue;
        ++vsyncLines;
        EXPECT_EQ(level, engine::LogLevel::Info) << line;
    }
    EXPECT_EQ(vsyncLines, vsyncOn ? 0 : 1);
}

// The names an input script may give a key are the names the window reports for them.
TEST(KeyNames, AreTheNamesTheWindowGivesItsKeys) {
    for (const std::string& name : engine::KeyNames()) {
        const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
        ASSERT_NE(key, SDLK_UNKNOWN) << name;
        EXPECT_EQ(std::string(SDL_GetKeyName(key)), name);
    }
    EXPECT_EQ(engine::FindKeyName("left shift"), "Left Shift");
    EXPECT_EQ(engine::FindKeyName("KEYPAD 7"), "Keypad 7");
    EXPECT_EQ(engine::FindKeyName("Shift"), std::nullopt);
}

}  // namespace
