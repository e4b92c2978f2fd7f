/*
 * Builds the fixed list of key names once and looks names up in it without regard to case.
 * FindKeyName walks the list from KeyNames in order and returns the listed spelling rather than
 * the caller's, so code that stores its result holds one spelling per key.
 */
#include "engine/input/KeyNames.h"

#include <cctype>

namespace engine {
namespace {

std::vector<std::string> MakeKeyNames() {
    std::vector<std::string> names;
    for (char c = 'A'; c <= 'Z'; ++c) names.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c) names.emplace_back(1, c);
    for (int f = 1; f <= 12; ++f) names.push_back("F" + std::to_string(f));
    for (const char* name : {"Space", "Return", "Escape", "Backspace", "Tab", "Left", "Right", "Up", "Down",
                             "-", "=", "[", "]", "\\", ";", "'", "`", ",", ".", "/", "#",
                             "CapsLock", "ScrollLock", "Numlock", "PrintScreen", "Pause", "Insert", "Delete",
                             "Home", "End", "PageUp", "PageDown", "Menu",
                             "Left Shift", "Right Shift", "Left Ctrl", "Right Ctrl", "Left Alt", "Right Alt",
                             "Left GUI", "Right GUI",
                             "Keypad Enter", "Keypad +", "Keypad -", "Keypad *", "Keypad /", "Keypad .",
                             "Keypad ="}) {
        names.emplace_back(name);
    }
    for (char c = '0'; c <= '9'; ++c) names.push_back(std::string("Keypad ") + c);
    return names;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // Equal sizes let the loop index b with a's positions.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts keep characters above 127 from reaching tolower as negative values, which it
        // does not accept.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

const std::vector<std::string>& KeyNames() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // usable.
    static const std::vector<std::string> names = MakeKeyNames();
    return names;
}

std::optional<std::string> FindKeyName(std::string_view name) {
    for (const std::string& known : KeyNames())
        if (SameIgnoringCase(known, name)) return known;
    return std::nullopt;
}

}  // namespace engine
