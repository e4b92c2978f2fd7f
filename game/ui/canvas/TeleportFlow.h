#pragma once
// The HUD's teleport to the home port and its one-time onboarding at sea.
//
// The button is hidden in Area1 until that area's boss is beaten, hidden every frame in the port,
// and elsewhere enabled only at full health. The first teleport ever shows no interstitial, every
// later one asks for one ("skippedTeleportInterstitialOnce"). The first time the open sea starts
// after the port was visited ("Port_VISITED"), the onboarding overlay points at the button: the
// player is held for 2 s, then the world pauses at 1e-6 with the overlay's button closed for
// 0.5 s; "Teleport_Onboarding" keeps it from running again.

class CanvasManager;

class TeleportFlow {
public:
    static constexpr float kOnboardingTimeScale = 1e-6f;
    static constexpr const char* kHomePortScene = "QvGame_Port";

    explicit TeleportFlow(CanvasManager& canvas) : canvas_(canvas) {}

    // Scene start: the overlay's cut-out onto the button, the button wired, hidden in Area1 before
    // its boss, and at sea the onboarding 1 s later.
    void Initialize();
    // Every frame: the button's state from the area and the player's health.
    void Update();
    // The button: the scene change with its transition, and the interstitial rule.
    void TeleportToHomePort();

private:
    void Onboarding();
    void ContinueOnboarding();
    // Puts the onboarding overlay's cut-out over the teleport button.
    void PlaceUnmaskerOnTeleportButton();

    CanvasManager& canvas_;
};
