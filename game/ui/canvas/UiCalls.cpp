/*
 * Answers the canvas screens' shared questions to the game manager, with a fallback for a scene
 * that has none, so that callers need not test for the manager themselves.
 */
#include "game/ui/canvas/UiCalls.h"

#include "game/core/manager/QELGameManager.h"

namespace ui {

PlayerControllerBase* ActivePlayer() {
    QELGameManager* gm = QELGameManager::Instance();
    return gm != nullptr ? gm->pcBase.get() : nullptr;
}

Area ActiveArea() {
    const QELGameManager* gm = QELGameManager::Instance();
    return gm != nullptr ? gm->activeArea : Area::Area1;
}

void RestoreGlobalTimeScale() {
    const QELGameManager* gm = QELGameManager::Instance();
    engine::Time::SetTimeScale(gm != nullptr ? gm->globalTimescale : 1.0f);
}

}  // namespace ui
