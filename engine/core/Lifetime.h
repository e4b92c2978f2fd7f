#pragma once
// Liveness of engine objects for the systems that outlive a frame (tweens, DeferredCalls,
// repeating timers, handles). The object owns a Lifetime; others keep a LifeWatch, which reads
// as ended once the object is destroyed. An empty LifeWatch is bound to nothing and never ends.

#include <memory>

namespace engine {

class LifeWatch {
public:
    LifeWatch() = default;

    // True when bound to nothing, or when the object it watches still lives.
    bool alive() const { return !bound_ || !token_.expired(); }
    bool bound() const { return bound_; }

private:
    friend class Lifetime;
    explicit LifeWatch(std::weak_ptr<const char> token) : token_(std::move(token)), bound_(true) {}
    std::weak_ptr<const char> token_;
    bool bound_ = false;
};

class Lifetime {
public:
    Lifetime() : token_(std::make_shared<const char>('\0')) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    LifeWatch Watch() const { return LifeWatch(token_); }
    bool ended() const { return token_ == nullptr; }
    // Ends the lifetime: every watch reads as ended from now on.
    void End() { token_.reset(); }

private:
    std::shared_ptr<const char> token_;
};

}  // namespace engine
