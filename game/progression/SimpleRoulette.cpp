/*
 * Decides what the reward wheel pays and which slot wins, and keeps the slot graphics on the
 * turning rim. PopulateSlotInfo fills the amounts and PreCalculateSlot draws the winner; a spin
 * then only hands that slot's step to ChestManager, so both must have run before it. The free spin
 * uses a draw made earlier, while the second spin makes a new one through Reset. ChestManager's
 * spinCount decides which spin is allowed: 0 for the free one, 1 for the second.
 */
#include "game/progression/SimpleRoulette.h"

#include <cmath>
#include <cstdio>

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Precondition.h"
#include "engine/core/Services.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/time/Random.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/records/StorageKeys.h"
#include "game/progression/ChestManager.h"
#include "game/ui/canvas/UiCalls.h"

namespace {

// GetRandomRarity indexes this with a fixed range of 3, so a rarity added or removed here needs
// that range changed too.
constexpr const char* kRarities[] = {"common", "rare", "epic"};

// The amount a variant holds for a slot's type.
float AmountFor(const PersistentChest& variant, RouletteSlot::SlotRewardType type) {
    using Type = RouletteSlot::SlotRewardType;
    switch (type) {
        case Type::XP: return variant.xpReward;
        case Type::Cash: return variant.cashReward;
        case Type::Gem: return variant.gemReward;
        case Type::Wood: return variant.woodReward;
        case Type::Food: return variant.foodReward;
    }
    // Reached only by a value outside the enum; the slot then pays 0.
    return 0.0f;
}

// The first label under a slot's graphic.
engine::Text* AmountLabelOf(engine::GameObject* slotObject) {
    return slotObject != nullptr ? slotObject->GetComponentInChildren<engine::Text>(true) : nullptr;
}

// Up to 15 significant digits, no trailing zeros: 1.5, 1.234, 2.
std::string GeneralNumber(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

// The second spin asks for the rebind because the model may already have played its animation for
// the free one. A missing model or animator just skips the animation; the spin does not depend on
// it.
void PlayLootChest(engine::GameObject* model, bool rebind) {
    if (model == nullptr) return;
    engine::Animator* animator = model->GetComponent<engine::Animator>();
    if (animator == nullptr) return;
    animator->SetEnabled(true);
    if (rebind) animator->Rebind();
    animator->Play("LootChest");
}

}  // namespace

void SimpleRoulette::OnEnable() {
    ChestManager* chests = ChestManager::Instance();
    ENSURE_OR_RETURN(chests, "SimpleRoulette: no ChestManager for the wheel visit");
    chests->StartWheelVisit();
}

void SimpleRoulette::LateUpdate() {
    if (slotRadius <= 0) return;
    const ChestManager* chests = ChestManager::Instance();
    const engine::Transform* wheel = chests != nullptr ? chests->spinningTransform.get() : nullptr;
    if (wheel == nullptr) return;
    // The wheel's turn relative to its resting rotation, so a wheel that rests at an angle still
    // counts as unturned.
    const glm::quat turn = glm::inverse(chests->cacheRot) * wheel->localRotation();
    // For a turn about z the quaternion holds z = sin(half) and w = cos(half). At 90 degrees both
    // are about 0.707, atan2 gives 45 degrees, and doubling restores 90. Whole extra turns are
    // lost, which does not matter to the sine and cosine below.
    const float turned = 2.0f * std::atan2(turn.z, turn.w);  // radians about z, anticlockwise
    for (const RouletteSlot& slot : slots) {
        engine::GameObject* object = slot.slotObject.get();
        engine::RectTransform* rect = object != nullptr ? object->GetComponent<engine::RectTransform>() : nullptr;
        if (rect == nullptr) continue;
        // Slot 0 starts at 90 degrees, the top, and each step goes 45 degrees clockwise. Slot 2
        // starts at 90 - 90 = 0, the right-hand side, and a quarter turn anticlockwise brings it
        // to the top.
        const float angle = glm::radians(90.0f - 45.0f * static_cast<float>(slot.slotStep)) + turned;
        // Only the position changes here; the graphic is not rotated along with the wheel.
        rect->anchoredPosition = glm::vec2(std::cos(angle), std::sin(angle)) * slotRadius;
    }
}

RouletteSlot* SimpleRoulette::ChosenSlot() {
    // Covers -1, left by a failed draw, and an index from content that lies beyond the slots.
    if (chosenSlot < 0 || chosenSlot >= static_cast<int>(slots.size())) return nullptr;
    return &slots[static_cast<std::size_t>(chosenSlot)];
}

void SimpleRoulette::SpinTheWheel() {
    ChestManager* chests = ChestManager::Instance();
    ENSURE_OR_RETURN(chests, "SimpleRoulette: no ChestManager to spin with");
    // The free spin is one per chest: once spun in this visit, or paid in an earlier one, it is gone.
    ENSURE_OR_RETURN(chests->spinCount == 0, "SimpleRoulette: the free spin of this chest is used");
    const RouletteSlot* slot = ChosenSlot();
    ENSURE_OR_RETURN(slot, "SimpleRoulette: no winning slot drawn; the wheel does not spin");
    // The step is passed, not the index: a slot's place in the list need not match its place on
    // the wheel.
    chests->SpinWheel(slot->slotStep);
    if (engine::Button* free = chests->spinWheelBtn.get()) free->interactable = false;
    PlayLootChest(chests->ModelOf(chests->activeChest.inventoryId), false);
}

void SimpleRoulette::SpinTheWheelRv() {
    ChestManager* chests = ChestManager::Instance();
    ENSURE_OR_RETURN(chests, "SimpleRoulette: no ChestManager to spin with");
    ENSURE_OR_RETURN(chests->spinCount == 1 && chests->activeChest.IsActive(),
                     "SimpleRoulette: the second spin comes only after the free one, with the chest still there");
    PersistentChestData* entry = chests->GetChestDataByInventoryId(chests->activeChest.inventoryId);
    ENSURE_OR_RETURN(entry, "SimpleRoulette: the chest catalogue has no entry " + chests->activeChest.inventoryId +
                                "; the second spin does not happen");
    // Comes before ChosenSlot, otherwise the wheel would spin to the free spin's slot again.
    Reset(*entry);
    const RouletteSlot* slot = ChosenSlot();
    if (slot == nullptr) return;  // logged by the draw
    PlayLootChest(entry->chestRend.get(), true);
    chests->SpinWheel(slot->slotStep);
    // Has to follow Reset, which makes this button interactable again.
    if (engine::Button* again = chests->spinWheelAgainRvBtn.get()) again->interactable = false;
    ui::ShowObjectOf(chests->noThanksButton, false);
}

void SimpleRoulette::Reset(const PersistentChestData& pcd) {
    if (engine::GameObject* model = pcd.chestRend.get())
        if (engine::Animator* animator = model->GetComponent<engine::Animator>()) animator->SetBool("Reset", false);
    PopulateSlotInfo();
    PreCalculateSlot();
    if (ChestManager* chests = ChestManager::Instance()) {
        if (engine::Button* free = chests->spinWheelBtn.get()) free->interactable = true;
        if (engine::Button* again = chests->spinWheelAgainRvBtn.get()) again->interactable = true;
    }
}

void SimpleRoulette::PopulateSlotInfo() {
    ChestManager* chests = ChestManager::Instance();
    ENSURE_OR_RETURN(chests, "SimpleRoulette: no ChestManager for the amounts");
    // Until the first wheel visit ever ends, the first chest's amounts, whatever chest it is.
    const std::string source = engine::Services::Store().HasKey(StorageKeys::kFirstChestQuickOpen)
                                   ? chests->activeChest.inventoryId
                                   : std::string("chest_T0");
    const PersistentChestData* entry = chests->GetChestDataByInventoryId(source);
    if (entry == nullptr) {
        engine::LogError("SimpleRoulette: the chest catalogue has no entry " + source + "; the slots pay nothing");
        // Zeroed so that amounts from an earlier fill cannot be paid out.
        for (RouletteSlot& slot : slots) slot.rewardAmount = 0;
        return;
    }
    for (RouletteSlot& slot : slots) {
        // Drawn per slot, so two slots of the same type can show different amounts in one visit.
        const std::string rarity = GetRandomRarity();
        const PersistentChest* variant = entry->Variant(rarity);
        if (variant == nullptr) {
            engine::LogError("SimpleRoulette: the chest catalogue entry " + source + " has no variant \"" + rarity +
                             "\"; the slot pays nothing");
            slot.rewardAmount = 0;
        } else {
            // Drops the fraction, so 12.9 pays 12; anything below 1, negatives included, pays 0.
            const float amount = std::trunc(AmountFor(*variant, slot.type));
            slot.rewardAmount = amount > 0 ? static_cast<int>(amount) : 0;
        }
        // The label is made from the truncated amount, so it shows what the slot pays.
        if (engine::Text* label = AmountLabelOf(slot.slotObject.get())) label->SetText(KMBMaker(slot.rewardAmount));
    }
}

void SimpleRoulette::PreCalculateSlot() {
    // Uniform among the slots other than the one won last (the same odds as drawing again until
    // another comes up, without the loop that a one-slot wheel would never leave).
    std::vector<int> eligible;
    // With 8 slots and slot 3 drawn last, the list is 0, 1, 2, 4, 5, 6, 7, and drawing position 3
    // picks slot 4. While lastChosen is -1 every slot is eligible.
    for (int i = 0; i < static_cast<int>(slots.size()); ++i)
        if (i != lastChosen) eligible.push_back(i);
    // Happens with no slots at all, or with a single slot that was already drawn.
    if (eligible.empty()) {
        engine::LogError("SimpleRoulette: the wheel has no slot to draw other than the one won last (" +
                         std::to_string(slots.size()) + " slots); no winner");
        chosenSlot = -1;
        return;
    }
    chosenSlot = eligible[static_cast<std::size_t>(engine::Services::RandomSource().Range(0, static_cast<int>(eligible.size())))];
    // Recorded at the draw, not at the end of the spin, so a drawn slot is left out next time even
    // if its spin never took place.
    lastChosen = chosenSlot;
}

std::string SimpleRoulette::GetRandomRarity() { return kRarities[engine::Services::RandomSource().Range(0, 3)]; }

// Divides without rounding to a fixed number of decimals: 999 stays "999", 999999 becomes
// "999.999K" and 1234567 becomes "1.234567M". Each limit belongs to the larger unit, so 1000 gives
// "1K".
std::string SimpleRoulette::KMBMaker(double num) {
    if (num < 1000.0) return GeneralNumber(num);
    if (num < 1000000.0) return GeneralNumber(num / 1000.0) + "K";
    if (num < 1000000000.0) return GeneralNumber(num / 1000000.0) + "M";
    return GeneralNumber(num / 1000000000.0) + "B";
}

std::string SimpleRoulette::GetRarityByEnum(RouletteSlot::SlotRewardTier tier) {
    if (tier == RouletteSlot::SlotRewardTier::Rare) return "rare";
    if (tier == RouletteSlot::SlotRewardTier::Epic) return "epic";
    return "common";
}

// The pointers lead into slots itself, so they hold only until that vector is resized or replaced.
std::vector<RouletteSlot*> SimpleRoulette::GetSlotsByTier(RouletteSlot::SlotRewardTier tier) {
    std::vector<RouletteSlot*> found;
    for (RouletteSlot& slot : slots)
        if (slot.tier == tier) found.push_back(&slot);
    return found;
}
