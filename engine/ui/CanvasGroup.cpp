/*
 * Folds the enabled groups on an object and its ancestors into one state, walking up to collect
 * them and back down to combine them.
 */
#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {

GroupState EffectiveGroupState(const GameObject& object) {
    // Gathered upward until a group that ignores its parents, then applied from the top.
    std::vector<const CanvasGroup*> groups;
    bool stop = false;
    for (const Transform* t = &object.transform(); t && !stop; t = t->parent()) {
        std::vector<CanvasGroup*> here = t->gameObject().GetComponents<CanvasGroup>();
        // Walked backwards, so a group that ignores its parents also drops the groups listed
        // before it on the same object.
        for (auto it = here.rbegin(); it != here.rend(); ++it) {
            if (!(*it)->enabled()) continue;
            groups.push_back(*it);
            if ((*it)->ignoreParentGroups) {
                stop = true;
                break;
            }
        }
    }
    GroupState state;
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) state = state.With(**it);
    return state;
}

}  // namespace engine
