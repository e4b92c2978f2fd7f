/*
 * Shows and hides the consent panel, and on confirmation writes the stored flag before telling the
 * services manager, if there is one.
 */
#include "game/ui/panels/CustomConsentPanel.h"

#include "engine/core/Services.h"
#include "engine/storage/PreferenceStore.h"
#include "game/core/records/StorageKeys.h"
#include "game/services/ServicesManager.h"
#include "game/ui/canvas/UiCalls.h"

void CustomConsentPanel::Awake() { ui::Show(consent, false); }

void CustomConsentPanel::Init() { ui::Show(consent, true); }

void CustomConsentPanel::OnConfirm() {
    engine::Services::Store().SetInt(StorageKeys::kConsentShown, 1);
    if (QEL::ServicesManager* services = QEL::ServicesManager::Instance()) services->consentDone = true;
    ui::Show(consent, false);
}

// An empty panel reference counts as not shown, so a caller waiting on it is not held up.
bool CustomConsentPanel::isShown() const {
    const engine::GameObject* panel = consent.get();
    return panel != nullptr && panel->activeSelf();
}
