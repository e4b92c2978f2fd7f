/*
 * Plays both backends inside the process. A call settles its outcome and changes the state at
 * once, and only the callback is deferred, so a second call made before the first answer already
 * sees the new state. On the game side a login must come before the title data; on the app side
 * CheckDependencies must come before the auth objects are handed out. Accounts and users live in
 * memory, while login events can be appended to a file.
 */
#include "engine/net/LocalBackends.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/assets/TextAssets.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/time/WallClock.h"
#include "engine/tween/Scheduler.h"

namespace engine {
namespace {

// An opaque credential: random hex from the system's entropy.
std::string RandomHex(int digits) {
    std::random_device source;
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    // A 32-bit word yields 8 digits, lowest four bits first. 28 digits take three whole words and
    // half of a fourth, where the inner size check stops the loop.
    while (static_cast<int>(out.size()) < digits) {
        std::uint32_t word = source();
        for (int k = 0; k < 8 && static_cast<int>(out.size()) < digits; ++k, word >>= 4) out += kHex[word & 0xF];
    }
    return out;
}

// Answers on the main thread after the backend's answer time, never inside the call.
void Later(double seconds, std::function<void()> answer) { Scheduler::Main().Defer(seconds, std::move(answer)); }

const char* kOffline = "the device has no internet connection";

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached by a value that no case names, such as a cast integer.
    return "UnavailableOther";
}

// ---------------------------------------------------------------- the game backend

std::string LocalGameBackend::Refusal(const char* what) const {
    // Being offline outranks the failing switch. The text in what completes the sentence, as in
    // "cannot reach the game backend for the sign-in: ...".
    if (!Services::InternetReachable()) return std::string("cannot reach the game backend for ") + what + ": " + kOffline;
    if (failing_) return std::string("the local game backend was told to refuse ") + what;
    return {};
}

std::string LocalGameBackend::PlayerIdFor(const std::string& customId) {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a: the same id every run
    // The unsigned char matters: a signed one would sign-extend bytes above 0x7F and change the
    // hash. The multiplication is meant to wrap at 64 bits.
    for (unsigned char c : customId) hash = (hash ^ c) * 1099511628211ull;
    static const char kHex[] = "0123456789ABCDEF";
    std::string id = "LOCAL";
    // Highest four bits first, leading zeros kept, so the id is always "LOCAL" and 16 digits, 21
    // characters in all.
    for (int shift = 60; shift >= 0; shift -= 4) id += kHex[(hash >> shift) & 0xF];
    return id;
}

void LocalGameBackend::LoginWithCustomId(const std::string& customId, bool createAccount, LoginDone done,
                                         Failed failed) {
    std::string refused = Refusal("the sign-in");
    if (refused.empty() && customId.empty()) refused = "the sign-in needs a custom id";
    // Looked up before the insert below, since newlyCreated is its opposite. The first reason
    // found is the one reported, and a refused login leaves an earlier player signed in.
    const bool known = accounts_.count(customId) > 0;
    if (refused.empty() && !known && !createAccount) refused = "no account has that custom id";
    if (!refused.empty()) {
        // The lambda copies what it needs: the arguments are gone when it runs, and without this
        // in it the answer does not depend on the backend still existing.
        Later(kAnswerSeconds, [failed, refused] {
            if (failed) failed(BackendError{refused});
        });
        return;
    }
    accounts_.insert(customId);
    GameBackendLogin login;
    login.playerId = PlayerIdFor(customId);
    login.sessionTicket = RandomHex(48);
    login.newlyCreated = !known;
    // Set now rather than with the answer, so GetTitleData is accepted straight after this call.
    signedInPlayer_ = login.playerId;
    Log(Format("LocalGameBackend: signed in on this machine as player {0}{1}; nothing was sent anywhere",
               {login.playerId, login.newlyCreated ? " (account made)" : ""}));
    Later(kAnswerSeconds, [done, login] {
        if (done) done(login);
    });
}

TitleData LocalGameBackend::ReadTitleData(std::string& why) {
    std::optional<std::string> text = TextAssets::Load(kTitleDataAsset);
    if (!text) {
        why = std::string("the title data file ") + kTitleDataAsset + " cannot be read";
        return std::nullopt;
    }
    // The false turns parse exceptions off; broken text comes back as a discarded value, tested
    // next.
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = std::string("the title data file ") + kTitleDataAsset + " is not a JSON object";
        return std::nullopt;
    }
    std::map<std::string, std::string> data;
    for (auto it = j.begin(); it != j.end(); ++it) {
        // One value that is not text rejects the whole file: {"a":"1","b":2} gives no data and a
        // reason naming b. An empty object is valid and gives an empty map, which differs from
        // nullopt.
        if (!it.value().is_string()) {
            why = std::string("the title data file ") + kTitleDataAsset + ": the value of \"" + it.key() +
                  "\" is not text";
            return std::nullopt;
        }
        data[it.key()] = it.value().get<std::string>();
    }
    return data;
}

