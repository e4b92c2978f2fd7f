#pragma once
// The Service Locator of the device SDK stand-ins: the game reaches the ad network and the
// reporting SDKs through these slots and never names an implementation. The app installs the
// local implementations at start; tests install fakes (and empty the slots after). A slot that
// holds nothing reads as null: the caller then does without that SDK.
//
// The slots do not own what they point to: whoever installs an implementation keeps it alive
// until it is replaced or Clear() is called, and past the end of every world whose objects
// subscribed to its events (they unsubscribe when they are destroyed).

#include <string>

namespace engine {

class AdNetwork;
class GameAnalytics;
class AttributionService;
class SocialAppEvents;
class AppAnalytics;

// Values the build supplies for the SDKs. None has a built-in value; empty means not supplied.
// The keys are secrets: nothing logs them or writes them to a file.
struct ServiceSettings {
    std::string adSdkKey;                // the ad-mediation SDK key
    std::string attributionKey;          // the install-attribution SDK key
    std::string fallbackRewardedUnitId;  // the rewarded unit used when a placement names none
};

class DeviceServices {
public:
    static AdNetwork* ads();
    static GameAnalytics* analytics();
    static AttributionService* attribution();
    static SocialAppEvents* social();
    static AppAnalytics* appAnalytics();
    static const ServiceSettings& settings();

    static void SetAds(AdNetwork* ads);
    static void SetAnalytics(GameAnalytics* analytics);
    static void SetAttribution(AttributionService* attribution);
    static void SetSocial(SocialAppEvents* social);
    static void SetAppAnalytics(AppAnalytics* appAnalytics);
    static void SetSettings(const ServiceSettings& settings);

    // Empties every slot and the settings.
    static void Clear();
};

}  // namespace engine
