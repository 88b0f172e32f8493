// The generator: reproducible bytes, the host's framing, and one content
// in both encodings.
#include "Generator.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <string_view>

namespace {

// Generate appends to its argument, so starting from an empty string gives exactly one file. The
// returned Stats are dropped here.
std::string Generated(const jwgen::Options& options) {
    std::string bytes;
    jwgen::Generate(options, bytes);
    return bytes;
}

// The legacy bytes through glibc's converter, for comparison only.
std::string Cp932ToUtf8(std::string_view in) {
    // iconv_open takes the target encoding first and the source second.
    iconv_t cd = iconv_open("UTF-8", "CP932");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    // Three output bytes per input byte are enough: a half-width katakana grows from one byte to
    // three, and a two-byte character also becomes three. For the four bytes of 髙島 the buffer has
    // 12, of which 6 get used.
    std::string out(in.size() * 3, '\0');
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    // iconv moves src and dst forward and lowers both counts as it goes. When it stops on an
    // invalid sequence, in.size() - srcLeft is therefore the offset of that sequence, which the
    // message below prints.
    const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    EXPECT_NE(r, static_cast<size_t>(-1))
        << "invalid CP932 near byte " << in.size() - srcLeft;
    // dstLeft is the unused tail of the buffer; cutting it off leaves only the converted bytes.
    out.resize(out.size() - dstLeft);
    return out;
}

// The two shares leave about 0.6 of the base points fresh. They take effect because distinct stays
// 0, and seed stays at its default of 1.
jwgen::Options MixedOptions() {
    jwgen::Options o;
    o.entities = 3000;
    o.mix = jwgen::Mix::Mixed;
    o.dupShare = 0.2;
    o.nearShare = 0.2;
    return o;
}

TEST(Generator, SameOptionsGiveSameBytesAndSeedChangesThem) {
    const jwgen::Options a = MixedOptions();
    jwgen::Options b = a;
    b.seed = 2;
    // Two separate calls are compared, so state carried over from one call to the next would show
    // up as a difference.
    EXPECT_EQ(Generated(a), Generated(a));
    EXPECT_NE(Generated(a), Generated(b));
}

TEST(Generator, EveryLineEndsInCrLf) {
    for (const jwgen::Mix mix : {jwgen::Mix::Texts, jwgen::Mix::Mixed}) {
        // The encoding stays Cp932. The second byte of its two-byte characters is 0x40 or higher,
        // so the byte scan below cannot mistake half a character for CR, LF or NUL.
        jwgen::Options o = MixedOptions();
        o.mix = mix;
        const std::string bytes = Generated(o);
        // Must stop the test here: with fewer than two bytes, size() - 2 would wrap around and
        // substr would throw.
        ASSERT_GE(bytes.size(), 2u);
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\r') {
                // If CR is the last byte, index i + 1 reads the string's terminating NUL, which is
                // defined and fails the comparison.
                ASSERT_EQ(bytes[i + 1], '\n') << "bare CR at " << i;
            } else if (bytes[i] == '\n') {
                ASSERT_EQ(bytes[i - 1], '\r') << "bare LF at " << i;
            } else {
                ASSERT_NE(bytes[i], '\0') << "NUL at " << i;
            }
        }
    }
}

TEST(Generator, LegacyAndUtf8FilesCarryTheSameText) {
    jwgen::Options legacy = MixedOptions();
    legacy.encoding = jwgen::Encoding::Cp932;
    jwgen::Options utf8 = legacy;
    utf8.encoding = jwgen::Encoding::Utf8Bom;

    const std::string legacyBytes = Generated(legacy);
    const std::string utf8Bytes = Generated(utf8);
    ASSERT_EQ(utf8Bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(legacyBytes.substr(0, 3), "\xEF\xBB\xBF");
    // The mark is the only allowed difference, so it is skipped and the rest must match byte for
    // byte.
    EXPECT_EQ(Cp932ToUtf8(legacyBytes), utf8Bytes.substr(3));
    // Japanese is really there: a katakana font name and a text.
    EXPECT_NE(utf8Bytes.find("cn\"$ＭＳ ゴシック\r\n"), std::string::npos);
    // 髙 is in CP932 but not in plain Shift_JIS, so this text also covers the code page's extended
    // characters.
    EXPECT_NE(utf8Bytes.find(" \"髙島\r\n"), std::string::npos);
}

TEST(Generator, StatsCountWhatWasAskedFor) {
    struct Case {
        jwgen::Mix mix;
        int64_t entities, distinct;
        double dup, near;
    };
    // The row with 7 entities is smaller than the ten kinds Mixed names, so the total has to hold
    // even when some kinds are missing. The last row has no entities, so its counts must all come
    // out as 0.
    const Case cases[] = {
        {jwgen::Mix::Texts, 1000, 0, 0.0, 0.0},
        {jwgen::Mix::Texts, 1000, 50, 0.0, 0.0},
        {jwgen::Mix::Texts, 1000, 0, 0.3, 0.3},
        {jwgen::Mix::Mixed, 1000, 0, 0.0, 0.0},
        {jwgen::Mix::Mixed, 7, 0, 0.0, 0.0},
        {jwgen::Mix::Texts, 0, 0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        jwgen::Options o;
        o.mix = c.mix;
        o.entities = c.entities;
        o.distinct = c.distinct;
        o.dupShare = c.dup;
        o.nearShare = c.near;
        std::string bytes;
        const jwgen::Stats s = jwgen::Generate(o, bytes);
        SCOPED_TRACE(testing::Message() << "entities " << c.entities
                                        << " distinct " << c.distinct);
        EXPECT_EQ(s.entities(), c.entities);
        // Texts and dimensions are the kinds that carry base points, so the distinct count is
        // measured against their sum and not against all entities.
        const int64_t basePoints = s.texts + s.dims;
        if (c.mix == jwgen::Mix::Texts) {
            EXPECT_EQ(s.texts, c.entities);
        }
        if (c.distinct > 0) {
            EXPECT_EQ(s.distinctBasePoints, c.distinct);
        } else if (c.dup + c.near == 0.0) {
            EXPECT_EQ(s.distinctBasePoints, basePoints);
        } else {
            // About 40 % fresh.
            EXPECT_GT(s.distinctBasePoints, basePoints * 3 / 10);
            // With 1000 texts and shares of 0.3 + 0.3, about 400 points are fresh; the bounds are
            // 300 and 500, both excluded.
            EXPECT_LT(s.distinctBasePoints, basePoints * 5 / 10);
        }
    }
}

}  // namespace
