// The world's scheduler of tweens, DeferredCalls and repeating timers: each world has its own,
// stepped by its frames and gone with it; a behaviour's DeferredCalls are bound to its object.

#include "EngineTestSupport.h"
#include "engine/tween/Scheduler.h"

namespace enginetest {
namespace {

using engine::GameObject;
using engine::Scheduler;

TEST_F(WorldTest, EachWorldStepsItsOwnSchedulerAndTakesItAlongWhenItEnds) {
    float outerValue = 0.0f;
    Scheduler::Main().Float(nullptr, [&](float v) { outerValue = v; }, 1.0f, 1.0).SetEase(engine::Ease::Linear);
    {
        // While inner is alive, Main() is its scheduler; the closing brace ends inner and gives
        // Main() back to world_'s.
        engine::World inner;
        EXPECT_EQ(&Scheduler::Main(), &inner.scheduler());
        EXPECT_EQ(Scheduler::Main().tweenCount(), 0);
        float innerValue = 0.0f;
        Scheduler::Main().Float(nullptr, [&](float v) { innerValue = v; }, 1.0f, 1.0).SetEase(engine::Ease::Linear);
        // Half of a one-second linear tween towards 1 gives 0.5 here, while the outer tween waits
        // at 0 until world_ itself is stepped.
        inner.Step(0.5);
        EXPECT_FLOAT_EQ(innerValue, 0.5f);
        EXPECT_FLOAT_EQ(outerValue, 0.0f) << "stepping one world moved another world's tween";
    }
    EXPECT_EQ(&Scheduler::Main(), &world_->scheduler());
    world_->Step(0.25);
    EXPECT_FLOAT_EQ(outerValue, 0.25f);

    Scheduler::Main().Defer(1.0, [] {});
    Scheduler::Main().StartTimer(1.0, [] {});
    // The old world must end before the new one is built. A plain assignment would construct the
    // second world first, so both would be alive for a moment.
    world_.reset();
    world_ = std::make_unique<engine::World>();
    EXPECT_EQ(Scheduler::Main().tweenCount() + Scheduler::Main().callCount() + Scheduler::Main().timerCount(), 0)
        << "a new world starts with an empty scheduler";
}

// Schedules a DeferredCall that notes "<object> ran" when it runs.
class Deferrer : public engine::Behaviour {
    ENGINE_COMPONENT(Deferrer, engine::Behaviour)
public:
    void Schedule(double delay) {
        // The name is copied into the lambda when the call is scheduled, so a call that ran after
        // the behaviour was gone would still leave a note for the test to count.
        Defer(delay, [who = name()] { Note(who + " ran"); });
    }
};

struct BindingCase {
    const char* name;
    // Done to the scheduling behaviour (under a parent, next to a bystander) before the call is due.
    void (*meanwhile)(Deferrer& deferrer, GameObject& parent, GameObject& bystander);
    bool runs;
};

void PrintTo(const BindingCase& c, std::ostream* os) { *os << c.name; }

// Destroying the behaviour, its object or a parent of that object cancels the call; deactivating
// or disabling only stops other things, and the call still runs.
const BindingCase kBindings[] = {
    {"its object destroyed", [](Deferrer& d, GameObject&, GameObject&) { engine::Object::Destroy(&d.gameObject()); },
     false},
    {"its object's parent destroyed", [](Deferrer&, GameObject& parent, GameObject&) { engine::Object::Destroy(&parent); },
     false},
    {"the behaviour alone destroyed", [](Deferrer& d, GameObject&, GameObject&) { engine::Object::Destroy(&d); }, false},
    {"another object destroyed", [](Deferrer&, GameObject&, GameObject& other) { engine::Object::Destroy(&other); },
     true},
    {"its object deactivated", [](Deferrer& d, GameObject&, GameObject&) { d.gameObject().SetActive(false); }, true},
    {"the behaviour disabled", [](Deferrer& d, GameObject&, GameObject&) { d.SetEnabled(false); }, true},
};

class DeferredCallBinding : public WorldTest, public ::testing::WithParamInterface<BindingCase> {};

TEST_P(DeferredCallBinding, ABehavioursDeferredCallDoesNotRunOnceItsObjectIsDestroyed) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* bystander = GameObject::Create("Bystander");
    GameObject* holder = GameObject::Create("Holder");
    holder->transform().SetParent(&parent->transform());
    Deferrer* deferrer = holder->AddComponent<Deferrer>();
    Run(1);
    deferrer->Schedule(0.1);
    GetParam().meanwhile(*deferrer, *parent, *bystander);
    // Ten frames of 0.02 s make 0.2 s, twice the delay, so a call that has left no note by then
    // was cancelled and not merely late.
    Run(10);
    EXPECT_EQ(JournalOf("Holder ran").size(), GetParam().runs ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeferredCallBinding, ::testing::ValuesIn(kBindings), [](const auto& info) {
    std::string name = info.param.name;
    // Test names may not hold spaces or apostrophes, so "its object's parent destroyed" becomes
    // "itsobjectsparentdestroyed". The cast matters because isalnum is undefined for negative char
    // values.
    std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    return name;
});

}  // namespace
}  // namespace enginetest
