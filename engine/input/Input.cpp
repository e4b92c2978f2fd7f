#include "engine/input/Input.h"

#include <set>

namespace engine {

namespace {

std::set<std::string>& HeldKeys() {
    static std::set<std::string> held;  // names of the keys now down
    return held;
}

}  // namespace

bool Input::GetKey(const std::string& name) { return HeldKeys().count(name) != 0; }

void Input::SetKey(const std::string& name, bool held) {
    if (held) HeldKeys().insert(name);
    else HeldKeys().erase(name);
}

}  // namespace engine