void LocalGameBackend::GetTitleData(TitleDataDone done, Failed failed) {
    std::string refused = Refusal("the title data");
    if (refused.empty() && signedInPlayer_.empty()) refused = "the title data needs a sign-in first";
    TitleData data;
    if (refused.empty()) {
        // The refusal text doubles as the reader's why, so a failed read falls into the same error
        // path below.
        data = ReadTitleData(refused);
        if (data) refused.clear();
    }
    if (!refused.empty()) {
        Later(kAnswerSeconds, [failed, refused] {
            if (failed) failed(BackendError{refused});
        });
        return;
    }
    Log(Format("LocalGameBackend: title data served from {0} on this machine", {kTitleDataAsset}));
    Later(kAnswerSeconds, [done, data] {
        if (done) done(data);
    });
}

// Answers already deferred are not called back here; they can still arrive after a reset.
void LocalGameBackend::Reset() {
    failing_ = false;
    accounts_.clear();
    signedInPlayer_.clear();
}

// ---------------------------------------------------------------- the app backend

class LocalAppAuth final : public AppAuth {
public:
    // Holds the backend by reference, so the backend must outlive any auth object a caller still
    // shares.
    LocalAppAuth(LocalAppBackend& backend, std::string app) : backend_(backend), app_(std::move(app)) {}

    void SignInAnonymously(SignedIn done, GameBackend::Failed failed) override {
        std::string refused = Refusal("the anonymous sign-in");
        if (!refused.empty()) {
            Later(LocalAppBackend::kAnswerSeconds, [failed, refused] {
                if (failed) failed(BackendError{refused});
            });
            return;
        }
        // A repeated sign-in makes a new random user and replaces the former one.
        AppBackendUser user{"anon-" + RandomHex(28), true};
        user_ = user;
        Log(Format("LocalAppBackend: signed in anonymously on this machine ({0}); nothing was sent anywhere", {app_}));
        Later(LocalAppBackend::kAnswerSeconds, [done, user] {
            if (done) done(user);
        });
    }

    std::optional<AppBackendUser> currentUser() const override { return user_; }

    // The flag is ignored: a call makes a fresh random token, which is neither stored nor derived
    // from the user.
    void GetIdToken(bool, TokenDone done, GameBackend::Failed failed) override {
        std::string refused = Refusal("the ID token");
        if (refused.empty() && !user_) refused = "no user is signed in";
        if (!refused.empty()) {
            Later(LocalAppBackend::kAnswerSeconds, [failed, refused] {
                if (failed) failed(BackendError{refused});
            });
            return;
        }
        const std::string token = RandomHex(64);
        Later(LocalAppBackend::kAnswerSeconds, [done, token] {
            if (done) done(token);
        });
    }

private:
    std::string Refusal(const char* what) const {
        if (!Services::InternetReachable()) return std::string("cannot reach the app backend for ") + what + ": " + kOffline;
        // Read from the backend at the time of the call, so SetFailing also affects auth objects
        // handed out earlier.
        if (backend_.failing_) return std::string("the local app backend was told to refuse ") + what;
        return {};
    }

    LocalAppBackend& backend_;
    std::string app_;
    // Kept per auth object: signing in on the default one leaves a secondary one signed out.
    std::optional<AppBackendUser> user_;
};

void LocalAppBackend::CheckDependencies(std::function<void(DependencyStatus)> done) {
    // Set when the check is asked for, so the auth getters work before the callback has run.
    checked_ = true;
    Later(kAnswerSeconds, [done] {
        if (done) done(DependencyStatus::Available);  // nothing on this machine is missing
    });
}

std::shared_ptr<AppAuth> LocalAppBackend::DefaultAuth() {
    if (!checked_) return nullptr;
    // Made on first use and then shared, so later callers find the same signed-in user until
    // Reset.
    if (!default_) default_ = std::make_shared<LocalAppAuth>(*this, "[DEFAULT]");
    return default_;
}

std::shared_ptr<AppAuth> LocalAppBackend::SecondaryAuth(const AppBackendOptions& options, const std::string& appName) {
    if (!checked_ || !options.complete() || appName.empty()) return nullptr;
    // A new object per call, not remembered here: asking twice with one name gives two separate
    // sign-ins.
    return std::make_shared<LocalAppAuth>(*this, appName);
}

void LocalAppBackend::LogLoginEvent() {
    if (eventsFile_.empty()) {
        Log("LocalAppBackend: login event (no events file; kept in the log only)");
        return;
    }
    nlohmann::json line = {{"event", "login"}, {"time", Services::Clock().UtcNow().ToIsoString()}};
    // dump() without an indent writes no line breaks and escapes those inside strings, so one
    // event stays one line.
    const std::string text = line.dump() + "\n";
    const int fd = ::open(eventsFile_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    // The test of fd comes first so that write never gets a bad descriptor. A short write counts
    // as a failure.
    if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        LogError(Format("LocalAppBackend: the login event cannot be written to {0}", {eventsFile_.string()}));
    }
    if (fd >= 0) ::close(fd);
}

// The events file setting survives. Only this backend's share of the default auth is dropped; a
// caller holding it keeps its user.
void LocalAppBackend::Reset() {
    failing_ = false;
    checked_ = false;
    default_.reset();
}

}  // namespace engine
