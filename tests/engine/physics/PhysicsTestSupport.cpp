/*
 * Gives each physics test a fresh world and short ways to fill it with objects, colliders and
 * bodies and to step it. Trigger hooks append to one list shared by the whole process, so the
 * fixture empties it before the world is made and again once the world is gone; otherwise one test
 * could read another's events.
 */
#include "PhysicsTestSupport.h"

namespace physicstest {

std::vector<std::string>& TriggerLines() {
    static std::vector<std::string> lines;
    return lines;
}

void TriggerLog::Hear(const char* what, engine::Collider& other) {
    deltaTimeSeen = engine::Time::deltaTime();
    TriggerLines().push_back(name() + " " + what + " " + other.name());
}

PhysicsTest::PhysicsTest() {
    engine::Services::SetContentRoot(std::filesystem::path(TEST_FIXTURES_DIR) / "physics" / "content");
    TriggerLines().clear();
    world_ = std::make_unique<engine::World>();
    world_->SetGravity(glm::vec3(0.0f));
}

PhysicsTest::~PhysicsTest() {
    // The world goes before the list is cleared, so lines logged during its teardown are dropped
    // too.
    world_.reset();
    TriggerLines().clear();
}

void PhysicsTest::Steps(int count) {
    for (int i = 0; i < count; ++i) world_->Step(kStep);
}

engine::GameObject* PhysicsTest::Make(const std::string& name, glm::vec3 position, engine::Transform* parent) {
    engine::GameObject* go = world_->CreateGameObject(name);
    // Parenting comes first because SetPosition takes a world position: `position` is where the
    // object ends up, whatever its parent's pose.
    if (parent) go->transform().SetParent(parent, false);
    go->transform().SetPosition(position);
    return go;
}

engine::BoxCollider* PhysicsTest::AddBox(engine::GameObject* go, glm::vec3 size, bool trigger) {
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return box;
}

engine::SphereCollider* PhysicsTest::AddSphere(engine::GameObject* go, float radius, bool trigger) {
    auto* sphere = go->AddComponent<engine::SphereCollider>();
    sphere->radius = radius;
    sphere->isTrigger = trigger;
    return sphere;
}

engine::Rigidbody* PhysicsTest::AddBody(engine::GameObject* go, bool kinematic) {
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->isKinematic = kinematic;
    return body;
}

}  // namespace physicstest
