#pragma once
// Coroutines owned by a behaviour: a member function returning Coroutine, started with
// StartCoroutine, which runs the body at once up to its first wait.
//
//     Coroutine Blink() {
//         for (int i = 0; i < 3; ++i) {
//             light->SetActive(!light->activeSelf());
//             co_await WaitForSeconds{0.5f};
//         }
//         co_await FadeOut();      // another coroutine: this one goes on when it has finished
//     }
//     ...
//     StartCoroutine(Blink());
//
// Waits: NextFrame, WaitForSeconds (scaled time), WaitForSecondsRealtime, WaitForEndOfFrame,
// WaitUntil / WaitWhile (a condition checked once a frame). Every wait but the end of the frame
// resumes in a later frame's coroutine phase, never the frame it began in.
//
// A coroutine lambda must not capture: its captures die with the lambda object, before the body
// resumes. Pass what it needs as parameters (they are copied into the coroutine).

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct NextFrame {};
struct WaitForSeconds {
    float seconds = 0.0f;
};
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
};
struct WaitForEndOfFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

// What a suspended coroutine waits for. `amount` is seconds as asked; the runner turns it into
// the absolute time `until` when the wait begins.
struct CoroutineWait {
    enum class Kind { None, NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, Condition };
    Kind kind = Kind::None;
    double amount = 0.0;
    double until = 0.0;
    std::function<bool()> condition;  // for Condition: resume once it returns `resumeWhen`
    bool resumeWhen = true;
    std::uint64_t frame = 0;          // frame count when the wait began
};

// The runner's record of one started coroutine (the root and whichever nested coroutine it is
// currently inside).
struct CoroutineRun {
    std::coroutine_handle<> leaf;  // the innermost suspended coroutine, resumed next
    CoroutineWait wait;
    bool finished = false;         // the root body has returned
};

class Coroutine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept {
            promise_type& p = h.promise();
            if (p.parent) {
                if (p.run) p.run->leaf = p.parent;
                return p.parent;
            }
            if (p.run) p.run->finished = true;
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };

    struct WaitAwaiter {
        CoroutineRun* run;
        CoroutineWait wait;
        bool await_ready() noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) noexcept {
            if (!run) return;
            run->leaf = h;
            run->wait = std::move(wait);
        }
        void await_resume() noexcept {}
    };

    // Awaiting another coroutine runs it nested: this one resumes when it has returned.
    struct NestedAwaiter {
        Handle child;
        ~NestedAwaiter() {
            if (child) child.destroy();
        }
        bool await_ready() noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept {
            promise_type& c = child.promise();
            c.parent = parent;
            c.run = parent.promise().run;
            if (c.run) c.run->leaf = child;
            return child;
        }
        void await_resume() noexcept {}
    };

    struct promise_type {
        WaitAwaiter Wait(CoroutineWait::Kind kind, double amount = 0.0) {
            WaitAwaiter a{run, CoroutineWait{}};
            a.wait.kind = kind;
            a.wait.amount = amount;
            return a;
        }

        Handle parent;              // the coroutine awaiting this one; null for a root
        CoroutineRun* run = nullptr;  // set when started or awaited

        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }  // game code throws nothing

        WaitAwaiter await_transform(NextFrame) { return Wait(CoroutineWait::Kind::NextFrame); }
        WaitAwaiter await_transform(WaitForSeconds w) { return Wait(CoroutineWait::Kind::ScaledSeconds, w.seconds); }
        WaitAwaiter await_transform(WaitForSecondsRealtime w) {
            return Wait(CoroutineWait::Kind::RealSeconds, w.seconds);
        }
        WaitAwaiter await_transform(WaitForEndOfFrame) { return Wait(CoroutineWait::Kind::EndOfFrame); }
        WaitAwaiter await_transform(WaitUntil w) {
            WaitAwaiter a = Wait(CoroutineWait::Kind::Condition);
            a.wait.condition = std::move(w.condition);
            a.wait.resumeWhen = true;
            return a;
        }
        WaitAwaiter await_transform(WaitWhile w) {
            WaitAwaiter a = Wait(CoroutineWait::Kind::Condition);
            a.wait.condition = std::move(w.condition);
            a.wait.resumeWhen = false;
            return a;
        }
        NestedAwaiter await_transform(Coroutine&& nested) { return {nested.Release()}; }
    };

    Coroutine() = default;
    Coroutine(Coroutine&& other) noexcept : handle_(other.Release()) {}
    Coroutine& operator=(Coroutine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = other.Release();
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }

    // For the runner: binds the root to its record and runs it up to its first wait.
    void Begin(CoroutineRun* run) {
        handle_.promise().run = run;
        run->leaf = handle_;
        run->leaf.resume();
    }

private:
    explicit Coroutine(Handle h) : handle_(h) {}
    Handle Release() { return std::exchange(handle_, {}); }
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;  // owned; destroying it destroys the nested coroutines it is awaiting
};

// Names a started coroutine, for StopCoroutine. 0 is none.
struct CoroutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(CoroutineId, CoroutineId) = default;
};

}  // namespace engine
