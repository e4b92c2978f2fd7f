/*
 * Checks a table of numbers against their short text: under a thousand the number stands as it is,
 * and from there it is counted in the largest unit that fits, with the rest cut off towards zero,
 * so -1999 gives "-1K".
 */
#include "game/core/records/AbbrevationUtility.h"

#include <gtest/gtest.h>

namespace {

TEST(AbbrevationUtility, AbbreviatesAtTheLargestUnitThatFits) {
    struct Case {
        float number;
        const char* text;
    };
    for (const Case& c : {Case{0, "0"}, Case{7, "7"}, Case{12.5f, "12.5"}, Case{999, "999"}, Case{1000, "1K"},
                          Case{1999, "1K"}, Case{25000, "25K"}, Case{999999, "999K"}, Case{1000000, "1M"},
                          Case{2500000, "2M"}, Case{1e9f, "1B"}, Case{7.5e9f, "7B"}, Case{1e12f, "1T"},
                          Case{4.2e14f, "420T"}, Case{-999, "-999"}, Case{-1000, "-1K"}, Case{-1999, "-1K"},
                          Case{-2500000, "-2M"}, Case{-0.5f, "-0.5"}}) {
        EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(c.number), c.text) << c.number;
    }
}

}  // namespace
