#pragma once
// Scriptable backends for the sign-in tests. Each call is recorded; each answer is chosen
// beforehand: succeed, fail, or stay silent (the answer is held, so a test can hand it over late,
// as a slow network would). Answers are handed back on the main thread in the frame's tween phase
// (a DeferredCall of no delay), never inside the call, as the real ones are.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/AppBackend.h"
#include "engine/net/GameBackend.h"
#include "engine/tween/Scheduler.h"

namespace testing_support {

enum class FakeAnswer { Succeed, Fail, Silent };

// Runs `answer` now (in a later phase) or keeps it in `held`.
inline void AnswerLater(FakeAnswer how, std::function<void()> ok, std::function<void()> failed,
                        std::vector<std::function<void()>>& held) {
    switch (how) {
        case FakeAnswer::Succeed: engine::Scheduler::Main().Defer(0.0, std::move(ok)); break;
        case FakeAnswer::Fail: engine::Scheduler::Main().Defer(0.0, std::move(failed)); break;
        case FakeAnswer::Silent: held.push_back(std::move(ok)); break;
    }
}

class FakeGameBackend final : public engine::GameBackend {
public:
    FakeAnswer login = FakeAnswer::Succeed;
    FakeAnswer titleData = FakeAnswer::Succeed;
    engine::GameBackendLogin result{"PLAYER-1", "session-ticket-7f3a9c", true, ""};
    engine::TitleData data = std::map<std::string, std::string>{};

    struct LoginCall {
        std::string customId;
        bool createAccount;
    };
    std::vector<LoginCall> logins;
    int titleDataRequests = 0;
    std::vector<std::function<void()>> held;  // the answers of silent calls, in call order

    void LoginWithCustomId(const std::string& customId, bool createAccount, LoginDone done, Failed failed) override {
        logins.push_back({customId, createAccount});
        AnswerLater(login, [done, r = result] { done(r); },
                    [failed] { failed(engine::BackendError{"the fake game backend refused the sign-in"}); }, held);
    }
    void GetTitleData(TitleDataDone done, Failed failed) override {
        ++titleDataRequests;
        AnswerLater(titleData, [done, d = data] { done(d); },
                    [failed] { failed(engine::BackendError{"the fake game backend refused the title data"}); }, held);
    }
    // Hands over every held answer, oldest first.
    void DeliverHeld() {
        std::vector<std::function<void()>> answers = std::move(held);
        held.clear();
        for (auto& answer : answers) answer();
    }
};

class FakeAppBackend final : public engine::AppBackend {
public:
    engine::DependencyStatus status = engine::DependencyStatus::Available;
    FakeAnswer signIn = FakeAnswer::Succeed;
    FakeAnswer token = FakeAnswer::Succeed;
    std::string idToken = "id-token-5be21d";
    int dependencyChecks = 0;
    int signIns = 0;
    int tokenRequests = 0;
    int loginEvents = 0;
    std::vector<std::string> secondaryApps;  // app names of the secondary instances made
    std::vector<std::function<void()>> held;

    class Auth final : public engine::AppAuth {
    public:
        explicit Auth(FakeAppBackend& b) : backend(b) {}
        void SignInAnonymously(SignedIn done, engine::GameBackend::Failed failed) override {
            ++backend.signIns;
            AnswerLater(
                backend.signIn,
                [this, done] {
                    user = engine::AppBackendUser{"anon-user-1", true};
                    done(*user);
                },
                [failed] { failed(engine::BackendError{"the fake app backend refused the sign-in"}); }, backend.held);
        }
        std::optional<engine::AppBackendUser> currentUser() const override { return user; }
        void GetIdToken(bool, TokenDone done, engine::GameBackend::Failed failed) override {
            ++backend.tokenRequests;
            AnswerLater(backend.token, [done, t = backend.idToken] { done(t); },
                        [failed] { failed(engine::BackendError{"the fake app backend refused the token"}); },
                        backend.held);
        }
        FakeAppBackend& backend;
        std::optional<engine::AppBackendUser> user;
    };

    void CheckDependencies(std::function<void(engine::DependencyStatus)> done) override {
        ++dependencyChecks;
        engine::Scheduler::Main().Defer(0.0, [done, s = status] { done(s); });
    }
    std::shared_ptr<engine::AppAuth> DefaultAuth() override {
        if (!auth) auth = std::make_shared<Auth>(*this);
        return auth;
    }
    std::shared_ptr<engine::AppAuth> SecondaryAuth(const engine::AppBackendOptions& options,
                                                   const std::string& appName) override {
        if (!options.complete()) return nullptr;
        secondaryApps.push_back(appName);
        return std::make_shared<Auth>(*this);
    }
    void LogLoginEvent() override { ++loginEvents; }

    std::shared_ptr<Auth> auth;
};

}  // namespace testing_support
