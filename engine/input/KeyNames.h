#pragma once
// The names of the keys the game knows, as the desktop window reports them (and as input
// scripts write them): letters "A".."Z", digits "0".."9", "Space", "Return", "Escape",
// "Backspace", "Tab", the arrows "Left", "Right", "Up", "Down", "F1".."F12", the punctuation
// keys by their character ("-", "=", "[", "]", "\", ";", "'", "`", ",", ".", "/", "#"), the
// editing and lock keys, the keypad ("Keypad 0".."Keypad 9", "Keypad Enter", "Keypad +", …) and
// the modifiers ("Left Shift", "Right Ctrl", "Left Alt", "Right GUI", …). Names are matched
// without regard to case, as Input matches them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Every known name, as the window spells it.
const std::vector<std::string>& KeyNames();

// The known name `name` stands for, spelt as the window spells it ("space" gives "Space"); empty
// when no key has that name.
std::optional<std::string> FindKeyName(std::string_view name);

}  // namespace engine
