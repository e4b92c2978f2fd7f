#pragma once
// The backends in use (a service locator): the local ones unless something else was installed.
// The application configures the local ones at start-up; tests install scriptable fakes and put
// the local ones back with null.

#include "engine/net/AppBackend.h"
#include "engine/net/GameBackend.h"

namespace engine {

class LocalGameBackend;
class LocalAppBackend;

class Backends {
public:
    static GameBackend& Game();
    static AppBackend& App();
    // Not owned; null: the local one again.
    static void SetGame(GameBackend* backend);
    static void SetApp(AppBackend* backend);

    // The local ones, whether installed or not (to configure them).
    static LocalGameBackend& LocalGame();
    static LocalAppBackend& LocalApp();
};

}  // namespace engine
