#pragma once
// An enemy or ally NPC. Its state machine and combat come with the NPC work; the game manager
// sends enemies home on the player's death, the developer panel hides and shows them, and the
// player's weapons hit them.

#include "engine/core/EnumRange.h"
#include "game/npc/NPCBase.h"

namespace engine { class Transform; }

enum class Team { Red = 0, Blue = 1 };

template <>
struct engine::EnumRange<Team> {
    static constexpr long long first = 0;
    static constexpr long long last = 1;
};

class NPC : public NPCBase {
    ENGINE_COMPONENT(NPC, NPCBase)
public:
    Team team = Team::Red;  // Red: enemy

    template <class V> void Fields(V& v) {
        NPCBase::Fields(v);
        v("team", team);
    }

    void DisableTemporarily();
    void EnableFromTemporarily();
    // Stop and run back into the area; `center` is not used.
    void OnExitedAreaBounds(engine::Transform* center);
    // Forgets the objects its front sensor holds.
    void ClearObjectsInFront();
    // Takes `damage` off the health. Aggro, hit reports and the death come with the NPC work.
    void OnGetHitByEnemy(float damage, engine::GameObject* attacker) override;
};
