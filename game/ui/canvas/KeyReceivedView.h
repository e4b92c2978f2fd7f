#pragma once
// The key-received view (ViewIndex::KeyReceived), opened by the boss chest once its key drops:
// take the key alone, or watch an ad ("RV_KeyReceived") for the scene's wood and food as well.
// Either way the view closes to the HUD and the area's gate opens.

class CanvasManager;

class KeyReceivedView {
public:
    explicit KeyReceivedView(CanvasManager& canvas) : canvas_(canvas) {}

    // Scene start: the view's two buttons wired.
    void Initialize();
    // The key alone: back to the HUD, the XP bar and the counters faded in, the gate opened, the
    // key sound.
    void AfterGetKey();
    // The ad's reward: AfterGetKey, then the scene's wood and food into the wallet, reported.
    void OnGetKeyRv();

private:
    CanvasManager& canvas_;
};
