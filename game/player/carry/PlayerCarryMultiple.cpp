/*
 * Every change to a carried amount made here ends in SaveToInventory, which reads the old count
 * through ReadCarried, adds to it within range and hands the entry back to the profile. AddItem
 * and DeductItem check their arguments, make that write, then add what belongs to the currency:
 * statistics, achievements, sounds, particles and a refresh of the counters. DoAnExchange chains a
 * check, a deduction and an addition, in that order. The canvas, effects, achievements and game
 * manager are looked up at each use and skipped when absent, so amounts can change without them.
 */
#include "game/player/carry/PlayerCarryMultiple.h"

#include "engine/core/Log.h"
#include "engine/core/Precondition.h"
#include "engine/core/QuotedText.h"
#include "engine/core/Services.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/tween/Scheduler.h"
#include "game/core/effects/FXManager.h"
#include "game/core/manager/QELGameManager.h"
#include "game/core/profile/PlayerProfile.h"
#include "game/core/records/CSVReader.h"
#include "game/core/records/DataManager.h"
#include "game/core/records/StorageKeys.h"
#include "game/player/carry/CurrencyFountain.h"
#include "game/progression/AchievementManager.h"
#include "game/ui/canvas/CanvasManager.h"
#include "game/ui/canvas/ViewIndex.h"

