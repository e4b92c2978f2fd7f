#include "game/core/records/AbbrevationUtility.h"

#include <charconv>
#include <cmath>

namespace {

struct Unit {
    float threshold;
    const char* suffix;
};

// Largest first. Thresholds are compared as floats, the type of the number: 1e12 as a float is
// slightly below 10^12 and must still count as one "T".
constexpr Unit kUnits[] = {
    {1e12f, "T"},
    {1e9f, "B"},
    {1e6f, "M"},
    {1e3f, "K"},
};

std::string ShortestText(float value, std::chars_format format) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, format);
    return std::string(buf, res.ptr);
}

}  // namespace

std::string AbbrevationUtility::AbbreviateNumber(float number) {
    for (const Unit& unit : kUnits) {
        if (unit.threshold <= std::fabs(number)) {
            float whole = std::trunc(number / unit.threshold);
            return ShortestText(whole, std::chars_format::fixed) + unit.suffix;
        }
    }
    return ShortestText(number, std::chars_format::general);
}
