/*
 * Hands out copies of templates and takes them back, calling Instantiate when no usable copy is
 * waiting. An entry in copies_ records whether a copy is out, while free_ holds just the ids that
 * wait, per template. Objects can be destroyed while their ids are still listed, so ids go through
 * Find before use. Delayed returns sit in returns_ until the system added by the constructor finds
 * them due.
 */
#include "engine/scene/ObjectPool.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/time/TimeTolerance.h"

namespace engine {

ObjectPool::ObjectPool(World& world) : world_(world) {
    // Returns fall due on scaled time, after the frame's calls by name and coroutines, like a
    // delayed Destroy would.
    system_ = world.AddSystem(FramePhase::Tweens, [this](const FrameTime&) { RunDueReturns(); });
}

// The system's callback holds `this`, so it must not outlast the pool.
ObjectPool::~ObjectPool() { world_.RemoveSystem(system_); }

ObjectPool& ObjectPool::Of(World& world) { return world.Subsystem<ObjectPool>(); }

GameObject* ObjectPool::Spawn(const TemplateRef& templ, glm::vec3 position, glm::quat rotation, Transform* parent) {
    return Of(World::Current()).SpawnCopy(templ, position, rotation, parent);
}

void ObjectPool::Despawn(GameObject* object, float delay) { Of(World::Current()).DespawnCopy(object, delay); }

// Drops the entry when its object is gone, so a call can shrink copies_. The pointer holds until
// that entry is erased; adding others does not move it.
ObjectPool::Copy* ObjectPool::Find(std::uint64_t instanceId) {
    auto it = copies_.find(instanceId);
    if (it == copies_.end()) return nullptr;
    if (!it->second.object) {
        copies_.erase(it);
        return nullptr;
    }
    return &it->second;
}

GameObject* ObjectPool::SpawnCopy(const TemplateRef& templ, glm::vec3 position, glm::quat rotation,
                                  Transform* parent) {
    if (templ.empty()) {
        LogError("ObjectPool: Spawn without a template");
        return nullptr;
    }
    std::vector<std::uint64_t>& waiting = free_[templ.name];
    while (!waiting.empty()) {
        const std::uint64_t id = waiting.front();
        // The id leaves the list before SetActive runs any hook, so an OnEnable that spawns the
        // same template cannot get this copy too.
        waiting.erase(waiting.begin());
        Copy* copy = Find(id);
        if (copy == nullptr || copy->object->destroyRequested()) continue;
        GameObject& object = *copy->object;
        object.transform().SetParent(parent, false);
        object.transform().SetPositionAndRotation(position, rotation);
        object.transform().SetLocalScale(templateScale_[templ.name]);
        copy->out = true;
        // Makes a delayed return asked in an earlier use stop matching.
        ++copy->use;
        object.SetActive(true);
        return &object;
    }
    if (copies_.size() >= purgeAt_) {
        // Copies destroyed with their scene are forgotten now and then, not looked for each time.
        std::erase_if(copies_, [](const auto& entry) { return !entry.second.object; });
        // With 10 live copies left the next sweep comes at 84 entries, with 64 left at 192, so
        // sweeps grow rarer as the pool grows.
        purgeAt_ = 2 * copies_.size() + 64;
    }
    GameObject* made = world_.Instantiate(templ, parent, World::Pose{position, rotation});
    if (made == nullptr) return nullptr;  // why is logged by Instantiate
    // The first copy's scale is kept; emplace changes nothing for later ones.
    templateScale_.emplace(templ.name, made->transform().localScale());
    Copy& copy = copies_[made->instanceId()];
    copy.object = made;
    copy.templ = templ.name;
    copy.use = 1;
    copy.out = true;
    return made;
}

void ObjectPool::DespawnCopy(GameObject* object, float delay) {
    if (object == nullptr) return;
    Copy* copy = Find(object->instanceId());
    if (copy == nullptr) {
        LogError(Format("ObjectPool: \"{0}\" was not handed out by the pool", {object->name()}));
        return;
    }
    if (!copy->out) return;
    if (delay > 0.0f) {
        returns_.push_back({world_.time().time + delay, object->instanceId(), copy->use});
        return;
    }
    TakeBack(*copy);
}

// `out` is cleared before the hooks run, so a Despawn from OnDisable stops at the `out` check and
// the id is not listed twice. The id is listed last, so a Spawn from a hook cannot pick a copy
// that is still being put away.
void ObjectPool::TakeBack(Copy& copy) {
    GameObject& object = *copy.object;
    copy.out = false;
    object.SetActive(false);
    object.transform().SetParent(nullptr, true);
    free_[copy.templ].push_back(object.instanceId());
}

void ObjectPool::RunDueReturns() {
    if (returns_.empty()) return;
    const double now = world_.time().time;
    // Due returns are moved out first, because TakeBack runs hooks that may call Despawn with a
    // delay and so grow returns_ during the walk.
    std::vector<DelayedReturn> due;
    for (auto it = returns_.begin(); it != returns_.end();) {
        if (IsDue(now, it->due)) {
            due.push_back(*it);
            it = returns_.erase(it);
        } else {
            ++it;
        }
    }
    for (const DelayedReturn& r : due) {
        Copy* copy = Find(r.instanceId);
        // A return asked in use 1 is dropped if the copy was taken back and spawned again, since
        // its use is then 2.
        if (copy != nullptr && copy->out && copy->use == r.use) TakeBack(*copy);
    }
}

int ObjectPool::FreeCount(const TemplateRef& templ) const {
    auto it = free_.find(templ.name);
    if (it == free_.end()) return 0;
    int n = 0;
    // Ids of destroyed copies can still be listed, so the list's size may be too high and each id
    // is checked.
    for (std::uint64_t id : it->second) {
        auto c = copies_.find(id);
        n += c != copies_.end() && c->second.object && !c->second.out ? 1 : 0;
    }
    return n;
}

int ObjectPool::CopyCount(const TemplateRef& templ) const {
    int n = 0;
    for (const auto& [id, copy] : copies_) n += copy.templ == templ.name && copy.object ? 1 : 0;
    return n;
}

}  // namespace engine
