#include "engine/physics/TriggerTracker.h"

#include <algorithm>
#include <tuple>

#include "engine/physics/Collider.h"

namespace engine {
namespace {

// A behaviour with trigger hooks of its own (colliders and bodies have none) that hears trigger
// events now: enabled on an active object, not on its way out. One without hooks would be told
// nothing it acts on, so it is not told at all.
bool HasTriggerHooks(const Component& c) { return c.type()->hasTriggerHooks; }

bool Listens(const Behaviour& b) { return HasTriggerHooks(b) && b.isActiveAndEnabled() && !b.destroyRequested(); }

// Still the same switched-on collider as when the session was read.
bool SameCollider(const Ref<Collider>& ref, std::uint32_t session) {
    const Collider* c = ref.get();
    return c && c->isActiveAndEnabled() && c->enableCount() == session;
}

bool SameListener(const Ref<Behaviour>& ref, std::uint32_t session) {
    const Behaviour* b = ref.get();
    return b && Listens(*b) && b->enableCount() == session;
}

}  // namespace

bool TriggerTracker::KeyLess(const Told& x, const Told& y) {
    // In the order of the pairs, then each pair's first collider's side first.
    const std::uint64_t xLow = std::min(x.ownId, x.otherId), xHigh = std::max(x.ownId, x.otherId);
    const std::uint64_t yLow = std::min(y.ownId, y.otherId), yHigh = std::max(y.ownId, y.otherId);
    return std::tie(xLow, xHigh, x.ownId, x.listenerId, x.listenerSession, x.ownSession, x.otherSession) <
           std::tie(yLow, yHigh, y.ownId, y.listenerId, y.listenerSession, y.ownSession, y.otherSession);
}

bool TriggerTracker::ExitHeard(const Told& t) {
    // A collider on its way out ends its pairs without an exit, like one switched off.
    const Collider* own = t.own.get();
    const Collider* other = t.other.get();
    if (!own || own->destroyRequested() || !other || other->destroyRequested()) return false;
    return SameListener(t.listener, t.listenerSession) && SameCollider(t.own, t.ownSession) &&
           SameCollider(t.other, t.otherSession);
}

std::vector<TriggerTracker::Event> TriggerTracker::Update(const std::vector<Overlap>& overlaps) {
    std::vector<Told> next;
    std::vector<Event> entersAndStays;
    for (const Overlap& overlap : overlaps) {
        const std::pair<Collider*, Collider*> sides[2] = {{overlap.a, overlap.b}, {overlap.b, overlap.a}};
        for (const auto& [own, other] : sides) {
            for (const auto& component : own->gameObject().components()) {
                // Only behaviours have trigger hooks.
                if (!HasTriggerHooks(*component)) continue;
                auto* listener = static_cast<Behaviour*>(component.get());
                if (!Listens(*listener)) continue;
                Told t{listener->instanceId(), own->instanceId(), other->instanceId(),
                       listener->enableCount(), own->enableCount(), other->enableCount(),
                       Ref<Behaviour>(listener), Ref<Collider>(own), Ref<Collider>(other)};
                const bool known = std::binary_search(told_.begin(), told_.end(), t, KeyLess);
                entersAndStays.push_back({known ? Kind::Stay : Kind::Enter, t.listener, t.listenerSession, t.own,
                                          t.ownSession, t.other, t.otherSession});
                next.push_back(std::move(t));
            }
        }
    }
    std::sort(next.begin(), next.end(), KeyLess);

    std::vector<Event> events;
    for (const Told& t : told_) {
        if (std::binary_search(next.begin(), next.end(), t, KeyLess)) continue;
        if (ExitHeard(t))
            events.push_back({Kind::Exit, t.listener, t.listenerSession, t.own, t.ownSession, t.other, t.otherSession});
    }
    told_ = std::move(next);
    events.insert(events.end(), entersAndStays.begin(), entersAndStays.end());
    return events;
}

void TriggerTracker::Deliver(const std::vector<Event>& events) {
    for (const Event& e : events) {
        if (!SameListener(e.listener, e.listenerSession)) continue;
        if (!SameCollider(e.own, e.ownSession) || !SameCollider(e.other, e.otherSession)) continue;
        Behaviour& listener = *e.listener.get();
        Collider& other = *e.other.get();
        switch (e.kind) {
            case Kind::Enter: listener.OnTriggerEnter(other); break;
            case Kind::Stay: listener.OnTriggerStay(other); break;
            case Kind::Exit: listener.OnTriggerExit(other); break;
        }
    }
}

}  // namespace engine
