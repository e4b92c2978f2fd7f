/*
 * Keeps one journal for the whole test process, which the fixture empties around each test, and
 * steps the fixture's world by hand, frame by frame.
 */
#include "EngineTestSupport.h"

namespace enginetest {

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void Note(const std::string& line) { Journal().push_back(line); }

std::vector<std::string> JournalOf(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : Journal())
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

WorldTest::WorldTest() {
    engine::Services::SetContentRoot(std::filesystem::path(TEST_FIXTURES_DIR) / "engine" / "content");
    Journal().clear();
    world_ = std::make_unique<engine::World>();
}

WorldTest::~WorldTest() {
    // The world goes first, so anything its teardown writes to the journal is cleared as well.
    world_.reset();
    Journal().clear();
}

void WorldTest::Run(int count, double dt) {
    for (int i = 0; i < count; ++i) world_->Step(dt);
}

void WorldTest::LoadNow(const std::string& scene) {
    engine::SceneManager::LoadScene(scene);
    world_->Step(0.02);
}

}  // namespace enginetest
