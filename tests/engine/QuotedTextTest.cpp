#include "engine/core/QuotedText.h"

#include <gtest/gtest.h>

namespace {

TEST(QuotedText, ShowsEveryByteSafelyAndCutsLongText) {
    const struct {
        std::string text;
        std::size_t maxBytes;
        std::string quoted;
    } cases[] = {
        {"plain words", 80, "'plain words'"},
        {"", 80, "''"},
        {"tab\there\r\n", 80, "'tab\\there\\r\\n'"},
        {"\x1b[31mred", 80, "'\\x1b[31mred'"},
        {std::string("nul\0byte", 8), 80, "'nul\\x00byte'"},
        {"del\x7f", 80, "'del\\x7f'"},
        {"it's a \\ path", 80, "'it\\'s a \\\\ path'"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8c\xb4", 80, "'caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8c\xb4'"},  // é € 🌴 stay
        {"\xff\xfe", 80, "'\\xff\\xfe'"},
        {"\xc3", 80, "'\\xc3'"},              // a sequence cut short by the end
        {"\xe2\x82(", 80, "'\\xe2\\x82('"},    // ... or by a byte that cannot continue it
        {"\xc0\xaf", 80, "'\\xc0\\xaf'"},      // an overlong '/'
        {"\xed\xa0\x80", 80, "'\\xed\\xa0\\x80'"},  // a surrogate
        {"\xf4\x90\x80\x80", 80, "'\\xf4\\x90\\x80\\x80'"},  // past U+10FFFF
        {"abcdef", 4, "'abcd'... (6 bytes)"},
        {"abc\xc3\xa9z", 4, "'abc'... (6 bytes)"},  // not cut inside the é
        {"abcd", 4, "'abcd'"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::QuoteText(c.text, c.maxBytes), c.quoted) << c.quoted;
}

}  // namespace
