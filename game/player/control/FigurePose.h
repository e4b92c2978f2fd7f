#pragma once
// Poses a figure built from primitives after its animator: every frame, after the animators have
// moved on, each named body part (a child transform) is turned and shifted from its rest pose by
// what the animator's states show, layer over layer as the animator weighs them (a masked action
// layer over the locomotion blend). The clips are drawn in code by name:
//   Idle, Run            the hero's locomotion (a run cycle whose pace follows the blend's Speed)
//   Walk                 an NPC's stroll between its spawn points
//   Shoot, ShotgunShoot  the arms raised to aim, kicked up by the recoil
//   Interact             the overhead swing of the sword and the axe
//   Rock, CannonFire     the ship's roll and pitch, the cannon's recoil
// A clip it does not know moves nothing. While its animator is off (a dead hero, whose ragdoll
// takes over) it leaves the parts alone.

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RefCodec.h"
#include "engine/scene/Transform.h"

struct FigurePart {
    std::string bodyPart;               // the name the clips and the animator's masks use
    engine::Ref<engine::Transform> part;

    template <class V> void Fields(V& v) {
        v("bodyPart", bodyPart);
        v("part", part);
    }
};

// How far a clip moves one part at one moment: degrees about the part's own axes, and units.
struct PartOffset {
    glm::vec3 euler{0.0f};
    glm::vec3 position{0.0f};
};

class FigurePose : public engine::Behaviour {
    ENGINE_COMPONENT(FigurePose, engine::Behaviour)
public:
    engine::Ref<engine::Animator> animator;  // empty: the animator on this object
    std::vector<FigurePart> parts;

    template <class V> void Fields(V& v) {
        v("animator", animator);
        v("parts", parts);
    }

    void Start() override;
    void LateUpdate() override;

    // What `clip` does to `bodyPart` at normalised time `t` (0 to 1).
    static PartOffset ClipOffset(const std::string& clip, const std::string& bodyPart, float t);

private:
    struct Rest {
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
    };
    std::vector<Rest> rest_;  // one per part, taken when it starts
};
