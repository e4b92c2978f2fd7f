#pragma once
// The saved profile ("playerProfile") and its parts. Fields are listed in the order they are
// saved; the defaults below are what a text that lacks a member reads as. The first-run profile
// is not built from these defaults but comes from the scene's profile object.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "game/core/manager/Area.h"

// One entry of the inventory or the attribute list.
struct AttributeData {
    std::string key;                  // unique within its list by convention
    std::string value;                // decimal text: counts as integers ("0" when created),
                                      // statistics as float text, bought levels as integers;
                                      // owned skins hold "Owned"; some entries count by presence
    std::optional<std::string> name;  // never set by the game (null in saved text)

    template <class V> void Fields(V& v) {
        v("key", key);
        v("value", value);
        v("name", name);
    }
};

// Owned counts: currencies ("cash", "skulls", "gems", "wood", "food"), chests, skins.
struct PlayerInventory {
    std::vector<AttributeData> items;

    template <class V> void Fields(V& v) { v("items", items); }
};

// Statistics, flags and bought upgrade levels.
struct PlayerAtrributes {
    std::vector<AttributeData> values;

    template <class V> void Fields(V& v) { v("values", values); }
};

// One ally slot. Empty slot n (1-based) holds "-n" in both ids and hp 0.
struct AlliesData {
    std::string allyNpcId;     // catalogue id of the hired ally, or "-n" for an empty slot
    std::string uniqueAllyId;  // id of this hired ally; an empty slot holds its allyNpcId
    float hp = 0.0f;           // health when saved; 0 for an empty slot

    template <class V> void Fields(V& v) {
        v("allyNpcId", allyNpcId);
        v("uniqueAllyId", uniqueAllyId);
        v("hp", hp);
    }
};

// The saved ally slots; the first five entries are the slots.
struct Allies {
    std::vector<AlliesData> allies;

    template <class V> void Fields(V& v) { v("allies", allies); }
};

// Sound, music and haptics switches (the settings menu changes them).
struct GameSettings {
    bool isHapticOn = true;
    bool isMusicOn = true;
    bool isSFX = true;

    template <class V> void Fields(V& v) {
        v("isHapticOn", isHapticOn);
        v("isMusicOn", isMusicOn);
        v("isSFX", isSFX);
    }
};

struct Player {
    std::optional<std::string> playerId;    // carried in the record; the game never reads it
    std::optional<std::string> playerName;  // as playerId
    int playerLevel = 0;                    // a row of the player level table
    int playerExp = 0;                      // total experience, only grows (not reset at a level-up)
    bool hasUsedPowerModeRvFree = false;    // set at the first power-mode activation
    std::optional<PlayerInventory> inventory;
    std::optional<PlayerAtrributes> attributes;
    Area lastVisitedArea = Area::Area1;  // last scene area the player was in, never OpenSeaWater
    std::optional<Allies> allies;
    std::string activeHumanSkin = "default";     // hero skin in use; the loader mends an empty one
    std::string activeShipSkin = "defaultShip";  // ship skin in use; the loader mends an empty one
    std::optional<GameSettings> gameSettings;    // unset in old texts; the loader mends it

    template <class V> void Fields(V& v) {
        v("playerId", playerId);
        v("playerName", playerName);
        v("playerLevel", playerLevel);
        v("playerExp", playerExp);
        v("hasUsedPowerModeRvFree", hasUsedPowerModeRvFree);
        v("inventory", inventory);
        v("attributes", attributes);
        v("lastVisitedArea", lastVisitedArea);
        v("allies", allies);
        v("activeHumanSkin", activeHumanSkin);
        v("activeShipSkin", activeShipSkin);
        v("gameSettings", gameSettings);
    }
};
