#pragma once
// The reporting SDKs for tests: one recorder that stands in for all four (game analytics,
// attribution, social app events, app analytics) and keeps every event in the order it came,
// tagged with the SDK it went to, in the same JSON form the local files hold. Tests script the
// parts that answer back: the analytics SDK's remote values, whether the social SDK manages to
// initialise, and its hide callback.
//
//     engine::RecordingServices events;
//     events.Install();                      // into Services; the destructor empties those slots
//     … play …
//     EXPECT_EQ(events.Lines("analytics", "design"), (std::vector<std::string>{R"({"event":"design",…})"}));

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/EventServices.h"

namespace engine {

class RecordingServices {
public:
    struct Event {
        std::string sdk;  // "analytics", "attribution", "social" or "app"
        nlohmann::ordered_json json;
    };

    class Analytics final : public GameAnalytics {
    public:
        explicit Analytics(RecordingServices& owner) : owner_(owner) {}
        // Remote values: ready from Initialize on unless `remoteValuesReadyOnInit` is false;
        // SetRemoteValuesReady decides at any time.
        bool remoteValuesReadyOnInit = true;
        std::map<std::string, std::string> remoteValues;
        void SetRemoteValuesReady(bool ready) { remoteReady_ = ready; }

        void Initialize() override;
        bool IsInitialized() const override { return initialized_; }
        bool RemoteValuesReady() const override { return remoteReady_; }
        std::string RemoteValue(const std::string& key, const std::string& fallback) const override;
        void DesignEvent(const std::string& name, std::optional<float> value) override;
        void ProgressionEvent(ProgressionStatus status, const std::string& progression1,
                              const std::string& progression2, int score) override;
        void ResourceEvent(ResourceFlow flow, const std::string& currency, float amount, const std::string& itemType,
                           const std::string& itemId) override;
        void AdEvent(AdAction action, AdType type, const std::string& sdkName, const std::string& placement) override;
        void AdImpression(const std::string& source, const AdInfo& info) override;

    private:
        RecordingServices& owner_;
        bool initialized_ = false;
        bool remoteReady_ = false;
    };

    class Attribution final : public AttributionService {
    public:
        explicit Attribution(RecordingServices& owner) : owner_(owner) {}
        void Connect(const std::string& key) override;
        void SendEvent(const std::string& name, const std::string& value) override;
        // The last key given to Connect: tests check the setting is passed on (it is kept in
        // memory only, never in an event).
        const std::string& connectedKey() const { return connectedKey_; }

    private:
        RecordingServices& owner_;
        std::string connectedKey_;
    };

    class Social final : public SocialAppEvents {
    public:
        explicit Social(RecordingServices& owner) : owner_(owner) {}
        // Whether Initialize succeeds; it runs its init callback either way.
        bool initializes = true;
        // Raises the hide callback, as when the SDK covers (false) or uncovers (true) the game.
        void RaiseHide(bool gameShown);

        bool IsInitialized() const override { return initialized_; }
        void Initialize(std::function<void()> onInitialized, std::function<void(bool)> onHide) override;
        void ActivateApp() override;
        void LogPurchase(double amount, const std::string& currency, const nlohmann::ordered_json& parameters) override;

    private:
        RecordingServices& owner_;
        bool initialized_ = false;
        std::function<void(bool)> onHide_;
    };

    class App final : public AppAnalytics {
    public:
        explicit App(RecordingServices& owner) : owner_(owner) {}
        void LogEvent(const std::string& name, const nlohmann::ordered_json& parameters) override;

    private:
        RecordingServices& owner_;
    };

    RecordingServices() = default;
    ~RecordingServices();
    RecordingServices(const RecordingServices&) = delete;
    RecordingServices& operator=(const RecordingServices&) = delete;

    // Puts the four stand-ins into the reporting slots of Services; Uninstall (and the
    // destructor) empties the slots that still hold them.
    void Install();
    void Uninstall();

    const std::vector<Event>& events() const { return events_; }
    // Each event as "<sdk> <json>", e.g. `attribution {"event":"attribution","name":"Area1","value":"COMPLETED"}`.
    std::vector<std::string> Lines() const;
    // The JSON text of the events of one SDK, of one kind ("design", "resource", …) when given.
    std::vector<std::string> Lines(const std::string& sdk, const std::string& event = {}) const;
    void Clear() { events_.clear(); }

    Analytics analytics{*this};
    Attribution attribution{*this};
    Social social{*this};
    App app{*this};

private:
    void Add(const char* sdk, nlohmann::ordered_json json) { events_.push_back({sdk, std::move(json)}); }
    std::vector<Event> events_;
};

}  // namespace engine
