#pragma once
// Ref<T>: a handle to a game object or a component that reads as empty once its target is
// destroyed. It keeps the target's LifeWatch next to the pointer and never hands the pointer out
// after the watch has ended, so a stale handle is detected instead of followed.
//
//     Ref<Enemy> target = FindObjectOfType<Enemy>();
//     if (Enemy* e = target.get()) e->TakeDamage(3);

#include <cstddef>
#include <type_traits>

#include "engine/core/Lifetime.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target) {
        if (target_) watch_ = target_->Watch();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    // The target, or null when unset or destroyed.
    T* get() const { return target_ && watch_.alive() ? target_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    void reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* target_ = nullptr;  // may dangle once watch_ has ended; read only through get()
    LifeWatch watch_;      // bound while target_ is set
};

}  // namespace engine
