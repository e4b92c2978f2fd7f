#pragma once
// The sign-in of every start (lives for the whole run). By the setting `isPlayfabOn` it signs the
// device in to the game backend with its unique id (making the account when there is none), or
// anonymously to the app backend; either way it reports the sign-in to the publisher's account
// service and then calls ServicesManager.Init, which starts the ads and the start-up ticks the
// BootScene's loader counts. On the game-backend road with `useRemoteConfig` it first reads the
// remote configuration (the player level table and the interstitial switch) from the backend's
// title data.
//
// A sign-in or title-data request that fails, or that does not answer within
// `requestTimeoutSeconds`, shows the BootScene's network-error panel, whose retry is Reload;
// answers to an attempt that a retry has replaced are dropped. Title data that is empty or not a
// remote configuration is logged and ignored: the CSV level table stays, and the start-up goes on.
//
// The session token (the backend's session ticket or the app backend's ID token) is a credential:
// it goes only into the account service's Authorization header and never into the log.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/net/AppBackend.h"
#include "engine/net/GameBackend.h"
#include "engine/ui/Ui.h"
#include "game/core/profile/PlayerLevel.h"

class PlayfabLoginManager : public engine::PersistentSingleton<PlayfabLoginManager> {
    ENGINE_COMPONENT(PlayfabLoginManager, engine::PersistentSingleton<PlayfabLoginManager>)
public:
    std::shared_ptr<engine::AppAuth> auth;       // the default authentication instance; null until the dependency check says available
    std::shared_ptr<engine::AppAuth> otherAuth;  // the secondary instance; null unless made from complete otherAuthOptions
    std::map<std::string, engine::AppBackendUser> userByAuth;  // nothing reads it
    engine::AppBackendOptions otherAuthOptions;  // the secondary app's options (content; all three or none)
    std::string playerPlayfabId;                 // the game backend's player id from the login
    bool isLoggedIn = false;                     // a sign-in has succeeded
    // A sign-in has been started: Login does nothing until Reload clears it (a failed sign-in
    // leaves it set, so only the retry starts over).
    bool isAttemptingToLogIn = false;
    // The remote configuration has arrived and ServicesManager.Init was called (the boot loader
    // waits for it on the ready tick when useRemoteConfig is on).
    bool wasReadyToLoadFromSplash = false;
    engine::Ref<engine::Button> networkRetryButton;  // the network-error panel's retry
    bool useRemoteConfig = false;   // setting: read the remote configuration on the game-backend road
    std::string remoteConfigKey;    // the title-data key of the remote configuration ("A" when the analytics has none)
    PlayfabRemoteConfig remoteConfig;  // the scene's record until the title data replaces it (at most once a sign-in)
    std::optional<engine::GameBackendLogin> loginResult;  // kept after the login
    engine::DependencyStatus dependencyStatus = engine::DependencyStatus::UnavailableOther;
    std::string customId;      // written only by SetCustomId, which nothing calls
    bool isPlayfabOn = false;  // setting: the game-backend road; off: the app-backend road
    std::string sessionToken;  // the credential sent to the account service; never logged
    // The account service's base address: a setting with no built-in value (the scene's, else the
    // settings file's "tobrinApiUri"). Empty: the account-service call is skipped, and says so.
    std::string tobrinApiUri;
    // Certificates the account service is checked against instead of the system's (the settings
    // file's "tobrinCaFile"); empty: the system's.
    std::string tobrinCaFile;
    // Seconds of real time a backend request may take before it counts as failed; > 0.
    float requestTimeoutSeconds = 10.0f;

    template <class V> void Fields(V& v) {
        v("otherAuthOptions", otherAuthOptions);
        v("networkRetryButton", networkRetryButton);
        v("useRemoteConfig", useRemoteConfig);
        v("remoteConfigKey", remoteConfigKey);
        v("remoteConfig", remoteConfig);
        v("isPlayfabOn", isPlayfabOn);
        v("tobrinApiUri", tobrinApiUri);
        v("tobrinCaFile", tobrinCaFile);
        v("requestTimeoutSeconds", requestTimeoutSeconds);
    }
    static void Bind(engine::ComponentBinding<PlayfabLoginManager>& b) {
        b.Method("Login", &PlayfabLoginManager::Login);
        b.Method("Reload", &PlayfabLoginManager::Reload);
        b.Method("DumpRemoteConfigJsonToConsole", &PlayfabLoginManager::DumpRemoteConfigJsonToConsole);
    }

    static constexpr const char* kGameBackendPath = "/brinewardtale";
    static constexpr const char* kAppBackendPath = "/flintmoorcap";

    // Creation: the PersistentSingleton's place; the settings fill what the scene left empty.
    void Awake() override;
    // Wires the retry button and runs the app backend's dependency check.
    void Start() override;

    // Starts a sign-in unless one has been started.
    void Login();
    // The retry: a new sign-in after hiding the network-error panel and asking the loader to load.
    void Reload();
    // Logs the remote configuration with the level table in use, as title-data text.
    void DumpRemoteConfigJsonToConsole();
    void SetCustomId(const std::string& id) { customId = id; }
    // The device's unique id.
    std::string GetCustomId() const;
    // Logs a game-backend error report as an error.
    void OnError(const engine::BackendError& error);

    // The account-service calls: a POST to tobrinApiUri + path + "/login" with the road's
    // mediator and the session token.
    void PostToTobrin(const std::string& path);
    void PostToTobrinFirebase(const std::string& path);

private:
    void InitializeFirebase();
    void OnGameBackendLogin(const engine::GameBackendLogin& result);
    void ClientGetTitleData();
    void OnTitleData(const engine::TitleData& data);
    void HandleSignInWithUser(const engine::AppBackendUser& user);
    void OnIdToken(const std::string& token);
    void PostToAccountService(const std::string& path, const char* mediator, bool statusFirst);
    void CallServicesInit(const char* road);

    // The road cannot go on: the reason logged, the network-error panel shown.
    void Fail(const std::string& why);
    // Callbacks of the current attempt; they do nothing once this object is gone or a retry has
    // started another attempt. Each also ends the attempt's wait for an answer.
    template <class... A>
    std::function<void(const A&...)> Guarded(void (PlayfabLoginManager::*step)(const A&...));
    std::function<void(const engine::BackendError&)> GuardedFailure(const std::string& what);
    // Starts the wait for the answer to `what`; when it does not come within the timeout the road fails.
    void AwaitAnswer(const std::string& what);

    int attempt_ = 0;      // counts sign-ins; answers carry the number of theirs
    int waitSerial_ = 0;   // counts answer waits; an answer ends the wait it belongs to
};
