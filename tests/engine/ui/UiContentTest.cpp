// A canvas tree described in content: read with colours, anchors, enumerations by name and
// references between widgets; copied exactly; refused with the place named when it is bad.

#include "UiTestSupport.h"

namespace uitest {
namespace {

using engine::Transform;
using UiContent = UiTest;

// Follows one template through its stages: values as read, then what waking changes, then the
// layout, and last a press. The order matters, since the toggle must be seen off before the tap
// turns it on.
TEST_F(UiContent, ATemplateBuildsAWorkingCanvasTree) {
    // The capture has to exist before Instantiate runs, so that its errors can be printed when the
    // tree is refused.
    enginetest::LogCapture log;
    GameObject* hud = engine::Object::Instantiate(engine::TemplateRef{"UiPanel"});
    // An ASSERT, because the rest of the test dereferences hud.
    ASSERT_NE(hud, nullptr) << ::testing::PrintToString(log.Errors());
    EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());

    auto* canvas = hud->GetComponent<engine::Canvas>();
    EXPECT_EQ(canvas->sortOrder, 3);
    EXPECT_EQ(canvas->scaleMode, engine::CanvasScaleMode::ConstantPixelSize);
    Transform* menu = hud->transform().Find("Menu");
    ASSERT_NE(menu, nullptr);
    auto* settings = menu->Find("Settings")->gameObject().GetComponent<engine::Button>();
    auto* image = settings->GetComponent<engine::Image>();
    // The comparison is exact, so the expected alpha is written as the same division by 255 and
    // not as a rounded decimal.
    EXPECT_EQ(image->color, glm::vec4(1, 0, 0, 128.0f / 255.0f));
    EXPECT_EQ(settings->disabledColor, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f)) << "three numbers: alpha 1";
    auto* label = menu->Find("Settings/Label")->gameObject().GetComponent<engine::Text>();
    EXPECT_EQ(label->alignment, engine::TextAlign::MiddleCenter);
    EXPECT_FALSE(label->raycastTarget);

    auto* toggle = menu->Find("Music")->gameObject().GetComponent<engine::Toggle>();
    EXPECT_FALSE(toggle->isOn());
    ASSERT_TRUE(toggle->graphic);
    EXPECT_FALSE(toggle->graphic->enabled()) << "an off toggle hides its checkmark when it wakes";
    auto* slider = menu->Find("Volume")->gameObject().GetComponent<engine::Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 10.0f) << "content above the range is clamped on waking";
    auto* joystick = hud->transform().Find("Stick")->gameObject().GetComponent<engine::Joystick>();
    EXPECT_EQ(joystick->mode, engine::JoystickMode::Floating);
    ASSERT_TRUE(joystick->handle);

    // The layout group places the buttons top to bottom inside the menu at (10, 20)-(310, 420).
    EXPECT_EQ(settings->GetComponent<engine::RectTransform>()->screenRect(), (Rect{{15, 365}, {115, 415}}));
    // Settings ends at 365 and Music starts 10 lower, at 355. Both are 50 high and sit 5 in from
    // the menu's left edge at 10.
    EXPECT_EQ(menu->Find("Music")->gameObject().GetComponent<engine::RectTransform>()->screenRect(),
              (Rect{{15, 305}, {115, 355}}));

    // It works: a tap on the music toggle turns it on.
    Tap({50, 330});
    // The tap at (50, 330) falls in Music's rect only because the layout put it there, so this
    // also checks that presses use the laid-out place.
    EXPECT_TRUE(toggle->isOn());
}

TEST_F(UiContent, ACopyKeepsEveryWidgetValueAndItsInnerReferences) {
    GameObject* hud = engine::Object::Instantiate(engine::TemplateRef{"UiPanel"});
    ASSERT_NE(hud, nullptr);
    auto* image = hud->transform().Find("Menu/Settings")->gameObject().GetComponent<engine::Image>();
    // Changed on the live object after it was built, so a copy made from the template again, and
    // not from the object, would show the old colour.
    image->color = engine::Color(0.1f, 0.2f, 0.3f, 0.4f);
    GameObject* copy = engine::Object::Instantiate(*hud);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().Find("Menu/Settings")->gameObject().GetComponent<engine::Image>()->color,
              glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
    auto* toggle = copy->transform().Find("Menu/Music")->gameObject().GetComponent<engine::Toggle>();
    // Compares addresses: the copied toggle must point at the Check inside the copy. A reference
    // still aimed at the first tree would not be null, yet it would switch the wrong checkmark.
    EXPECT_EQ(&toggle->graphic->gameObject(), &copy->transform().Find("Menu/Music/Check")->gameObject());
    EXPECT_EQ(copy->transform().Find("Stick/Knob")->gameObject().GetComponent<engine::UiEffect>()->effectFactor, 0.5f);
    EXPECT_EQ(copy->GetComponent<engine::Canvas>()->scaleMode, engine::CanvasScaleMode::ConstantPixelSize);
}

TEST_F(UiContent, BadEnumerationNamesAndColoursAreRefusedWithTheirPlace) {
    enginetest::LogCapture log;
    // One bad field refuses the whole tree, and the caller gets null instead of a partly built
    // object.
    EXPECT_EQ(engine::Object::Instantiate(engine::TemplateRef{"BadUiPanel"}), nullptr);
    EXPECT_TRUE(log.AnyErrorContains("/children/0/components/0/fields/alignment")) << ::testing::PrintToString(log.Errors());
    EXPECT_TRUE(log.AnyErrorContains("expected one of UpperLeft"));
    // Both this path and the alignment path must be logged by the single Instantiate above, so
    // reading cannot stop at the first bad field.
    EXPECT_TRUE(log.AnyErrorContains("/children/0/components/0/fields/color"));
}

}  // namespace
}  // namespace uitest
