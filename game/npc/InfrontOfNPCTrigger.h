#pragma once
// The front sensor of an NPC model: a trigger in front of the NPC that lists the player, the
// allies and the enemies standing there, and the NPC's attack clock. Every tickRate seconds
// (UpdateCustom, a repeating call on scaled time) the clock gains tickRate; once it reaches eachX
// it wraps (elapsed modulo eachX) and the owner looks for a target once: an enemy owner attacks
// the player when the player is listed and alive, else the first live Blue NPC listed; an ally
// owner attacks the first live Red NPC listed. A look that finds nothing waits a whole eachX
// for the next one.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefCodec.h"

class NPCBase;

class InfrontOfNPCTrigger : public engine::Behaviour {
    ENGINE_COMPONENT(InfrontOfNPCTrigger, engine::Behaviour)
public:
    static constexpr const char* kPoll = "UpdateCustom";

    // The owner, found above the sensor when it starts (run-time state).
    engine::Ref<NPCBase> npcBase;
    float eachX = 1.5f;       // attack interval, seconds (content; 3 for gunners and Red shotgunners)
    float elapsed = 0.0f;     // the attack clock, 0 to eachX
    bool canAttack = true;    // attack gate; nothing clears it
    int attacksCount = 0;     // attacks made; nothing reads it
    // What stands in front, in the order it came in: objects carrying an AllyNPC, a player
    // controller or an NPC; destroyed ones are dropped on the way.
    std::vector<engine::Ref<engine::GameObject>> objectsInsideTrigger;
    float tickRate = 0.1f;    // seconds between two polls, > 0

    template <class V> void Fields(V& v) {
        v("eachX", eachX);
        v("elapsed", elapsed);
        v("canAttack", canAttack);
        v("attacksCount", attacksCount);
        v("tickRate", tickRate);
    }
    static void Bind(engine::ComponentBinding<InfrontOfNPCTrigger>& b) {
        b.Method(kPoll, &InfrontOfNPCTrigger::UpdateCustom);
        b.Method("Initialize", &InfrontOfNPCTrigger::Initialize);
        b.Method("Deinitialize", &InfrontOfNPCTrigger::Deinitialize);
    }

    // Takes its owner, opens the gate, sets a ranged owner's interval and starts the poll.
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    // A switched-off sensor hears no exits, so it forgets what it listed: once on again, what
    // stands in front comes in afresh.
    void OnDisable() override;

    // One poll of the attack clock (see above).
    void UpdateCustom();
    // Start the poll as Start does, and cancel it; nothing in the game calls them.
    void Initialize();
    void Deinitialize();

    // Drops the entries whose object no longer exists.
    void RemoveMissing();
    // True when `object` is listed.
    bool Contains(const engine::GameObject* object) const;
    // The player's object when it is listed, else null.
    engine::GameObject* ListedPlayer() const;
    // True when any listed object carries an NPCBase (an enemy or an ally).
    bool ListsAnyNpc() const;
};
