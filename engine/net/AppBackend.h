#pragma once
// The app backend: a dependency check, authentication instances (the default one, and others
// made from options under an app name) with an anonymous sign-in and the signed-in user's ID
// token, and the app analytics' standard login event. Answers are handed back on the main thread
// in a later frame, never inside the call.
//
// LocalAppBackend is the one the game runs with (Services::AppBackend()); tests install fakes.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/net/GameBackend.h"

namespace engine {

// The result of the dependency check; only Available lets authentication start.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

// What a secondary app is made from; all three are needed.
struct AppBackendOptions {
    std::string apiKey;
    std::string appId;
    std::string projectId;
    bool complete() const { return !apiKey.empty() && !appId.empty() && !projectId.empty(); }

    template <class V> void Fields(V& v) {
        v("apiKey", apiKey);
        v("appId", appId);
        v("projectId", projectId);
    }
};

struct AppBackendUser {
    std::string userId;
    bool anonymous = true;
};

// One authentication instance.
class AppAuth {
public:
    virtual ~AppAuth() = default;
    using SignedIn = std::function<void(const AppBackendUser&)>;
    using TokenDone = std::function<void(const std::string& token)>;

    virtual void SignInAnonymously(SignedIn done, GameBackend::Failed failed) = 0;
    // The signed-in user, or none.
    virtual std::optional<AppBackendUser> currentUser() const = 0;
    // The current user's ID token (opaque, never logged); fails without a signed-in user.
    virtual void GetIdToken(bool forceRefresh, TokenDone done, GameBackend::Failed failed) = 0;
};

class AppBackend {
public:
    virtual ~AppBackend() = default;

    virtual void CheckDependencies(std::function<void(DependencyStatus)> done) = 0;
    // The default authentication instance; null before the dependency check found it available.
    virtual std::shared_ptr<AppAuth> DefaultAuth() = 0;
    // The authentication instance of a secondary app made from `options` under `appName`; null
    // (nothing made) when it cannot be made.
    virtual std::shared_ptr<AppAuth> SecondaryAuth(const AppBackendOptions& options, const std::string& appName) = 0;
    // The app analytics' standard login event; fire and forget.
    virtual void LogLoginEvent() = 0;
};

}  // namespace engine
