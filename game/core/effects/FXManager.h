#pragma once
// The scene's registry of effect and pickup templates, sprites, colours and sounds that the other
// subsystems use by field name, with the two shared operations: a sound effect, and pickups
// thrown out of a point (loot drops).

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/scene/SceneSingleton.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RefCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateRef.h"

class FXManager : public engine::SceneSingleton<FXManager> {
    ENGINE_COMPONENT(FXManager, engine::SceneSingleton<FXManager>)
public:
    // Boss abilities.
    engine::TemplateRef summonAbilityPrefab, aoeAbilityPrefab, cannonAbilityPrefab, lavaAbilityPrefab,
        damagePlayerOnCollisionPrefab;
    // Effects.
    engine::TemplateRef confettiBlast, npcSpawn, npcAllySpawn, npcDespawn, npcHit, npcDeath, walkingDust, lootGlow,
        lootGlowGreen, cameraConfetti, chestPoiPrefab, npcBulletBig, fishFX, npcBloodFx, playerGunBullet,
        onPlayerHitByGunFX, onShipHitFX, onShipDeathFX;
    // Sprites, by name.
    std::string bountyBoardTasks, shopSprite, criminalSprite;
    // Colours (r, g, b, a).
    glm::vec4 blueColor{0, 0, 1, 1}, greenColor{0, 1, 0, 1}, orangeColor{1, 0.5f, 0, 1};
    // Pickups (a PickupBase on the template's root) and the reward object.
    engine::TemplateRef cashPickup, skullPickup, rewardPrefab;
    // The source copied for each sound effect (usually on a switched-off child): its settings
    // are the effects' settings; the copy plays the clip at the caller's volume.
    engine::Ref<engine::AudioSource> audioSource;
    std::string levelMusic;  // the looping music clip (MusicPlayer)
    bool playMusic = false;  // the scene has music
    float musicVolume = 1.0f;
    // Clips by name from content/audio (NAME.wav or NAME.ogg); empty for none. One of
    // swordSound is picked at random per swing (RandomSwordSound).
    std::string badgePickupSound, cashInSound, spendCashSound;
    std::vector<std::string> swordSound;
    std::string keySound, levelUpSound, lighthouseUnlockSound, yarr, summonSound, lavaSound, chopSound, fishSound;

    template <class V> void Fields(V& v);

    // Plays `audioClipToPlay` once at `volume` on a copy of audioSource under this object, only
    // while sound effects are switched on. The copy is removed when the clip has finished
    // (on real time, so a paused world still hears it end). A clip that cannot be read is
    // logged and no copy is made.
    void PlaySoundFX(const std::string& audioClipToPlay, float volume);
    // One of swordSound, picked at random; empty when the list is.
    std::string RandomSwordSound() const;
    void SpawnPickupsAtPosition(const engine::TemplateRef& droppableObj, int count, glm::vec3 worldPosition,
                                float randomStrength, float timeForPickupToActivate, bool shouldGoToInventory,
                                int amountToGive);
    engine::GameObject* SpawnRewardPrefab(glm::vec3 posSpawn);
};

template <class V>
void FXManager::Fields(V& v) {
    v("summonAbilityPrefab", summonAbilityPrefab);
    v("aoeAbilityPrefab", aoeAbilityPrefab);
    v("cannonAbilityPrefab", cannonAbilityPrefab);
    v("lavaAbilityPrefab", lavaAbilityPrefab);
    v("damagePlayerOnCollisionPrefab", damagePlayerOnCollisionPrefab);
    v("confettiBlast", confettiBlast);
    v("npcSpawn", npcSpawn);
    v("npcAllySpawn", npcAllySpawn);
    v("npcDespawn", npcDespawn);
    v("npcHit", npcHit);
    v("npcDeath", npcDeath);
    v("walkingDust", walkingDust);
    v("lootGlow", lootGlow);
    v("lootGlowGreen", lootGlowGreen);
    v("cameraConfetti", cameraConfetti);
    v("chestPoiPrefab", chestPoiPrefab);
    v("npcBulletBig", npcBulletBig);
    v("fishFX", fishFX);
    v("npcBloodFx", npcBloodFx);
    v("playerGunBullet", playerGunBullet);
    v("onPlayerHitByGunFX", onPlayerHitByGunFX);
    v("onShipHitFX", onShipHitFX);
    v("onShipDeathFX", onShipDeathFX);
    v("bountyBoardTasks", bountyBoardTasks);
    v("shopSprite", shopSprite);
    v("criminalSprite", criminalSprite);
    v("blueColor", blueColor);
    v("greenColor", greenColor);
    v("orangeColor", orangeColor);
    v("cashPickup", cashPickup);
    v("skullPickup", skullPickup);
    v("rewardPrefab", rewardPrefab);
    v("audioSource", audioSource);
    v("levelMusic", levelMusic);
    v("playMusic", playMusic);
    v("musicVolume", musicVolume);
    v("badgePickupSound", badgePickupSound);
    v("cashInSound", cashInSound);
    v("spendCashSound", spendCashSound);
    v("swordSound", swordSound);
    v("keySound", keySound);
    v("levelUpSound", levelUpSound);
    v("lighthouseUnlockSound", lighthouseUnlockSound);
    v("yarr", yarr);
    v("summonSound", summonSound);
    v("lavaSound", lavaSound);
    v("chopSound", chopSound);
    v("fishSound", fishSound);
}
