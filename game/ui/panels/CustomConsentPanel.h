#pragma once
// The consent notice of the BootScene's first run. Its panel object (`consent`) is hidden when
// the notice is created; the boot loader shows it halfway through its load and waits while it is
// shown. Accepting (the panel's button, bound in the scene) remembers it for good: the store's
// "consentShown" is cleared only by the full reset.

#include "engine/Engine.h"

class CustomConsentPanel : public engine::Behaviour {
    ENGINE_COMPONENT(CustomConsentPanel, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> consent;  // the panel shown over the splash; empty: nothing to show

    template <class V> void Fields(V& v) { v("consent", consent); }
    static void Bind(engine::ComponentBinding<CustomConsentPanel>& b) {
        b.Method("Init", &CustomConsentPanel::Init);
        b.Method("OnConfirm", &CustomConsentPanel::OnConfirm);
    }

    void Awake() override;
    // Shows the panel.
    void Init();
    // Stores "consentShown" = 1, tells the services facade (consentDone) and hides the panel.
    void OnConfirm();
    // The panel is up (what the boot loader waits on).
    bool isShown() const;
};
