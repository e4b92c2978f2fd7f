#pragma once
// Text from outside the game (a command line, an input file) quoted inside a message, so that a
// terminal or a log reader shows exactly which bytes were there and nothing they could do to the
// screen:
//   - the text is put between single quotes;
//   - control characters (below 0x20, and 0x7f) become \t, \n, \r or \xNN; a quote becomes \'
//     and a backslash \\;
//   - bytes that are not part of valid UTF-8 become \xNN; valid UTF-8 is kept as it is;
//   - text longer than `maxBytes` bytes of input is cut there (never inside a UTF-8 sequence)
//     and "..." follows the closing quote, with the full length: '...'... (5000 bytes).

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kQuotedTextMaxBytes = 80;

std::string QuoteText(std::string_view text, std::size_t maxBytes = kQuotedTextMaxBytes);

}  // namespace engine
