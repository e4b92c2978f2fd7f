#pragma once
// The text a number is saved as wherever the game turns a float or a double into text (saved
// statistics, table cells, the JSON of floats): plain decimal with a point, never an exponent,
// and the fewest digits that read back as the same value. 0.1f is "0.1", 300000 is "300000",
// 3.0 is "3", 1e-7f is "0.0000001". Infinities and NaN, which no saved value should hold, come
// out as "inf", "-inf" and "nan".

#include <string>

namespace engine {

std::string DecimalText(float value);
std::string DecimalText(double value);

}  // namespace engine
