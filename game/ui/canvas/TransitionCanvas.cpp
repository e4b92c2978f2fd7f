/*
 * Plays a single cloud clip in both directions, forwards to cover a scene change and backwards to
 * uncover the new scene, on a canvas that outlives both scenes.
 */
#include "game/ui/canvas/TransitionCanvas.h"

#include "engine/core/Precondition.h"
#include "game/ui/canvas/UiCalls.h"

void TransitionCanvas::Awake() {
    PersistentSingleton::Awake();
    ui::SetAlpha(cg, 0.0f);
}

void TransitionCanvas::PlayClouds() {
    engine::Animator* player = animationPlayer.get();
    ENSURE_OR_RETURN(player, "TransitionCanvas: no animation player for the clouds");
    player->Play(cloudAnim1, -1, 0.1f, 1.0f, engine::Animator::kFromStart);
}

void TransitionCanvas::ReverseClouds() {
    engine::Animator* player = animationPlayer.get();
    ENSURE_OR_RETURN(player, "TransitionCanvas: no animation player for the clouds");
    // Starting at normalized time 1 with speed -0.5, a 1 s clip takes 2 s to run back to 0. The
    // zero cross-fade makes the clouds start fully closed.
    player->Play(cloudAnim1, -1, 0.0f, -0.5f, 1.0f).OnEnd([] {});
}
