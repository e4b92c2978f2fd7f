#pragma once
// One row of the player level table and the remote-configuration record that can carry the
// table instead of the shipped CSV. Field names are the CSV column names and the JSON members.

#include <vector>

#include "engine/core/Fields.h"

struct PlayerLevel {
    int level = 0;
    int minExp = 0;  // total experience at which this level starts (the previous row's maxExp)
    int maxExp = 0;  // total experience at which the next level is reached
    float playerHpAtThisLevel = 0.0f;      // hero health
    float playerHpAtThisLevelShip = 0.0f;  // ship health
    float hpRegenRate = 0.0f;              // health per second out of combat, before multipliers
    int coinsRewardUponLevelUp = 0;        // cash for reaching the level after this one (x3 after an ad)
    int coinsRewardUponLevelUpRV = 0;      // cash the rewarded-ad stations pay at this level
    int gemsRewardUponLevelUp = 0;         // carried with the table; unused
    int gemsRewardUponLevelUpRv = 0;       // carried with the table; unused
    float swordBaseDamage = 0.0f;          // damage per hit
    float swordSpeed = 0.0f;               // seconds between attacks
    float gunBaseDamage = 0.0f;
    float gunSpeed = 0.0f;
    float shipCannonBaseDamage = 0.0f;
    float shipCannonSpeed = 0.0f;
    float shotgunBaseDamage = 0.0f;
    float shotgunSpeed = 0.0f;

    template <class V> void Fields(V& v) {
        v("level", level);
        v("minExp", minExp);
        v("maxExp", maxExp);
        v("playerHpAtThisLevel", playerHpAtThisLevel);
        v("playerHpAtThisLevelShip", playerHpAtThisLevelShip);
        v("hpRegenRate", hpRegenRate);
        v("coinsRewardUponLevelUp", coinsRewardUponLevelUp);
        v("coinsRewardUponLevelUpRV", coinsRewardUponLevelUpRV);
        v("gemsRewardUponLevelUp", gemsRewardUponLevelUp);
        v("gemsRewardUponLevelUpRv", gemsRewardUponLevelUpRv);
        v("swordBaseDamage", swordBaseDamage);
        v("swordSpeed", swordSpeed);
        v("gunBaseDamage", gunBaseDamage);
        v("gunSpeed", gunSpeed);
        v("shipCannonBaseDamage", shipCannonBaseDamage);
        v("shipCannonSpeed", shipCannonSpeed);
        v("shotgunBaseDamage", shotgunBaseDamage);
        v("shotgunSpeed", shotgunSpeed);
    }
};

// Switches of the remote configuration.
struct RemoteConfigSettings {
    bool useInterstitials = false;  // interstitial ads allowed

    template <class V> void Fields(V& v) { v("useInterstitials", useInterstitials); }
};

// The remote-configuration record (backend title data).
struct PlayfabRemoteConfig {
    RemoteConfigSettings generalSettings;
    std::vector<PlayerLevel> levelData;  // the player level table; empty until filled

    template <class V> void Fields(V& v) {
        v("generalSettings", generalSettings);
        v("levelData", levelData);
    }
};
