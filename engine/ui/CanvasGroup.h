#pragma once
// Alpha and input switches for a whole subtree. Groups multiply down the tree: the effective
// alpha of a widget is the product of the alphas of every enabled group on it and its
// ancestors (up to the first group with ignoreParentGroups, itself included); it is
// interactable only when all of them are, and blocks touches only when all of them do.
// A widget in a group that does not block is invisible to presses: they go to what lies below.

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class CanvasGroup : public Behaviour {
    ENGINE_COMPONENT(CanvasGroup, engine::Behaviour)
public:
    float alpha = 1.0f;           // 0..1 (tweens keep it there)
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    template <class V> void Fields(V& v) {
        v("alpha", alpha);
        v("interactable", interactable);
        v("blocksRaycasts", blocksRaycasts);
        v("ignoreParentGroups", ignoreParentGroups);
    }

    void SetAlpha(float a) { alpha = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a); }
};

// What the groups over an object add up to.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // This state with one more group below it.
    GroupState With(const CanvasGroup& g) const {
        if (g.ignoreParentGroups) return {g.alpha, g.interactable, g.blocksRaycasts};
        return {alpha * g.alpha, interactable && g.interactable, blocksRaycasts && g.blocksRaycasts};
    }
};

// The groups of `object` and its ancestors (enabled groups only), as described above.
GroupState EffectiveGroupState(const GameObject& object);

}  // namespace engine
