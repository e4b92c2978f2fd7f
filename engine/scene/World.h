#pragma once
// The World owns every live object (the loaded scene's and the persistent ones), the clock,
// the calls by name, the coroutines and the systems of the other engine parts, and runs frames.
//
// One frame, World::Step(dt):
//   1. Input systems.
//   2. Physics: the accumulator gains dt × timeScale; while it holds a step (fixedDeltaTime) and
//      at most 8 times: FixedUpdate of every behaviour, the physics-step systems, the trigger
//      systems. At a time scale of 1e-5 or less it gains nothing, so no step runs. What is left
//      over after 8 steps is dropped, so a long frame cannot snowball into later ones.
//   3. Pending Starts (execution order, ties in scene order), then Update.
//   4. Calls by name that are due, then coroutines waiting for the next frame, for scaled or
//      real seconds, or for a condition.
//   5. Animation systems.  6. The world's scheduler (tweens, DeferredCalls, its repeating
//      timers), tween systems, then timer systems.
//   7. LateUpdate.  8. Drawing systems (only windowed runs register any).
//   9. End of frame: end-of-frame coroutines, delayed Destroys that are due, destruction, then a
//      pending scene change.
// "Every behaviour" in 2, 3 and 7 means every started behaviour enabled on an active object that
// is not being destroyed, among those whose class has that hook (see ComponentRegistry): a
// behaviour without Update costs nothing in the Update pass.
//
// No frame can be held by work that keeps falling due: Starts made by Starts run for a bounded
// number of rounds (the rest wait for the next frame), calls by name and timers have a shortest
// interval and a bound per frame (TimeTolerance.h), destruction runs a bounded number of rounds.
//
// The current world is the one the statics (Time, SceneManager, Object::Destroy, searches) act
// on: the most recently constructed one that still lives.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/CallScheduler.h"
#include "engine/core/CoroutineRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneContent.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateRef.h"
#include "engine/tween/Scheduler.h"

namespace engine {

enum class FramePhase {
    Input,        // 1
    PhysicsStep,  // 2, once per physics step, after FixedUpdate
    Triggers,     // 2, once per physics step, after the physics step
    Animation,    // 5
    Tweens,       // 6, after the main Scheduler (tweens, DeferredCalls, its repeating timers)
    Timers,       // 6, repeating timers, after the tweens
    Drawing,      // 8
};

// What a system is told each time it runs. In the physics phases deltaTime is fixedDeltaTime.
struct FrameTime {
    float deltaTime = 0.0f;          // scaled
    float unscaledDeltaTime = 0.0f;  // real
};

class World {
public:
    World();
    // Destroys every object (OnDisable, OnDestroy), then stops being current.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The current world. Calling it with none alive is a programming error (aborts).
    static World& Current();
    static World* CurrentOrNull();

    // One frame of `dt` real seconds (see the frame order above).
    void Step(double dt);

    // ---- systems of the other engine parts ----
    using System = std::function<void(const FrameTime&)>;
    int AddSystem(FramePhase phase, System system);
    void RemoveSystem(int id);

    // The world's one T (the per-world state of another engine subsystem: the physics simulation,
    // the navmesh), made on first use (with T(World&) when T takes the world). Subsystems are
    // destroyed with the world, after its objects, the latest made first.
    template <class T>
    T& Subsystem();
    // A step an engine part registers once (at start-up) to derive world-wide data from a scene's
    // objects: every scene load runs the steps after the scene's objects exist, before any Awake.
    using SceneBuildStep = std::function<void(World&)>;
    static void AddSceneBuildStep(SceneBuildStep step);

    // ---- objects ----
    GameObject* CreateGameObject(const std::string& name = "GameObject");
    // The live object with that instance id, or null.
    GameObject* FindByInstanceId(std::uint64_t id) const;
    const std::vector<GameObject*>& roots() const { return roots_; }
    std::size_t objectCount() const { return objects_.size(); }
    // Visits objects depth first in scene order; `visit` returns false to stop. Inactive objects
    // (and their children) are skipped unless asked for.
    void ForEachObject(bool includeInactive, const std::function<bool(GameObject&)>& visit) const;

