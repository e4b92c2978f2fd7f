#pragma once
// Scene loading. The build list is content/scenes/scenes.json ({"scenes": ["BootScene", ...]});
// index 0 is the boot scene and a scene named N is the file content/scenes/N.json.
//
// A load replaces the scene at the end of the frame in which it was asked for, so the step that
// asked finishes first: every object not kept by DontDestroyOnLoad is destroyed (OnDisable,
// OnDestroy), the new scene's objects are created, then their Awake/OnEnable run in execution
// order, then the scene-loaded listeners hear of it. Start follows in the next frame.
// A scene that is not in the list, or whose file is bad, is an error (logged) and the current
// scene stays. The time scale and gravity are the world's and are not touched by a load.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Scene {
    std::string name;    // empty before the first load
    int buildIndex = -1;  // index in the build list; -1 before the first load
    bool IsValid() const { return buildIndex >= 0; }
};

// An asynchronous load: progress rises to 0.9 when the scene is read and holds there until
// allowSceneActivation is true; the scene is then replaced at the end of that frame and the
// operation is done (progress 1). A load that fails (its scene is refused), that another load
// replaces, or whose world ends first, is done too, with the reason logged and kept in error();
// its progress stays where it got to. So nothing waits on an operation for ever.
class AsyncOperation {
public:
    bool allowSceneActivation = true;
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // Empty unless the load ended without loading its scene.
    const std::string& error() const { return error_; }

private:
    friend class World;
    float progress_ = 0.0f;
    bool done_ = false;
    std::string error_;
};

class SceneManager {
public:
    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    // Null (logged) when the scene is not in the build list.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    static Scene GetActiveScene();
    static int sceneCountInBuildSettings();
    // The build list, in order.
    static const std::vector<std::string>& BuildScenes();

    using LoadedListener = std::function<void(const Scene&)>;
    static int AddSceneLoadedListener(LoadedListener listener);
    static void RemoveSceneLoadedListener(int id);
};

}  // namespace engine
