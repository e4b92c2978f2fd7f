/*
 * Refreshes the health and level numbers each frame and plays the level-up label's rise and fade.
 * Start records where the label rests and AnimateUp puts it back there before each run, so Start
 * has to come first. Both use the label position helpers, which pick the same coordinate for
 * reading and writing.
 */
#include "game/player/control/PlayerCanvas.h"

#include <cmath>
#include <cstdio>

#include "engine/tween/Scheduler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/core/manager/QELGameManager.h"
#include "game/core/profile/PlayerProfile.h"
#include "game/player/health/PlayerHealth.h"

namespace {

// A number with no decimals, halves away from zero ("F0").
std::string WholeText(float value) {
    char text[64];
    // Rounding comes first because "%.0f" alone takes halves to the even digit: 2.5 would print as
    // 2 instead of 3. The 64 characters hold even the largest float, 39 digits and a sign.
    std::snprintf(text, sizeof text, "%.0f", std::round(value));
    return text;
}

}  // namespace

glm::vec3 PlayerCanvas::LabelPosition(const engine::GameObject& label) {
    if (const engine::RectTransform* rect = label.GetComponent<engine::RectTransform>())
        return glm::vec3(rect->anchoredPosition, 0.0f);
    return label.transform().localPosition();
}

void PlayerCanvas::SetLabelPosition(engine::GameObject& label, const glm::vec3& position) {
    // The anchored position has two axes, so z is dropped here and read back as 0.
    if (engine::RectTransform* rect = label.GetComponent<engine::RectTransform>()) rect->anchoredPosition = position;
    else label.transform().SetLocalPosition(position);
}

void PlayerCanvas::Start() {
    if (const engine::CanvasGroup* label = levelUpCg.get()) startPosLEvelUpAnim = LabelPosition(label->gameObject());
}

void PlayerCanvas::Update() {
    const QELGameManager* gm = QELGameManager::Instance();
    const PlayerControllerBase* player = gm != nullptr ? gm->pcBase.get() : nullptr;
    if (engine::Text* health = playerHealthText.get()) {
        // Without a player or its health the text keeps its last number.
        if (const PlayerHealth* h = player != nullptr ? player->playerHealth.get() : nullptr)
            health->SetText(WholeText(h->currentHealth));
    }
    if (engine::Text* level = levelTextOnPlayer.get()) {
        if (const PlayerProfile* profile = PlayerProfile::Instance())
            level->SetText(std::to_string(profile->currentLevel.level));
    }
}

void PlayerCanvas::AnimateUp() {
    const QELGameManager* gm = QELGameManager::Instance();
    if (gm == nullptr || gm->pcBase.get() == nullptr) return;
    engine::CanvasGroup* label = levelUpCg.get();
    if (label == nullptr) return;
    engine::GameObject* object = &label->gameObject();
    // The rise is relative, so it must start from rest: a label resting at y 20 ends at 170, while
    // a replay from there would end at 320.
    SetLabelPosition(*object, startPosLEvelUpAnim);
    label->SetAlpha(1.0f);

    engine::Scheduler& scheduler = engine::Scheduler::Main();
    scheduler
        .Vec3([object] { return LabelPosition(*object); },
              [object](glm::vec3 p) { SetLabelPosition(*object, p); }, glm::vec3(0.0f, 150.0f, 0.0f), 1.5)
        .SetRelative(true)
        .SetId(kAnimateUpTweenId)
        .SetTarget(object, object->Watch());
    // The delay and the fade add up to 1.5 s, so the label vanishes just as the rise ends.
    engine::FadeCanvasGroup(*label, 0.0f, 0.5).SetDelay(1.0).SetId(kAnimateUpTweenId);
}
