#pragma once
// A carried amount as the profile's inventory holds it: a whole number from 0 to 2^63 - 1 as
// decimal text ("0" when the entry is created). The wallet writes nothing else; anything else
// found in a saved profile (a fraction, a sign, letters, a number past 64 bits) is not a count.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/player/carry/CarryableType.h"

struct Player;

using CarriedAmount = std::int64_t;

// The count in `text` (surrounding blanks and one leading '+' allowed, as the table reader
// allows them), or none when it is not a count.
std::optional<CarriedAmount> ParseCarriedAmount(std::string_view text);

// held + change, kept within 0 .. 2^63 - 1 (a sum past the top stays at the top).
CarriedAmount AddCarried(CarriedAmount held, CarriedAmount change);

// What `player` carries of `ct` without touching the record: a missing entry, a type without an
// entry (Chest) and a value that is not a count all read 0. For readers that must not change the
// profile (the run report).
CarriedAmount CarriedAmountIn(const Player& player, CarryableType ct);
