/*
 * Plays the scene-transition clouds from a single clip, forwards to close in and backwards to
 * reveal the scene; the canvas group starts transparent.
 */
#include "game/ui/TransitionCanvas.h"

#include "game/core/Require.h"
#include "game/ui/UiCalls.h"

void TransitionCanvas::Awake() {
    PersistentSingleton::Awake();
    ui::SetAlpha(cg, 0.0f);
}

void TransitionCanvas::PlayClouds() {
    engine::Animator* player = Require(animationPlayer.get(), "TransitionCanvas: no animation player for the clouds");
    if (player == nullptr) return;
    player->Play(cloudAnim1, -1, 0.1f, 1.0f, engine::Animator::kFromStart);
}

void TransitionCanvas::ReverseClouds() {
    engine::Animator* player = Require(animationPlayer.get(), "TransitionCanvas: no animation player for the clouds");
    if (player == nullptr) return;
    // The negative rate runs the clip backwards at half pace, beginning from its end.
    player->Play(cloudAnim1, -1, 0.0f, -0.5f, 1.0f).OnEnd([] {});
}
