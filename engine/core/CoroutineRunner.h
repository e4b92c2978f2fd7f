#pragma once
// Runs the started coroutines: resumes those whose wait is over, once per frame each, in the
// order they were started.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Coroutine.h"

namespace engine {

// The clocks a wait is measured against, as of the current frame.
struct CoroutineClock {
    double time = 0.0;      // scaled
    double realtime = 0.0;  // unscaled
    std::uint64_t frame = 0;
};

class CoroutineRunner {
public:
    CoroutineRunner() = default;
    CoroutineRunner(const CoroutineRunner&) = delete;
    CoroutineRunner& operator=(const CoroutineRunner&) = delete;
    ~CoroutineRunner();

    // Runs the body up to its first wait. Returns an empty id when it finished without waiting.
    CoroutineId Start(const void* owner, Coroutine body, const CoroutineClock& clock);
    void Stop(const void* owner, CoroutineId id);
    void StopAllOf(const void* owner);
    void StopAll();

    // The coroutine phase: waits for the next frame, scaled or real seconds, or a condition.
    void ResumeFrameWaits(const CoroutineClock& clock);
    // End of frame: waits for the end of the frame that began before this pass.
    void ResumeEndOfFrame(const CoroutineClock& clock);

    std::size_t runningCount() const;

private:
    struct Entry {
        std::uint64_t id = 0;
        const void* owner = nullptr;
        Coroutine body;
        CoroutineRun run;
        bool executing = false;  // inside resume(); stopping then waits until it returns
        bool stopped = false;    // stopped or finished; removed at the next sweep
    };
    void Resume(Entry& entry, const CoroutineClock& clock);
    void Finish(Entry& entry);
    bool Due(const Entry& entry, const CoroutineClock& clock) const;
    void Sweep();

    std::vector<std::unique_ptr<Entry>> entries_;  // in start order
    std::uint64_t nextId_ = 1;
    int passDepth_ = 0;  // > 0 while a resume pass walks entries_: no sweeping then
};

}  // namespace engine
