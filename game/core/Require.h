#pragma once
// The game's one way of failing a precondition: write the reason to the error log and leave the
// action. No exceptions, no error codes handed up.
//
//     QELGameManager* gm = Require(QELGameManager::Instance(), "PlayerProfile: no QELGameManager in the scene");
//     if (!gm) return;

#include <string>

#include "engine/core/Log.h"

// `found` as it is; when it is null the error line `reason` is logged first.
template <class T>
T* Require(T* found, const std::string& reason) {
    if (found == nullptr) engine::LogError(reason);
    return found;
}

// `condition` as it is; when it is false the error line `reason` is logged first.
inline bool Require(bool condition, const std::string& reason) {
    if (!condition) engine::LogError(reason);
    return condition;
}
