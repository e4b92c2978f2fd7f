#pragma once
// The hero's items (pcBase.playerItems): the chopping axe, put in the hand for a chop and hidden by
// the next attack or weapon set-up, and the objects of the upgrade levels: one gun model per bought
// damage level (weaponUpgrades), chosen when the gun is set up.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefCodec.h"
#include "game/core/manager/Area.h"
#include "game/core/records/UpgradeItem.h"  // VisualUpgrade

// The reward of a conquered area (template data; nothing reads it).
struct AreaCompletedReward {
    Area areaReward = Area::Area1;
    std::string areaName;
    std::string descriptionReward;
    std::string rewardSprite;
    std::string areaCompletedRewardId;
    bool isApplied = false;

    template <class V> void Fields(V& v) {
        v("areaReward", areaReward);
        v("areaName", areaName);
        v("descriptionReward", descriptionReward);
        v("rewardSprite", rewardSprite);
        v("areaCompletedRewardId", areaCompletedRewardId);
        v("isApplied", isApplied);
    }
};

class PlayerItems : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerItems, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> choppingAxe;
    std::vector<VisualUpgrade> visualUpgrades;  // the movement-speed upgrade levels' objects
    std::vector<VisualUpgrade> weaponUpgrades;  // one gun model per damage upgrade level, by rising level
    std::vector<AreaCompletedReward> areaCompletedReward;

    template <class V> void Fields(V& v) {
        v("choppingAxe", choppingAxe);
        v("visualUpgrades", visualUpgrades);
        v("weaponUpgrades", weaponUpgrades);
        v("areaCompletedReward", areaCompletedReward);
    }

    // The axe is hidden.
    void Start() override;

    // Called after a movement or damage upgrade is applied; changes nothing (the gun model follows
    // the damage level at the gun's next set-up).
    void EnableAtIndex(int index, const std::vector<VisualUpgrade>& upgrades, bool isWeapons);
};
