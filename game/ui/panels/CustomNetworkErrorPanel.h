#pragma once
// The no-connection notice of the BootScene: hidden when created, shown when the start-up cannot
// go on (no internet, a sign-in or a start-up step that failed or did not answer), hidden again by
// the login's retry. Its retry button is the login's `networkRetryButton`.

#include "engine/Engine.h"

class CustomNetworkErrorPanel : public engine::Behaviour {
    ENGINE_COMPONENT(CustomNetworkErrorPanel, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> consent;  // the panel object (named as on the consent notice)

    template <class V> void Fields(V& v) { v("consent", consent); }
    static void Bind(engine::ComponentBinding<CustomNetworkErrorPanel>& b) {
        b.Method("Init", &CustomNetworkErrorPanel::Init);
        b.Method("OnConfirm", &CustomNetworkErrorPanel::OnConfirm);
    }

    void Awake() override;
    // Shows the panel.
    void Init();
    // Hides it.
    void OnConfirm();
    bool isShown() const;

    // Shows the scene's notice, with `why` in the log; without a notice in the scene only the line
    // is logged. The one way the start-up says it cannot go on.
    static void ShowBecause(const std::string& why);
};
