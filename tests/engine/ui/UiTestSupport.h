#pragma once
// A world with the input phase running and a screen-space canvas of one pixel per unit on a
// 1000 × 2000 screen, and helpers that build widgets at rects given in pixels.

#include "engine/input/InputSystem.h"
#include "engine/ui/Ui.h"
#include "tests/engine/EngineTestSupport.h"

namespace uitest {

using engine::GameObject;
using engine::Rect;

class UiTest : public enginetest::WorldTest {
protected:
    UiTest() : input_(*world_) {
        engine::Input::SetScreenSize(kScreen);
        canvas_ = MakeCanvas("Canvas", 0);
    }
    ~UiTest() override { engine::Input::Reset(); }

    static constexpr glm::vec2 kScreen{1000.0f, 2000.0f};

    GameObject* MakeCanvas(const std::string& name, int sortOrder) {
        GameObject* go = GameObject::Create(name);
        auto* c = go->AddComponent<engine::Canvas>();
        c->scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
        c->sortOrder = sortOrder;
        go->AddComponent<engine::RectTransform>();
        return go;
    }

    // An object under `parent` whose rect is `min`, `size` pixels inside the parent's rect.
    GameObject* MakeRect(GameObject* parent, const std::string& name, glm::vec2 min, glm::vec2 size) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetParent(&parent->transform(), false);
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = glm::vec2(0.0f);
        rt->anchoredPosition = min;
        rt->sizeDelta = size;
        return go;
    }

    // A button with an image, counting its clicks into `clicks`.
    engine::Button* MakeButton(GameObject* parent, const std::string& name, glm::vec2 min, glm::vec2 size,
                               int* clicks = nullptr) {
        GameObject* go = MakeRect(parent, name, min, size);
        go->AddComponent<engine::Image>();
        auto* b = go->AddComponent<engine::Button>();
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    // A finger press in one frame and its lift in the next.
    void Tap(glm::vec2 at, int finger = 0) {
        engine::Input::PressFinger(finger, at);
        Run(1);
        engine::Input::ReleaseFinger(finger);
        Run(1);
    }

    engine::InputSystem input_;
    GameObject* canvas_ = nullptr;
};

}  // namespace uitest
