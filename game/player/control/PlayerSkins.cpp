/*
 * Switches the visible models of the hero or the ship to one skin id and passes on what depends on
 * it. Both paths hide the models of all skins first and then show the first skin whose id matches.
 * The hero path also holds the ragdoll bodies still and gives the hero the chosen skin's animator
 * and bodies. Each path ends by having the health recomputed, since a skin carries a health
 * factor.
 */
#include "game/player/control/PlayerSkins.h"

#include "engine/core/Precondition.h"
#include "engine/scene/Layers.h"
#include "game/core/profile/PlayerProfile.h"
#include "game/player/control/PlayerCalls.h"
#include "game/player/control/PlayerController.h"
#include "game/player/control/PlayerControllerBoat.h"

void PlayerSkins::Start() {
    const PlayerProfile* profile = PlayerProfile::Instance();
    if (profile == nullptr) return;
    if (player::ActiveArea() == Area::OpenSeaWater) ActivateSkinIndex(profile->player.activeShipSkin, PlayerControllerType::Boat);
    else ActivateSkinIndex(profile->player.activeHumanSkin, PlayerControllerType::Human);
}

void PlayerSkins::ActivateSkinIndex(const std::string& id, PlayerControllerType type) {
    const bool atSea = player::ActiveArea() == Area::OpenSeaWater;
    if (type == PlayerControllerType::Boat) {
        if (!atSea) return;
        // Hiding everything before showing anything keeps a model on when two skins share it. An
        // unknown id leaves the ship with no skin model shown, and its health is still recomputed.
        for (const PlayerSkin& skin : playerSkins)
            for (const engine::Ref<engine::GameObject>& o : skin.skinObjects)
                if (o) o->SetActive(false);
        for (const PlayerSkin& skin : playerSkins) {
            if (skin.skinId != id) continue;
            for (const engine::Ref<engine::GameObject>& o : skin.skinObjects)
                if (o) o->SetActive(true);
            break;
        }
        if (PlayerControllerBoat* ship = player::Ship()) {
            if (PlayerHealth* health = ship->playerHealth.get()) health->SetValues();
        }
        return;
    }
    if (atSea) return;
    const int ragdoll = engine::Layers::NameToLayer("Ragdoll");
    for (const PlayerSkin& skin : playerSkins) {
        for (const engine::Ref<engine::Rigidbody>& ref : skin.ragdollRigidbodies) {
            engine::Rigidbody* part = ref.get();
            if (part == nullptr) continue;
            // Held by the posed model until the hero dies: a falling part would drop off a live hero.
            part->isKinematic = true;
            part->useGravity = false;
            // A negative index means the project has no such layer; the body then stays on the one
            // it has.
            if (ragdoll >= 0) part->gameObject().SetLayer(ragdoll);
        }
        for (const engine::Ref<engine::GameObject>& o : skin.skinObjects)
            if (o) o->SetActive(false);
    }
    const PlayerSkin* chosen = nullptr;
    for (const PlayerSkin& skin : playerSkins) {
        if (skin.skinId == id) {
            chosen = &skin;
            break;
        }
    }
    // By now the models of all skins are hidden, so an unknown id leaves none of them shown, and
    // the hero keeps the previous animator and ragdoll bodies.
    ENSURE_OR_RETURN(chosen, "PlayerSkins: no skin \"" + id + "\" on \"" + gameObject().name() + "\"");
    for (const engine::Ref<engine::GameObject>& o : chosen->skinObjects)
        if (o) o->SetActive(true);
    PlayerController* hero = player::Hero();
    if (hero == nullptr) return;
    hero->ragdollRigidbodies = chosen->ragdollRigidbodies;
    hero->animationPlayer = chosen->animationPlayer;
    if (engine::Animator* animator = hero->animationPlayer.get(); animator && animator->controllerAsset()) {
        animator->Play(hero->_Controller, hero->BaseLayer);
        // The mask is set only when the animator really has a layer at that index.
        if (hero->ActionLayer < animator->layerCount()) animator->SetLayerMask(hero->ActionLayer, hero->_ActionMask);
    }
    // SetValues also puts current health back to the level's base value, so changing skin in
    // mid-game resets the damage taken.
    if (PlayerHealth* health = hero->playerHealth.get()) health->SetValues();
}
