#pragma once
// The developer panel on the main canvas. Its root carries the canvas group the main canvas shows
// as one of its views; its cheat buttons come with the developer panel's work.

#include "engine/Engine.h"

class DebugMode : public engine::Behaviour {
    ENGINE_COMPONENT(DebugMode, engine::Behaviour)
public:
    template <class V> void Fields(V&) {}
};
