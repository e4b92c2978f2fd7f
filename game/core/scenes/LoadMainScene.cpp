/*
 * Joins start-up ticks and the progress of one asynchronous scene load into a single bar, and
 * turns to the network-error panel when the start stalls. Ticks enter through OnUpdateFromSDK,
 * which either adds to the bar or hands over to LoadNext; LoadNext picks the scene and starts
 * AsynchronousLoad. The shared latch is loadedOnce: it blocks a second load and silences the
 * watchdog in Update, and the failure exits of AsynchronousLoad clear it so that LoadNext works
 * again.
 */
#include "game/core/scenes/LoadMainScene.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Services.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/time/Random.h"
#include "game/core/records/StorageKeys.h"
#include "game/services/PlayfabLoginManager.h"
#include "game/services/ServicesManager.h"
#include "game/ui/panels/CustomConsentPanel.h"
#include "game/ui/panels/CustomNetworkErrorPanel.h"

namespace {

// The load holds at this progress until it is let in.
constexpr float kHeldProgress = 0.9f;
// The consent notice comes up once the load has got this far.
constexpr float kConsentProgress = 0.5f;

// A scene without the panel counts as not shown, so the watchdog keeps counting there.
bool NetworkPanelShown() {
    const CustomNetworkErrorPanel* panel = engine::Object::FindObjectOfType<CustomNetworkErrorPanel>(true);
    return panel != nullptr && panel->isShown();
}

}  // namespace

std::string LoadMainScene::PercentText(float fill) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f %%", static_cast<double>(fill) * 100.0);
    return text;
}

void LoadMainScene::Awake() { engine::Services::Store().DeleteKey(StorageKeys::kBossShipCooldowns); }

void LoadMainScene::Start() {
    if (!engine::Services::InternetReachable()) {
        CustomNetworkErrorPanel::ShowBecause("LoadMainScene: no internet connection at start");
        return;
    }
    const QEL::ServicesManager* services = QEL::ServicesManager::Instance();
    if (services != nullptr && services->readyForSceneLoad) StartCoroutine(ReadyAgain());
}

engine::Coroutine LoadMainScene::ReadyAgain() {
    // The services of this run got ready long ago and tick no more: their ready tick is given
    // again, as a tick of the usual size a moment after the splash is up.
    co_await engine::WaitForSeconds{engine::Services::RandomSource().Range(0.05f, 0.2f)};
    engine::Log("LoadMainScene: the services started earlier in this run; they are ready again");
    // The amount matters only while the remote configuration is still awaited; otherwise the done
    // flag leads straight to LoadNext and the bar is not touched.
    OnUpdateFromSDK(engine::Services::RandomSource().Range(0.05f, 0.2f), true);
}

void LoadMainScene::Update() {
    // The count is reset, not paused: after a failed load clears loadedOnce, the splash again gets
    // the full startupTimeout.
    if (loadedOnce || NetworkPanelShown()) {
        waitingSeconds_ = 0.0;
        return;
    }
    waitingSeconds_ += engine::Time::unscaledDeltaTime();
    // The tolerance absorbs rounding in the summed frame times: 19.9999999995 counts as 20.
    if (waitingSeconds_ + 1e-9 < startupTimeout) return;
    // Reset before reporting, so that without a panel in the scene the next report comes a full
    // timeout later, not on the next frame.
    waitingSeconds_ = 0.0;
    CustomNetworkErrorPanel::ShowBecause("LoadMainScene: the start-up did not finish within " +
                                         engine::NumberText(startupTimeout) + " s: " + MissingStep());
}

// The checks follow the order of the start-up and the first unmet one is named, since the later
// flags mean little before it.
std::string LoadMainScene::MissingStep() {
    const PlayfabLoginManager* login = PlayfabLoginManager::Instance();
    if (login == nullptr) return "there is no sign-in in the scene";
    if (!login->isAttemptingToLogIn) return "the sign-in has not started";
    if (!login->isLoggedIn) return "the sign-in did not answer";
    if (login->isPlayfabOn && login->useRemoteConfig && !login->wasReadyToLoadFromSplash)
        return "the remote configuration did not arrive";
    return "the services did not get ready";
}

