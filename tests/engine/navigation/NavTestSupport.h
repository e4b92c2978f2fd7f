#pragma once
// Ground for the navigation tests, built in code: floors from the Plane shape and walls from the
// Box shape, each marked as navmesh geometry of an area.

#include <string>

#include "../EngineTestSupport.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/render/MeshFilter.h"

namespace enginetest {

// A flat floor at height `y`, `sizeX` by `sizeZ`, centred on (x, z).
inline engine::GameObject* MakeFloor(float x, float z, float sizeX, float sizeZ, const std::string& area = "Walkable",
                                     float y = 0.0f) {
    engine::GameObject* go = engine::GameObject::Create("Floor");
    go->transform().SetPosition({x, y, z});
    go->transform().SetLocalScale({sizeX / 10.0f, 1.0f, sizeZ / 10.0f});  // the Plane is 10 x 10
    go->AddComponent<engine::MeshFilter>()->SetMesh("Plane");
    go->AddComponent<engine::NavMeshSource>()->SetArea(area);
    return go;
}

// A box standing on the ground at (x, z): sizeX by sizeZ, `height` tall.
inline engine::GameObject* MakeWall(float x, float z, float sizeX, float sizeZ, float height = 2.0f,
                                    const std::string& area = "NotWalkable") {
    engine::GameObject* go = engine::GameObject::Create("Wall");
    go->transform().SetPosition({x, height / 2.0f, z});
    go->transform().SetLocalScale({sizeX, height, sizeZ});  // the Box is 1 x 1 x 1
    go->AddComponent<engine::MeshFilter>()->SetMesh("Box");
    go->AddComponent<engine::NavMeshSource>()->SetArea(area);
    return go;
}

// A 20 x 20 floor around the origin, split by a wall along x = 0 from z = -10 to z = 6: the way
// from one side to the other goes through the gap at z 6 to 10.
struct WalledFloor {
    static constexpr float kWallHalfWidth = 0.25f;
    static constexpr float kWallEndZ = 6.0f;

    static void Make() {
        MakeFloor(0.0f, 0.0f, 20.0f, 20.0f);
        MakeWall(0.0f, -2.0f, 2.0f * kWallHalfWidth, 16.0f);
    }
    // Inside the wall, or within half an agent's radius of it: the mesh keeps a whole radius
    // (0.5) away, so only a walk through the wall gets here.
    static bool TooCloseToWall(const glm::vec3& p) {
        return std::abs(p.x) < kWallHalfWidth + 0.25f && p.z < kWallEndZ + 0.25f;
    }
};

}  // namespace enginetest
