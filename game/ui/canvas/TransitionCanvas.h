#pragma once
// The cloud transition over scene changes (lives for the whole run; a copy in a later scene
// destroys its own object when created). PlayClouds closes the clouds in as a change starts;
// ReverseClouds opens them once the new gameplay scene is set up: the clip from its end,
// backwards at half speed. What the clouds look like at each point of the clip is the CloudCover
// on the canvas; the group starts see-through.

#include <string>

#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Ui.h"

class TransitionCanvas : public engine::PersistentSingleton<TransitionCanvas> {
    ENGINE_COMPONENT(TransitionCanvas, engine::PersistentSingleton<TransitionCanvas>)
public:
    engine::Ref<engine::Animator> animationPlayer;  // plays the cloud clip
    std::string cloudAnim1;                         // the cloud clip: its state in the animator
    engine::Ref<engine::CanvasGroup> cg;            // the clouds' group
    bool once = false;                              // no code reads it

    template <class V> void Fields(V& v) {
        v("animationPlayer", animationPlayer);
        v("cloudAnim1", cloudAnim1);
        v("cg", cg);
        v("once", once);
    }
    static void Bind(engine::ComponentBinding<TransitionCanvas>& b) {
        b.Method("PlayClouds", &TransitionCanvas::PlayClouds);
        b.Method("ReverseClouds", &TransitionCanvas::ReverseClouds);
    }

    // The PersistentSingleton's place (or the later copy's end); the group see-through either way.
    void Awake() override;
    // The clip from its start, cross-fading over 0.1 s.
    void PlayClouds();
    // The clip from its end, backwards at half speed; nothing runs at its end.
    void ReverseClouds();
};