// A done tick that arrives before the remote configuration falls through and counts as ordinary
// progress; a later done tick or a direct LoadNext must then start the load.
void LoadMainScene::OnUpdateFromSDK(float toAdd, bool isDone) {
    if (isDone) {
        const PlayfabLoginManager* login = PlayfabLoginManager::Instance();
        // Only the game-backend road reads a remote configuration: on the app-backend road the
        // switch would have the splash wait for one that never comes.
        if (login == nullptr || !login->useRemoteConfig || !login->isPlayfabOn) {
            LoadNext();
            engine::Log("OnUpdateFromSDK isDone = True");
            return;
        }
        if (login->wasReadyToLoadFromSplash) {
            LoadNext();
            engine::Log("RC: OnUpdateFromSDK isDone = True");
            return;
        }
    }
    engine::Log("Adding to progress from SDK INIT");
    engine::Image* bar = imageFillProgress.get();
    // From an empty bar, ticks of 0.1 and 0.15 bring both the fill and startAmount to 0.25;
    // AsynchronousLoad uses startAmount as its floor.
    const float fill = (bar != nullptr ? bar->fillAmount : 0.0f) + toAdd;
    startAmount += toAdd;
    ShowProgress(fill);
}

void LoadMainScene::ShowProgress(float fill) {
    engine::Image* bar = imageFillProgress.get();
    if (bar != nullptr) {
        bar->SetFillAmount(fill);
        // Read back so that the label shows what the bar really holds.
        fill = bar->fillAmount;
    }
    if (engine::Text* label = progressLabel.get()) label->SetText(PercentText(std::clamp(fill, 0.0f, 1.0f)));
}

void LoadMainScene::LoadNext() {
    if (loadedOnce) return;
    sceneToLoad = engine::Services::Store().HasKey(StorageKeys::kFinishedArea1) ? homePortScene : area1Scene;
    // Set before the coroutine starts, because its first step waits a frame and a second call in
    // that time must find the latch closed.
    loadedOnce = true;
    StartCoroutine(AsynchronousLoad());
}

engine::Coroutine LoadMainScene::AsynchronousLoad() {
    co_await engine::NextFrame{};
    if (!engine::Services::InternetReachable()) {
        loadedOnce = false;  // the retry may start it again
        CustomNetworkErrorPanel::ShowBecause("LoadMainScene: no internet connection; the load of " + sceneToLoad +
                                             " waits for a retry");
        co_return;
    }
    engine::Log("<color=lime>LoadMainScene: loading " + sceneToLoad + "</color>");
    std::shared_ptr<engine::AsyncOperation> load = engine::SceneManager::LoadSceneAsync(sceneToLoad);
    if (load == nullptr) {
        engine::LogError("LoadMainScene: the scene \"" + sceneToLoad + "\" is not in the scene list");
        // With the latch open the watchdog counts again, so this failure also ends in the
        // network-error panel.
        loadedOnce = false;
        co_return;
    }
    // Keeps the new scene from replacing this one, and the consent panel with it, before the loop
    // below allows it.
    load->allowSceneActivation = false;
    consentOnce_ = false;
    while (!load->isDone()) {
        const float progress = load->progress();
        // Scales the held range to a full bar: progress 0.45 shows as 0.5. With a startAmount of
        // 0.6 the bar stands still until progress passes 0.54.
        const float p = std::clamp(progress / kHeldProgress, 0.0f, 1.0f);
        if (p >= startAmount) ShowProgress(p);

        // Decided once the load has got halfway, not before: a first look at 0 % would
        // otherwise settle it with the notice never shown.
        if (progress >= kConsentProgress && !consentOnce_) {
            consentOnce_ = true;
            if (!engine::Services::Store().HasKey(StorageKeys::kConsentShown)) {
                CustomConsentPanel* consent = FindObjectOfType<CustomConsentPanel>(true);
                if (consent == nullptr) {
                    engine::LogError("LoadMainScene: the BootScene has no consent panel");
                } else {
                    // Held as a reference because the panel may be destroyed during the waits; the
                    // reference is then empty and the loop ends.
                    engine::Ref<CustomConsentPanel> panel = consent;
                    panel->Init();
                    while (panel && panel->isShown()) co_await engine::WaitForEndOfFrame{};
                }
            }
        }
        // Must stay below the consent wait: the coroutine is suspended there, so activation cannot
        // be allowed while the notice is open.
        if (progress >= kHeldProgress && !load->allowSceneActivation) load->allowSceneActivation = true;
        co_await engine::NextFrame{};
    }
    if (!load->error().empty()) {
        loadedOnce = false;
        engine::LogError("LoadMainScene: " + sceneToLoad + " did not load: " + load->error());
    }
}
