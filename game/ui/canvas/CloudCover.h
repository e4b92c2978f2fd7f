#pragma once
// What the cloud clip shows at each point of it: at the clip's start the clouds stand off screen
// (each at its closed place plus its open offset) and the group is see-through; through the clip
// they slide to their closed places, which together cover the screen, and the group turns opaque
// and takes every touch. Read from the animator after each frame's advance, so the clouds follow
// the clip both ways; while the animator plays another state the clouds are open.

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Ui.h"

class CloudCover : public engine::Behaviour {
    ENGINE_COMPONENT(CloudCover, engine::Behaviour)
public:
    engine::Ref<engine::Animator> animator;  // the transition's animation player
    std::string clip;                        // the cloud clip's state
    engine::Ref<engine::CanvasGroup> group;  // the clouds' group
    std::vector<engine::Ref<engine::RectTransform>> clouds;  // each at its closed place in content
    std::vector<glm::vec2> openOffsets;  // per cloud, where it goes when open, from its closed place; missing: none

    template <class V> void Fields(V& v) {
        v("animator", animator);
        v("clip", clip);
        v("group", group);
        v("clouds", clouds);
        v("openOffsets", openOffsets);
    }

    void Awake() override;
    void LateUpdate() override;

    // How closed the clouds are now: 0 open, 1 covering the screen.
    float closed() const;

private:
    void Show(float t);
    std::vector<glm::vec2> closedPlaces_;  // the clouds' content places, kept at creation
};
