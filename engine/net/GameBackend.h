#pragma once
// The game backend: a login with a custom id (the device's unique id), which creates the account
// when asked to, and the title data (text values under text keys) the game reads its remote
// configuration from. Every answer is handed back on the main thread in a later frame, never
// inside the call; a caller that may be gone by then guards its callbacks itself.
//
// LocalGameBackend is the one the game runs with: it signs in here on the machine and says so,
// and never claims that a remote service took part. Services::GameBackend() is the one in use; tests
// install fakes.

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine {

// A failure as the backend reports it: one printable line, never carrying a credential.
struct BackendError {
    std::string report;
};

struct GameBackendLogin {
    std::string playerId;       // the backend's id of the player
    std::string sessionTicket;  // the credential of this session: opaque, never logged
    bool newlyCreated = false;  // the account was made by this login
    std::string displayName;    // from the player profile asked for with the login; may be empty
};

// The title data: text keys to text values. Empty (nullopt) when the backend sent no map at all.
using TitleData = std::optional<std::map<std::string, std::string>>;

class GameBackend {
public:
    virtual ~GameBackend() = default;

    using LoginDone = std::function<void(const GameBackendLogin&)>;
    using Failed = std::function<void(const BackendError&)>;
    using TitleDataDone = std::function<void(const TitleData&)>;

    // `createAccount`: make the account when the id has none. The display name is asked for with
    // the player's profile.
    virtual void LoginWithCustomId(const std::string& customId, bool createAccount, LoginDone done, Failed failed) = 0;
    // Every key of the title data. Needs a login first.
    virtual void GetTitleData(TitleDataDone done, Failed failed) = 0;
};

}  // namespace engine
