#pragma once
// Shared pieces of the physics tests: a world on the physics fixture content (layers Player,
// Enemy and Ghost; Ghost does not meet Default), without gravity unless a test sets it, stepped
// one physics step per frame; builders for colliders and bodies; a behaviour that logs its
// trigger events.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/assets/TextAssets.h"
#include "engine/core/Services.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace physicstest {

// Trigger events heard, as "<own object> Enter <other object>", in order.
std::vector<std::string>& TriggerLines();

class TriggerLog : public engine::Behaviour {
    ENGINE_COMPONENT(TriggerLog, engine::Behaviour)
public:
    float deltaTimeSeen = -1.0f;  // Time::deltaTime inside the latest hook
    void OnTriggerEnter(engine::Collider& other) override { Hear("Enter", other); }
    void OnTriggerStay(engine::Collider& other) override { Hear("Stay", other); }
    void OnTriggerExit(engine::Collider& other) override { Hear("Exit", other); }

private:
    void Hear(const char* what, engine::Collider& other);
};

class PhysicsTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    PhysicsTest();
    ~PhysicsTest() override;

    // Frames of one fixed step each.
    void Steps(int count);

    engine::GameObject* Make(const std::string& name, glm::vec3 position, engine::Transform* parent = nullptr);
    engine::BoxCollider* AddBox(engine::GameObject* go, glm::vec3 size, bool trigger = false);
    engine::SphereCollider* AddSphere(engine::GameObject* go, float radius, bool trigger = false);
    engine::Rigidbody* AddBody(engine::GameObject* go, bool kinematic = false);

    engine::Services::Scope services_;  // first, so it ends after the world
    std::unique_ptr<engine::World> world_;
};

}  // namespace physicstest
