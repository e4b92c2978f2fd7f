// A click bound in content calls its method by name on its target, alongside the listeners code
// adds, and a binding with nothing to call does nothing.

#include "UiTestSupport.h"

#include "engine/ui/ButtonMessage.h"

namespace uitest {
namespace {

class ClickCounter : public engine::Behaviour {
    ENGINE_COMPONENT(ClickCounter, engine::Behaviour)
public:
    int closes = 0;
    void Close() { ++closes; }
    template <class V> void Fields(V&) {}
    static void Bind(engine::ComponentBinding<ClickCounter>& b) { b.Method("Close", &ClickCounter::Close); }
};

using ButtonMessageTest = UiTest;

TEST_F(ButtonMessageTest, ATapCallsTheBoundMethodOnItsTargetBesideCodeListeners) {
    GameObject* screen = GameObject::Create("Screen");
    auto* counter = screen->AddComponent<ClickCounter>();
    int codeClicks = 0;
    engine::Button* close = MakeButton(canvas_, "Close", {100, 100}, {200, 100}, &codeClicks);
    auto* binding = close->gameObject().AddComponent<engine::ButtonMessage>();
    binding->target = screen;
    binding->method = "Close";

    Tap({150, 150});
    EXPECT_EQ(counter->closes, 1);
    EXPECT_EQ(codeClicks, 1);
    Tap({500, 500});  // beside the button
    EXPECT_EQ(counter->closes, 1);

    binding->target = engine::Ref<GameObject>{};
    Tap({150, 150});
    EXPECT_EQ(counter->closes, 1) << "no target: the click calls nothing";
    EXPECT_EQ(codeClicks, 2);
}

TEST_F(ButtonMessageTest, WithoutAButtonItSaysSo) {
    enginetest::LogCapture log;
    GameObject* plain = MakeRect(canvas_, "Plain", {0, 0}, {10, 10});
    plain->AddComponent<engine::ButtonMessage>();
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Plain"), std::string::npos);
}

}  // namespace
}  // namespace uitest
