/*
 * Shows and hides the network-error panel, with a static entry point that finds the panel in the
 * scene for callers that hold no reference to it.
 */
#include "game/ui/panels/CustomNetworkErrorPanel.h"

#include "engine/core/Precondition.h"
#include "game/ui/canvas/UiCalls.h"

void CustomNetworkErrorPanel::Awake() { ui::Show(consent, false); }

void CustomNetworkErrorPanel::Init() { ui::Show(consent, true); }

void CustomNetworkErrorPanel::OnConfirm() { ui::Show(consent, false); }

bool CustomNetworkErrorPanel::isShown() const {
    const engine::GameObject* panel = consent.get();
    return panel != nullptr && panel->activeSelf();
}

void CustomNetworkErrorPanel::ShowBecause(const std::string& why) {
    CustomNetworkErrorPanel* panel = FindObjectOfType<CustomNetworkErrorPanel>(true);
    // The reason leads this message too, so it is still reported when there is no panel.
    ENSURE_OR_RETURN(panel, why + " (the scene has no network-error panel to show)");
    engine::LogWarning(why + "; showing the network-error panel");
    panel->Init();
}
