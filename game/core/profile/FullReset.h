#pragma once
// The full reset: wipes every object and every stored value, then starts over. When the component
// starts it runs FullResetOnScene, whose steps are DeferredCalls on unscaled time from its start:
//   0.35 s  every object is destroyed but this one, the long-lived ones too (profile, services,
//           haptics, transition clouds, sign-in, ad tool);
//   0.85 s  every key of the store is deleted;  0.95 s  the store is flushed to disk;
//   1.35 s  every key is deleted again;         1.45 s  flushed again;
//   1.55 s  `sceneToLoad` replaces the scene.
// The device id is not a stored value (Device.h): it stays, as a phone keeps its device id.

#include <string>

#include "engine/Engine.h"

class FullReset : public engine::Behaviour {
    ENGINE_COMPONENT(FullReset, engine::Behaviour)
public:
    std::string sceneToLoad;  // the scene the game starts over in (content)

    template <class V> void Fields(V& v) { v("sceneToLoad", sceneToLoad); }

    void Start() override;
    void FullResetOnScene();

private:
    void DestroyEverythingElse();
};
