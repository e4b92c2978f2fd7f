#pragma once
// The ad units the facade uses: the scene lists them as AdConfig entries, and at creation the
// facade copies each into the ActiveAdConfig it passes to the ad SDK.

#include <string>

#include "engine/core/Fields.h"

namespace QEL {

struct AdConfig {
    std::string placementName;  // a label
    std::string adIdAndroid;    // the ad unit id that is used
    std::string adIdIos;        // never used

    template <class V> void Fields(V& v) {
        v("placementName", placementName);
        v("adIdAndroid", adIdAndroid);
        v("adIdIos", adIdIos);
    }
};

struct ActiveAdConfig {
    std::string placementName;
    std::string adId;  // the unit id passed to the ad SDK

    template <class V> void Fields(V& v) {
        v("placementName", placementName);
        v("adId", adId);
    }
};

}  // namespace QEL
