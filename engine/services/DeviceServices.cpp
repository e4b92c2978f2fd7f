/*
 * Keeps one process-wide record of service pointers and settings, which the static getters and
 * setters read and write directly. A setter overwrites its slot without releasing the old pointer,
 * so a getter returns whatever was stored last.
 */
#include "engine/services/DeviceServices.h"

namespace engine {
namespace {

struct Slots {
    AdNetwork* ads = nullptr;
    GameAnalytics* analytics = nullptr;
    AttributionService* attribution = nullptr;
    SocialAppEvents* social = nullptr;
    AppAnalytics* appAnalytics = nullptr;
    ServiceSettings settings;
};

// Built on the first call, so a setter run during another file's static initialization still finds
// constructed slots.
Slots& TheSlots() {
    static Slots slots;
    return slots;
}

}  // namespace

AdNetwork* DeviceServices::ads() { return TheSlots().ads; }
GameAnalytics* DeviceServices::analytics() { return TheSlots().analytics; }
AttributionService* DeviceServices::attribution() { return TheSlots().attribution; }
SocialAppEvents* DeviceServices::social() { return TheSlots().social; }
AppAnalytics* DeviceServices::appAnalytics() { return TheSlots().appAnalytics; }
const ServiceSettings& DeviceServices::settings() { return TheSlots().settings; }

void DeviceServices::SetAds(AdNetwork* ads) { TheSlots().ads = ads; }
void DeviceServices::SetAnalytics(GameAnalytics* analytics) { TheSlots().analytics = analytics; }
void DeviceServices::SetAttribution(AttributionService* attribution) { TheSlots().attribution = attribution; }
void DeviceServices::SetSocial(SocialAppEvents* social) { TheSlots().social = social; }
void DeviceServices::SetAppAnalytics(AppAnalytics* appAnalytics) { TheSlots().appAnalytics = appAnalytics; }
void DeviceServices::SetSettings(const ServiceSettings& settings) { TheSlots().settings = settings; }

// Assigns into the same object, so a reference taken earlier from settings() stays valid and then
// reads empty strings.
void DeviceServices::Clear() { TheSlots() = Slots{}; }

}  // namespace engine
