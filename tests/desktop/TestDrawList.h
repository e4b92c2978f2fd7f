#pragma once
// A small scene built in code for the window test and the drawing benchmark: a ground plane,
// toon shapes in several colours, one greyscale-toon capsule, an outlined capsule, a particle
// burst, a trail, a HUD panel with an icon rect and a rich-text label. Portrait 540 × 960.

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/DrawList.h"

namespace testscene {

struct Shape {
    engine::PrimitiveType type;
    glm::vec3 position;
    glm::vec3 scale;
    float yaw;
    glm::vec4 color;
};

struct TestScene {
    engine::DrawList frame;
    glm::vec2 screen{540.0f, 960.0f};
    glm::vec4 groundColor{0.42f, 0.74f, 0.34f, 1.0f};
    std::vector<Shape> shapes;        // toon-shaded, in list order after the ground
    glm::vec3 greyCapsuleAt{0.0f};    // drawn with ToonGreyscale at saturation 0
    glm::vec4 trailColor{0.2f, 0.95f, 0.95f, 1.0f};
    engine::UiRect icon;              // opaque, over the HUD panel
    engine::UiText label;
};

inline glm::mat4 Place(const glm::vec3& at, const glm::vec3& scale, float yawDegrees) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
    m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    return glm::scale(m, scale);
}

inline TestScene MakeTestScene() {
    TestScene s;
    engine::DrawList& f = s.frame;
    f.camera.position = {0.0f, 9.0f, -11.0f};
    f.camera.LookAt({0.0f, 0.0f, 1.5f});
    f.camera.fieldOfView = 50.0f;
    f.camera.clearColor = {0.45f, 0.7f, 0.95f, 1.0f};

    engine::MeshItem& ground = f.AddPrimitive(engine::PrimitiveType::Plane, engine::Material(engine::ShaderKind::Toon, s.groundColor),
                                              Place({0, 0, 0}, {3, 1, 3}, 0));
    ground.castShadows = false;

    s.shapes = {
        {engine::PrimitiveType::Box, {-2.2f, 0.5f, -0.5f}, {1, 1, 1}, 25.0f, {0.92f, 0.22f, 0.2f, 1}},
        {engine::PrimitiveType::Sphere, {2.0f, 0.75f, 0.5f}, {1.5f, 1.5f, 1.5f}, 0.0f, {0.22f, 0.45f, 0.95f, 1}},
        {engine::PrimitiveType::Capsule, {0.0f, 1.0f, 2.5f}, {1, 1, 1}, 0.0f, {0.98f, 0.78f, 0.15f, 1}},
        {engine::PrimitiveType::Box, {2.8f, 1.0f, 4.5f}, {1.2f, 2.0f, 1.2f}, -15.0f, {0.95f, 0.5f, 0.1f, 1}},
        {engine::PrimitiveType::Cylinder, {-2.8f, 0.75f, 4.0f}, {1.2f, 0.75f, 1.2f}, 0.0f, {0.6f, 0.3f, 0.85f, 1}},
    };
    for (size_t i = 0; i < s.shapes.size(); ++i) {
        const Shape& shape = s.shapes[i];
        engine::MeshItem& item = f.AddPrimitive(shape.type, engine::Material(engine::ShaderKind::Toon, shape.color),
                                                Place(shape.position, shape.scale, shape.yaw));
        item.outline = shape.type == engine::PrimitiveType::Capsule;
    }
    s.greyCapsuleAt = {-0.6f, 1.0f, -2.6f};
    engine::Material grey(engine::ShaderKind::ToonGreyscale, {0.9f, 0.3f, 0.6f, 1});
    grey.SetFloat(engine::kSaturationProperty, 0.0f);
    f.AddPrimitive(engine::PrimitiveType::Capsule, grey, Place(s.greyCapsuleAt, {0.8f, 0.8f, 0.8f}, 0));

    // A burst of gold sparks over the sphere.
    for (int i = 0; i < 32; ++i) {
        float a = static_cast<float>(i) * 0.19634954f;  // 2π / 32
        float r = 0.6f + 0.5f * static_cast<float>(i % 3) / 2.0f;
        engine::ParticleQuad p;
        p.position = glm::vec3(2.0f, 2.2f, 0.5f) + glm::vec3(std::cos(a) * r, 0.4f * std::sin(a * 3.0f), std::sin(a) * r);
        p.size = 0.22f + 0.08f * static_cast<float>(i % 2);
        p.color = {1.0f, 0.85f, 0.25f, 0.9f};
        f.particles.push_back(p);
    }

    // A trail curving across the front of the scene, thinning toward its tail.
    engine::LineStrip trail;
    for (int i = 0; i <= 24; ++i) {
        float t = static_cast<float>(i) / 24.0f;
        trail.points.emplace_back(-3.5f + 7.0f * t, 0.25f + 0.4f * std::sin(t * 3.1415926f), -4.0f + 1.2f * std::sin(t * 6.2831853f));
    }
    trail.width = 0.35f;
    trail.endWidth = 0.05f;
    trail.color = s.trailColor;
    trail.endColor = {s.trailColor.r, s.trailColor.g, s.trailColor.b, 0.2f};
    f.lines.push_back(trail);

    // HUD: a translucent panel along the top, an icon and the cash label on it.
    f.AddRect({{16.0f, 960.0f - 112.0f}, {508.0f, 96.0f}, {0.08f, 0.09f, 0.14f, 0.7f}, {}});
    s.icon = {{32.0f, 960.0f - 96.0f}, {64.0f, 64.0f}, {0.85f, 0.2f, 0.72f, 1.0f}, {}};
    f.AddRect(s.icon);
    s.label.text = "<b>Cash</b> <color=#FFD000>12,500</color> <size=24>Lv 3</size>";
    s.label.position = {112.0f, 960.0f - 108.0f};
    s.label.size = {400.0f, 88.0f};
    s.label.fontSize = 40.0f;
    s.label.color = {1, 1, 1, 1};
    s.label.align = engine::TextAlign::MiddleLeft;
    f.AddText(s.label);
    return s;
}

}  // namespace testscene
