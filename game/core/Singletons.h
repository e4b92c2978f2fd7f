#pragma once
// The two singleton shapes of the game's managers.
//
// SceneSingleton: the scene's one component of a type, found by type on first use and again
// after the cached one was destroyed. PersistentSingleton: the first copy detaches itself and
// survives scene loads; a later copy destroys its own object (which still ran its Awake).

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

template <class T>
T* SceneSingleton(engine::Ref<T>& cache) {
    if (cache.get() == nullptr) cache = engine::Object::FindObjectOfType<T>();
    return cache.get();
}

// Call from Awake. True when `self` became the long-lived copy.
template <class T>
bool ClaimPersistentSingleton(T& self, engine::Ref<T>& cache) {
    if (cache.get() != nullptr && cache.get() != &self) {
        engine::Object::Destroy(&self.gameObject());
        return false;
    }
    self.transform().SetParent(nullptr);
    engine::Object::DontDestroyOnLoad(&self.gameObject());
    cache = &self;
    return true;
}
