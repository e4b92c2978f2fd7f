#pragma once
// A jump to the third area with some of its POI deposits cleared (a button may be bound to it;
// nothing in the game calls it).

#include "engine/Engine.h"

class GoToArea3Loader : public engine::SceneSingleton<GoToArea3Loader> {
    ENGINE_COMPONENT(GoToArea3Loader, engine::SceneSingleton<GoToArea3Loader>)
public:
    static void Bind(engine::ComponentBinding<GoToArea3Loader>& b) {
        b.Method("GoToArea3AndResetPOIs", &GoToArea3Loader::GoToArea3AndResetPOIs);
    }

    // Deletes the four Area3 deposits, kills every tween and loads "QvGame_LVL3".
    void GoToArea3AndResetPOIs();
};
