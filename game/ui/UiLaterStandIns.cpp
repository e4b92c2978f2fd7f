// Screens the main canvas opens that come with their own work: each logs what it was asked.
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/QELGameManager.h"
#include "game/progression/QuestWindow.h"
#include "game/ui/OnboardingCanvas.h"

void QuestWindow::Init() { engine::Log("QuestWindow: Init"); }

void OnboardingCanvas::Start() {
    engine::Button* button = onboardingCanvasButton.get();
    if (button == nullptr) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] {
        const QELGameManager* gm = QELGameManager::Instance();
        engine::Time::SetTimeScale(gm != nullptr ? gm->globalTimescale : 1.0f);
        gameObject().SetActive(false);
    });
}
