#pragma once
// The scene's wallet (QELGameManager.playerCarryMultiple): the gateway through which play adds,
// spends, checks and exchanges the five currencies. It holds no amounts of its own: the
// profile's inventory is the only store, written and saved on every change, so amounts survive
// scene changes and restarts with the profile. Every change refreshes the HUD counters and plays
// the currency's effects; gains of cash, keys, wood and food float a "+" amount up.
//
// Amounts are whole numbers from 0 to 2^63 - 1 (CarriedAmount.h). A saved value that is not one
// is logged, the saved profile is kept aside under "playerProfile_corrupt" (or the next free
// numbered key) and the currency reads as 0 from then on: nothing is overwritten unseen.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RefCodec.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Scheduled.h"
#include "game/player/carry/CarriedAmount.h"
#include "game/player/carry/CarryableType.h"
#include "game/player/carry/CarryingItemsSettings.h"
#include "game/player/carry/PlayerCarryItem.h"

class PlayerProfile;
struct AttributeData;

class PlayerCarryMultiple : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerCarryMultiple, engine::Behaviour)
public:
    std::vector<engine::Ref<PlayerCarryItem>> items;  // the stacked carrier's items; the wallet never reads them
    float itemsOffset = 0.0f;                          // as items
    // One entry per currency; the first entry of a type counts. Only these are read.
    std::vector<CarryingItemsSettings> carryingSettings;
    engine::Ref<engine::GameObject> uiCashGO;  // as items
    // A tween the wallet may run on its object; not content. Tweens bound to the wallet's object
    // die with it (OnDestroy).
    engine::ScheduledHandle cashTween;

    template <class V> void Fields(V& v) {
        v("items", items);
        v("itemsOffset", itemsOffset);
        v("carryingSettings", carryingSettings);
        v("uiCashGO", uiCashGO);
    }
    static void Bind(engine::ComponentBinding<PlayerCarryMultiple>& b) {
        b.Method("Give100WoodFor10CoinsDebug", &PlayerCarryMultiple::Give100WoodFor10CoinsDebug);
        b.Method("UpdateCarryableAmount", &PlayerCarryMultiple::UpdateCarryableAmount);
    }

    void OnDestroy() override;

    // Adds `amount` (0 or more) of `ct`: writes and saves the inventory (Chest writes nothing);
    // cash also grows "stat_totalEarned". Cash and keys float "+amount" up from the active
    // player, wood and food from `worldLocation` (the player when it is empty), gems nothing.
    void AddItem(CarryableType ct, CarriedAmount amount, engine::Transform* worldLocation);
    // Spends `amount` of `ct`. Spenders check HasEnoughCurrency first; a spending larger than
    // what is carried, a negative one, or one of a type with no inventory entry (Chest) is
    // logged and changes nothing.
    void DeductItem(CarryableType ct, CarriedAmount amount);
    // Carried amount of ct >= amount. False for Chest (chests are not a wallet currency).
    bool HasEnoughCurrency(CarryableType ct, CarriedAmount amount);
    // For Cash and Keys: the carried amount is below the cap of ct's first settings entry (the
    // amount already carried is tested, so one pickup can take the total past the cap). True
    // for the other types, which have no cap, and (logged) for Cash or Keys without an entry.
    bool CanCarryMoreOfThatType(CarryableType ct);
    // Pays amountIn of `in` for amountOut of `out` when enough of `in` is carried; logs either way.
    void DoAnExchange(CarryableType in, CarriedAmount amountIn, CarryableType out, CarriedAmount amountOut);
    void Give100WoodFor10CoinsDebug();
    // The raw write: the inventory entry `saveKey` (created with "0" when missing) changes by
    // `addAmount`, kept within 0 .. 2^63 - 1; the profile is saved and the HUD refreshed.
    void SaveToInventory(CarriedAmount addAmount, const std::string& saveKey);
    // Refreshes the HUD currency counters only.
    void UpdateCarryableAmount();

    // The first settings entry of ct, or null.
    const CarryingItemsSettings* SettingsOf(CarryableType ct) const;

    // The count in the inventory entry `key` of the profile (created with "0", unsaved, when
    // missing). A value that is not a count is logged, the saved profile kept aside, and the
    // entry reads (and becomes) "0".
    static CarriedAmount ReadCarried(PlayerProfile& profile, const std::string& key);
    // The carried amount of ct (0 for Chest), read as ReadCarried does; 0 without a profile.
    static CarriedAmount Carried(CarryableType ct);

private:
    // The "+amount" icon on the HUD rising from `from` (the active player when null).
    void FloatGain(CarryableType ct, CarriedAmount amount, engine::Transform* from);
    void PlayGainEffects(CarryableType ct);
    void PlaySpendEffects(CarryableType ct);
    void RefreshCurrencies();
};
