#pragma once
// The id a tween or DeferredCall is killed by: nothing, a text ("SinkingPlayerShip") or an
// integer (777). A text id never equals an integer id, even "777" and 777.

#include <string>
#include <utility>
#include <variant>

namespace engine {

class TweenId {
public:
    TweenId() = default;
    TweenId(int number) : value_(number) {}
    TweenId(const char* text) : value_(std::string(text)) {}
    TweenId(std::string text) : value_(std::move(text)) {}

    bool empty() const { return std::holds_alternative<std::monostate>(value_); }
    bool operator==(const TweenId&) const = default;

    // For log lines: the text, the number, or "(none)".
    std::string ToString() const {
        if (const auto* text = std::get_if<std::string>(&value_)) return *text;
        if (const auto* number = std::get_if<int>(&value_)) return std::to_string(*number);
        return "(none)";
    }

private:
    std::variant<std::monostate, std::string, int> value_;
};

}  // namespace engine