namespace {

std::string AmountText(CarriedAmount amount) { return std::to_string(amount); }

// The saved profile as the store holds it (the text the player's progress is in), or the live
// record's text when nothing is stored yet.
std::string SavedProfileText(const PlayerProfile& profile) {
    engine::PreferenceStore& store = engine::Services::Store();
    std::string text = store.GetString(profile.profileKey);
    return text.empty() ? DataManager::ToJson(profile.player) : text;
}

// Null when the game manager or its player is missing; FloatGain hands that null on to the canvas
// as the location.
engine::Transform* ActivePlayer() {
    QELGameManager* gm = QELGameManager::Instance();
    PlayerControllerBase* player = gm != nullptr ? gm->pcBase.get() : nullptr;
    return player != nullptr ? &player->transform() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- reading

CarriedAmount PlayerCarryMultiple::ReadCarried(PlayerProfile& profile, const std::string& key) {
    // Held by reference, so the reset to "0" below lands in the profile's own record and the next
    // read parses normally.
    AttributeData& entry = profile.GetInventoryAttributeDataByKey(key);
    if (const std::optional<CarriedAmount> held = ParseCarriedAmount(entry.value)) return *held;
    // Kept aside before anything can write over it: the stored profile still holds the value.
    engine::PreferenceStore& store = engine::Services::Store();
    const std::string text = SavedProfileText(profile);
    const std::string copyKey = DataManager::CorruptCopyKey(profile.profileKey, text);
    // A copy already under this key is left as it is, so keeping the profile aside does not
    // overwrite an earlier one.
    if (!store.HasKey(copyKey)) store.SetString(copyKey, text);
    engine::LogError(engine::Format("PlayerCarryMultiple: the saved \"{0}\" holds {1}, not a count; the profile is "
                                    "kept under \"{2}\" and \"{0}\" reads as 0",
                                    {key, engine::QuoteText(entry.value, 64), copyKey}));
    // The reset follows the log message because that message quotes the old value. No save is made
    // at this point.
    entry.value = "0";
    return 0;
}

CarriedAmount PlayerCarryMultiple::Carried(CarryableType ct) {
    const char* key = InventoryKeyOf(ct);
    PlayerProfile* profile = PlayerProfile::Instance();
    // Chest has no key. The test must come before the call, since ReadCarried takes a std::string
    // and one cannot be built from a null pointer.
    if (key == nullptr || profile == nullptr) return 0;
    return ReadCarried(*profile, key);
}

// The result points into carryingSettings and goes stale when that vector changes, so use it at
// once and do not store it.
const CarryingItemsSettings* PlayerCarryMultiple::SettingsOf(CarryableType ct) const {
    for (const CarryingItemsSettings& settings : carryingSettings) {
        if (settings.carryableType == ct) return &settings;
    }
    return nullptr;
}

// ---------------------------------------------------------------- writing

void PlayerCarryMultiple::SaveToInventory(CarriedAmount addAmount, const std::string& saveKey) {
    PlayerProfile* profile = PlayerProfile::Instance();
    ENSURE_OR_RETURN(profile, "PlayerCarryMultiple: no profile to save " + saveKey);
    // Reading first matters: an unreadable value is kept aside and set to "0" here, before the
    // lines below write over it.
    const CarriedAmount held = ReadCarried(*profile, saveKey);
    AttributeData& entry = profile->GetInventoryAttributeDataByKey(saveKey);
    // A negative addAmount subtracts. With 30 held, 20 stores "50" and -50 stores "0", because the
    // sum is kept in range.
    entry.value = AmountText(AddCarried(held, addAmount));
    profile->UpdatePlayerInventory(entry, false);
    if (CanvasManager* canvas = CanvasManager::Instance()) canvas->RefreshUI();
}

void PlayerCarryMultiple::AddItem(CarryableType ct, CarriedAmount amount, engine::Transform* worldLocation) {
    ENSURE_OR_RETURN(amount >= 0, engine::Format("PlayerCarryMultiple: AddItem of {0} {1}; nothing added",
                                                 {AmountText(amount), CarryableTypeName(ct)}));
    switch (ct) {
        case CarryableType::Cash: {
            SaveToInventory(amount, "cash");
            // DeductItem has no matching step, so this statistic is a running total of cash gained
            // and not the balance.
            if (PlayerProfile* profile = PlayerProfile::Instance())
                profile->AddToStatistic(StorageKeys::kStatTotalEarned, static_cast<float>(amount));
            FloatGain(ct, amount, nullptr);
            break;
        }
        case CarryableType::Keys:
            // Keys are stored under "skulls". This literal must agree with InventoryKeyOf, which
            // Carried and DeductItem use, or gains and spendings would touch different entries.
            SaveToInventory(amount, "skulls");
            FloatGain(ct, amount, nullptr);
            break;
        case CarryableType::Gems:
            SaveToInventory(amount, "gems");  // gem gains fly their own icons
            break;
        case CarryableType::Wood:
        case CarryableType::Food:
            SaveToInventory(amount, InventoryKeyOf(ct));
            FloatGain(ct, amount, worldLocation);
            break;
        case CarryableType::Chest:
            break;  // chests are counted by the chest inventory
    }
    // Every type gets here, Chest included, so a chest pickup still plays its particles if it has
    // a settings entry.
    PlayGainEffects(ct);
    RefreshCurrencies();
}

void PlayerCarryMultiple::DeductItem(CarryableType ct, CarriedAmount amount) {
    const char* key = InventoryKeyOf(ct);
    ENSURE_OR_RETURN(key != nullptr, engine::Format("PlayerCarryMultiple: {0} is not carried in the wallet; nothing "
                                                    "deducted",
                                                    {CarryableTypeName(ct)}));
    ENSURE_OR_RETURN(amount >= 0, engine::Format("PlayerCarryMultiple: DeductItem of {0} {1}; nothing deducted",
                                                 {AmountText(amount), CarryableTypeName(ct)}));
    PlayerProfile* profile = PlayerProfile::Instance();
    ENSURE_OR_RETURN(profile, "PlayerCarryMultiple: no profile to deduct from");
    const CarriedAmount held = ReadCarried(*profile, key);
    // SaveToInventory would quietly stop at 0, so spending 50 with 30 held would cost only 30.
    // Refusing here keeps a spending whole or not made at all.
    ENSURE_OR_RETURN(amount <= held, engine::Format("PlayerCarryMultiple: DeductItem of {0} {1} with {2} carried; "
                                                    "nothing deducted",
                                                    {AmountText(amount), CarryableTypeName(ct), AmountText(held)}));

    // The amount is known to lie between 0 and the held count, so negating it cannot overflow and
    // the result cannot fall below 0.
    SaveToInventory(-amount, key);
    switch (ct) {
        case CarryableType::Wood:
            // Achievement progress is an int while amounts are 64-bit, so the count is capped
            // before the cast: 3,000,000,000 wood spent adds 2,147,483,647.
            if (AchievementManager* achievements = AchievementManager::Instance())
                achievements->AddProgressToAchievement("spendWood", static_cast<int>(std::min<CarriedAmount>(amount, INT32_MAX)));
            break;
        case CarryableType::Food:
            if (AchievementManager* achievements = AchievementManager::Instance())
                achievements->AddProgressToAchievement("spendFish", static_cast<int>(std::min<CarriedAmount>(amount, INT32_MAX)));
            break;
        case CarryableType::Cash:
            if (FXManager* fx = FXManager::Instance()) fx->PlaySoundFX(fx->spendCashSound, 1.0f);
            break;
        default:
            break;
    }
    QELGameManager* gm = QELGameManager::Instance();
    // The fountain is a member of PlayerController, so it is reached through gm->pc and not
    // through the pcBase that ActivePlayer uses.
    if (PlayerController* hero = gm != nullptr ? gm->pc.get() : nullptr) {
        if (CurrencyFountain* fountain = hero->currencyFountain.get()) fountain->PlayCurrencyFountain(ct);
    }
    PlaySpendEffects(ct);
    RefreshCurrencies();
}

bool PlayerCarryMultiple::HasEnoughCurrency(CarryableType ct, CarriedAmount amount) {
    // Carried returns 0 for a type without a key, so without this line a Chest price of 0 would
    // count as affordable.
    if (InventoryKeyOf(ct) == nullptr) return false;
    return Carried(ct) >= amount;
}

bool PlayerCarryMultiple::CanCarryMoreOfThatType(CarryableType ct) {
    if (ct != CarryableType::Cash && ct != CarryableType::Keys) return true;
    const CarryingItemsSettings* settings = SettingsOf(ct);
    ENSURE_OR_RETURN_VALUE(settings != nullptr, true,
                           engine::Format("PlayerCarryMultiple: no carrying settings for {0}; it is carried without a cap",
                                          {CarryableTypeName(ct)}));
    // With a cap of 50, 49 carried still allows a pickup; if that brings 20, the total is 69 and
    // the next test fails.
    return Carried(ct) < settings->maxCarryCount;
}

void PlayerCarryMultiple::DoAnExchange(CarryableType in, CarriedAmount amountIn, CarryableType out,
                                       CarriedAmount amountOut) {
    // DeductItem returns nothing, so a refusal there could not stop the AddItem below from paying
    // out. The balance has to be tested before either call.
    if (!HasEnoughCurrency(in, amountIn)) {
        engine::Log(engine::Format("Exchange: Not enough {0}!", {CarryableTypeName(in)}));
        return;
    }
    DeductItem(in, amountIn);
    // With no world location, the "+" amount of wood or food rises from the active player.
    AddItem(out, amountOut, nullptr);
    engine::Log(engine::Format("Exchange: {0} {1} -> {2} {3} ", {AmountText(amountIn), CarryableTypeName(in),
                                                                 AmountText(amountOut), CarryableTypeName(out)}));
}

void PlayerCarryMultiple::Give100WoodFor10CoinsDebug() { DoAnExchange(CarryableType::Wood, 100, CarryableType::Cash, 10); }

void PlayerCarryMultiple::UpdateCarryableAmount() { RefreshCurrencies(); }

// Tweens are killed by the target they were bound to, so the wallet, its transform and its object
// each need their own call. One left running could act on a destroyed target.
void PlayerCarryMultiple::OnDestroy() {
    engine::Scheduler& scheduler = engine::Scheduler::Main();
    scheduler.KillTarget(this);
    scheduler.KillTarget(&transform());
    scheduler.KillTarget(&gameObject());
}

// ---------------------------------------------------------------- effects

void PlayerCarryMultiple::FloatGain(CarryableType ct, CarriedAmount amount, engine::Transform* from) {
    CanvasManager* canvas = CanvasManager::Instance();
    if (canvas == nullptr) return;
    engine::Transform* location = from != nullptr ? from : ActivePlayer();
    engine::Transform* hud = nullptr;
    const std::size_t gameplay = static_cast<std::size_t>(ViewIndex::Gameplay);
    // The index is checked because the canvas may list fewer views than ViewIndex names. If the
    // gameplay view is missing, hud stays null and the icon is still requested.
    if (gameplay < canvas->allViewsCG.size()) {
        if (engine::CanvasGroup* view = canvas->allViewsCG[gameplay].get()) hud = &view->transform();
    }
    canvas->CreateFloatingResource("+" + AmountText(amount), location, engine::Color(1, 1, 1, 1), hud, ct);
}

void PlayerCarryMultiple::PlayGainEffects(CarryableType ct) {
    const CarryingItemsSettings* settings = SettingsOf(ct);
    if (settings == nullptr) return;
    for (const engine::Ref<engine::ParticleSystem>& ref : settings->onPickupPS) {
        engine::ParticleSystem* ps = ref.get();
        if (ps == nullptr) continue;
        // The particle system is brought to the wallet's own position before each play, wherever
        // the item was picked up.
        ps->transform().SetPosition(transform().position());
        ps->Play();
    }
}

void PlayerCarryMultiple::PlaySpendEffects(CarryableType ct) {
    const CarryingItemsSettings* settings = SettingsOf(ct);
    if (settings == nullptr) return;
    for (const engine::Ref<engine::ParticleSystem>& ref : settings->onDeductPS) {
        engine::ParticleSystem* ps = ref.get();
        if (ps == nullptr) continue;
        // Unlike a pickup effect, this one is not moved to the wallet. It is detached from its
        // parent, so it no longer follows that parent while it plays.
        ps->transform().SetParent(nullptr, true);
        ps->Play();
    }
}

void PlayerCarryMultiple::RefreshCurrencies() {
    if (CanvasManager* canvas = CanvasManager::Instance()) canvas->RefreshCurrencies();
}
