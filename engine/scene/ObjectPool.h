#pragma once
// The object pool: copies of templates handed out and taken back, so an effect fired many times a
// second (a tracer per shot, a blood splash per hit) reuses a few objects instead of making and
// destroying one each time. Each World has its own (World::Subsystem<ObjectPool>); the statics act
// on the current world's.
//
//   GameObject* bullet = ObjectPool::Spawn(fx->playerGunBullet, muzzle, glm::quat(1, 0, 0, 0));
//   ObjectPool::Despawn(bullet, 0.5f);   // back in the pool half a second of scaled time later
//
// Spawn takes a free copy of the template when there is one (else copies the template), puts it
// under `parent` (the top level when null) at the pose, gives it the template's own scale back and
// activates it, so its OnEnable runs inside the call. Despawn deactivates it (OnDisable) and moves
// it to the top level, where it waits for the next Spawn of that template; the scene's end
// destroys waiting copies with every other object. A delayed Despawn applies to the use it was
// asked in: an object taken back earlier and spawned again in the meantime stays out.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateRef.h"

namespace engine {

class World;

class ObjectPool {
public:
    explicit ObjectPool(World& world);
    ~ObjectPool();
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    static ObjectPool& Of(World& world);

    // ---- the current world's pool ----
    // Null (the reason logged) when the template is empty or cannot be copied.
    static GameObject* Spawn(const TemplateRef& templ, glm::vec3 position, glm::quat rotation,
                             Transform* parent = nullptr);
    // Now (delay 0) or after `delay` seconds of scaled time. An object the pool did not hand out
    // is refused (logged); one already back, or destroyed, is left alone.
    static void Despawn(GameObject* object, float delay = 0.0f);

    // ---- this pool ----
    GameObject* SpawnCopy(const TemplateRef& templ, glm::vec3 position, glm::quat rotation, Transform* parent);
    void DespawnCopy(GameObject* object, float delay);
    // Copies of `templ` waiting for a Spawn (destroyed ones not counted).
    int FreeCount(const TemplateRef& templ) const;
    // Copies of `templ` the pool has made that still exist, handed out or waiting.
    int CopyCount(const TemplateRef& templ) const;

private:
    struct Copy {
        Ref<GameObject> object;
        std::string templ;         // the template it is a copy of
        std::uint64_t use = 0;     // raised by every Spawn of this copy
        bool out = false;          // handed out and not yet taken back
    };
    struct DelayedReturn {
        double due;                // scaled time
        std::uint64_t instanceId;  // the copy
        std::uint64_t use;         // the use the return was asked in
    };

    void TakeBack(Copy& copy);
    void RunDueReturns();
    // The entry of a live copy, or null.
    Copy* Find(std::uint64_t instanceId);

    World& world_;
    int system_ = 0;
    std::unordered_map<std::uint64_t, Copy> copies_;                 // by instance id; dead ones dropped on the way
    std::unordered_map<std::string, std::vector<std::uint64_t>> free_;  // per template, oldest waiting first
    std::unordered_map<std::string, glm::vec3> templateScale_;          // the template root's own scale
    std::vector<DelayedReturn> returns_;                                // in the order they were asked
    std::size_t purgeAt_ = 64;  // copies_ is cleared of destroyed copies when it grows to this
};

}  // namespace engine
