/*
 * Starts coroutines, resumes them when their waits end and destroys their frames once they finish
 * or are stopped. Start and Resume run a body to its next wait, then stamp that wait with the
 * frame and, for timed waits, the absolute end time that Due compares with the clock. Bodies may
 * start or stop coroutines while a pass is running, so stopping marks an entry first, and Sweep
 * removes it when no pass is walking the list.
 */
#include "engine/core/CoroutineRunner.h"

#include <algorithm>

#include "engine/time/TimeTolerance.h"

namespace engine {

CoroutineRunner::~CoroutineRunner() { StopAll(); }

CoroutineId CoroutineRunner::Start(const void* owner, Coroutine body, const CoroutineClock& clock) {
    if (!body.valid()) return {};
    auto owned = std::make_unique<Entry>();
    Entry& entry = *owned;
    entry.id = nextId_++;
    entry.owner = owner;
    entry.body = std::move(body);
    // The entry lives on the heap, so the reference held here stays valid when the body starts
    // more coroutines and the vector grows.
    entries_.push_back(std::move(owned));

    entry.executing = true;
    entry.body.Begin(&entry.run);
    entry.executing = false;
    if (entry.run.finished || entry.stopped) {
        Finish(entry);
        if (passDepth_ == 0) Sweep();
        return {};
    }
    entry.run.wait.frame = clock.frame;
    if (entry.run.wait.kind == CoroutineWait::Kind::ScaledSeconds) entry.run.wait.until = clock.time + entry.run.wait.amount;
    if (entry.run.wait.kind == CoroutineWait::Kind::RealSeconds) entry.run.wait.until = clock.realtime + entry.run.wait.amount;
    return {entry.id};
}

// A frame cannot be destroyed while its body is running. A coroutine that stops itself is
// therefore just marked here, and Start or Resume calls Finish again once the body has returned.
void CoroutineRunner::Finish(Entry& entry) {
    entry.stopped = true;
    if (!entry.executing) entry.body = Coroutine();  // destroys the frames, nested ones too
}

void CoroutineRunner::Stop(const void* owner, CoroutineId id) {
    for (auto& e : entries_)
        if (e->id == id.value && e->owner == owner && !e->stopped) Finish(*e);
}

// Stopped entries stay in the vector until the next sweep.
void CoroutineRunner::StopAllOf(const void* owner) {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]->owner == owner && !entries_[i]->stopped) Finish(*entries_[i]);
}

void CoroutineRunner::StopAll() {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (!entries_[i]->stopped) Finish(*entries_[i]);
    if (passDepth_ == 0) Sweep();
}

void CoroutineRunner::Resume(Entry& entry, const CoroutineClock& clock) {
    entry.executing = true;
    // Cleared before resuming, because the body writes its next wait into this record while it
    // runs.
    entry.run.wait = CoroutineWait{};
    entry.run.leaf.resume();
    entry.executing = false;
    if (entry.run.finished || entry.stopped) {
        Finish(entry);
        return;
    }
    CoroutineWait& wait = entry.run.wait;
    wait.frame = clock.frame;
    // A wait of 0.5 seconds begun at time 10.0 ends at 10.5.
    if (wait.kind == CoroutineWait::Kind::ScaledSeconds) wait.until = clock.time + wait.amount;
    if (wait.kind == CoroutineWait::Kind::RealSeconds) wait.until = clock.realtime + wait.amount;
}

bool CoroutineRunner::Due(const Entry& entry, const CoroutineClock& clock) const {
    const CoroutineWait& wait = entry.run.wait;
    if (clock.frame <= wait.frame) return false;  // never in the frame the wait began
    switch (wait.kind) {
        case CoroutineWait::Kind::NextFrame: return true;
        case CoroutineWait::Kind::ScaledSeconds: return IsDue(clock.time, wait.until);
        case CoroutineWait::Kind::RealSeconds: return IsDue(clock.realtime, wait.until);
        // A missing condition counts as met, so such a wait ends on the next frame.
        case CoroutineWait::Kind::Condition: return !wait.condition || wait.condition() == wait.resumeWhen;
        case CoroutineWait::Kind::EndOfFrame:
        case CoroutineWait::Kind::None: return false;
    }
    return false;
}

void CoroutineRunner::ResumeFrameWaits(const CoroutineClock& clock) {
    // Works on a snapshot, so coroutines started during the pass are not visited by it. The
    // pointers stay valid because nothing is swept while passDepth_ is above 0.
    std::vector<Entry*> pass;
    pass.reserve(entries_.size());
    for (auto& e : entries_)
        if (!e->stopped) pass.push_back(e.get());
    ++passDepth_;
    for (Entry* e : pass) {
        // A coroutine stopped by one resumed earlier in this pass is skipped.
        if (e->stopped || e->executing || !Due(*e, clock)) continue;
        // Its own condition may have stopped it (by switching its object off, say): a stopped
        // coroutine's frames are gone, whatever the condition answered.
        if (e->stopped) continue;
        Resume(*e, clock);
    }
    --passDepth_;
    if (passDepth_ == 0) Sweep();
}

void CoroutineRunner::ResumeEndOfFrame(const CoroutineClock& clock) {
    // There is no frame check here; the snapshot holds each coroutine once, so one that waits for
    // the end of the frame again is not resumed twice by this pass.
    std::vector<Entry*> pass;
    for (auto& e : entries_)
        if (!e->stopped && e->run.wait.kind == CoroutineWait::Kind::EndOfFrame) pass.push_back(e.get());
    ++passDepth_;
    for (Entry* e : pass) {
        if (e->stopped || e->executing || e->run.wait.kind != CoroutineWait::Kind::EndOfFrame) continue;
        Resume(*e, clock);
    }
    --passDepth_;
    if (passDepth_ == 0) Sweep();
}

void CoroutineRunner::Sweep() {
    // An executing entry must stay, since the Start or Resume call running it still uses it.
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->stopped && !e->executing; });
}

std::size_t CoroutineRunner::runningCount() const {
    std::size_t n = 0;
    for (const auto& e : entries_) n += e->stopped ? 0 : 1;
    return n;
}

}  // namespace engine
