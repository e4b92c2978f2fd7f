#pragma once
// Backend sign-in and the remote configuration (lives for the whole run). The sign-in comes with
// the services work; the profile reads the switch and the remote level table.

#include "engine/scene/PersistentSingleton.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RefCodec.h"
#include "game/core/PlayerLevel.h"

class PlayfabLoginManager : public engine::PersistentSingleton<PlayfabLoginManager> {
    ENGINE_COMPONENT(PlayfabLoginManager, engine::PersistentSingleton<PlayfabLoginManager>)
public:
    bool useRemoteConfig = false;     // the level table comes from remoteConfig
    PlayfabRemoteConfig remoteConfig;  // the scene's record until the title data arrives

    template <class V> void Fields(V& v) {
        v("useRemoteConfig", useRemoteConfig);
        v("remoteConfig", remoteConfig);
    }
};
