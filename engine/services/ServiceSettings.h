#pragma once
// Values the build supplies for the device SDKs (set through Services::SetDeviceSettings).

#include <string>

namespace engine {

// None has a built-in value; empty means not supplied. The keys are secrets: nothing logs them or
// writes them to a file.
struct ServiceSettings {
    std::string adSdkKey;                // the ad-mediation SDK key
    std::string attributionKey;          // the install-attribution SDK key
    std::string fallbackRewardedUnitId;  // the rewarded unit used when a placement names none
};

}  // namespace engine
