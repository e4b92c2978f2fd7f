#pragma once
// The BootScene's loader. Its progress bar fills with the services' start-up ticks; the ready tick
// (and, with remote configuration on the game-backend road, once it has arrived) starts the asynchronous load of the first
// gameplay scene: the home port once the first area's boss chest has been opened
// ("FINISHED_AREA_1"), else the first area. The bar then follows the load, never back below the
// ticks shown; on the very first run the consent notice comes up at 50 % and the load waits while
// it is open; at 90 % the new scene is let in.
//
// The splash never hangs: without an internet connection the network-error panel shows at once
// (and again when a load is asked for while still offline); when no load has started
// `startupTimeout` seconds after the splash came up (or after the panel was last closed), the
// panel shows too, the log saying which step did not answer. The panel's retry (the login's
// Reload) asks for the load again. A BootScene entered again later in the run, whose services
// started long ago, gets its ready tick again, so the loader does not wait for one that never comes.

#include <string>

#include "engine/Engine.h"
#include "engine/ui/Ui.h"
#include "game/services/SdkStartupListener.h"

class LoadMainScene : public engine::Behaviour, public QEL::SdkStartupListener {
    ENGINE_COMPONENT(LoadMainScene, engine::Behaviour)
public:
    engine::Ref<engine::Image> imageFillProgress;  // the progress bar: its fill amount, 0 to 1
    engine::Ref<engine::Text> progressLabel;       // the percentage, "37.50 %"
    std::string sceneToLoad;    // the scene chosen by LoadNext
    std::string area1Scene;     // the first area (content)
    std::string homePortScene;  // the home port (content)
    bool loadedOnce = false;    // a load has been started and not given up for lack of a connection
    float startAmount = 0.0f;   // total of the start-up ticks received; the bar never shows less while loading
    // Seconds of real time the splash waits for a load to start before it shows the network-error panel; > 0.
    float startupTimeout = 20.0f;

    template <class V> void Fields(V& v) {
        v("imageFillProgress", imageFillProgress);
        v("progressLabel", progressLabel);
        v("sceneToLoad", sceneToLoad);
        v("area1Scene", area1Scene);
        v("homePortScene", homePortScene);
        v("loadedOnce", loadedOnce);
        v("startAmount", startAmount);
        v("startupTimeout", startupTimeout);
    }
    static void Bind(engine::ComponentBinding<LoadMainScene>& b) { b.Method("LoadNext", &LoadMainScene::LoadNext); }

    // Deletes "BossShipCooldowns": boss-ship cooldowns never outlive an app start.
    void Awake() override;
    // Offline: the network-error panel at once. A later BootScene of the run: the ready tick again.
    void Start() override;
    // The start-up watchdog.
    void Update() override;

    // A start-up progress tick from the services facade.
    void OnUpdateFromSDK(float toAdd, bool isDone) override;
    // Starts the load once; also the retry's way in.
    void LoadNext();

    // "37.50 %" for 0.375.
    static std::string PercentText(float fill);

private:
    engine::Coroutine AsynchronousLoad();
    engine::Coroutine ReadyAgain();
    void ShowProgress(float fill);
    // Which start-up step has not answered, for the watchdog's line.
    static std::string MissingStep();

    bool consentOnce_ = false;     // the consent notice was handled in this load
    double waitingSeconds_ = 0.0;  // real seconds without a load and without the network-error panel up
};
