// The settings file read from any bytes; what is read, written and read
// again stays the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "MyFunc/MyFunc.h"
#include "Unit1/Settings.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TSettings s = SettingsFromBytes(fuzz::Bytes(data, size));
    // Written and read back: the same values, the scale as its text.
    const std::string written = SettingsBytes(s);
    const TSettings back = SettingsFromBytes(written);
    FUZZ_CHECK(back.Fmx == s.Fmx && back.Fmy == s.Fmy &&
               back.choice.stp == s.choice.stp &&
               back.choice.tm1 == s.choice.tm1 &&
               back.choice.col == s.choice.col);
    // A scale beyond the largest double once rounded reads back as 0.
    const bool overflowed = back.choice.tm2 == 0.0 && s.choice.tm2 != 0.0;
    if (overflowed)
        FUZZ_CHECK(std::fabs(s.choice.tm2) > 1.797693134862315e308);
    else
        FUZZ_CHECK(FloatToText(back.choice.tm2) == FloatToText(s.choice.tm2));
    // What the program writes is read as itself from then on.
    FUZZ_CHECK(overflowed || SettingsBytes(back) == written);
    FUZZ_CHECK(written.starts_with("\xEF\xBB\xBF") &&
               written.ends_with("\r\n"));
    return 0;
}
