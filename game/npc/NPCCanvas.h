#pragma once
// The world-space canvas over an NPC: its health bar, its level, the boss badge and the alert
// mark shown when it starts a chase. The inner healthCanvas is what ships and bosses scale and
// move. Every reference may be empty; what is missing is simply not shown.

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefCodec.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class NPCCanvas : public engine::Behaviour {
    ENGINE_COMPONENT(NPCCanvas, engine::Behaviour)
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;                // the whole canvas's alpha
    engine::Ref<engine::Slider> healthSlider;                    // value = health / maxHealth (0 to 1)
    engine::Ref<engine::Image> bossImage;                        // shown for bosses only
    engine::Ref<engine::Image> levelImage;
    engine::Ref<engine::GameObject> healthCanvas;                // holds the bar and the level
    engine::Ref<engine::Text> levelText;                         // the NPC's level number
    engine::Ref<engine::CanvasGroup> exlamationMarkCanvasGroup;  // the alert mark, alpha 0 at rest

    template <class V> void Fields(V& v) {
        v("canvasGroup", canvasGroup);
        v("healthSlider", healthSlider);
        v("bossImage", bossImage);
        v("levelImage", levelImage);
        v("healthCanvas", healthCanvas);
        v("levelText", levelText);
        v("exlamationMarkCanvasGroup", exlamationMarkCanvasGroup);
    }
};
