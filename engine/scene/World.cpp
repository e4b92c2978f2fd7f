/*
 * Owns the game's objects and drives them frame by frame: Step moves the clocks, runs systems,
 * physics, Starts, updates and timed work in a fixed order, and ends with queued destroys and any
 * waiting scene load. Content arrives as StagedContent, is linked in by Adopt and only then woken,
 * so its hooks find a complete tree. Behaviours are kept in lists sorted by execution order, and
 * the update passes walk copies because a hook may change those lists. Destroy only marks and
 * queues, so raw pointers in such a copy stay good until the end of the frame.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <unordered_set>

#include "engine/assets/TextAssets.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/TimeTolerance.h"

namespace engine {
namespace {

// The constructor saves the world found here and the destructor can put it back, while Step makes
// its own world current for the length of the call.
World* g_current = nullptr;

// Bounds the catching up after a long frame, so that slow physics cannot make the next frame
// longer still.
constexpr int kMaxPhysicsStepsPerFrame = 8;
// Rounds of Starts in one frame: the Starts due, then those of behaviours made by them, and so
// on. Deeper chains go on in the next frame, so a Start that always makes another cannot hold it.
constexpr int kMaxStartRounds = 10;
// At or below this time scale the world counts as paused for physics: no step accumulates.
constexpr float kPausedTimeScale = 1e-5f;

// A behaviour without a ComponentType counts as order 0.
int OrderOf(const Behaviour* b) { return b->type() ? b->type()->executionOrder : 0; }

// The list is built on first use, so a step can be added even during static initialization. It is
// shared by all worlds.
std::vector<World::SceneBuildStep>& SceneBuildSteps() {
    static std::vector<World::SceneBuildStep> steps;
    return steps;
}

}  // namespace

World::World()
    : previous_(g_current),
      calls_([this](void* target, const std::string& method) { RunMethod(target, method); },
             [](const void* target) { return static_cast<const Behaviour*>(target)->name(); }) {
    g_current = this;
    layers_.LoadFromContent();
}

World::~World() {
    // From here on ApplyPendingLoad does nothing, whatever the hooks below ask for.
    tearingDown_ = true;
    if (pendingLoad_ && pendingLoad_->operation) {
        // Quitting while a load waits is no fault of the content: a warning.
        EndFailedLoad(*pendingLoad_->operation,
                      Format("the load of scene \"{0}\" did not happen: its world ended first",
                             {buildScenes()[pendingLoad_->buildIndex]}),
                      LogLevel::Warning);
    }
    pendingLoad_.reset();
    // The objects go while the subsystems still exist, because OnDisable and OnDestroy run here
    // and may use them. The subsystems are then removed one by one from the back of the list.
    DestroyAllObjects(false);
    coroutines_.StopAll();
    while (!subsystems_.empty()) subsystems_.pop_back();
    // If a world created later has become the current one, it stays so.
    if (g_current == this) g_current = previous_;
}

// Ends the program instead of returning null, so callers can use the reference unchecked;
// CurrentOrNull is for those that can do without a world.
World& World::Current() {
    if (!g_current) {
        LogError("no World exists: create one before using objects, time or scenes");
        std::abort();
    }
    return *g_current;
}

World* World::CurrentOrNull() { return g_current; }

// ---------------------------------------------------------------- the frame

void World::Step(double dt) {
    // Written as a negation so that NaN, for which the comparison is false, becomes 0 along with
    // negative values.
    if (!(dt >= 0.0)) dt = 0.0;
    World* outer = g_current;
    g_current = this;

    time_.frameCount += 1;
    time_.unscaledDeltaTime = static_cast<float>(dt);
    // With dt 0.02 and a time scale of 0.5, deltaTime is 0.01 while unscaledDeltaTime stays 0.02.
    time_.deltaTime = static_cast<float>(dt * time_.timeScale);
    time_.time += dt * time_.timeScale;
    time_.unscaledTime += dt;
    time_.realtimeSinceStartup += dt;
    // Copied once, so the systems of this frame get the same values even if a hook changes the
    // time scale; RunPhysics and the scheduler read the scale when their turn comes.
    const FrameTime frame{time_.deltaTime, time_.unscaledDeltaTime};

    RunSystems(FramePhase::Input, frame);  // 1
    RunPhysics(dt);                        // 2

    // Starts come before Update, so a behaviour that is started here is updated in the same frame.
    // Physics has already run, and RunHook skips what has not started, so its first FixedUpdate
    // comes in a later frame.
    RunStarts();  // 3
    RunHook(updaters_, &Behaviour::Update);

    calls_.RunDue(time_.time);                        // 4
    coroutines_.ResumeFrameWaits(coroutineClock());

    RunSystems(FramePhase::Animation, frame);  // 5
    // 6: the game's tweens, DeferredCalls and repeating timers, then the systems of the phase.
    scheduler_.Update(dt, dt * time_.timeScale);
    RunSystems(FramePhase::Tweens, frame);
    RunSystems(FramePhase::Timers, frame);

    RunHook(lateUpdaters_, &Behaviour::LateUpdate);  // 7

    RunSystems(FramePhase::Drawing, frame);  // 8
    EndOfFrame();                            // 9

    g_current = outer;
}

void World::RunSystems(FramePhase phase, const FrameTime& t) {
    // Copied: a system may add or remove systems.
    std::vector<SystemEntry> run;
    for (const SystemEntry& s : systems_)
        if (s.phase == phase) run.push_back(s);
    for (const SystemEntry& s : run) {
        // Looked up again in the live list: a system removed by one that ran just before is
        // skipped, and one added now waits for the next pass of its phase.
        bool stillThere = false;
        for (const SystemEntry& e : systems_) stillThere = stillThere || e.id == s.id;
        if (stillThere) s.run(t);
    }
}

void World::RunPhysics(double dt) {
    if (time_.timeScale > kPausedTimeScale) physicsAccumulator_ += dt * time_.timeScale;
    const double step = time_.fixedDeltaTime;
    // The second value is the unscaled time one step stands for: a step of 0.02 at time scale 0.5
    // covers 0.04 seconds.
    const FrameTime fixed{time_.fixedDeltaTime, time_.timeScale > 0.0f ? time_.fixedDeltaTime / time_.timeScale : 0.0f};
    int steps = 0;
    // The small tolerance lets a step run when rounding has left the sum a hair short of it.
    while (physicsAccumulator_ + 1e-9 >= step && steps < kMaxPhysicsStepsPerFrame) {
        physicsAccumulator_ -= step;
        ++steps;
        ++physicsSteps_;
        time_.inFixedStep = true;
        RunHook(fixedUpdaters_, &Behaviour::FixedUpdate);
        RunSystems(FramePhase::PhysicsStep, fixed);
        RunSystems(FramePhase::Triggers, fixed);
        time_.inFixedStep = false;
    }
    // True only when the step limit ended the loop. Whole steps are dropped and the fraction kept:
    // with a step of 0.02 and 0.25 gathered, eight steps take 0.16, and of the 0.09 left 0.01
    // stays.
    if (physicsAccumulator_ >= step) physicsAccumulator_ = std::fmod(physicsAccumulator_, step);
    // A step taken within the tolerance leaves a tiny negative rest.
    if (physicsAccumulator_ < 0.0) physicsAccumulator_ = 0.0;
}

void World::RunStarts() {
    for (int round = 0; !pendingStart_.empty(); ++round) {
        if (round == kMaxStartRounds) {
            LogError(Format("Starts made more behaviours to start {0} rounds deep in one frame; the {1} left start "
                            "in the next frame",
                            {std::to_string(kMaxStartRounds), std::to_string(pendingStart_.size())}));
            return;
        }
        std::vector<Behaviour*> batch;
        // Behaviours enabled by the Starts below go into the emptied list and form the next round.
        batch.swap(pendingStart_);
        std::stable_sort(batch.begin(), batch.end(), [](const Behaviour* a, const Behaviour* b) {
            // Lower execution order starts first, and serial_ decides between equals, so the order
            // in which they were enabled does not matter.
            if (OrderOf(a) != OrderOf(b)) return OrderOf(a) < OrderOf(b);
            return a->serial_ < b->serial_;
        });
        // Cleared before the first Start runs, so that a behaviour skipped below is queued again
        // by EnableBehaviour when it is next switched on.
        for (Behaviour* b : batch) b->startQueued_ = false;
        for (Behaviour* b : batch) {
            // An earlier Start may have switched this one off or destroyed it. If it was switched
            // off and on again before its turn, it is also queued for the next round, where
            // started_ prevents a second Start.
            if (b->started_ || !b->isActiveAndEnabled() || b->destroyRequested()) continue;
            b->started_ = true;
            b->Start();
        }
    }
}

void World::RunHook(const std::vector<Behaviour*>& list, void (Behaviour::*hook)()) {
    // A hook may add behaviours, which would upset a walk over the live list; the new ones are
    // first called in the next pass.
    const std::vector<Behaviour*> snapshot = list;
    for (Behaviour* b : snapshot) {
        const GameObject& go = *b->gameObject_;
        // The flags are read just before each call, so what an earlier hook in this pass switched
        // off or destroyed is left out. inDestroyedTree_ covers objects whose ancestor is to be
        // destroyed.
        if (b->started_ && b->enabled_ && go.activeInHierarchy_ && !go.inDestroyedTree_ && !b->destroyRequested_)
            (b->*hook)();
    }
}

void World::EndOfFrame() {
    coroutines_.ResumeEndOfFrame(coroutineClock());

    std::vector<DelayedDestroy> due;
    for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
        if (IsDue(time_.time, it->due)) {
            due.push_back(std::move(*it));
            it = delayedDestroys_.erase(it);
        } else {
            ++it;
        }
    }
    for (DelayedDestroy& d : due) {
        // An entry holds either an object or a component, and a reference whose target is already
        // gone gives null, so such an entry does nothing.
        if (GameObject* go = d.object.get()) QueueDestroy(go);
        if (Component* c = d.component.get()) QueueDestroy(c);
    }

    // Queued destroys come before the load, so an object destroyed in this frame is gone before
    // the new scene arrives, even if it was marked to survive loads.
    ProcessDestroys();
    ApplyPendingLoad();
}

CoroutineClock World::coroutineClock() const {
    return CoroutineClock{time_.time, time_.realtimeSinceStartup, time_.frameCount};
}

int World::AddSystem(FramePhase phase, System system) {
    int id = nextSystemId_++;
    systems_.push_back({id, phase, std::move(system)});
    return id;
}

void World::RemoveSystem(int id) {
    std::erase_if(systems_, [id](const SystemEntry& s) { return s.id == id; });
}

void World::AddSceneBuildStep(SceneBuildStep step) { SceneBuildSteps().push_back(std::move(step)); }

// ---------------------------------------------------------------- objects

GameObject* World::CreateGameObject(const std::string& name) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(this, name));
    GameObject* go = owned.get();
    go->inWorld_ = true;
    // A new object has no parent and no behaviours, so it is active at once and there is nothing
    // to wake.
    go->activeInHierarchy_ = true;
    objects_.emplace(go->instanceId(), std::move(owned));
    roots_.push_back(go);
    return go;
}

GameObject* World::FindByInstanceId(std::uint64_t id) const {
    auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : it->second.get();
}

void World::ForEachObject(bool includeInactive, const std::function<bool(GameObject&)>& visit) const {
    // Recursion with an explicit stack, children in sibling order.
    std::vector<GameObject*> stack;
    // Pushed in reverse, so that the first root is on top of the stack and visited first.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        // Its children are not pushed either, so an inactive object hides its whole subtree.
        if (!includeInactive && !go->activeInHierarchy_) continue;
        // A visitor that returns false ends the whole walk, not just this branch.
        if (!visit(*go)) return;
        const auto& children = go->transform_.children_;
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
}

void World::CollectDepthFirst(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform_.children_) CollectDepthFirst(child->gameObject(), out);
}

// Moves the staged objects into the world and returns those that became active. No hook runs here:
// the caller places the tree first if it needs to, then passes the result to AwakeAndEnable.
std::vector<GameObject*> World::Adopt(StagedContent& staged, Transform* parent) {
    for (auto& owned : staged.objects) {
        GameObject* go = owned.get();
        go->world_ = this;
        go->inWorld_ = true;
        for (auto& c : go->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) RegisterBehaviour(b);
        // Only the owning pointer moves; the object keeps its address, so the links between staged
        // objects stay good.
        objects_.emplace(go->instanceId(), std::move(owned));
    }
    std::vector<GameObject*> becameActive;
    std::vector<GameObject*> becameInactive;
    for (GameObject* root : staged.roots) {
        if (parent) {
            // Linked directly and not through SetParent, so the staged local values are kept and
            // OnParentChanged is not called for a tree that is still being entered.
            root->transform_.parent_ = parent;
            parent->children_.push_back(&root->transform_);
        } else {
            roots_.push_back(root);
        }
        RefreshDestroyedTree(*root);
        RefreshActive(*root, becameActive, becameInactive);
    }
    staged.objects.clear();
    staged.roots.clear();
    return becameActive;
}

void World::RegisterBehaviour(Behaviour* b) {
    // The new one goes last of its execution order, in every list it belongs to.
    const int order = OrderOf(b);
    auto insert = [b, order](std::vector<Behaviour*>& list) {
        // upper_bound finds the place after all equal orders: in a list with orders 0, 0, 5 a new
        // 0 goes to position 2.
        auto at = std::upper_bound(list.begin(), list.end(), order,
                                   [](int o, const Behaviour* other) { return o < OrderOf(other); });
        list.insert(at, b);
    };
    insert(behaviours_);
    // The hook lists hold only types that have the hook, so RunHook spends no time on the others.
    if (const ComponentType* type = b->type()) {
        if (type->hasUpdate) insert(updaters_);
        if (type->hasFixedUpdate) insert(fixedUpdaters_);
        if (type->hasLateUpdate) insert(lateUpdaters_);
    }
}

// Works the mark out afresh from the parent's, so an object moved out of a dying tree loses it
// unless its own destruction was asked for.
void World::RefreshDestroyedTree(GameObject& root) {
    const Transform* parent = root.transform_.parent_;
    const bool parentDestroyed = parent && parent->gameObject().inDestroyedTree_;
    struct Walk {
        void operator()(GameObject& go, bool ancestorDestroyed) const {
            go.inDestroyedTree_ = go.destroyRequested_ || ancestorDestroyed;
            for (Transform* child : go.transform_.children_) (*this)(child->gameObject(), go.inDestroyedTree_);
        }
    };
    Walk{}(root, parentDestroyed);
}

// Sets flags and appends the objects whose state changed, but calls no hook. The callers run the
// hooks afterwards, when the flags of the whole tree agree.
void World::RefreshActive(GameObject& root, std::vector<GameObject*>& becameActive,
                          std::vector<GameObject*>& becameInactive) {
    struct Walk {
        std::vector<GameObject*>& on;
        std::vector<GameObject*>& off;
        void operator()(GameObject& go, bool parentActive) {
            // activeSelf_ is only the object's own switch: a child that is on under a parent that
            // is off is still inactive here.
            bool now = go.inWorld_ && go.activeSelf_ && parentActive;
            if (now != go.activeInHierarchy_) {
                go.activeInHierarchy_ = now;
                (now ? on : off).push_back(&go);
            }
            for (Transform* child : go.transform_.children_) (*this)(child->gameObject(), now);
        }
    };
    Transform* parent = root.transform_.parent_;
    bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : true;
    Walk{becameActive, becameInactive}(root, parentActive);
}

void World::AwakeAndEnable(const std::vector<GameObject*>& objects) {
    std::vector<Behaviour*> behaviours;
    for (GameObject* go : objects)
        for (auto& c : go->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.push_back(b);
    // Sorted across all the objects, so a behaviour of order -10 deep in the tree wakes before one
    // of order 0 on the root; equal orders keep the order of the objects given.
    std::stable_sort(behaviours.begin(), behaviours.end(),
                     [](const Behaviour* a, const Behaviour* b) { return OrderOf(a) < OrderOf(b); });
    AwakeAndEnable(std::move(behaviours));
}

void World::AwakeAndEnable(std::vector<Behaviour*> behaviours) {
    for (Behaviour* b : behaviours) {
        GameObject& go = b->gameObject();
        // An earlier Awake may have switched this object off: it wakes when it is switched on.
        if (!go.activeInHierarchy_) continue;
        if (!b->awoken_) {
            // Set before the call, so that an Awake which switches its object off and on again
            // does not wake the behaviour twice.
            b->awoken_ = true;
            b->Awake();
        }
        // Tested again because Awake may have switched the object or the behaviour off, or
        // OnEnable may already have been delivered during it. Each behaviour gets its OnEnable
        // here right after its own Awake, before the next one wakes.
        if (go.activeInHierarchy_ && b->enabled_ && !b->enableDelivered_) EnableBehaviour(*b);
    }
}

void World::EnableBehaviour(Behaviour& b) {
    b.enableDelivered_ = true;
    ++b.enableCount_;
    // started_ is not reset by switching off, so Start runs once in a lifetime, and startQueued_
    // keeps the behaviour from being queued twice.
    if (!b.started_ && !b.startQueued_) {
        b.startQueued_ = true;
        pendingStart_.push_back(&b);
    }
    b.OnEnable();
}

void World::DeliverDisable(Behaviour& b) {
    // OnDisable answers a delivered OnEnable, so the destroy code can call this for a behaviour
    // that is already off.
    if (!b.enableDelivered_) return;
    b.enableDelivered_ = false;
    b.OnDisable();
}

void World::DisableObjects(const std::vector<GameObject*>& objects) {
    for (GameObject* go : objects) {
        // Walks by index because an OnDisable may add a component, which can move the vector's
        // storage and would invalidate an iterator.
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            // An OnDisable before this one may have switched the object back on (and enabled
            // again those it had reached): the rest are still enabled and stay so.
            if (go->activeInHierarchy_) break;
            auto* b = dynamic_cast<Behaviour*>(go->components_[i].get());
            if (!b) continue;
            // Coroutines are stopped even if OnEnable was never delivered.
            coroutines_.StopAllOf(b);
            DeliverDisable(*b);
        }
    }
}

// Called once the links are already changed, which is why the old parent has to be passed in. A
// null parent, old or new, means the top level, and roots_ is corrected to match.
void World::OnParentChanged(GameObject& object, Transform* oldParent) {
    Transform* newParent = object.transform_.parent_;
    if (!oldParent) std::erase(roots_, &object);
    if (!newParent) roots_.push_back(&object);
    RefreshDestroyedTree(object);
    std::vector<GameObject*> on, off;
    RefreshActive(object, on, off);
    DisableObjects(off);
    AwakeAndEnable(on);
}

void World::AttachRuntimeComponent(GameObject& object, Component& component) {
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (!b) return;
    RegisterBehaviour(b);
    // On an inactive object the behaviour is only registered; its Awake waits until the object is
    // switched on.
    if (object.activeInHierarchy_) AwakeAndEnable(std::vector<Behaviour*>{b});
}

void World::NotifyApplicationPause(bool paused) {
    // A copy, since a hook may add behaviours to the list.
    std::vector<Behaviour*> snapshot = behaviours_;
    for (Behaviour* b : snapshot)
        if (b->isActiveAndEnabled()) b->OnApplicationPause(paused);
}

// ---------------------------------------------------------------- copies

GameObject* World::FinishCopy(StagedContent& staged, Transform* parent, const std::optional<Pose>& pose) {
    // Read first, because Adopt empties staged.roots.
    GameObject* root = staged.roots.front();
    std::vector<GameObject*> on = Adopt(staged, parent);
    // The pose is in world space, so the parent has to be linked already; and it is set before the
    // hooks, so that Awake sees the final place.
    if (pose) root->transform_.SetPositionAndRotation(pose->position, pose->rotation);
    AwakeAndEnable(on);
    return root;
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent, const std::optional<Pose>& pose) {
    StagedContent staged;
    ContentBuilder::CopyTree(*this, original, staged);
    if (!parent && !pose) {
        // A copy at the top level stands where the original stands in the world.
        Transform& t = staged.roots.front()->transform_;
        // The copied local values are relative to the original's parent, which the copy does not
        // have. An original at (1, 0, 0) under an unrotated, unscaled parent at (5, 0, 0) gives a
        // copy at (6, 0, 0).
        t.localPosition_ = original.transform().position();
        t.localRotation_ = original.transform().rotation();
    }
    return FinishCopy(staged, parent, pose);
}

// The prototype stays staged and is never adopted, so its behaviours are neither registered nor
// woken; it serves only as a source for CopyTree. A failure is not cached, so the next request
// tries again.
const GameObject* World::LoadTemplate(const std::string& name) {
    auto cached = templates_.find(name);
    if (cached != templates_.end()) return cached->second.roots.front();
    const std::string file = "templates/" + name + ".json";
    std::optional<std::string> text = TextAssets::Load(file);
    if (!text) {
        LogError(Format("template \"{0}\" cannot be copied: it is missing", {name}));
        return nullptr;
    }
    ordered_json tree;
    std::vector<std::string> errors;
    StagedContent prototype;
    if (!ContentBuilder::Parse(*text, file, tree, errors)) {
        for (const std::string& e : errors) LogError(e);
        return nullptr;
    }
    if (!ContentBuilder::BuildTree(*this, tree, file, prototype, errors)) {
        for (const std::string& e : errors) LogError(e);
        LogError(Format("template \"{0}\" refused: {1} error(s)", {name, std::to_string(errors.size())}));
        return nullptr;
    }
    // Moving the prototype into the cache moves only the owning pointers, so its roots still point
    // at the right objects.
    return templates_.emplace(name, std::move(prototype)).first->second.roots.front();
}

GameObject* World::Instantiate(const TemplateRef& templ, Transform* parent, const std::optional<Pose>& pose) {
    if (templ.empty()) {
        LogError("Instantiate: the template is not set");
        return nullptr;
    }
    const GameObject* prototype = LoadTemplate(templ.name);
    if (!prototype) return nullptr;
    StagedContent staged;
    ContentBuilder::CopyTree(*this, *prototype, staged);
    return FinishCopy(staged, parent, pose);
}

// ---------------------------------------------------------------- destruction

void World::Destroy(GameObject* object, float delay) {
    if (!object) return;
    if (delay > 0.0f) {
        // The due time is on the scaled clock, so the delay stands still while the time scale is
        // 0. The reference does not keep the object alive, and it may be destroyed sooner by other
        // means.
        delayedDestroys_.push_back({time_.time + delay, Ref<GameObject>(object), {}});
        return;
    }
    QueueDestroy(object);
}

void World::Destroy(Component* component, float delay) {
    if (!component) return;
    if (dynamic_cast<Transform*>(component)) {
        LogError(Format("Destroy: the Transform of \"{0}\" cannot be removed; destroy the object instead",
                        {component->name()}));
        return;
    }
    if (delay > 0.0f) {
        delayedDestroys_.push_back({time_.time + delay, {}, Ref<Component>(component)});
        return;
    }
    QueueDestroy(component);
}

void World::QueueDestroy(GameObject* object) {
    // A repeated request is ignored, so the object is queued once.
    if (object->destroyRequested_) return;
    object->destroyRequested_ = true;
    // Marks the whole subtree at once, so RunHook skips it for the rest of the frame, although the
    // objects exist until ProcessDestroys.
    RefreshDestroyedTree(*object);
    destroyObjects_.emplace_back(object);
}

// Marks only the component; its object and the other components go on as before.
void World::QueueDestroy(Component* component) {
    if (component->destroyRequested_) return;
    component->destroyRequested_ = true;
    destroyComponents_.emplace_back(component);
}

void World::ProcessDestroys() {
    // OnDestroy may destroy more; those go in the same frame. The bound only stops a hook that
    // keeps making and destroying objects forever.
    for (int round = 0; round < 100 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++round) {
        std::vector<Ref<GameObject>> objects;
        std::vector<Ref<Component>> components;
        // Swapped out, so requests made by the hooks below gather in the empty lists for the next
        // round.
        objects.swap(destroyObjects_);
        components.swap(destroyComponents_);
        // Each reference is tested when its turn comes, as the object may already have gone with
        // an ancestor earlier in the batch. Components follow, and those of destroyed objects are
        // gone by then.
        for (const Ref<GameObject>& r : objects)
            if (GameObject* go = r.get()) DestroyObjectNow(*go);
        for (const Ref<Component>& r : components)
            if (Component* c = r.get()) DestroyComponentNow(*c);
    }
}

void World::DestroyObjectNow(GameObject& object) {
    if (!object.inWorld_ || objects_.find(object.instanceId()) == objects_.end()) return;
    // DestroyAllObjects comes here without QueueDestroy, so the marks are set here too.
    object.destroyRequested_ = true;
    RefreshDestroyedTree(object);

    // Hooks first, while the tree is whole. Objects a hook puts under the dying tree go with it.
    std::unordered_set<const GameObject*> hooked;
    // Repeats until a pass finds no new object. If a tree of three gains a fourth during its
    // hooks, the second pass handles that one, and the third finds nothing and ends the loop.
    for (bool again = true; again;) {
        again = false;
        std::vector<GameObject*> subtree;
        CollectDepthFirst(object, subtree);
        for (GameObject* go : subtree) {
            if (!hooked.insert(go).second) continue;
            again = true;
            for (std::size_t i = 0; i < go->components_.size(); ++i) {
                auto* b = dynamic_cast<Behaviour*>(go->components_[i].get());
                if (!b) continue;
                coroutines_.StopAllOf(b);
                DeliverDisable(*b);
                // A behaviour that never woke gets no OnDestroy.
                if (b->awoken_) b->OnDestroy();
            }
        }
    }

    std::vector<GameObject*> subtree;
    // Collected again, because the hooks may have moved objects into or out of the tree.
    CollectDepthFirst(object, subtree);
    if (Transform* parent = object.transform_.parent_) {
        std::erase(parent->children_, &object.transform_);
        object.transform_.parent_ = nullptr;
    } else {
        std::erase(roots_, &object);
    }
    std::vector<Behaviour*> dead;
    for (GameObject* go : subtree)
        for (auto& c : go->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) dead.push_back(b);
    // The lists hold raw pointers, so they have to be cleared before the objects are freed.
    ForgetBehaviours(dead);
    // The links are cut in the whole subtree before the first object is freed, so none can lead to
    // a freed neighbour.
    for (GameObject* go : subtree) {
        go->transform_.children_.clear();
        go->transform_.parent_ = nullptr;
        go->inWorld_ = false;
    }
    for (GameObject* go : subtree) objects_.erase(go->instanceId());  // ends their lifetimes
}

void World::DestroyComponentNow(Component& component) {
    GameObject& go = component.gameObject();
    if (!go.inWorld_) return;
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        coroutines_.StopAllOf(b);
        DeliverDisable(*b);
        if (b->awoken_) b->OnDestroy();
        // Has to come before the erase below, which frees the component; neither b nor component
        // may be used after that.
        ForgetBehaviours({b});
    }
    std::erase_if(go.components_, [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
}

void World::ForgetBehaviours(const std::vector<Behaviour*>& dead) {
    if (dead.empty()) return;
    // With a set each list is cleaned in a single pass, however many behaviours die together.
    std::unordered_set<const Behaviour*> set(dead.begin(), dead.end());
    const auto isDead = [&set](const Behaviour* b) { return set.count(b) != 0; };
    for (std::vector<Behaviour*>* list : {&behaviours_, &updaters_, &fixedUpdaters_, &lateUpdaters_, &pendingStart_})
        std::erase_if(*list, isDead);
    for (const Behaviour* b : dead) {
        // Calls by name and coroutines are tied to the behaviour's address and must not outlive
        // it.
        calls_.Cancel(b, nullptr);
        coroutines_.StopAllOf(b);
    }
}

// Goes round again because an OnDestroy may create new top-level objects; the bound stops one that
// always does. Only the flag on a root is looked at, so children share the fate of their root.
void World::DestroyAllObjects(bool keepPersistent) {
    for (int round = 0; round < 100; ++round) {
        std::vector<GameObject*> doomed;
        for (GameObject* root : roots_)
            if (!keepPersistent || !root->persistent_) doomed.push_back(root);
        if (doomed.empty()) break;
        for (GameObject* root : doomed) {
            // A hook of an earlier root may have moved this one under a tree that was dying, and
            // then it is already gone.
            Ref<GameObject> still(root);
            if (still) DestroyObjectNow(*root);
        }
        ProcessDestroys();
    }
    // After a scene change the list is kept, because it may hold delays for objects that survive;
    // entries for the others have lost their target and do nothing.
    if (!keepPersistent) delayedDestroys_.clear();
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->transform_.parent_) {
        LogWarning(Format("DontDestroyOnLoad: \"{0}\" is not at the top level; it is moved there", {object->name()}));
        // DestroyAllObjects looks for the flag on roots only, so on a child it would have no
        // effect.
        object->transform_.SetParent(nullptr, true);
    }
    object->persistent_ = true;
}

// ---------------------------------------------------------------- calls by name

void World::RunMethod(void* target, const std::string& method) {
    // The cast is right only if the pointer was a Behaviour* when it became void*; one taken from
    // another base or a derived type could have a different address.
    auto* b = static_cast<Behaviour*>(target);
    const NamedMethod* m = b->type() ? b->type()->FindMethod(method) : nullptr;
    if (!m) {
        LogError(Format("\"{0}\" has no method \"{1}\" callable by name", {b->name(), method}));
        return;
    }
    m->call(*b, nullptr);
}

// ---------------------------------------------------------------- scenes

const std::vector<std::string>& World::buildScenes() {
    if (buildScenes_) return *buildScenes_;
    // Filled with an empty list before reading, so a failure is remembered: the errors are logged
    // once, and later calls return the empty list.
    buildScenes_.emplace();
    std::optional<std::string> text = TextAssets::Load("scenes/scenes.json");
    if (!text) return *buildScenes_;
    ordered_json j;
    std::vector<std::string> errors;
    if (!ContentBuilder::Parse(*text, "scenes/scenes.json", j, errors)) {
        for (const std::string& e : errors) LogError(e);
        return *buildScenes_;
    }
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        LogError("scenes/scenes.json: /: expected {\"scenes\": [names in build order]}");
        return *buildScenes_;
    }
    const ordered_json& list = j["scenes"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string()) {
            LogError(Format("scenes/scenes.json: /scenes/{0}: expected a scene name", {std::to_string(i)}));
            // One bad entry empties the list, since leaving it out would shift the build index of
            // each scene after it.
            buildScenes_->clear();
            return *buildScenes_;
        }
        buildScenes_->push_back(list[i].get<std::string>());
    }
    return *buildScenes_;
}

// Builds into out and leaves the running scene alone. Any collected error refuses the scene, and
// out may then be partly filled and should be dropped.
bool World::ReadScene(const std::string& name, StagedContent& out) {
    const std::string file = "scenes/" + name + ".json";
    std::optional<std::string> text = TextAssets::Load(file);
    if (!text) {
        LogError(Format("scene \"{0}\" refused: {1} cannot be read", {name, file}));
        return false;
    }
    ordered_json scene;
    std::vector<std::string> errors;
    if (ContentBuilder::Parse(*text, file, scene, errors)) ContentBuilder::BuildScene(*this, scene, file, out, errors);
    if (errors.empty()) return true;
    for (const std::string& e : errors) LogError(e);
    LogError(Format("scene \"{0}\" refused: {1} error(s)", {name, std::to_string(errors.size())}));
    return false;
}

// Only one load waits at a time, and the latest request wins. buildIndex is used unchecked here
// and in ApplyPendingLoad, so the caller has to make sure that it is in the list, as SceneManager
// does.
void World::RequestSceneLoad(int buildIndex, std::shared_ptr<AsyncOperation> operation) {
    if (pendingLoad_ && pendingLoad_->operation) {
        // Ended here because nothing else will finish it once its request is replaced, and code
        // may be waiting on it.
        EndFailedLoad(*pendingLoad_->operation,
                      Format("the load of scene \"{0}\" was replaced by the load of scene \"{1}\"",
                             {buildScenes()[pendingLoad_->buildIndex], buildScenes()[buildIndex]}));
    }
    PendingLoad load;
    load.buildIndex = buildIndex;
    load.operation = std::move(operation);
    pendingLoad_ = std::move(load);
}

void World::ApplyPendingLoad() {
    if (!pendingLoad_ || tearingDown_) return;
    PendingLoad& pending = *pendingLoad_;
    const std::string name = buildScenes()[pending.buildIndex];
    // The content is read once and kept in the request, so the frames spent waiting for activation
    // do not read it again.
    if (!pending.staged) {
        StagedContent staged;
        if (!ReadScene(name, staged)) {
            if (pending.operation)
                EndFailedLoad(*pending.operation, Format("scene \"{0}\" was not loaded: its content was refused", {name}));
            pendingLoad_.reset();
            return;
        }
        pending.staged = std::move(staged);
        if (pending.operation) pending.operation->progress_ = 0.9f;
    }
    // If activation is already allowed, reading and replacing happen in this same call. A load
    // without an operation never waits.
    if (pending.operation && !pending.operation->allowSceneActivation) return;  // holds at 0.9

    // Everything needed is moved out and the request cleared before any hook runs. A hook that
    // asks for another scene then makes a fresh request, which is taken up at the end of the next
    // frame, and pending is not used after the reset.
    StagedContent staged = std::move(*pending.staged);
    std::shared_ptr<AsyncOperation> operation = pending.operation;
    const int buildIndex = pending.buildIndex;
    pendingLoad_.reset();

    DestroyAllObjects(true);
    std::vector<GameObject*> on = Adopt(staged, nullptr);
    // Set before the build steps and Awake, so both already see the new scene as the active one.
    activeScene_ = Scene{name, buildIndex};
    if (operation) {
        operation->progress_ = 1.0f;
        operation->done_ = true;
    }
    Log(Format("scene \"{0}\" loaded", {name}));
    // The build steps find the new objects linked in but not yet woken, so what they set up is
    // there for the first Awake.
    for (const SceneBuildStep& step : SceneBuildSteps()) step(*this);
    AwakeAndEnable(on);
    // A copy, so that a listener may add or remove listeners; one removed during this loop still
    // hears of this load.
    auto listeners = sceneLoadedListeners_;
    for (auto& [id, listener] : listeners) listener(activeScene_);
}

void World::EndFailedLoad(AsyncOperation& operation, const std::string& error, LogLevel level) {
    if (level == LogLevel::Error) LogError(error);
    else LogWarning(error);
    // progress_ is left where it was, so a waiter tells failure from success by error() and not by
    // progress.
    operation.error_ = error;
    operation.done_ = true;
}

int World::AddSceneLoadedListener(SceneManager::LoadedListener listener) {
    int id = nextListenerId_++;
    sceneLoadedListeners_.emplace_back(id, std::move(listener));
    return id;
}

void World::RemoveSceneLoadedListener(int id) {
    std::erase_if(sceneLoadedListeners_, [id](const auto& entry) { return entry.first == id; });
}

// ---------------------------------------------------------------- detail

Component* detail::MatchingComponent(const Component& original, GameObject& copyRoot) {
    const auto& from = original.gameObject().components();
    for (std::size_t i = 0; i < from.size(); ++i)
        if (from[i].get() == &original && i < copyRoot.components().size()) return copyRoot.components()[i].get();
    return nullptr;
}

}  // namespace engine
