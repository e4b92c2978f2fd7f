#pragma once
// The backends the game runs with on this machine. They do the local part for real and claim
// nothing more: the game backend signs the device in here and serves the title data of a content
// file; the app backend signs in anonymously here and writes its login events to a JSON-lines
// file. Each answers kAnswerSeconds (unscaled) after the call, on the main thread, and says in the
// log that nothing was sent anywhere.
//
// Either can be told to fail (every call answers with an error); while the device reports no
// internet connection (Services::InternetReachable(), the game's --offline) every call answers that the backend cannot
// be reached.

#include <filesystem>
#include <set>
#include <string>

#include "engine/net/AppBackend.h"
#include "engine/net/GameBackend.h"

namespace engine {

class LocalGameBackend final : public GameBackend {
public:
    static constexpr double kAnswerSeconds = 0.2;
    // The content file of the title data: a JSON object of text values under text keys.
    static constexpr const char* kTitleDataAsset = "titledata/TitleData.json";

    void LoginWithCustomId(const std::string& customId, bool createAccount, LoginDone done, Failed failed) override;
    void GetTitleData(TitleDataDone done, Failed failed) override;

    void SetFailing(bool failing) { failing_ = failing; }
    bool failing() const { return failing_; }
    // Forgets the accounts made and the signed-in player.
    void Reset();

    // The player id the local backend gives a custom id: stable for that id.
    static std::string PlayerIdFor(const std::string& customId);
    // The title data of the content file; none, with the reason in `why`, when it cannot be read.
    static TitleData ReadTitleData(std::string& why);

private:
    // The error of this call when it must fail; empty when it may answer.
    std::string Refusal(const char* what) const;

    bool failing_ = false;
    std::set<std::string> accounts_;  // custom ids with an account (this run's)
    std::string signedInPlayer_;      // empty: nobody signed in
};

class LocalAppBackend final : public AppBackend {
public:
    static constexpr double kAnswerSeconds = 0.2;

    void CheckDependencies(std::function<void(DependencyStatus)> done) override;
    std::shared_ptr<AppAuth> DefaultAuth() override;
    std::shared_ptr<AppAuth> SecondaryAuth(const AppBackendOptions& options, const std::string& appName) override;
    void LogLoginEvent() override;

    void SetFailing(bool failing) { failing_ = failing; }
    bool failing() const { return failing_; }
    // The JSON-lines file the analytics events go to; empty: they are only logged.
    void SetEventsFile(const std::filesystem::path& file) { eventsFile_ = file; }
    void Reset();

private:
    friend class LocalAppAuth;
    bool failing_ = false;
    bool checked_ = false;  // the dependency check has answered
    std::filesystem::path eventsFile_;
    std::shared_ptr<AppAuth> default_;
};

}  // namespace engine
