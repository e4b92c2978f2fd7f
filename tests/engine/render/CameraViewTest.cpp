/*
 * Checks how a camera turns world points into screen pixels and pixels back into rays, how LookAt
 * orients it, and how its layer mask filters a draw list. Screen y grows upwards from the bottom
 * edge, and z carries the depth in front of the camera. The projection tests share one portrait
 * screen size.
 */
#include "engine/render/CameraView.h"
#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace {

const glm::vec2 kScreen(540.0f, 960.0f);

// The position is set before LookAt, which aims from where the camera stands at that moment.
engine::CameraView TiltedCamera() {
    engine::CameraView cam;
    cam.position = {3.0f, 12.0f, -9.0f};
    cam.LookAt({0.0f, 0.0f, 2.0f});
    cam.fieldOfView = 50.0f;
    return cam;
}

TEST(CameraView, PointOnTheForwardAxisProjectsToTheScreenCentre) {
    for (const engine::CameraView& cam : {engine::CameraView{}, TiltedCamera()}) {
        for (float distance : {1.0f, 10.0f, 400.0f}) {
            glm::vec3 p = cam.WorldToScreenPoint(cam.position + cam.forward() * distance, kScreen);
            EXPECT_NEAR(p.x, kScreen.x / 2, 1e-2f);
            EXPECT_NEAR(p.y, kScreen.y / 2, 1e-2f);
            // The tolerance grows with the depth, as float error does: 0.001 at 1 m, 0.4 at 400 m.
            EXPECT_NEAR(p.z, distance, 1e-3f * distance);
        }
    }
}

TEST(CameraView, ScreenAxesFollowTheCameraAndTheFieldOfView) {
    engine::CameraView cam;  // at the origin, looking along +z, left-handed: +x is to the right
    glm::vec3 right = cam.WorldToScreenPoint({1, 0, 10}, kScreen);
    glm::vec3 up = cam.WorldToScreenPoint({0, 1, 10}, kScreen);
    EXPECT_GT(right.x, kScreen.x / 2);
    EXPECT_NEAR(right.y, kScreen.y / 2, 1e-3f);
    EXPECT_GT(up.y, kScreen.y / 2);

    // A point at half the vertical field of view sits on the top edge.
    float edge = 10.0f * std::tan(glm::radians(cam.fieldOfView / 2));
    EXPECT_NEAR(cam.WorldToScreenPoint({0, edge, 10}, kScreen).y, kScreen.y, 0.05f);

    // Behind the camera: negative z, whatever x and y the divide gives.
    EXPECT_LT(cam.WorldToScreenPoint({0, 0, -5}, kScreen).z, 0.0f);

    // The ray through a projected point passes through the point.
    engine::CameraView tilted = TiltedCamera();
    glm::vec3 world(2.0f, 1.0f, 5.0f);
    glm::vec3 screen = tilted.WorldToScreenPoint(world, kScreen);
    // The cast drops the depth, so the ray is rebuilt from the pixel alone. Two unit vectors have
    // a dot product of 1 only when they point the same way.
    engine::Ray ray = tilted.ScreenPointToRay(glm::vec2(screen), kScreen);
    glm::vec3 toPoint = glm::normalize(world - tilted.position);
    EXPECT_NEAR(glm::dot(ray.direction, toPoint), 1.0f, 1e-5f);
}

TEST(CameraView, LookAtKeepsTheHorizonLevel) {
    engine::CameraView cam = TiltedCamera();
    EXPECT_NEAR(cam.right().y, 0.0f, 1e-5f);
    EXPECT_GT(cam.up().y, 0.0f);
    // Straight down still gives a usable camera.
    cam.position = {0, 10, 0};
    // Here the view direction is parallel to the world's up axis, so their cross product has no
    // length. The unit length of right() shows that LookAt does not rely on it.
    cam.LookAt({0, 0, 0});
    EXPECT_NEAR(cam.forward().y, -1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(cam.right()), 1.0f, 1e-5f);
}

TEST(CameraView, CullingMaskChoosesTheLayersDrawn) {
    engine::DrawList frame;
    engine::Material mat;
    frame.AddPrimitive(engine::PrimitiveType::Box, mat, glm::mat4(1.0f), 0);
    frame.AddPrimitive(engine::PrimitiveType::Sphere, mat, glm::mat4(1.0f), 5);
    frame.AddPrimitive(engine::PrimitiveType::Capsule, mat, glm::mat4(1.0f), 31);
    EXPECT_EQ(frame.VisibleMeshes().size(), 3u);

    frame.camera.ShowLayer(5, false);
    auto visible = frame.VisibleMeshes();
    ASSERT_EQ(visible.size(), 2u);
    EXPECT_EQ(visible[0]->primitive, engine::PrimitiveType::Box);
    EXPECT_EQ(visible[1]->primitive, engine::PrimitiveType::Capsule);

    // Assigning the mask replaces all 32 bits, so layer 5, hidden above, is drawn again and layers
    // 0 and 31 drop out.
    frame.camera.cullingMask = 1u << 5;
    visible = frame.VisibleMeshes();
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(visible[0]->primitive, engine::PrimitiveType::Sphere);
    // Layers run from 0 to 31, one per mask bit. Other numbers must be answered without shifting
    // by them, which C++ leaves undefined.
    EXPECT_FALSE(frame.camera.DrawsLayer(32));
    EXPECT_FALSE(frame.camera.DrawsLayer(-1));
}

}  // namespace
