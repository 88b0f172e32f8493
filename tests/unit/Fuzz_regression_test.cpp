// Inputs that the fuzz targets (fuzz/) flagged, minimized, with the result
// that is sound for each. Numbers at the edges of the text form; exchange
// files whose answer, read again, loses an entity because a number written
// with 15 digits lies beyond the largest double.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "JwwGaibu/JwwGaibu.h"
#include "MyFunc/MyFunc.h"

namespace {

using namespace std::string_view_literals;

// FloatToText on doubles where the 15-digit rounding is at its widest:
// the text, and reading the text and writing it again gives it again.
TEST(FuzzRegression, FloatTextAtTheEdges) {
    struct Case {
        double v;
        std::u16string_view text;
    };
    const Case cases[] = {
        // The largest subnormals still carry 15 digits.
        {1.5297382777237005e-308, u"1.5297382777237E-308"},
        // A 16th digit of exactly 5 rounds up; the reading adds half a step.
        {-1.002520540904305e+120, u"-1.00252054090431E120"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(FloatToText(c.v), c.text);
        const double back = TextToFloat(std::u16string(c.text));
        EXPECT_NEAR(back, c.v, 5.12e-15 * std::fabs(c.v));
        EXPECT_EQ(FloatToText(back), c.text);
    }
}

// Reads bytes as the host's file, re-emits every entity, saves the answer
// and returns its bytes.
std::string Trip(TJGdata& g, const std::string& bytes,
                 const std::filesystem::path& file) {
    g.ReadTempBytes(bytes);
    g.S_Init();
    g.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    g.SaveTempFile(file.u16string());
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The largest double is written as 1.79769313486232E308, which reads back
// as 0 (a number beyond the doubles is unreadable). The answer still holds
// the entity; the entity that 0 makes degenerate is dropped, alone, on the
// next trip, and an empty curve block leaves nothing behind.
TEST(FuzzRegression, LargestDoubleThroughTheAnswer) {
    struct Case {
        const char* name;
        std::string_view input;
        std::string_view answerLine;          // held by the first answer
        int32_t read, firstTrip, secondTrip;  // entity counts
    };
    const Case cases[] = {
        {"text direction", "ch c ~ 1.7976931348623157e308 \xff 1"sv,
         "ch 0 0 1.79769313486232E308 0 \"1\r\n"sv, 1, 1, 0},
        {"curve line", "pl\rl 1.7976931348623157e308 c \npl\n0 0 5 "sv,
         "0 1.79769313486232E308 0 0\r\n"sv, 2, 2, 1},
    };
    const auto dir = std::filesystem::current_path() / "fuzz_regression";
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir / "JWC_TEMP.TXT";
        TJGdata a, b, d;
        const std::string first = Trip(a, std::string(c.input), file);
        EXPECT_EQ(a.EntN, c.read);
        EXPECT_NE(first.find(c.answerLine), std::string::npos) << first;
        const std::string second = Trip(b, first, file);
        EXPECT_EQ(b.EntN, c.firstTrip);
        d.ReadTempBytes(second);
        EXPECT_EQ(d.EntN, c.secondTrip);
    }
}

}  // namespace
