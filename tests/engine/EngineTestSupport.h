#pragma once
// Shared pieces of the engine tests: a journal that behaviours and systems write to, recorder
// behaviours with different execution orders, and a world set up on the fixture content folder.
// (What is logged is caught with tests/support/LogCapture.h.)

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/Services.h"
#include "tests/support/LogCapture.h"

namespace enginetest {

// What happened, in order: "A/Recorder.Awake", "system.Tweens", ...
std::vector<std::string>& Journal();
void Note(const std::string& line);
// The journal lines that start with `prefix`.
std::vector<std::string> JournalOf(const std::string& prefix);

// Writes every hook to the journal as "<object>/<type>.<hook>".
class Recorder : public engine::Behaviour {
    ENGINE_COMPONENT(Recorder, engine::Behaviour)
public:
    int value = 0;
    template <class V> void Fields(V& v) { v("value", value); }

    void Awake() override { Hook("Awake"); }
    void OnEnable() override { Hook("OnEnable"); }
    void Start() override { Hook("Start"); }
    void Update() override { Hook("Update"); }
    void FixedUpdate() override { Hook("FixedUpdate"); }
    void LateUpdate() override { Hook("LateUpdate"); }
    void OnDisable() override { Hook("OnDisable"); }
    void OnDestroy() override { Hook("OnDestroy"); }

    void Ping() { Hook("Ping"); }
    void Add(int amount) {
        value += amount;
        Hook("Add(" + std::to_string(amount) + ")");
    }
    static void Bind(engine::ComponentBinding<Recorder>& b) {
        b.Method("Ping", &Recorder::Ping);
        b.Method("Add", &Recorder::Add);
    }

protected:
    void Hook(const std::string& hook) { Note(name() + "/" + type()->name + "." + hook); }
};

class EarlyRecorder : public Recorder {
    ENGINE_COMPONENT(EarlyRecorder, Recorder)
public:
    static void Bind(engine::ComponentBinding<EarlyRecorder>& b) { b.ExecutionOrder(-10); }
};

class LateRecorder : public Recorder {
    ENGINE_COMPONENT(LateRecorder, Recorder)
public:
    static void Bind(engine::ComponentBinding<LateRecorder>& b) { b.ExecutionOrder(10); }
};

using testing_support::LogCapture;

// A test with a fresh world reading content from tests/fixtures/engine/content.
class WorldTest : public ::testing::Test {
protected:
    WorldTest();
    ~WorldTest() override;
    // Steps `count` frames of `dt`.
    void Run(int count, double dt = 0.02);
    // Loads a fixture scene (by name, through the build list) and steps the frame that applies it.
    void LoadNow(const std::string& scene);

    engine::Services::Scope services_;  // first, so it ends after the world
    std::unique_ptr<engine::World> world_;
};

}  // namespace enginetest