    // Copies a live object or a template (see Object::Instantiate). With a pose, the copy's
    // root is placed there (world space) before its Awake runs.
    struct Pose {
        glm::vec3 position;
        glm::quat rotation;
    };
    GameObject* Instantiate(const GameObject& original, Transform* parent, const std::optional<Pose>& pose = {});
    GameObject* Instantiate(const TemplateRef& templ, Transform* parent, const std::optional<Pose>& pose = {});
    void Destroy(GameObject* object, float delay);
    void Destroy(Component* component, float delay);
    void DontDestroyOnLoad(GameObject* object);

    // Tells every active, enabled behaviour that the application was paused or resumed.
    void NotifyApplicationPause(bool paused);

    // ---- time, physics settings ----
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    // Physics steps run since the world began.
    std::uint64_t physicsStepCount() const { return physicsSteps_; }
    glm::vec3 gravity() const { return gravity_; }
    void SetGravity(glm::vec3 g) { gravity_ = g; }
    LayerTable& layers() { return layers_; }

    CallScheduler& calls() { return calls_; }
    CoroutineRunner& coroutines() { return coroutines_; }
    // The main scheduler (Scheduler::Main() while this world is current): updated by this
    // world's frames, emptied when the world ends.
    Scheduler& scheduler() { return scheduler_; }
    CoroutineClock coroutineClock() const;

    // ---- scenes (SceneManager is the game's door to these) ----
    Scene activeScene() const { return activeScene_; }
    const std::vector<std::string>& buildScenes();
    // Reads and builds a scene now, without adding it; false (logged) when it is missing or bad.
    bool ReadScene(const std::string& name, StagedContent& out);
    void RequestSceneLoad(int buildIndex, std::shared_ptr<AsyncOperation> operation);
    int AddSceneLoadedListener(SceneManager::LoadedListener listener);
    void RemoveSceneLoadedListener(int id);

private:
    friend class GameObject;
    friend class Behaviour;
    friend class Transform;

    struct SystemEntry {
        int id;
        FramePhase phase;
        System run;
    };
    struct DelayedDestroy {
        double due;  // scaled time
        Ref<GameObject> object;
        Ref<Component> component;
    };
    struct PendingLoad {
        int buildIndex = -1;
        std::shared_ptr<AsyncOperation> operation;  // null for a synchronous load
        std::optional<StagedContent> staged;        // read, waiting for activation
        bool failed = false;
    };

    void RunSystems(FramePhase phase, const FrameTime& t);
    void RunPhysics(double dt);
    void RunStarts();
    // Runs `hook` on the behaviours of `list` (a snapshot: what is added during the pass waits)
    // that are started, enabled on an active object and not being destroyed.
    static void RunHook(const std::vector<Behaviour*>& list, void (Behaviour::*hook)());
    void EndOfFrame();

    // Lifecycle.
    // Moves built content into the world (under `parent`, or at the top level); returns the
    // objects that became active, depth first. No hook has run yet.
    std::vector<GameObject*> Adopt(StagedContent& staged, Transform* parent);
    GameObject* FinishCopy(StagedContent& staged, Transform* parent, const std::optional<Pose>& pose);
    // The root of the template's prototype, built on first use; null (logged) when the template
    // is missing or bad.
    const GameObject* LoadTemplate(const std::string& name);
    void RegisterBehaviour(Behaviour* b);
    // Recomputes inDestroyedTree_ for `root` and everything under it, from its parent's.
    static void RefreshDestroyedTree(GameObject& root);
    static void CollectDepthFirst(GameObject& root, std::vector<GameObject*>& out);
    void RefreshActive(GameObject& root, std::vector<GameObject*>& becameActive,
                       std::vector<GameObject*>& becameInactive);
    void AwakeAndEnable(const std::vector<GameObject*>& objects);
    void AwakeAndEnable(std::vector<Behaviour*> behaviours);
    void EnableBehaviour(Behaviour& b);
    void DisableObjects(const std::vector<GameObject*>& objects);
    void DeliverDisable(Behaviour& b);
    void OnParentChanged(GameObject& object, Transform* oldParent);
    void AttachRuntimeComponent(GameObject& object, Component& component);
    void QueueDestroy(GameObject* object);
    void QueueDestroy(Component* component);
    void ProcessDestroys();
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void ForgetBehaviours(const std::vector<Behaviour*>& dead);
    void DestroyAllObjects(bool keepPersistent);
    void ApplyPendingLoad();
    // Ends a load that will not happen: done, with `error` kept on it and logged at `level`.
    static void EndFailedLoad(AsyncOperation& operation, const std::string& error, LogLevel level = LogLevel::Error);
    void RunMethod(void* target, const std::string& method);

