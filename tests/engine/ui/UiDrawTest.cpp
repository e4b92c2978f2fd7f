// The screen-space UI appended to a draw list: order, alpha, tints, effects, fills, texts, masks,
// and the joystick's images.

#include "UiTestSupport.h"
#include "engine/render/DrawList.h"

#include <algorithm>

namespace uitest {
namespace {

using engine::UiRect;
using engine::UiText;

// Flattens the draw list into one string per item and keeps the order, so a test can compare what
// is drawn, and over what, in one line. Texts get the prefix "text:" to tell them from an image
// whose sprite has the same name.
std::vector<std::string> Textures(const engine::DrawList& list) {
    std::vector<std::string> out;
    for (const engine::UiItem& item : list.ui)
        out.push_back(std::holds_alternative<UiRect>(item) ? std::get<UiRect>(item).texture : "text:" + std::get<UiText>(item).text);
    return out;
}

using UiDrawing = UiTest;

TEST_F(UiDrawing, CanvasesBySortOrderThenParentsUnderChildrenInSiblingOrder) {
    // Made before the panel but with the higher sort order, so "banner" must come last. Creation
    // order alone would put it first.
    GameObject* top = MakeCanvas("Top", 10);
    MakeRect(top, "Banner", {0, 0}, {10, 10})->AddComponent<engine::Image>()->sprite = "banner";
    GameObject* panel = MakeRect(canvas_, "Panel", {0, 0}, {500, 500});
    panel->AddComponent<engine::Image>()->sprite = "panel";
    GameObject* icon = MakeRect(panel, "Icon", {10, 10}, {50, 50});
    icon->AddComponent<engine::Image>()->sprite = "icon";
    GameObject* label = MakeRect(panel, "Label", {10, 100}, {200, 40});
    auto* text = label->AddComponent<engine::Text>();
    text->text = "<color=red>5</color> gems";
    // Two ways of not being drawn: this object is made inactive, while "Off" stays active and only
    // its Image is disabled. If either were drawn, the list would have a fifth entry.
    MakeRect(canvas_, "Hidden", {0, 0}, {10, 10})->AddComponent<engine::Image>()->sprite = "hidden";
    engine::GameObject::Find("Hidden")->SetActive(false);
    MakeRect(canvas_, "Off", {0, 0}, {10, 10})->AddComponent<engine::Image>()->SetEnabled(false);

    engine::DrawList list;
    engine::AppendUiToDrawList(*world_, list, kScreen);
    // The text item keeps its colour tags unparsed, as the string shows.
    EXPECT_EQ(Textures(list), (std::vector<std::string>{"panel", "icon", "text:<color=red>5</color> gems", "banner"}));
    const UiRect& iconRect = std::get<UiRect>(list.ui[1]);
    EXPECT_EQ(iconRect.position, glm::vec2(10, 10));
    EXPECT_EQ(iconRect.size, glm::vec2(50, 50));
}

TEST_F(UiDrawing, AlphaOfGroupsTintsOfButtonsAndLooksOfEffectsMultiplyTheColour) {
    auto* group = canvas_->AddComponent<engine::CanvasGroup>();
    group->alpha = 0.5f;
    engine::Button* button = MakeButton(canvas_, "Buy", {0, 0}, {100, 100});
    auto* image = button->GetComponent<engine::Image>();
    image->color = engine::Color(1.0f, 0.0f, 0.0f, 0.8f);
    GameObject* caption = MakeRect(&button->gameObject(), "Caption", {0, 0}, {100, 30});
    auto* text = caption->AddComponent<engine::Text>();
    text->text = "Buy";
    text->fontSize = 20;
    canvas_->GetComponent<engine::Canvas>()->scaleFactor = 2.0f;

    // Starts from an empty list at each call, because drawing appends. The tests below can change
    // one property and then look at the first items again.
    auto drawn = [&] {
        engine::DrawList list;
        engine::AppendUiToDrawList(*world_, list, kScreen);
        return list;
    };
    engine::DrawList list = drawn();
    // The button's image is item 0 and its caption item 1. The indexing below relies on this
    // count, so the test stops here if it is wrong.
    ASSERT_EQ(list.ui.size(), 2u);
    // The image's own alpha of 0.8 times the group's 0.5 gives 0.4. The scale factor of 2 shows in
    // the size and the font below, not in the colour.
    EXPECT_EQ(std::get<UiRect>(list.ui[0]).color, glm::vec4(1, 0, 0, 0.4f));
    EXPECT_EQ(std::get<UiRect>(list.ui[0]).size, glm::vec2(200, 200));
    EXPECT_FLOAT_EQ(std::get<UiText>(list.ui[1]).fontSize, 40.0f);
    EXPECT_FLOAT_EQ(std::get<UiText>(list.ui[1]).unitScale, 2.0f) << "<size=N> tags scale like fontSize";
    EXPECT_FLOAT_EQ(std::get<UiText>(list.ui[1]).color.a, 0.5f);

    button->interactable = false;  // disabled tint (0.78 grey, half alpha)
    // The tint multiplies what was there: red 1 × 0.78, and alpha 0.8 × 0.5 for the group × 0.5
    // for the tint = 0.2.
    EXPECT_EQ(std::get<UiRect>(drawn().ui[0]).color, glm::vec4(0.78f, 0, 0, 0.2f));
    button->interactable = true;

    // The greyscale effect is the drawing's: it greys the pixels (colour times sprite), so the
    // items carry its factor and keep their own colour.
    auto* effect = button->gameObject().AddComponent<engine::UiEffect>();
    // The button is interactable again by now, so the colour expected below is the untinted one
    // from the start of the test.
    effect->effectMode = engine::UiEffectMode::Greyscale;
    effect->effectFactor = 0.7f;
    engine::DrawList greyed = drawn();
    EXPECT_FLOAT_EQ(std::get<UiRect>(greyed.ui[0]).greyscale, 0.7f);
    EXPECT_EQ(std::get<UiRect>(greyed.ui[0]).color, glm::vec4(1, 0, 0, 0.4f));
    EXPECT_FLOAT_EQ(std::get<UiText>(greyed.ui[1]).greyscale, 0.0f) << "the effect is on the button's object only";
    caption->AddComponent<engine::UiEffect>()->effectMode = engine::UiEffectMode::Greyscale;
    // No factor was set on the caption's effect, so the 1.0 expected here is the default: fully
    // grey.
    EXPECT_FLOAT_EQ(std::get<UiText>(drawn().ui[1]).greyscale, 1.0f);
    effect->SetEnabled(false);
    EXPECT_FLOAT_EQ(std::get<UiRect>(drawn().ui[0]).greyscale, 0.0f);

    // At zero alpha the items are left out altogether, not added as transparent ones.
    group->alpha = 0.0f;  // nothing of a faded-out view is drawn
    EXPECT_TRUE(drawn().ui.empty());
}

TEST_F(UiDrawing, FilledImagesShowTheirFillAndTheSameCutOfTheirSprite) {
    GameObject* bar = MakeRect(canvas_, "Bar", {100, 100}, {200, 20});
    auto* fill = bar->AddComponent<engine::Image>();
    fill->sprite = "rounded";
    fill->imageType = engine::ImageType::Filled;
    auto drawnBar = [&] {
        engine::DrawList list;
        engine::AppendUiToDrawList(*world_, list, kScreen);
        // An empty list becomes a rect with the texture "none", so the zero-fill check can compare
        // a name without indexing into nothing.
        return list.ui.empty() ? UiRect{{-1, -1}, {0, 0}, {}, "none"} : std::get<UiRect>(list.ui[0]);
    };
    // size and uvMax are what a straight fill cuts, radial is what a round fill passes on. Each
    // row states all three, so it also checks that the other kind of cut is left alone.
    struct Case {
        engine::FillMethod method;
        float amount;
        glm::vec2 size, uvMax;
        float radial;
    };
    // A quarter of the 200 wide bar is 50 wide and shows the sprite up to u = 0.25; half of its
    // height of 20 is 10, up to v = 0.5. A radial fill keeps the whole rect and sprite and hands
    // the fraction on in radialFill, which stays 1 for the straight ones.
    const Case cases[] = {
        {engine::FillMethod::Horizontal, 0.25f, {50, 20}, {0.25f, 1}, 1.0f},
        {engine::FillMethod::Vertical, 0.5f, {200, 10}, {1, 0.5f}, 1.0f},
        {engine::FillMethod::Radial360, 0.3f, {200, 20}, {1, 1}, 0.3f},
        {engine::FillMethod::Radial360, 1.0f, {200, 20}, {1, 1}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " at " << c.amount);
        fill->fillMethod = c.method;
        fill->SetFillAmount(c.amount);
        const UiRect r = drawnBar();
        // The corner does not move for any method, so a horizontal fill grows from the left and a
        // vertical one from the bottom.
        EXPECT_EQ(r.position, glm::vec2(100, 100));
        EXPECT_EQ(r.size, c.size);
        EXPECT_EQ(r.uvMin, glm::vec2(0));
        EXPECT_EQ(r.uvMax, c.uvMax) << "a cut bar shows the cut part of its sprite, not the whole squeezed";
        EXPECT_FLOAT_EQ(r.radialFill, c.radial);
    }
    fill->SetFillAmount(0.0f);
    // Both kinds are tried because they get small in different ways: a horizontal fill of 0 has no
    // width, but a radial one would still have its full 200 × 20 rect and has to be dropped for
    // its amount.
    for (engine::FillMethod m : {engine::FillMethod::Horizontal, engine::FillMethod::Radial360}) {
        fill->fillMethod = m;
        EXPECT_EQ(drawnBar().texture, "none") << "an empty fill draws nothing";
    }
}

TEST_F(UiDrawing, AScrollListsMaskClipsItsRowsAndLeavesOutRowsWhollyOutside) {
    // A 200 × 300 viewport at (100, 500) with a RectMask, holding five 100-high rows of an image
    // and a label each, scrolled so that rows straddle the viewport's edges.
    GameObject* viewport = MakeRect(canvas_, "Viewport", {100, 500}, {200, 300});
    viewport->AddComponent<engine::Image>()->sprite = "frame";
    viewport->AddComponent<engine::RectMask>();
    // The content's bottom is at 500 - 150 = 350 and its top at 850, so it sticks out of the
    // viewport's 500..800 at both ends.
    GameObject* content = MakeRect(viewport, "Content", {0, -150}, {200, 500});
    for (int i = 0; i < 5; ++i) {
        // Row 0 is at the top: 350 + 400 = 750 up to 850. Each further row is 100 lower, down to
        // row 4 at 350..450, wholly under the viewport.
        GameObject* row = MakeRect(content, "Row" + std::to_string(i), {0, 400.0f - 100.0f * static_cast<float>(i)}, {200, 100});
        row->AddComponent<engine::Image>()->sprite = "row" + std::to_string(i);
        GameObject* label = MakeRect(row, "Label", {10, 10}, {180, 80});
        label->AddComponent<engine::Text>()->text = "Row " + std::to_string(i);
    }
    // A sibling made after the viewport, to show that the clip ends with the masked subtree and
    // does not carry on to later items.
    MakeRect(canvas_, "Loose", {0, 0}, {50, 50})->AddComponent<engine::Image>()->sprite = "loose";

    engine::DrawList list;
    engine::AppendUiToDrawList(*world_, list, kScreen);
    // Rows at 750..850 (top, partly out), 650..750, 550..650, 450..550 (partly out), 350..450 (out).
    EXPECT_EQ(Textures(list), (std::vector<std::string>{"frame", "row0", "text:Row 0", "row1", "text:Row 1", "row2",
                                                        "text:Row 2", "row3", "text:Row 3", "loose"}));
    const engine::UiClip viewportClip{{100, 500}, {300, 800}};
    // Images and texts are different types in the variant, but both have a clip member, so one
    // generic visitor reads either.
    auto clipOf = [](const engine::UiItem& item) {
        return std::visit([](const auto& i) { return i.clip; }, item);
    };
    EXPECT_FALSE(clipOf(list.ui[0]).has_value()) << "the mask clips what is under it, not itself";
    // Items 1 to 8 are the four visible rows with an image and a label each; 0 is the frame and 9
    // the loose image.
    for (size_t i = 1; i <= 8; ++i) {
        ASSERT_TRUE(clipOf(list.ui[i]).has_value()) << i;
        EXPECT_EQ(*clipOf(list.ui[i]), viewportClip) << i;
    }
    EXPECT_EQ(std::get<UiRect>(list.ui[1]).position, glm::vec2(100, 750)) << "a clipped row keeps its whole rect";
    EXPECT_FALSE(clipOf(list.ui[9]).has_value());

    // A mask inside the mask: its children get the overlap of the two.
    GameObject* inner = MakeRect(content, "Inner", {150, 150}, {100, 100});  // 250..350 × 500..600
    inner->AddComponent<engine::RectMask>();
    MakeRect(inner, "Badge", {0, 0}, {100, 100})->AddComponent<engine::Image>()->sprite = "badge";
    // Without this the second drawing would be added behind the items of the first.
    list.Clear();
    engine::AppendUiToDrawList(*world_, list, kScreen);
    const std::vector<std::string> drawn = Textures(list);
    // Looked up by name, so the test does not depend on where the badge falls among the rows. If
    // it is missing, the index equals the size of the list and the ASSERT_LT below stops the test
    // before it is used.
    const size_t badge = static_cast<size_t>(std::find(drawn.begin(), drawn.end(), "badge") - drawn.begin());
    ASSERT_LT(badge, list.ui.size());
    ASSERT_TRUE(clipOf(list.ui[badge]).has_value());
    // The inner mask spans 250..350 across, but the viewport ends at 300, so 250..300 is left. Its
    // height of 500..600 lies within the viewport and stays whole.
    EXPECT_EQ(*clipOf(list.ui[badge]), (engine::UiClip{{250, 500}, {300, 600}}));
}

TEST_F(UiDrawing, AJoystickIsDrawnWithTheSpritesOfItsImagesAndItsKnobWhereItIs) {
    GameObject* area = MakeRect(canvas_, "Stick", {100, 100}, {200, 200});
    area->AddComponent<engine::Image>()->sprite = "ring";
    GameObject* knob = MakeRect(area, "Knob", {0, 0}, {50, 50});
    auto* knobRect = knob->GetComponent<engine::RectTransform>();
    // Anchors and pivot are all the middle, so an anchored position of zero puts the knob's centre
    // at (200, 200).
    knobRect->anchorMin = knobRect->anchorMax = knobRect->pivot = glm::vec2(0.5f);  // rests at the centre
    auto* knobImage = knob->AddComponent<engine::Image>();
    knobImage->sprite = "circle";
    // With this off, the knob cannot take a press meant for the ring under it.
    knobImage->raycastTarget = false;
    auto* stick = area->AddComponent<engine::Joystick>();
    stick->handle = knob->GetComponent<engine::RectTransform>();
    engine::Input::PressFinger(0, {250, 200});
    // The press only reaches the joystick when a frame runs, so the knob has not moved before
    // this.
    Run(1);

    engine::DrawList list;
    engine::AppendUiToDrawList(*world_, list, kScreen);
    ASSERT_EQ(list.ui.size(), 2u);
    EXPECT_EQ(std::get<UiRect>(list.ui[0]).texture, "ring");
    EXPECT_EQ(std::get<UiRect>(list.ui[0]).size, glm::vec2(200, 200));
    EXPECT_EQ(std::get<UiRect>(list.ui[1]).texture, "circle");
    // The finger is 50 right of the centre, half of the ring's radius of 100. The knob's centre
    // follows to (250, 200), and its corner is 25 less on each axis.
    EXPECT_EQ(std::get<UiRect>(list.ui[1]).position, glm::vec2(225, 175)) << "the knob half-way to the right";
    // Input is used through static calls, so the finger is lifted here and not left held when the
    // test ends.
    engine::Input::ReleaseFinger(0);
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

// World canvases are projected through the camera in the list, so the camera is set before
// anything is appended. The sprites' order then shows the sorting, and the rects show the
// projection.
TEST_F(UiDrawing, WorldCanvasesFaceTheScreenAtTheirProjectedOriginSizedByDistanceFarthestFirst) {
    auto worldCanvas = [&](const std::string& name, glm::vec3 at, const std::string& sprite) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        go->transform().SetLocalScale(glm::vec3(0.01f));
        go->AddComponent<engine::Canvas>()->renderMode = engine::CanvasRenderMode::WorldSpace;
        go->AddComponent<engine::RectTransform>()->sizeDelta = {100, 50};
        GameObject* bar = GameObject::Create(name + "Bar");
        bar->transform().SetParent(&go->transform(), false);
        bar->AddComponent<engine::RectTransform>()->sizeDelta = {100, 50};
        bar->AddComponent<engine::Image>()->sprite = sprite;
        return go;
    };
    // Near is made before Far, so "far" coming first can only be due to distance. Behind sits at z
    // = -5, at the back of a camera that stands at the origin and sees towards positive z, and
    // must not appear.
    worldCanvas("Near", {0, 0, 10}, "near");
    worldCanvas("Far", {2, 0, 20}, "far");
    worldCanvas("Behind", {0, 0, -5}, "behind");
    MakeRect(canvas_, "Hud", {0, 0}, {10, 10})->AddComponent<engine::Image>()->sprite = "hud";

    engine::DrawList list;
    list.camera.position = glm::vec3(0.0f);
    list.camera.fieldOfView = 90.0f;
    // The list is drawn in order, so the world's canvases are appended first and the screen's own
    // UI ends up over them.
    engine::AppendWorldUiToDrawList(*world_, list, kScreen);
    engine::AppendUiToDrawList(*world_, list, kScreen);
    ASSERT_EQ(Textures(list), (std::vector<std::string>{"far", "near", "hud"}));
    // At depth 10 with a 90° view 2000 pixels high, a world unit is 100 pixels; the canvas is
    // 0.01 units per canvas unit, so its 100 × 50 bar is 100 × 50 pixels around the centre.
    const UiRect& nearBar = std::get<UiRect>(list.ui[1]);
    // The centre of the 1000 × 2000 screen is (500, 1000). Half of the 100 × 50 bar to the left
    // and down gives the corner (450, 975).
    EXPECT_NEAR(nearBar.position.x, 450.0f, 1e-3f);
    EXPECT_NEAR(nearBar.position.y, 975.0f, 1e-3f);
    EXPECT_NEAR(nearBar.size.x, 100.0f, 1e-3f);
    EXPECT_NEAR(nearBar.size.y, 50.0f, 1e-3f);
    // Twice as far it is half the size, its origin 2 units right: 2 × 50 = 100 pixels off the
    // centre (the aspect leaves x and y the same pixels per unit).
    const UiRect& farBar = std::get<UiRect>(list.ui[0]);
    EXPECT_NEAR(farBar.size.x, 50.0f, 1e-3f);
    // position is the corner, so half the size is added to get the centre: 500 + 2 × 50 = 600. The
    // canvas has no offset in y, which leaves 1000.
    EXPECT_NEAR(farBar.position.x + farBar.size.x * 0.5f, 600.0f, 1e-3f);
    EXPECT_NEAR(farBar.position.y + farBar.size.y * 0.5f, 1000.0f, 1e-3f);
}

}  // namespace
}  // namespace uitest
