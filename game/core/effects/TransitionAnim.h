#pragma once
// Hides the player during a transition animation: an animation event calls HidePlayer.

#include "engine/Engine.h"

class TransitionAnim : public engine::Behaviour {
    ENGINE_COMPONENT(TransitionAnim, engine::Behaviour)
public:
    // The object tagged "Player", found when the component starts; empty when there is none.
    engine::Ref<engine::GameObject> player;

    template <class V> void Fields(V& v) { v("player", player); }
    static void Bind(engine::ComponentBinding<TransitionAnim>& b) {
        b.Method("HidePlayer", &TransitionAnim::HidePlayer);
    }

    void Start() override;
    // Switches the player object off.
    void HidePlayer();
};