    World* previous_;  // the world that was current before this one
    TimeState time_;
    double physicsAccumulator_ = 0.0;
    std::uint64_t physicsSteps_ = 0;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    LayerTable layers_;

    std::unordered_map<std::uint64_t, std::unique_ptr<GameObject>> objects_;  // every object in the world
    std::vector<GameObject*> roots_;        // top-level objects in scene order (persistent ones included)
    std::vector<Behaviour*> behaviours_;    // every behaviour, by (execution order, creation order)
    // The behaviours whose class has Update, FixedUpdate, LateUpdate: each a subsequence of
    // behaviours_ in the same order, kept as behaviours come and go.
    std::vector<Behaviour*> updaters_;
    std::vector<Behaviour*> fixedUpdaters_;
    std::vector<Behaviour*> lateUpdaters_;
    std::vector<Behaviour*> pendingStart_;  // enabled on an active object, Start not run yet
    std::vector<Ref<GameObject>> destroyObjects_;  // Destroy()ed, gone at the end of the frame
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<DelayedDestroy> delayedDestroys_;

    std::vector<SystemEntry> systems_;
    int nextSystemId_ = 1;
    struct SubsystemEntry {
        const std::type_info* type;
        std::shared_ptr<void> object;  // a T, for the T that `type` names
    };
    std::vector<SubsystemEntry> subsystems_;  // in the order they were made
    CallScheduler calls_;
    CoroutineRunner coroutines_;
    Scheduler scheduler_;

    Scene activeScene_;
    std::optional<std::vector<std::string>> buildScenes_;  // read on first use
    std::optional<PendingLoad> pendingLoad_;
    std::vector<std::pair<int, SceneManager::LoadedListener>> sceneLoadedListeners_;
    int nextListenerId_ = 1;
    // Template name -> its prototype: built from the file once, never in the world, so no hook,
    // search or frame ever reaches it; Instantiate copies it.
    std::unordered_map<std::string, StagedContent> templates_;
    bool tearingDown_ = false;
};

template <class T>
T& World::Subsystem() {
    for (const SubsystemEntry& s : subsystems_)
        if (*s.type == typeid(T)) return *static_cast<T*>(s.object.get());
    std::shared_ptr<T> made;
    if constexpr (std::is_constructible_v<T, World&>) made = std::make_shared<T>(*this);
    else made = std::make_shared<T>();
    T& subsystem = *made;
    subsystems_.push_back({&typeid(T), std::move(made)});
    return subsystem;
}

// ---- Object templates that need the world ----

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    World::Current().ForEachObject(includeInactive, [&](GameObject& go) {
        found = go.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> found;
    World::Current().ForEachObject(includeInactive, [&](GameObject& go) {
        for (T* t : go.GetComponents<T>()) found.push_back(t);
        return true;
    });
    return found;
}

namespace detail {
// The object of `copyRoot`'s tree at the same place as `original` is in `originalRoot`'s.
Component* MatchingComponent(const Component& original, GameObject& copyRoot);
}  // namespace detail

template <class T>
T* Object::Instantiate(const T& original, Transform* parent) {
    GameObject* copy = Instantiate(original.gameObject(), parent);
    return copy ? static_cast<T*>(detail::MatchingComponent(original, *copy)) : nullptr;
}

template <class T>
T* Object::Instantiate(const T& original, glm::vec3 position, glm::quat rotation, Transform* parent) {
    GameObject* copy = Instantiate(original.gameObject(), position, rotation, parent);
    return copy ? static_cast<T*>(detail::MatchingComponent(original, *copy)) : nullptr;
}

template <class T>
T* Object::InstantiateAs(const TemplateRef& templ, glm::vec3 position, glm::quat rotation, Transform* parent) {
    GameObject* copy = Instantiate(templ, position, rotation, parent);
    return copy ? copy->GetComponent<T>() : nullptr;
}

}  // namespace engine
