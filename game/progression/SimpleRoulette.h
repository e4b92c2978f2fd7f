#pragma once
// The reward wheel on the chest page's wheel view. Each visit fills its slots with amounts from
// the active chest's catalogue variants (each slot draws its own rarity, uniformly among
// "common", "rare" and "epic") and draws the winning slot before the spin: uniformly among every
// slot but the one won last in this scene, so two spins in a row never win the same slot. The
// spin itself, the reward panel and the payment are ChestManager's.
//
// The slots sit on the rim of the wheel: slot s at 45 x s degrees clockwise from the pointer at
// the top, turning with spinningTransform (the wheel is laid out every frame from its rotation).

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/progression/PersistentChestData.h"
#include "game/progression/RouletteSlot.h"

class SimpleRoulette : public engine::Behaviour {
    ENGINE_COMPONENT(SimpleRoulette, engine::Behaviour)
public:
    // Indices into `slots`; -1 for none.
    int chosenSlot = -1;              // the slot the next spin wins
    std::vector<RouletteSlot> slots;  // the wheel's slots (content)
    int lastChosen = -1;              // the slot drawn last; kept for the scene's lifetime
    float slotRadius = 0;             // canvas units from the wheel's centre to a slot's; 0 leaves the layout to content

    template <class V> void Fields(V& v) {
        v("chosenSlot", chosenSlot);
        v("slots", slots);
        v("lastChosen", lastChosen);
        v("slotRadius", slotRadius);
    }

    // The wheel view became visible: a wheel visit starts.
    void OnEnable() override;
    // Lays the slots on the rim by the wheel's rotation.
    void LateUpdate() override;

    // The free spin (the free-spin button).
    void SpinTheWheel();
    // The second spin (the reward of the "RV_LootBoxSpin" ad).
    void SpinTheWheelRv();
    // Fresh amounts for every slot, from the active chest's catalogue entry ("chest_T0" until the
    // first wheel visit ever ended).
    void PopulateSlotInfo();
    // Draws the winner among the slots other than the last one won; with none to draw, logs and
    // leaves no winner.
    void PreCalculateSlot();
    // Before the second spin: the model reset, fresh amounts and a new winner, both buttons live.
    void Reset(const PersistentChestData& pcd);

    static std::string GetRandomRarity();
    // The short text of an amount: 950, 1.5K, 1.234K, 2M, 3B.
    static std::string KMBMaker(double num);
    static std::string GetRarityByEnum(RouletteSlot::SlotRewardTier tier);
    std::vector<RouletteSlot*> GetSlotsByTier(RouletteSlot::SlotRewardTier tier);

    // The slot the next spin wins, or null.
    RouletteSlot* ChosenSlot();
};
