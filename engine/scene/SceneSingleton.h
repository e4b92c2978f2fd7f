#pragma once
// A component of which each scene holds one, reached through T::Instance(): found by type on
// first use, and found again once the cached one has been destroyed (a new scene brings its own).
//
//     class TaskManager : public engine::SceneSingleton<TaskManager> {
//         ENGINE_COMPONENT(TaskManager, engine::SceneSingleton<TaskManager>)
//         ...
//     };

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"

namespace engine {

template <class T>
class SceneSingleton : public Behaviour {
public:
    // The scene's instance on an active object, or null when the scene has none.
    static T* Instance() {
        if (T* cached = instance_.get()) return cached;
        instance_ = Object::FindObjectOfType<T>();
        return instance_.get();
    }

private:
    static inline Ref<T> instance_;  // empty until first found, and again once it is destroyed
};

}  // namespace engine
