#pragma once
// Short texts for large numbers on prices and counters: 1999 -> "1K", 2500000 -> "2M".

#include <string>

class AbbrevationUtility {
public:
    // At the largest of 1,000 "K", 1,000,000 "M", 1,000,000,000 "B" and 1,000,000,000,000 "T"
    // that is at most |number|: the whole count of that unit (rounded toward zero, so a negative
    // number reads as its positive one with a minus: -1999 -> "-1K") and the suffix. Below 1,000:
    // the number's own shortest text ("999", "12.5").
    static std::string AbbreviateNumber(float number);
};
