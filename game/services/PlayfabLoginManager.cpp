/*
 * Signs the device in over one of two backends, passes the session token to the account service
 * and then starts ServicesManager. Login opens a numbered attempt; the answer callbacks carry that
 * number and run the next step only while it is current. AwaitAnswer sets a timer beside each
 * backend request of an attempt, and attempt_ and waitSerial_ decide whether a late timer or
 * answer still counts. Failures of those requests end in Fail, which shows the network-error
 * panel, and Reload starts over. Start has to have obtained auth before the app-backend road can
 * sign in.
 */
#include "game/services/PlayfabLoginManager.h"

#include "engine/core/Services.h"
#include "engine/net/Device.h"
#include "engine/net/HttpClient.h"
#include "game/core/profile/PlayerProfile.h"
#include "game/core/records/DataManager.h"
#include "game/core/scenes/LoadMainScene.h"
#include "game/services/ServicesManager.h"
#include "game/ui/panels/CustomNetworkErrorPanel.h"

namespace {

// The remote configuration's title-data key when the analytics has none to give.
constexpr const char* kDefaultConfigKey = "A";

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

// ---------------------------------------------------------------- creation

void PlayfabLoginManager::Awake() {
    PersistentSingleton::Awake();
    // The engine's log is always on; nothing to switch.
    const engine::AppSettings& settings = engine::Services::Config();
    if (tobrinApiUri.empty()) tobrinApiUri = settings.GetString("tobrinApiUri");
    if (tobrinCaFile.empty()) tobrinCaFile = settings.GetString("tobrinCaFile");
}

void PlayfabLoginManager::Start() {
    if (engine::Button* retry = networkRetryButton.get()) {
        retry->onClick.RemoveAllListeners();
        retry->onClick.AddListener([this] { Reload(); });
    }
    // The check may answer after this object is gone; the Ref then gives null and the status is
    // dropped.
    engine::Ref<PlayfabLoginManager> self = this;
    engine::Services::AppBackend().CheckDependencies([self](engine::DependencyStatus status) {
        PlayfabLoginManager* me = self.get();
        if (me == nullptr) return;
        // Kept before the branch, because Login names this status when it finds no auth.
        me->dependencyStatus = status;
        if (status == engine::DependencyStatus::Available) me->InitializeFirebase();
        else
            engine::LogError(std::string("PlayfabLoginManager: the app backend's dependencies are not available: ") +
                             engine::DependencyStatusName(status));
    });
}

void PlayfabLoginManager::InitializeFirebase() {
    engine::Log("PlayfabLoginManager: setting up the app backend's authentication");
    auth = engine::Services::AppBackend().DefaultAuth();
    if (otherAuthOptions.complete()) {
        otherAuth = engine::Services::AppBackend().SecondaryAuth(otherAuthOptions, "Secondary");
        if (!otherAuth) engine::LogError("ERROR: Failed to initialize secondary authentication object.");
    }
}

// ---------------------------------------------------------------- the attempt's answers

template <class... A>
std::function<void(const A&...)> PlayfabLoginManager::Guarded(void (PlayfabLoginManager::*step)(const A&...)) {
    engine::Ref<PlayfabLoginManager> self = this;
    // Copied when the callback is made, so Login has to raise attempt_ first. A callback made in
    // attempt 1 finds 2 after a retry and drops its answer.
    const int attempt = attempt_;
    return [self, attempt, step](const A&... answer) {
        PlayfabLoginManager* me = self.get();
        if (me == nullptr || me->attempt_ != attempt) return;  // gone, or a retry replaced this attempt
        // Raised before the step runs: this closes the wait just answered. Raised afterwards, it
        // would also cancel the new wait that a step such as HandleSignInWithUser opens.
        ++me->waitSerial_;
        (me->*step)(answer...);
    };
}

std::function<void(const engine::BackendError&)> PlayfabLoginManager::GuardedFailure(const std::string& what) {
    engine::Ref<PlayfabLoginManager> self = this;
    const int attempt = attempt_;
    return [self, attempt, what](const engine::BackendError& error) {
        PlayfabLoginManager* me = self.get();
        if (me == nullptr || me->attempt_ != attempt) return;
        // Closes the wait, so the timer does not report the same request a second time.
        ++me->waitSerial_;
        me->Fail("PlayfabLoginManager: " + what + " failed: " + error.report);
    };
}

// Call this before sending the request, so that an answer given at once already finds the wait to
// close. With waitSerial_ at 4 the wait takes 5; the answer makes it 6, and the timer, still
// holding 5, returns.
void PlayfabLoginManager::AwaitAnswer(const std::string& what) {
    const int serial = ++waitSerial_;
    const int attempt = attempt_;
    Defer(requestTimeoutSeconds, [this, serial, attempt, what] {
        if (waitSerial_ != serial || attempt_ != attempt) return;  // answered, or replaced
        ++attempt_;  // the attempt is given up: an answer that comes after all is dropped
        Fail("PlayfabLoginManager: " + what + " did not answer within " + engine::NumberText(requestTimeoutSeconds) +
             " s");
    });
}

// Leaves isAttemptingToLogIn and attempt_ as they are, so callers must return by themselves and a
// new sign-in needs Reload.
void PlayfabLoginManager::Fail(const std::string& why) { CustomNetworkErrorPanel::ShowBecause(why); }

void PlayfabLoginManager::OnError(const engine::BackendError& error) { engine::LogError(error.report); }

// ---------------------------------------------------------------- sign-in

void PlayfabLoginManager::Login() {
    if (isAttemptingToLogIn) return;
    isAttemptingToLogIn = true;
    // Raised before the callbacks below are made: they copy the new number, and answers to earlier
    // attempts stop matching.
    ++attempt_;
    if (isPlayfabOn) {
        engine::Log("PlayfabLoginManager:Login = attempting the game-backend login with the device id");
        AwaitAnswer("the game-backend login");
        engine::Services::GameBackend().LoginWithCustomId(
            engine::Device::UniqueId(), true, Guarded(&PlayfabLoginManager::OnGameBackendLogin),
            [failed = GuardedFailure("the game-backend login"), self = engine::Ref<PlayfabLoginManager>(this),
             attempt = attempt_](const engine::BackendError& error) {
                if (PlayfabLoginManager* me = self.get(); me != nullptr && me->attempt_ == attempt) me->OnError(error);
                failed(error);
            });
        return;
    }
    engine::Log("Attempting to sign anonymously...");
    // auth is also null while the dependency check has not answered; the message then names the
    // field's starting value, UnavailableOther. No request goes out, so no wait is opened.
    if (!auth) {
        Fail(std::string("PlayfabLoginManager: the anonymous sign-in cannot start: the app backend's authentication "
                         "is not set up (dependencies: ") +
             engine::DependencyStatusName(dependencyStatus) + ")");
        return;
    }
    AwaitAnswer("the anonymous sign-in");
    auth->SignInAnonymously(Guarded(&PlayfabLoginManager::HandleSignInWithUser),
                            GuardedFailure("the anonymous sign-in"));
}

void PlayfabLoginManager::Reload() {
    // Cleared first, or Login would return at once.
    isAttemptingToLogIn = false;
    if (CustomNetworkErrorPanel* panel = FindObjectOfType<CustomNetworkErrorPanel>(true)) panel->OnConfirm();
    if (LoadMainScene* loader = FindObjectOfType<LoadMainScene>()) loader->LoadNext();
    // Last, because a sign-in that fails on the spot shows the panel again, and OnConfirm must not
    // hide that one.
    Login();
}

void PlayfabLoginManager::OnGameBackendLogin(const engine::GameBackendLogin& result) {
    engine::Log("<color=lime>PlayfabLoginManager:OnLoginSuccess = signed in as player " + result.playerId + "</color>");
    playerPlayfabId = result.playerId;
    loginResult = result;
    isLoggedIn = true;
    // Must be set before the post below, which builds its Authorization header from this field.
    sessionToken = result.sessionTicket;
    PostToTobrin(kGameBackendPath);

    QEL::ServicesManager* services = QEL::ServicesManager::Instance();
    // With the remote configuration on, Init waits until OnTitleData has dealt with the answer, so
    // the ad start-up begins with the final interstitial switch. Without a ServicesManager neither
    // branch runs and the road ends here.
    if (useRemoteConfig && services != nullptr) {
        // Replaces whatever key the scene gave.
        remoteConfigKey = services->GetGaRemoteConfigs();
        if (remoteConfigKey.empty()) {
            // The analytics' remote values are not ready: its default stands, as it would once they were.
            remoteConfigKey = kDefaultConfigKey;
            engine::Log("PlayfabLoginManager: the analytics has no remote value \"activeConfig\" yet; using \"" +
                        remoteConfigKey + "\"");
        }
        engine::Log("PlayfabLoginManager: the remote configuration key is \"" + remoteConfigKey + "\"");
        ClientGetTitleData();
    } else if (services != nullptr) {
        CallServicesInit("the game-backend login");
    }
}

void PlayfabLoginManager::ClientGetTitleData() {
    engine::Log("PlayfabLoginManager:ClientGetTitleData = fetching the remote configuration");
    if (remoteConfigKey.empty()) {
        engine::Log("<color=red>PlayfabLoginManager:ClientGetTitleData = the analytics remote configuration is null "
                    "or undefined</color>");
        Fail("PlayfabLoginManager: the remote configuration has no key to read");
        return;
    }
    // A second wait within the same attempt, with the full time again: at 10 s each, login and
    // title data may take nearly 20 s before the panel shows.
    AwaitAnswer("the title data");
    engine::Ref<PlayfabLoginManager> self = this;
    const int attempt = attempt_;
    auto failed = GuardedFailure("the title data request");
    engine::Services::GameBackend().GetTitleData(
        Guarded(&PlayfabLoginManager::OnTitleData), [self, attempt, failed](const engine::BackendError& error) {
            if (PlayfabLoginManager* me = self.get(); me != nullptr && me->attempt_ == attempt)
                engine::LogError("Got error getting titleData: " + error.report);
            failed(error);
        });
}

void PlayfabLoginManager::OnTitleData(const engine::TitleData& data) {
    // The default iterator only fills the place when there is no data; the test below asks !data
    // first, so it is never compared with a map's end.
    auto entry = data ? data->find(remoteConfigKey) : std::map<std::string, std::string>::const_iterator();
    if (!data || entry == data->end()) {
        engine::Log("No PlayfabRemoteConfig");
        engine::LogWarning("PlayfabLoginManager: the title data has no entry \"" + remoteConfigKey +
                           "\"; the scene's configuration and the level table stay");
    } else if (IsBlank(entry->second)) {
        engine::LogWarning("PlayfabLoginManager: the title data's \"" + remoteConfigKey +
                           "\" is empty; ignored, the scene's configuration and the level table stay");
    } else {
        engine::Log("PlayfabLoginManager:ClientGetTitleData = received " + entry->second);
        std::string why;
        std::vector<std::string> defaulted;
        std::optional<PlayfabRemoteConfig> read = DataManager::Parse<PlayfabRemoteConfig>(entry->second, why, defaulted);
        // A configuration with members that do not read is not taken in part: the scene's whole
        // configuration is the safer one.
        if (read && !defaulted.empty()) {
            read.reset();
            // Problems are joined behind the reason already given: an empty why with problems a
            // and b becomes "a; b".
            for (const std::string& problem : defaulted) why += (why.empty() ? "" : "; ") + problem;
        }
        if (read) {
            remoteConfig = std::move(*read);
        } else {
            engine::LogError("PlayfabLoginManager: the title data's \"" + remoteConfigKey +
                             "\" is not a remote configuration (" + why +
                             "); ignored, the scene's configuration and the level table stay");
        }
    }
    if (QEL::ServicesManager::Instance() != nullptr) {
        CallServicesInit("the remote configuration");
        // Set in time for the loader although Init comes first: the tick Init starts waits at
        // least 0.05 s before it calls the loader.
        wasReadyToLoadFromSplash = true;
        engine::Log("PlayfabLoginManager: wasReadyToLoadFromSplash = True");
    }
}

void PlayfabLoginManager::HandleSignInWithUser(const engine::AppBackendUser& user) {
    userByAuth["[DEFAULT]"] = user;
    engine::Log("PlayfabLoginManager: signed in anonymously as " + user.userId);
    std::shared_ptr<engine::AppAuth> signedIn = auth;
    if (!signedIn || !signedIn->currentUser()) {
        Fail("PlayfabLoginManager: the anonymous sign-in left no current user");
        return;
    }
    AwaitAnswer("the ID token request");
    signedIn->GetIdToken(false, Guarded(&PlayfabLoginManager::OnIdToken), GuardedFailure("the ID token request"));
}

void PlayfabLoginManager::OnIdToken(const std::string& token) {
    engine::Services::AppBackend().LogLoginEvent();
    // This road counts as logged in only here, once the token is there, and not at the anonymous
    // sign-in. useRemoteConfig plays no part on it.
    isLoggedIn = true;
    sessionToken = token;
    PostToTobrinFirebase(kAppBackendPath);
    if (QEL::ServicesManager::Instance() != nullptr) CallServicesInit("the anonymous sign-in");
}

// May run again after a retry: ServicesManager.Init begins the ad start-up on its first call only.
// The road argument serves the log line.
void PlayfabLoginManager::CallServicesInit(const char* road) {
    QEL::ServicesManager* services = QEL::ServicesManager::Instance();
    if (services == nullptr) return;
    services->Init();
    engine::Log(std::string("PlayfabLoginManager: ServicesManager.Init called after ") + road);
}

// ---------------------------------------------------------------- the account service

void PlayfabLoginManager::PostToTobrin(const std::string& path) { PostToAccountService(path, "playfab", false); }

void PlayfabLoginManager::PostToTobrinFirebase(const std::string& path) {
    PostToAccountService(path, "firebase", true);
}

// The answer changes no state and never calls Fail: the start-up does not wait for the account
// service, and its errors are only logged.
void PlayfabLoginManager::PostToAccountService(const std::string& path, const char* mediator, bool statusFirst) {
    if (tobrinApiUri.empty()) {
        engine::Log("PlayfabLoginManager: no account-service address is set (tobrinApiUri); the account-service call "
                    "is skipped");
        return;
    }
    engine::HttpRequest request;
    // A base B gives B/brinewardtale/login; a base ending in a slash would give two in a row.
    request.url = tobrinApiUri + path + "/login";  // joined as they are
    request.headers = {{"Auth-Mediator", mediator}, {"Authorization", "Bearer " + sessionToken}};
    request.caFile = tobrinCaFile;
    engine::Log("Post to: " + request.url);
    const std::string address = request.url;
    engine::Ref<PlayfabLoginManager> self = this;
    engine::HttpClient::Main().Post(std::move(request), [self, address, statusFirst](const engine::HttpResponse& r) {
        if (!self) return;
        if (!r.received()) {
            engine::LogError("PlayfabLoginManager: the account-service call to " + address + " failed: " + r.error);
            return;
        }
        if (r.status == 200) return;
        if (statusFirst) engine::LogError(std::to_string(r.status));
        engine::LogError(r.body);
    });
}

// ---------------------------------------------------------------- developer aids

void PlayfabLoginManager::DumpRemoteConfigJsonToConsole() {
    // Works on the live record, not on a copy: its table is replaced by the profile's, and stays
    // empty when there is no profile.
    remoteConfig.levelData.clear();
    if (const PlayerProfile* profile = PlayerProfile::Instance()) remoteConfig.levelData = profile->levelData;
    engine::Log(DataManager::ToPlayfabJson(remoteConfig));
}

std::string PlayfabLoginManager::GetCustomId() const { return engine::Device::UniqueId(); }
