#include "engine/core/DecimalText.h"

#include <charconv>
#include <cstdlib>

namespace engine {
namespace {

// The shortest digits that read back come from the scientific form ("3.4e+38", "1e-07"); they
// are then written out around the point, with the zeros the exponent stands for.
template <class T>
std::string Plain(T value) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    const std::size_t e = text.find('e');
    if (e == std::string_view::npos) return std::string(text);  // inf, -inf, nan

    std::string out;
    std::string_view mantissa = text.substr(0, e);
    if (mantissa.front() == '-') {
        out += '-';
        mantissa.remove_prefix(1);
    }
    std::string digits;
    for (char c : mantissa)
        if (c != '.') digits += c;
    const long exponent = std::strtol(std::string(text.substr(e + 1)).c_str(), nullptr, 10);
    // Digits before the point: the first digit stands at 10^exponent.
    const long before = exponent + 1;
    if (before <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-before), '0');
        out += digits;
    } else if (static_cast<std::size_t>(before) >= digits.size()) {
        out += digits;
        out.append(static_cast<std::size_t>(before) - digits.size(), '0');
    } else {
        out += digits.substr(0, static_cast<std::size_t>(before));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(before));
    }
    return out;
}

}  // namespace

std::string DecimalText(float value) { return Plain(value); }
std::string DecimalText(double value) { return Plain(value); }

}  // namespace engine
