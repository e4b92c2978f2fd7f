// Scroll lists: drags move the content and stop at the ends; a drag that starts on a button
// is taken over and clicks nothing; normalised positions.

#include "UiTestSupport.h"

namespace uitest {
namespace {

using engine::Input;

// A 200 × 300 viewport at (100, 100) holding a 200 × 900 content anchored at its top.
class ScrollLists : public UiTest {
protected:
    ScrollLists() {
        GameObject* view = MakeRect(canvas_, "List", {100, 100}, {200, 300});
        view->AddComponent<engine::Image>();
        view->AddComponent<engine::RectMask>();
        GameObject* content = GameObject::Create("Content");
        content->transform().SetParent(&view->transform(), false);
        auto* rt = content->AddComponent<engine::RectTransform>();
        rt->anchorMin = {0, 1};
        rt->anchorMax = {1, 1};
        rt->pivot = {0.5f, 1};
        rt->sizeDelta = {0, 900};
        content_ = rt;
        list_ = view->AddComponent<engine::ScrollRect>();
        list_->content = rt;
        button_ = MakeButton(content, "Item", {0, 800}, {200, 100}, &clicks_);  // the top row
    }
    void Drag(glm::vec2 from, glm::vec2 to) {
        Input::PressFinger(0, from);
        Run(1);
        Input::MoveFinger(0, to);
        Run(1);
        Input::ReleaseFinger(0);
        Run(1);
    }
    engine::RectTransform* content_;
    engine::ScrollRect* list_;
    engine::Button* button_;
    int clicks_ = 0;
};

TEST_F(ScrollLists, DragsMoveTheContentAndStopAtTheEnds) {
    EXPECT_FLOAT_EQ(list_->verticalNormalizedPosition(), 1.0f);
    Drag({200, 150}, {200, 350});  // up by 200: the list shows lower rows
    EXPECT_EQ(content_->anchoredPosition, glm::vec2(0, 200));
    EXPECT_NEAR(list_->verticalNormalizedPosition(), 1.0f - 200.0f / 600.0f, 1e-5f);

    Drag({200, 150}, {200, 1900});  // far past the bottom end: 600 is the most
    EXPECT_EQ(content_->anchoredPosition.y, 600.0f);
    EXPECT_FLOAT_EQ(list_->verticalNormalizedPosition(), 0.0f);
    Drag({200, 350}, {250, -1500});  // past the top; not horizontal
    EXPECT_EQ(content_->anchoredPosition, glm::vec2(0, 0));

    list_->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(content_->anchoredPosition.y, 300.0f);
    list_->ScrollBy({0, -1000});
    EXPECT_FLOAT_EQ(content_->anchoredPosition.y, 0.0f);
}

TEST_F(ScrollLists, ADragStartedOnAButtonScrollsAndClicksNothingWhileATapClicks) {
    Drag({200, 350}, {200, 300});
    EXPECT_EQ(clicks_, 0);
    EXPECT_EQ(content_->anchoredPosition.y, 0.0f) << "dragged down at the top: stays";
    EXPECT_FALSE(button_->isPressed());
    Drag({200, 320}, {200, 370});
    EXPECT_EQ(clicks_, 0);
    EXPECT_EQ(content_->anchoredPosition.y, 50.0f) << "the whole drag counts, not only past the threshold";

    Drag({200, 350}, {200, 355});  // under the threshold: a click
    EXPECT_EQ(clicks_, 1);

    // Rows scrolled out of the viewport are not pressed through the mask.
    list_->SetVerticalNormalizedPosition(0.0f);
    ASSERT_EQ(button_->GetComponent<engine::RectTransform>()->screenRect(), (Rect{{100, 900}, {300, 1000}}));
    Tap({200, 950});
    EXPECT_EQ(clicks_, 1);
    EXPECT_FALSE(Input::pointerOverUi());
}

TEST_F(ScrollLists, ContentSmallerThanTheViewportSitsAtTheTop) {
    content_->sizeDelta = {0, 100};
    content_->anchoredPosition = {0, -50};
    list_->ScrollBy({0, 0});
    EXPECT_EQ(content_->anchoredPosition.y, 0.0f);
    Drag({200, 150}, {200, 350});
    EXPECT_EQ(content_->anchoredPosition.y, 0.0f);
}

}  // namespace
}  // namespace uitest
