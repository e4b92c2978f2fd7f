#pragma once
// The in-app review request: the game asks once, when the player has conquered Area2. The
// platform's review service comes with the services' own work; so far a request is logged.

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneSingleton.h"

class GooglePlayReviewPrompt : public engine::SceneSingleton<GooglePlayReviewPrompt> {
    ENGINE_COMPONENT(GooglePlayReviewPrompt, engine::SceneSingleton<GooglePlayReviewPrompt>)
public:
    template <class V> void Fields(V&) {}

    // Asks for the rating dialog.
    void InitViaEvent();
};
