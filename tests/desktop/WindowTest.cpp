#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include <SDL.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/desktop/Gl.h"
#include "engine/desktop/GlRenderer.h"
#include "engine/desktop/Window.h"
#include "engine/input/KeyNames.h"
#include "engine/render/WaterWaves.h"
#include "tests/desktop/TestDrawList.h"
#include "tests/support/LogCapture.h"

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

// A frame of UI over a plain dark background, and its picture.
class UiWindowTest : public WindowTest {
protected:
    static constexpr glm::vec4 kBackground{0.1f, 0.1f, 0.1f, 1.0f};
    Image DrawUi(const std::vector<engine::UiItem>& items, const std::string& name) {
        engine::DrawList frame;
        frame.camera.clearColor = kBackground;
        frame.ui = items;
        const glm::ivec2 size = window_.drawableSize();
        std::vector<engine::InputEvent> events;
        window_.PollEvents(events);
        renderer_.Draw(frame, size);
        const fs::path out = fs::path(testing::TempDir()) / name;
        EXPECT_TRUE(window_.Screenshot(out.string()));
        window_.SwapBuffers();
        return Load(out.string());
    }
    static bool Near(glm::vec3 a, glm::vec3 b, float tolerance = 0.02f) { return glm::length(a - b) < tolerance; }
    static bool IsBackground(glm::vec3 c) { return Near(c, glm::vec3(kBackground)); }
};

TEST_F(UiWindowTest, SpritesAreDrawnTintedAndBlendedAndAMissingOneAsItsColourLoggedOnce) {
    testing_support::LogCapture log;
    const glm::vec3 red(0.9f, 0.1f, 0.1f), green(0.1f, 0.8f, 0.2f);
    engine::UiRect disc({100, 100}, {128, 128}, glm::vec4(red, 1.0f), "circle");
    engine::UiRect ring({300, 100}, {128, 128}, glm::vec4(red, 0.5f), "ring");
    engine::UiRect missing({100, 400}, {64, 64}, glm::vec4(green, 1.0f), "no_such_sprite");
    Image img = DrawUi({disc, ring, missing}, "sprites.png");
    ASSERT_EQ(img.width, 540);
    EXPECT_TRUE(Near(img.At(164, 164), red)) << "the disc's middle, in its tint";
    EXPECT_TRUE(IsBackground(img.At(102, 102))) << "its corner, transparent in the sprite";
    // Its edge is anti-aliased: round the rim, pixels part way between the two.
    const int between = img.Count({100, 100}, {228, 228}, [&](glm::vec3 c) { return !IsBackground(c) && !Near(c, red, 0.05f); });
    EXPECT_GT(between, 100);
    EXPECT_LT(between, 1000);
    // The ring at half alpha: half-way between background and red on its band, background inside.
    EXPECT_TRUE(Near(img.At(300 + 64 + 56, 164), (red + glm::vec3(kBackground)) * 0.5f, 0.03f));
    EXPECT_TRUE(IsBackground(img.At(364, 164))) << "the ring's hole";
    // No sprite of that name: the rect's flat colour, all over it, and one line in the log.
    EXPECT_EQ(img.Count({100, 400}, {164, 464}, [&](glm::vec3 c) { return Near(c, green); }), 64 * 64);
    DrawUi({missing}, "sprites-again.png");
    int named = 0;
    for (const std::string& line : log.Errors()) named += line.find("no_such_sprite") != std::string::npos ? 1 : 0;
    EXPECT_EQ(named, 1);
}

