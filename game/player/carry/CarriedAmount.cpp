/*
 * Reads a currency's count out of a profile's inventory text and adds to counts without wrapping.
 * CarriedAmountIn finds the entry by its key and hands the text to ParseCarriedAmount; AddCarried
 * works on numbers alone. None of them changes a profile.
 */
#include "game/player/carry/CarriedAmount.h"

#include <charconv>
#include <limits>

#include "game/core/profile/Player.h"

namespace {

std::string_view TrimBlanks(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<CarriedAmount> ParseCarriedAmount(std::string_view text) {
    std::string_view s = TrimBlanks(text);
    // One plus goes, so "+5" reads 5, while "++5" still starts with a sign and fails the digit
    // test.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    // from_chars would take a minus sign; a carried amount never has one.
    if (s.empty() || s.front() < '0' || s.front() > '9') return std::nullopt;
    CarriedAmount value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Parsing stops at the first character that is no digit, so the end must be checked too:
    // "12.5" yields 12 but stops at the dot and counts as none. A number past the top sets ec.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

CarriedAmount AddCarried(CarriedAmount held, CarriedAmount change) {
    constexpr CarriedAmount top = std::numeric_limits<CarriedAmount>::max();
    if (held < 0) held = 0;
    // Tested by subtraction because held + change could itself overflow: with held = top - 3 and
    // change = 5, top - 3 > top - 5, so the result is top.
    if (change > 0 && held > top - change) return top;
    const CarriedAmount sum = held + change;  // cannot overflow: held >= 0 and, for change > 0, sum <= top
    return sum < 0 ? 0 : sum;
}

CarriedAmount CarriedAmountIn(const Player& player, CarryableType ct) {
    const char* key = InventoryKeyOf(ct);
    if (key == nullptr || !player.inventory) return 0;
    for (const AttributeData& item : player.inventory->items) {
        if (item.key == key) return ParseCarriedAmount(item.value).value_or(0);
    }
    return 0;
}
