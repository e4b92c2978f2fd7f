#pragma once
// A world on the drawing fixtures' content folder (tests/fixtures/render/content).

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/Services.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshLibrary.h"

namespace rendertest {

class RenderWorldTest : public ::testing::Test {
protected:
    explicit RenderWorldTest(std::filesystem::path root = std::filesystem::path(TEST_FIXTURES_DIR) / "render" / "content")
    {
        engine::Services::SetContentRoot(root);
        world_ = std::make_unique<engine::World>();
    }
    ~RenderWorldTest() override {
        world_.reset();
        engine::MaterialLibrary::Clear();
        engine::MeshLibrary::Clear();
    }
    void Run(int frames, double dt = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i) world_->Step(dt);
    }
    // Loads a scene of the build list and steps the frame that applies it.
    void LoadNow(const std::string& scene) {
        engine::SceneManager::LoadScene(scene);
        world_->Step(1.0 / 60.0);
    }

    engine::Services::Scope services_;  // first, so it ends after the world
    std::unique_ptr<engine::World> world_;
};

}  // namespace rendertest
