#pragma once
// Backend sign-in and the remote configuration (lives for the whole run). The sign-in comes with
// the services work; the profile reads the switch and the remote level table.

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/PlayerLevel.h"

class PlayfabLoginManager : public engine::Behaviour {
    ENGINE_COMPONENT(PlayfabLoginManager, engine::Behaviour)

    static PlayfabLoginManager* Instance();  // the long-lived copy, or null

    void Awake() override;

    bool useRemoteConfig = false;     // the level table comes from remoteConfig
    PlayfabRemoteConfig remoteConfig;  // the scene's record until the title data arrives

    template <class V> void Fields(V& v) {
        v("useRemoteConfig", useRemoteConfig);
        v("remoteConfig", remoteConfig);
    }
};
