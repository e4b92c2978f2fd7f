#pragma once
// One slot of the reward wheel (content on the wheel): where it sits, what it pays and, for the
// current visit, how much.

#include "engine/core/EnumRange.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefCodec.h"

class RouletteSlot {
public:
    enum class SlotRewardType { XP = 0, Cash = 1, Gem = 2, Wood = 3, Food = 4 };
    enum class SlotRewardTier { Common = 0, Rare = 1, Epic = 2 };

    // The slot's place on the wheel in steps of 45 degrees: a spin that wins it ends
    // 1080 + 45 x slotStep degrees from the wheel's resting rotation. 0 is under the pointer at rest.
    int slotStep = 0;
    // What it pays in the current visit (whole units, >= 0), filled at the start of each visit
    // and before the second spin.
    int rewardAmount = 0;
    SlotRewardType type = SlotRewardType::XP;
    SlotRewardTier tier = SlotRewardTier::Common;  // read only by SimpleRoulette::GetSlotsByTier
    engine::Ref<engine::GameObject> slotObject;    // its graphic; the first label beneath it shows the amount

    template <class V>
    void Fields(V& v) {
        v("slotStep", slotStep);
        v("rewardAmount", rewardAmount);
        v("type", type);
        v("tier", tier);
        v("slotObject", slotObject);
    }
};

template <>
struct engine::EnumRange<RouletteSlot::SlotRewardType> {
    static constexpr long long first = 0, last = 4;
};
template <>
struct engine::EnumRange<RouletteSlot::SlotRewardTier> {
    static constexpr long long first = 0, last = 2;
};
