// Every timed path counts a delay the same way: a float delay of 0.1 (0.100000001490116 as a
// float) stepped in frames of 0.02 s is due in the fifth frame, whatever the path.

#include "EngineTestSupport.h"
#include "engine/tween/Scheduler.h"

namespace enginetest {
namespace {

using engine::GameObject;
using ::testing::ElementsAreArray;

constexpr float kDelay = 0.1f;

// Writes "fired" to the journal for every way a delay can end.
class Timed : public engine::Behaviour {
    ENGINE_COMPONENT(Timed, engine::Behaviour)
public:
    void Fire() { Note("fired"); }
    void OnDestroy() override { Fire(); }
    engine::Coroutine Scaled() {
        co_await engine::WaitForSeconds{kDelay};
        Fire();
    }
    engine::Coroutine Real() {
        co_await engine::WaitForSecondsRealtime{kDelay};
        Fire();
    }
    static void Bind(engine::ComponentBinding<Timed>& b) { b.Method("Fire", &Timed::Fire); }
};

struct TimedPath {
    const char* name;
    void (*begin)(Timed& timed);
    std::vector<int> firedInFrames;  // of the first ten
};

void PrintTo(const TimedPath& p, std::ostream* os) { *os << p.name; }

engine::Scheduler& Main() { return engine::Scheduler::Main(); }

const TimedPath kPaths[] = {
    {"Invoke", [](Timed& t) { t.Invoke("Fire", kDelay); }, {5}},
    {"InvokeRepeating", [](Timed& t) { t.InvokeRepeating("Fire", kDelay, kDelay); }, {5, 10}},
    {"WaitForSeconds", [](Timed& t) { t.StartCoroutine(t.Scaled()); }, {5}},
    {"WaitForSecondsRealtime", [](Timed& t) { t.StartCoroutine(t.Real()); }, {5}},
    {"Destroy object", [](Timed& t) { engine::Object::Destroy(&t.gameObject(), kDelay); }, {5}},
    {"Destroy component", [](Timed& t) { engine::Object::Destroy(&t, kDelay); }, {5}},
    {"DeferredCall", [](Timed& t) { Main().Defer(kDelay, [&t] { t.Fire(); }); }, {5}},
    {"tween delay",
     [](Timed& t) { Main().Float(nullptr, [](float) {}, 1.0f, 1.0).SetDelay(kDelay).OnStart([&t] { t.Fire(); }); },
     {5}},
    {"tween duration", [](Timed& t) { Main().Float(nullptr, [](float) {}, 1.0f, kDelay).OnComplete([&t] { t.Fire(); }); },
     {5}},
    {"scaled tween duration",
     [](Timed& t) {
         Main().Float(nullptr, [](float) {}, 1.0f, kDelay).SetUpdate(engine::TimeMode::Scaled).OnComplete([&t] {
             t.Fire();
         });
     },
     {5}},
    {"repeating timer", [](Timed& t) { Main().StartTimer(kDelay, [&t] { t.Fire(); }, t.Watch()); }, {5, 10}},
};

class TimedPaths : public WorldTest, public ::testing::WithParamInterface<TimedPath> {};

TEST_P(TimedPaths, AFloatDelayOfATenthIsDueInTheFifthFrameOfTwentyMilliseconds) {
    Timed* timed = GameObject::Create("Timed")->AddComponent<Timed>();
    Run(3);  // the clocks are not at zero when the delay begins
    GetParam().begin(*timed);
    std::vector<int> fired;
    for (int frame = 1; frame <= 10; ++frame) {
        Journal().clear();
        Run(1);
        if (!JournalOf("fired").empty()) fired.push_back(frame);
    }
    EXPECT_THAT(fired, ElementsAreArray(GetParam().firedInFrames));
}

INSTANTIATE_TEST_SUITE_P(EveryPath, TimedPaths, ::testing::ValuesIn(kPaths), [](const auto& info) {
    std::string name = info.param.name;
    std::erase(name, ' ');
    return name;
});

}  // namespace
}  // namespace enginetest
