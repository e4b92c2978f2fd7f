#pragma once
// The widget switches the main canvas and its screens make everywhere, each skipping a widget the
// scene does not have (an empty reference), and the few game-manager reads they share.

#include <functional>
#include <utility>

#include "engine/Engine.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTweens.h"
#include "game/core/manager/Area.h"

class PlayerControllerBase;

namespace ui {

// Fades `group` to `alpha` over `duration` seconds of unscaled time.
inline void Fade(const engine::Ref<engine::CanvasGroup>& group, float alpha, double duration) {
    if (engine::CanvasGroup* g = group.get()) engine::FadeCanvasGroup(*g, alpha, duration);
}

inline void SetAlpha(const engine::Ref<engine::CanvasGroup>& group, float alpha) {
    if (engine::CanvasGroup* g = group.get()) g->SetAlpha(alpha);
}

// Interactable and touch-blocking together, as every screen switches them.
inline void SetLive(const engine::Ref<engine::CanvasGroup>& group, bool live) {
    if (engine::CanvasGroup* g = group.get()) {
        g->interactable = live;
        g->blocksRaycasts = live;
    }
}

inline void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

// Shows or hides the object a widget sits on.
template <class T>
void ShowObjectOf(const engine::Ref<T>& component, bool shown) {
    if (T* c = component.get()) c->gameObject().SetActive(shown);
}

inline void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) t->SetText(text);
}

// Replaces every listener of `button` by `call`.
inline void Wire(const engine::Ref<engine::Button>& button, std::function<void()> call) {
    engine::Button* b = button.get();
    if (b == nullptr) return;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(std::move(call));
}

// The game manager's active player (hero or ship), or null.
PlayerControllerBase* ActivePlayer();
// The scene's area; Area1 when the scene has no game manager.
Area ActiveArea();
// Back to QELGameManager.globalTimescale (1 without a game manager), as every pausing screen closes.
void RestoreGlobalTimeScale();

}  // namespace ui
