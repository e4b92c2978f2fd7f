#pragma once
// Key state as game code reads it: held or not, by the key's name as InputEvent names keys
// ("Left", "Right", "Up", "Down", "W", "Space", …). The window's events and injected input set
// it; tests set it directly.

#include <string>

namespace engine {

class Input {
public:
    // True while the key is held.
    static bool GetKey(const std::string& name);
    static void SetKey(const std::string& name, bool held);
};

}  // namespace engine
