// The screen-space UI appended to a draw list: order, alpha, tints, fills, texts, masks.

#include "UiTestSupport.h"
#include "engine/render/DrawList.h"

namespace uitest {
namespace {

using engine::UiRect;
using engine::UiText;

std::vector<std::string> Textures(const engine::DrawList& list) {
    std::vector<std::string> out;
    for (const engine::UiItem& item : list.ui)
        out.push_back(std::holds_alternative<UiRect>(item) ? std::get<UiRect>(item).texture : "text:" + std::get<UiText>(item).text);
    return out;
}

using UiDrawing = UiTest;

TEST_F(UiDrawing, CanvasesBySortOrderThenParentsUnderChildrenInSiblingOrder) {
    GameObject* top = MakeCanvas("Top", 10);
    MakeRect(top, "Banner", {0, 0}, {10, 10})->AddComponent<engine::Image>()->sprite = "banner";
    GameObject* panel = MakeRect(canvas_, "Panel", {0, 0}, {500, 500});
    panel->AddComponent<engine::Image>()->sprite = "panel";
    GameObject* icon = MakeRect(panel, "Icon", {10, 10}, {50, 50});
    icon->AddComponent<engine::Image>()->sprite = "icon";
    GameObject* label = MakeRect(panel, "Label", {10, 100}, {200, 40});
    auto* text = label->AddComponent<engine::Text>();
    text->text = "<color=red>5</color> gems";
    MakeRect(canvas_, "Hidden", {0, 0}, {10, 10})->AddComponent<engine::Image>()->sprite = "hidden";
    engine::GameObject::Find("Hidden")->SetActive(false);
    MakeRect(canvas_, "Off", {0, 0}, {10, 10})->AddComponent<engine::Image>()->SetEnabled(false);

    engine::DrawList list;
    engine::AppendUiToDrawList(*world_, list, kScreen);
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

    auto drawn = [&] {
        engine::DrawList list;
        engine::AppendUiToDrawList(*world_, list, kScreen);
        return list;
    };
    engine::DrawList list = drawn();
    ASSERT_EQ(list.ui.size(), 2u);
    EXPECT_EQ(std::get<UiRect>(list.ui[0]).color, glm::vec4(1, 0, 0, 0.4f));
    EXPECT_EQ(std::get<UiRect>(list.ui[0]).size, glm::vec2(200, 200));
    EXPECT_FLOAT_EQ(std::get<UiText>(list.ui[1]).fontSize, 40.0f);
    EXPECT_FLOAT_EQ(std::get<UiText>(list.ui[1]).color.a, 0.5f);

    button->interactable = false;  // disabled tint (0.78 grey, half alpha)
    EXPECT_EQ(std::get<UiRect>(drawn().ui[0]).color, glm::vec4(0.78f, 0, 0, 0.2f));
    button->interactable = true;

    auto* effect = button->gameObject().AddComponent<engine::UiEffect>();
    effect->effectMode = engine::UiEffectMode::Greyscale;
    effect->effectFactor = 1.0f;
    const glm::vec4 grey = std::get<UiRect>(drawn().ui[0]).color;
    EXPECT_NEAR(grey.r, 0.299f, 1e-5f);
    EXPECT_NEAR(grey.g, 0.299f, 1e-5f);
    EXPECT_NEAR(grey.b, 0.299f, 1e-5f);
    effect->effectFactor = 0.0f;
    EXPECT_EQ(std::get<UiRect>(drawn().ui[0]).color, glm::vec4(1, 0, 0, 0.4f));

    group->alpha = 0.0f;  // nothing of a faded-out view is drawn
    EXPECT_TRUE(drawn().ui.empty());
}

TEST_F(UiDrawing, FilledImagesShrinkToTheirFillAndMasksLeaveOutWhatIsOutside) {
    GameObject* bar = MakeRect(canvas_, "Bar", {100, 100}, {200, 20});
    auto* fill = bar->AddComponent<engine::Image>();
    fill->imageType = engine::ImageType::Filled;
    fill->SetFillAmount(0.25f);
    GameObject* viewport = MakeRect(canvas_, "Viewport", {0, 500}, {100, 100});
    viewport->AddComponent<engine::RectMask>();
    MakeRect(viewport, "Inside", {50, 50}, {100, 100})->AddComponent<engine::Image>()->sprite = "inside";
    MakeRect(viewport, "Outside", {0, 200}, {100, 100})->AddComponent<engine::Image>()->sprite = "outside";

    engine::DrawList list;
    engine::AppendUiToDrawList(*world_, list, kScreen);
    ASSERT_EQ(list.ui.size(), 2u);
    EXPECT_EQ(std::get<UiRect>(list.ui[0]).size, glm::vec2(50, 20));
    EXPECT_EQ(std::get<UiRect>(list.ui[1]).texture, "inside") << "partly inside is drawn";

    fill->fillMethod = engine::FillMethod::Vertical;
    fill->SetFillAmount(0.5f);
    list.Clear();
    engine::AppendUiToDrawList(*world_, list, kScreen);
    EXPECT_EQ(std::get<UiRect>(list.ui[0]).size, glm::vec2(200, 10));
}

}  // namespace
}  // namespace uitest
