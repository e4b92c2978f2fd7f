#pragma once
// The small world-space canvas over the player (pcBase.playerCanvas): the health number, the
// player level and the level-up label, which rises and fades when the player levels up.

#include <glm/glm.hpp>

#include "engine/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

class PlayerCanvas : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerCanvas, engine::Behaviour)
public:
    engine::Ref<engine::Text> playerHealthText;  // the active player's health, no decimals; may be empty
    engine::Ref<engine::Text> levelTextOnPlayer;  // the current level; may be empty
    engine::Ref<engine::CanvasGroup> levelUpCg;   // the level-up label; may be empty
    // The label's resting local position (its anchored position under a canvas), taken at start.
    glm::vec3 startPosLEvelUpAnim{0.0f};

    template <class V> void Fields(V& v) {
        v("playerHealthText", playerHealthText);
        v("levelTextOnPlayer", levelTextOnPlayer);
        v("levelUpCg", levelUpCg);
        v("startPosLEvelUpAnim", startPosLEvelUpAnim);
    }
    static void Bind(engine::ComponentBinding<PlayerCanvas>& b) { b.Method("AnimateUp", &PlayerCanvas::AnimateUp); }

    // Id of both level-up tweens (the game manager kills them when it clears its tweens).
    static constexpr const char* kAnimateUpTweenId = "LevelUpTextAnimateUp";

    void Start() override;
    void Update() override;

    // The level-up label: back at rest with alpha 1, rises 150 over 1.5 s and, after 1 s, fades
    // to 0 over 0.5 s (unscaled time). Nothing happens without an active player.
    void AnimateUp();

    // The label's local position: the anchored position when it sits under a canvas (a
    // RectTransform), else its transform's local position.
    static glm::vec3 LabelPosition(const engine::GameObject& label);
    static void SetLabelPosition(engine::GameObject& label, const glm::vec3& position);
};
