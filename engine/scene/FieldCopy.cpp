/*
 * Maps objects and components of a copied tree to their counterparts by binary search over pairs
 * sorted by the original's address. Seal must run after the last Add and before the first CopyOf,
 * since an unsorted list would give wrong answers.
 */
#include "engine/scene/FieldCopy.h"

#include <algorithm>
#include <functional>

#include "engine/scene/GameObject.h"

namespace engine {

namespace {

using Pair = std::pair<const GameObject*, GameObject*>;

// std::less orders unrelated pointers consistently, which the built-in < does not guarantee.
bool OriginalBefore(const Pair& a, const GameObject* b) { return std::less<const GameObject*>()(a.first, b); }

}  // namespace

void CopyMap::Seal() {
    std::sort(pairs_.begin(), pairs_.end(), [](const Pair& a, const Pair& b) { return OriginalBefore(a, b.first); });
}

GameObject* CopyMap::CopyOf(const GameObject& original) const {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), &original, OriginalBefore);
    return it != pairs_.end() && it->first == &original ? it->second : nullptr;
}

Component* CopyMap::CopyOf(const Component& original) const {
    const GameObject& object = original.gameObject();
    GameObject* copy = CopyOf(object);
    if (!copy) return nullptr;
    // The Transform is a member of the object and not in components(), so the loop below would
    // miss it.
    if (&original == &object.transform()) return &copy->transform();
    const auto& from = object.components();
    const auto& to = copy->components();
    // Matches by position: the original's component 2 maps to the copy's component 2, or to null
    // if the copy has only two.
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i)
        if (from[i].get() == &original) return to[i].get();
    return nullptr;
}

}  // namespace engine
