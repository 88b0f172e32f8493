// The previous implementation of the number conversions, kept as the
// reference for the differential fuzz target: same rules and signatures
// as TextToInt, TextToFloat, jww::AppendIntText and jww::AppendFloatText
// (MyFunc/MyFunc.h) before their fast paths.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace previous_numbers {

int32_t TextToInt(std::u16string_view s);
double TextToFloat(std::u16string_view s);
void AppendIntText(std::u16string& out, int32_t v);
void AppendFloatText(std::u16string& out, double v);

}  // namespace previous_numbers
