/*
 * Poses the clouds from one number, the cloud clip's progress. Awake keeps each cloud's content
 * position as its closed place and opens the clouds; LateUpdate then re-poses them from the
 * animator's layer 0, so nothing else here has to be told when a transition starts.
 */
#include "game/ui/canvas/CloudCover.h"

#include <algorithm>

void CloudCover::Awake() {
    closedPlaces_.clear();
    // An empty reference still takes a slot, so closedPlaces_[i] stays matched to clouds[i].
    for (const engine::Ref<engine::RectTransform>& cloud : clouds)
        closedPlaces_.push_back(cloud ? cloud->anchoredPosition : glm::vec2(0.0f));
    // Comes after the loop because Show overwrites the positions the loop reads.
    Show(0.0f);
}

float CloudCover::closed() const {
    const engine::Animator* player = animator.get();
    if (player == nullptr || player->layerCount() == 0) return 0.0f;
    const engine::AnimatorStateInfo state = player->GetCurrentStateInfo(0);
    if (state.name != clip) return 0.0f;
    return static_cast<float>(std::clamp(state.normalizedTime, 0.0, 1.0));
}

void CloudCover::LateUpdate() { Show(closed()); }

void CloudCover::Show(float t) {
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);  // quick to cover, soft to settle
    for (size_t i = 0; i < clouds.size() && i < closedPlaces_.size(); ++i) {
        engine::RectTransform* cloud = clouds[i].get();
        if (cloud == nullptr) continue;
        const glm::vec2 offset = i < openOffsets.size() ? openOffsets[i] : glm::vec2(0.0f);
        // At t = 0.5 eased is 0.75, so a quarter of the offset is left, while the alpha below has
        // already reached 1.
        cloud->anchoredPosition = closedPlaces_[i] + offset * (1.0f - eased);
    }
    if (engine::CanvasGroup* g = group.get()) {
        g->SetAlpha(std::min(1.0f, t * 2.0f));
        g->blocksRaycasts = t > 0.0f;
        g->interactable = false;
    }
}