TEST_F(UiWindowTest, ATextureFromAFileIsDrawnUprightAndLeavesTheFileAsStoredForOtherReaders) {
    // Four rows, two red on top and two blue under them, as the file stores them; the pixels
    // looked at lie over the middle of the top and the bottom row, where filtering gives its
    // colour alone.
    const unsigned char rows[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    const fs::path file = fs::path(testing::TempDir()) / "red-over-blue.png";
    ASSERT_TRUE(stbi_write_png(file.c_str(), 1, 4, 4, rows, 4));
    ASSERT_TRUE(renderer_.LoadTexture("red-over-blue", file.string()));
    Image img = DrawUi({engine::UiRect({100, 100}, {64, 64}, glm::vec4(1.0f), "red-over-blue")}, "upright.png");
    EXPECT_TRUE(Near(img.At(132, 156), {1, 0, 0}, 0.05f)) << "the rect's upper part";
    EXPECT_TRUE(Near(img.At(132, 108), {0, 0, 1}, 0.05f)) << "its lower part";
    // The screenshots the tests read, and any other PNG, still come out top row first.
    int w = 0, h = 0, channels = 0;
    unsigned char* again = stbi_load(file.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again[0], 255) << "the first row read is the file's first, red";
    EXPECT_EQ(again[2], 0);
    stbi_image_free(again);
}

TEST_F(UiWindowTest, TheGreyscaleEffectGreysWhatASpriteShows) {
    // Eight texels, four red then four blue, stretched over each rect; the pixels looked at lie
    // over the middle of a texel, where filtering gives its colour alone.
    std::vector<unsigned char> texels;
    for (int i = 0; i < 8; ++i) {
        const unsigned char level = i < 4 ? 255 : 0;
        texels.insert(texels.end(), {level, 0, static_cast<unsigned char>(255 - level), 255});
    }
    renderer_.SetTexture("swatch", 8, 1, texels.data());
    engine::UiRect own({100, 100}, {200, 100}, glm::vec4(1.0f), "swatch");
    engine::UiRect grey({100, 300}, {200, 100}, glm::vec4(1.0f), "swatch");
    grey.greyscale = 1.0f;
    engine::UiRect half({100, 500}, {200, 100}, glm::vec4(1.0f), "swatch");
    half.greyscale = 0.5f;
    Image img = DrawUi({own, grey, half}, "greyscale.png");
    const int red = 137, blue = 262;  // over the second and the seventh texel
    EXPECT_TRUE(Near(img.At(red, 150), {1, 0, 0}, 0.03f));
    EXPECT_TRUE(Near(img.At(blue, 150), {0, 0, 1}, 0.03f));
    EXPECT_TRUE(Near(img.At(red, 350), glm::vec3(0.299f), 0.03f)) << "red as grey";
    EXPECT_TRUE(Near(img.At(blue, 350), glm::vec3(0.114f), 0.03f)) << "blue as grey";
    EXPECT_TRUE(Near(img.At(red, 550), glm::mix(glm::vec3(1, 0, 0), glm::vec3(0.299f), 0.5f), 0.03f));
}

TEST_F(UiWindowTest, ClipRectanglesCutItemsAtTheirEdgesAndRadialFillsSweepClockwiseFromTheTop) {
    const glm::vec3 yellow(0.95f, 0.85f, 0.1f), magenta(0.85f, 0.2f, 0.7f);
    engine::UiRect row({100, 500}, {200, 200}, glm::vec4(yellow, 1.0f));
    row.clip = engine::UiClip{{150, 550}, {250, 650}};
    engine::UiText label;
    label.text = "WWWWWW";
    label.position = {100, 720};
    label.size = {400, 120};
    label.fontSize = 60.0f;
    label.clip = engine::UiClip{{100, 720}, {200, 840}};
    engine::UiRect sweep({300, 100}, {200, 200}, glm::vec4(magenta, 1.0f));
    sweep.radialFill = 0.375f;  // from 12 o'clock to half past four
    Image img = DrawUi({row, label, sweep}, "clip.png");

    auto isYellow = [&](glm::vec3 c) { return Near(c, yellow); };
    EXPECT_EQ(img.Count({150, 550}, {250, 650}, isYellow), 100 * 100) << "all of the row inside the clip";
    EXPECT_EQ(img.Count({100, 500}, {300, 700}, isYellow), 100 * 100) << "none of it outside";
    auto bright = [](glm::vec3 c) { return c.r > 0.5f; };
    EXPECT_GT(img.Count({100, 720}, {200, 840}, bright), 500) << "the label's glyphs inside its clip";
    EXPECT_EQ(img.Count({200, 700}, {540, 860}, bright), 0) << "none past it";

    // The sweep covers the right-hand top quarter and the next 45°, nothing else.
    auto isMagenta = [&](glm::vec3 c) { return Near(c, magenta); };
    EXPECT_TRUE(isMagenta(img.At(450, 250))) << "top right";
    EXPECT_TRUE(isMagenta(img.At(480, 180))) << "right, just below the middle";
    EXPECT_TRUE(IsBackground(img.At(420, 130))) << "bottom right, past half past four";
    EXPECT_TRUE(IsBackground(img.At(350, 150))) << "bottom left";
    EXPECT_TRUE(IsBackground(img.At(350, 250))) << "top left";
    EXPECT_NEAR(img.Count({300, 100}, {500, 300}, isMagenta), 200 * 200 * 3 / 8, 600);
}

// The Water shader moves the vertices itself: the depth it leaves matches the heights the CPU
// gives for the same waves, at two times.
TEST_F(WindowTest, TheWaterShaderRaisesEachVertexToItsWaveHeight) {
    // A flat 20 × 20 grid of 8 × 8 cells, every triangle with its own three vertices, facing up.
    const int cells = 8;
    const float side = 20.0f, step = side / cells;
    engine::Mesh grid;
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) {
            const glm::vec3 b(-side / 2 + step * static_cast<float>(j), 0.0f, -side / 2 + step * static_cast<float>(i));
            for (glm::vec3 p : {b, b + glm::vec3(0, 0, step), b + glm::vec3(step, 0, 0), b + glm::vec3(step, 0, 0),
                                b + glm::vec3(0, 0, step), b + glm::vec3(step, 0, step)}) {
                grid.indices.push_back(static_cast<uint32_t>(grid.positions.size()));
                grid.positions.push_back(p);
            }
        }
    grid.RecomputeNormals();
    grid.RecomputeBounds();

    engine::DrawList frame;
    frame.camera.position = {0.0f, 24.0f, 0.0f};
    frame.camera.LookAt({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    frame.camera.nearClip = 5.0f;
    frame.camera.farClip = 60.0f;
    engine::Material water(engine::ShaderKind::Water, {0.15f, 0.45f, 0.75f, 1.0f});
    engine::WaterWaves waves;
    waves.height = 3.0f;
    waves.speedX = 0.7f;
    waves.speedZ = 0.4f;
    waves.noiseScale = 0.15f;
    const glm::ivec2 size = window_.drawableSize();
    const glm::mat4 toWorld = glm::inverse(frame.camera.Projection(static_cast<float>(size.x) / static_cast<float>(size.y)) *
                                           frame.camera.View());

    for (float time : {0.0f, 2.5f}) {
        SCOPED_TRACE(time);
        waves.time = time;
        waves.ApplyTo(water);
        frame.meshes.clear();
        frame.AddMesh(grid, water, glm::mat4(1.0f)).castShadows = false;
        renderer_.Draw(frame, size);
        std::vector<float> depth(static_cast<size_t>(size.x) * static_cast<size_t>(size.y));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, size.x, size.y, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
        window_.SwapBuffers();

        // The CPU's surface: each triangle's corners at their wave heights.
        std::vector<glm::vec3> surface = grid.positions;
        for (glm::vec3& p : surface) p.y = waves.HeightAt(p.x, p.z);
        auto heightBelow = [&](float x, float z, float& y) {
            for (size_t t = 0; t + 2 < surface.size(); t += 3) {
                const glm::vec2 a(surface[t].x, surface[t].z), b(surface[t + 1].x, surface[t + 1].z),
                    c(surface[t + 2].x, surface[t + 2].z), p(x, z);
                const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
                const float u = ((b.x - p.x) * (c.y - p.y) - (c.x - p.x) * (b.y - p.y)) / area;
                const float v = ((c.x - p.x) * (a.y - p.y) - (a.x - p.x) * (c.y - p.y)) / area;
                const float w = 1.0f - u - v;
                if (u < -1e-4f || v < -1e-4f || w < -1e-4f) continue;
                y = u * surface[t].y + v * surface[t + 1].y + w * surface[t + 2].y;
                return true;
            }
            return false;
        };

        int compared = 0;
        float lowest = 1e9f, highest = -1e9f, worst = 0.0f;
        for (int py = 20; py < size.y; py += 37)
            for (int px = 20; px < size.x; px += 37) {
                const float d = depth[static_cast<size_t>(py) * static_cast<size_t>(size.x) + static_cast<size_t>(px)];
                if (d >= 1.0f) continue;  // no water under this pixel
                const glm::vec4 ndc((static_cast<float>(px) + 0.5f) / static_cast<float>(size.x) * 2.0f - 1.0f,
                                    (static_cast<float>(py) + 0.5f) / static_cast<float>(size.y) * 2.0f - 1.0f,
                                    d * 2.0f - 1.0f, 1.0f);
                glm::vec4 world = toWorld * ndc;
                world /= world.w;
                float expected = 0.0f;
                if (!heightBelow(world.x, world.z, expected)) continue;
                ++compared;
                worst = std::max(worst, std::abs(world.y - expected));
                lowest = std::min(lowest, world.y);
                highest = std::max(highest, world.y);
            }
        EXPECT_GT(compared, 100);
        EXPECT_LT(worst, 0.03f) << "the drawn surface is the waves' surface";
        EXPECT_GT(highest - lowest, 1.0f) << "and it is not flat";
    }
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
    testing_support::LogCapture log;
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
    int vsyncLines = 0;
    for (const testing_support::LogCapture::Line& line : log.Entries()) {
        if (line.text.find("vsync") == std::string::npos) continue;
        ++vsyncLines;
        EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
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
