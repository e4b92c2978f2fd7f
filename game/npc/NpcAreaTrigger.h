#pragma once
// One of a spawn area's two trigger spheres, on a child of the area: the aggro bounds (Blue) make
// the whole group chase the player or an ally that enters; the leash bounds (Green) send an
// enemy of the area that leaves them home. Both tell the area whether the player is inside
// (isPlayerInTrigger). The area's ignoreTriggers makes both ignore every contact.

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiCodecs.h"
#include "game/npc/NpcEnums.h"

class NpcArea;

class NpcAreaTrigger : public engine::Behaviour {
    ENGINE_COMPONENT(NpcAreaTrigger, engine::Behaviour)
public:
    // Content calls it "type"; in code that name is the component's registered type.
    NpcAreaTriggerType triggerType = NpcAreaTriggerType::Green;
    engine::Ref<NpcArea> npcArea;       // the area above it, found when the scene starts (run-time)
    bool isPlayerInTrigger = false;     // the player controller is inside
    engine::Color colorEdge{0, 1, 0, 1};  // the editor outline's colour; the game does not use it
    float radius = 10.0f;               // the sphere collider's radius, set when it starts

    template <class V> void Fields(V& v) {
        v("type", triggerType);
        v("isPlayerInTrigger", isPlayerInTrigger);
        v("colorEdge", colorEdge);
        v("radius", radius);
    }

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    // The sphere collider takes `radius`.
    void ResizeSphereCollider();
};
