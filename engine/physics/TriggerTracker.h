#pragma once
// Trigger events, worked out per listening behaviour. The physics world hands it, every step,
// the pairs of colliders that overlap (at least one a trigger, at least one on a body); it
// answers with the events of that step:
//
//   - each enabled behaviour on either collider's object that has trigger hooks (colliders and
//     bodies have none; one without any would do nothing with them, so it is not told) gets
//     OnTriggerEnter(other) the first step it sees the pair, OnTriggerStay(other)
//     every later step, and OnTriggerExit(other) the first step the pair no longer overlaps;
//   - a behaviour hears as if it listened only while enabled: one enabled while the pair
//     already overlaps gets the Enter at the next step, and it gets an Exit only for a pair it
//     was told had entered, while it is still enabled;
//   - a collider switched off (itself or its object), or destroyed, ends its pairs without any
//     Exit; switched on again while it overlaps, it gives a fresh Enter at the next step, even
//     when it was off only between two steps.
//
// "Switched off and on again" is seen through Behaviour::enableCount, so no switch is missed
// between two steps. Events of one step come exits first, then enters and stays, each in the
// order of the pairs (by the colliders' instance ids), each pair's first collider's object first.

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Behaviour;
class Collider;

class TriggerTracker {
public:
    // Two colliders overlapping this step; a's instance id is below b's.
    struct Overlap {
        Collider* a;
        Collider* b;
    };
    enum class Kind { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        Ref<Behaviour> listener;
        std::uint32_t listenerSession;  // the listener's enableCount when it was worked out
        Ref<Collider> own;              // the listener's object's collider of the pair
        std::uint32_t ownSession;
        Ref<Collider> other;  // what the hook is given
        std::uint32_t otherSession;
    };

    // This step's events for `overlaps` (sorted by (a, b) ids, each pair once).
    std::vector<Event> Update(const std::vector<Overlap>& overlaps);
    // Calls the hooks. An event whose listener or colliders were switched off (or destroyed) by
    // an earlier hook of the same step is dropped.
    static void Deliver(const std::vector<Event>& events);

    // Pairs some behaviour was told had entered and has not yet been told had ended.
    std::size_t toldCount() const { return told_.size(); }

private:
    // One behaviour told that its object's collider `own` overlaps `other`.
    struct Told {
        std::uint64_t listenerId, ownId, otherId;  // instance ids: unique for the run
        std::uint32_t listenerSession, ownSession, otherSession;
        Ref<Behaviour> listener;
        Ref<Collider> own, other;
    };
    static bool KeyLess(const Told& x, const Told& y);
    // Whether the pair of `t` ended while its listener and both colliders stayed on.
    static bool ExitHeard(const Told& t);

    std::vector<Told> told_;  // sorted by KeyLess, no two with the same key
};

}  // namespace engine
