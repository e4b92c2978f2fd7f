// The navmesh of an island the size of the first area: a 60 x 60 ground with a raised plateau
// and its ramp, forty rocks and trees standing on it and a row of walls, built from scratch the
// way a scene load builds it; and one path across it.
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/navigation/NavAreas.h"
#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavMesh.h"
#include "engine/render/Primitives.h"
#include "engine/time/Random.h"

namespace {

glm::mat4 Place(glm::vec3 at, glm::vec3 scale, float yawDegrees = 0.0f, float pitchDegrees = 0.0f) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
    m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    m = glm::rotate(m, glm::radians(pitchDegrees), glm::vec3(1, 0, 0));
    return glm::scale(m, scale);
}

engine::NavGeometry FirstAreaSizedIsland() {
    using engine::NavAreaTable;
    engine::NavGeometry g;
    const engine::Mesh plane = engine::MakePlane(10.0f, 10);
    const engine::Mesh box = engine::MakeBox();
    const engine::Mesh cylinder = engine::MakeCylinder(0.5f, 2.0f, 12);
    g.AddMesh(plane, Place({0, 0, 0}, {6, 1, 6}), NavAreaTable::kWalkable);
    // A plateau 1.5 up in one corner, reached by a ramp.
    g.AddMesh(box, Place({18, 0.75f, 18}, {14, 1.5f, 14}), NavAreaTable::kWalkable);
    g.AddMesh(plane, Place({18, 0.75f, 7.5f}, {0.4f, 1, 0.75f}, 0.0f, -11.0f), NavAreaTable::kWalkable);
    // Rocks and trees.
    engine::Random rng(11);
    for (int i = 0; i < 40; ++i) {
        const glm::vec3 at(rng.Range(-27.0f, 27.0f), 0.0f, rng.Range(-8.0f, 8.0f));
        if (i % 2 == 0)
            g.AddMesh(box, Place(at + glm::vec3(0, 0.6f, 0), {rng.Range(0.8f, 2.5f), 1.2f, rng.Range(0.8f, 2.5f)},
                                 rng.Range(0.0f, 90.0f)),
                      NavAreaTable::kNotWalkable);
        else
            g.AddMesh(cylinder, Place(at + glm::vec3(0, 1.5f, 0), {0.8f, 1.5f, 0.8f}), NavAreaTable::kNotWalkable);
    }
    // A broken wall across the middle.
    for (int i = 0; i < 5; ++i)
        g.AddMesh(box, Place({-24.0f + i * 10.0f, 1.0f, -12.0f}, {6, 2, 0.6f}), NavAreaTable::kNotWalkable);
    return g;
}

void BM_NavMeshBuildFirstAreaIsland(benchmark::State& state) {
    const engine::NavGeometry geometry = FirstAreaSizedIsland();
    engine::NavMesh mesh;
    for (auto _ : state) {
        const bool built = mesh.BuildFrom(geometry);
        benchmark::DoNotOptimize(built);
    }
    state.counters["triangles"] = static_cast<double>(geometry.triangleCount());
    state.counters["polygons"] = mesh.polygonCount();
    if (mesh.empty()) state.SkipWithError("the island gave no navmesh");
}
BENCHMARK(BM_NavMeshBuildFirstAreaIsland)->Unit(benchmark::kMillisecond);

void BM_NavMeshPathAcrossTheIsland(benchmark::State& state) {
    engine::NavMesh mesh;
    mesh.BuildFrom(FirstAreaSizedIsland());
    engine::NavMeshPath path;
    for (auto _ : state) {
        const bool found = mesh.Path({-27, 0, -27}, {20, 1.5f, 20}, engine::NavMesh::AllAreas, path);
        benchmark::DoNotOptimize(found);
    }
    state.counters["corners"] = static_cast<double>(path.corners.size());
    if (path.status != engine::NavMeshPathStatus::PathComplete) state.SkipWithError("no complete path across");
}
BENCHMARK(BM_NavMeshPathAcrossTheIsland)->Unit(benchmark::kMicrosecond);

}  // namespace
