#pragma once
// Back to the BootScene: when it starts, the scene at build index 0 replaces the current one. The
// long-lived objects stay; the BootScene's loader gets its ready tick again from them.

#include "engine/Engine.h"

class RetryLoadGame : public engine::Behaviour {
    ENGINE_COMPONENT(RetryLoadGame, engine::Behaviour)
public:
    void Start() override;
};
