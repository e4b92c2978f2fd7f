#pragma once
// A component that lives for the whole run. Every scene that needs it carries a copy; the first
// copy to wake moves to the top level and survives scene loads, and every later copy destroys
// its own object (at the end of that frame). A later copy still runs its whole Awake: a class
// that overrides Awake calls PersistentSingleton<T>::Awake() first and may read isLaterCopy().
//
//     class PlayerProfile : public engine::PersistentSingleton<PlayerProfile> {
//         ENGINE_COMPONENT(PlayerProfile, engine::PersistentSingleton<PlayerProfile>)
//     public:
//         void Awake() override {
//             PersistentSingleton::Awake();
//             InitializeGame();   // runs in the later copy too
//         }
//     };

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"

namespace engine {

template <class T>
class PersistentSingleton : public Behaviour {
public:
    // The surviving copy; before any copy has woken, the first one found by type.
    static T* Instance() {
        if (T* kept = instance_.get()) return kept;
        return Object::FindObjectOfType<T>();
    }

    void Awake() override {
        T* self = static_cast<T*>(this);
        T* kept = instance_.get();
        if (kept && kept != self) {
            laterCopy_ = true;
            Destroy(&gameObject());
            return;
        }
        instance_ = self;
        transform().SetParent(nullptr, true);
        DontDestroyOnLoad(&gameObject());
    }

    // This copy found another one alive when it woke, and is going away.
    bool isLaterCopy() const { return laterCopy_; }

private:
    static inline Ref<T> instance_;  // the surviving copy; empty until one wakes, or once it is destroyed
    bool laterCopy_ = false;
};

}  // namespace engine
