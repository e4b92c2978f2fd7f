#pragma once
// A gameplay scene for the wallet and pickup tests: the core scene (profile, game manager, HUD
// counters, effects) with a wallet whose cash cap is 100 and key cap 5, the achievements, and a
// hero (or, on the sea, a ship) whose own collider and body touch the pickups.

#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/clock/TaskManager.h"
#include "game/player/carry/CurrencyFountain.h"
#include "game/player/carry/DoubleCoins.h"
#include "game/player/carry/PickupBase.h"
#include "game/player/carry/PlayerCarryMultiple.h"
#include "game/progression/AchievementManager.h"
#include "tests/game/core/GameSceneFixture.h"

namespace wallet_tests {

using gamecore_tests::LogCapture;
using gamecore_tests::SceneSetup;

class WalletSceneFixture : public gamecore_tests::GameSceneFixture {
protected:
    static constexpr CarriedAmount kCashCap = 100;
    static constexpr CarriedAmount kKeyCap = 5;

    struct Wallet {
        Scene scene;
        PlayerCarryMultiple* wallet = nullptr;
        CurrencyFountain* fountain = nullptr;       // on the hero; one burst per spendable currency
        engine::ParticleSystem* cashGain = nullptr;  // the cash entry's onPickupPS
        engine::ParticleSystem* cashSpend = nullptr;  // and its onDeductPS, a child of the wallet
    };

    // The scene with its wallet; the profile holds `inventory` ("key" -> value) before set-up
    // saves it. The sea scene's ship is out after 0.7 s (Play it).
    Wallet StartWallet(const std::vector<std::pair<std::string, std::string>>& inventory = {},
                       SceneSetup setup = {}) {
        for (const auto& [key, value] : inventory) setup.firstRun.inventory->items.push_back({key, value, {}});
        Wallet w;
        w.scene = StartScene(setup);
        w.scene.fx->badgePickupSound = "CashPickup";
        w.scene.fx->spendCashSound = "CashPickup";
        engine::World& world = this->world();
        world.CreateGameObject("AchievementManager")->AddComponent<AchievementManager>();
        world.CreateGameObject("TaskManager")->AddComponent<TaskManager>();
        engine::GameObject* walletObject = world.CreateGameObject("PlayerCarryMultiple");
        walletObject->transform().SetPosition({0, 5, 0});
        w.wallet = walletObject->AddComponent<PlayerCarryMultiple>();
        w.cashGain = Particles("CashGain", nullptr);
        w.cashSpend = Particles("CashSpend", &walletObject->transform());
        for (CarryableType ct : {CarryableType::Cash, CarryableType::Keys, CarryableType::Gems, CarryableType::Wood,
                                 CarryableType::Food}) {
            CarryingItemsSettings settings;
            settings.carryableType = ct;
            settings.maxCarryCount = ct == CarryableType::Cash ? kCashCap : ct == CarryableType::Keys ? kKeyCap : 0;
            if (ct == CarryableType::Cash) {
                settings.onPickupPS = {w.cashGain, nullptr};
                settings.onDeductPS = {w.cashSpend};
            }
            w.wallet->carryingSettings.push_back(settings);
        }
        w.scene.gm->playerCarryMultiple = w.wallet;
        if (PlayerController* hero = w.scene.gm->pc.get()) {
            w.fountain = hero->gameObject().AddComponent<CurrencyFountain>();
            for (CarryableType ct : {CarryableType::Cash, CarryableType::Keys, CarryableType::Wood, CarryableType::Food})
                w.fountain->particlesCurrencies.push_back({ct, Particles(CarryableTypeName(ct), &hero->transform()), {}});
            hero->currencyFountain = w.fountain;
            Touchable(*hero);
        }
        return w;
    }

    // Gives a player a body and a collider of its own when its template has none yet.
    static void Touchable(PlayerControllerBase& player) {
        engine::GameObject& object = player.gameObject();
        if (object.GetComponent<engine::Collider>() == nullptr) {
            auto* capsule = object.AddComponent<engine::CapsuleCollider>();
            capsule->center = {0, 0.9f, 0};
            capsule->radius = 0.4f;
            capsule->height = 1.8f;
        }
        if (object.GetComponent<engine::Rigidbody>() == nullptr) {
            auto* body = object.AddComponent<engine::Rigidbody>();
            body->isKinematic = true;
            body->useGravity = false;
        }
    }

    // A cash (or other) pickup lying at `at`, as a spawner or a scene leaves it.
    PickupBase* LayPickup(glm::vec3 at, CarryableType ct = CarryableType::Cash, int amount = 10) {
        engine::GameObject* object = world().CreateGameObject("Pickup");
        object->SetActive(false);
        object->transform().SetPosition(at);
        PickupBase* pickup = ct == CarryableType::Cash ? object->AddComponent<CashPickup>()
                                                       : object->AddComponent<PickupBase>();
        pickup->pickupCarryableType = ct;
        pickup->amountToGive = amount;
        pickup->moveToTargetOffset = {0, 1, 0};
        pickup->moveToTargetSpeed = 6.0f;
        pickup->distanceAtWhichItsConsideredPickedUp = 0.6f;
        auto* trigger = object->AddComponent<engine::SphereCollider>();
        trigger->isTrigger = true;
        trigger->radius = 0.8f;
        object->SetActive(true);
        return pickup;
    }

    static std::string Held(const std::string& key) {
        const PlayerProfile* profile = PlayerProfile::Instance();
        if (profile == nullptr || !profile->player.inventory) return "(no inventory)";
        for (const AttributeData& item : profile->player.inventory->items)
            if (item.key == key) return item.value;
        return "(missing)";
    }

    std::string StoredHeld(const std::string& key) {
        const std::optional<Player> stored = StoredProfile();
        if (!stored || !stored->inventory) return "(no stored inventory)";
        for (const AttributeData& item : stored->inventory->items)
            if (item.key == key) return item.value;
        return "(missing)";
    }

private:
    engine::ParticleSystem* Particles(const std::string& name, engine::Transform* parent) {
        engine::GameObject* object = world().CreateGameObject(name);
        object->SetActive(false);
        if (parent != nullptr) object->transform().SetParent(parent, false);
        auto* ps = object->AddComponent<engine::ParticleSystem>();
        ps->playOnAwake = false;
        object->SetActive(true);
        return ps;
    }
};

}  // namespace wallet_tests
