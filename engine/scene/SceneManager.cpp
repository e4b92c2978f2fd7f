/*
 * Turns a request for a scene, by name or by build index, into a pending load on the current
 * World. Both forms are checked against the build list, so only an index inside it reaches
 * RequestSceneLoad; a refused request is logged and leaves a load already waiting as it was. No
 * state is held here: the list, the active scene and the listeners live in World::Current().
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// An unknown name gives -1, which CheckIndex then refuses; for a name listed twice the first entry
// wins.
int IndexOf(const std::string& name) {
    const auto& scenes = World::Current().buildScenes();
    for (std::size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i] == name) return static_cast<int>(i);
    return -1;
}

// The text in asked serves only the log message.
bool CheckIndex(int buildIndex, const std::string& asked) {
    const int count = static_cast<int>(World::Current().buildScenes().size());
    if (buildIndex >= 0 && buildIndex < count) return true;
    LogError(Format("scene {0} cannot be loaded: it is not in the build list (scenes/scenes.json, {1} scenes)",
                    {asked, std::to_string(count)}));
    return false;
}

}  // namespace

void SceneManager::LoadScene(const std::string& name) {
    int index = IndexOf(name);
    if (CheckIndex(index, "\"" + name + "\"")) World::Current().RequestSceneLoad(index, nullptr);
}

void SceneManager::LoadScene(int buildIndex) {
    if (CheckIndex(buildIndex, std::to_string(buildIndex))) World::Current().RequestSceneLoad(buildIndex, nullptr);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    int index = IndexOf(name);
    if (!CheckIndex(index, "\"" + name + "\"")) return nullptr;
    return LoadSceneAsync(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (!CheckIndex(buildIndex, std::to_string(buildIndex))) return nullptr;
    auto operation = std::make_shared<AsyncOperation>();
    // The world shares this operation and writes progress and result into it while the caller
    // polls the same object.
    World::Current().RequestSceneLoad(buildIndex, operation);
    return operation;
}

Scene SceneManager::GetActiveScene() { return World::Current().activeScene(); }

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(World::Current().buildScenes().size()); }

const std::vector<std::string>& SceneManager::BuildScenes() { return World::Current().buildScenes(); }

int SceneManager::AddSceneLoadedListener(LoadedListener listener) {
    return World::Current().AddSceneLoadedListener(std::move(listener));
}

void SceneManager::RemoveSceneLoadedListener(int id) { World::Current().RemoveSceneLoadedListener(id); }

}  // namespace engine
