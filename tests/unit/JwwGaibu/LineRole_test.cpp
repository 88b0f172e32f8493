// What a line is to the reader (jww::KindOfLine): the role and code of the
// rule that takes it, so that a tool cutting a file apart keeps the header,
// the attributes and the entities where the reader does.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "JwwGaibu/JwwInternal.h"
#include "MyFunc/Utf.h"

namespace {

using jww::LineRole;

struct Case {
    std::u16string_view line;
    LineRole role;
    std::u16string_view code;
};

TEST(LineRole, EachLineTakesTheRoleOfItsRule) {
    const Case cases[] = {
        {u"", LineRole::Blank, u""},
        {u"   ", LineRole::Blank, u""},
        {u"hq", LineRole::Unknown, u""},
        {u"frob 1 2", LineRole::Unknown, u""},
        {u"ci 1", LineRole::Unknown, u""},  // too few tokens
        {u"file=C:\\a b.jww", LineRole::Header, u"file="},
        {u"hcw 1 2 3 4 5 6 7 8 9 10", LineRole::Header, u"hcw"},
        {u"bz", LineRole::Header, u"bz"},
        {u"lgn名前", LineRole::Header, u"lgn"},
        {u"lg0 2", LineRole::Attribute, u"lg"},  // the table's status too
        {u"lyF", LineRole::Attribute, u"ly"},
        {u"lc10 255", LineRole::Attribute, u"lc"},
        {u"cn\"$<ＭＳ ゴシック>", LineRole::Attribute, u"cn$"},
        {u"cn0 3 3 0 4", LineRole::Attribute, u"cn"},
        {u"cc5", LineRole::Attribute, u"cc"},
        {u"pn2", LineRole::Attribute, u"pn"},
        {u"z3", LineRole::Structure, u"z3"},
        {u"pl", LineRole::Structure, u"pl"},
        {u"msg", LineRole::Structure, u"msg"},
        {u"#", LineRole::Structure, u"#"},
        {u"hhp1ch", LineRole::Structure, u"hhp"},
        {u"hp2ln 1 2", LineRole::Point, u"hp"},
        {u"0 0 1 1", LineRole::Entity, u""},
        {u"ci 0 0 5", LineRole::Entity, u"ci"},
        {u"ch 1 2 3 0 \"a b", LineRole::Entity, u"c"},
        {u"pt 1 1", LineRole::Entity, u"pt"},
        {u"BL 0 0 \"name", LineRole::Entity, u"BL"},
        {u"sl 0 0 1 0", LineRole::Entity, u"sl"},
    };
    for (const Case& c : cases) {
        const jww::LineKind k = jww::KindOfLine(c.line);
        EXPECT_EQ(k.role, c.role) << jww::Utf16ToUtf8(c.line);
        EXPECT_EQ(k.code, c.code) << jww::Utf16ToUtf8(c.line);
    }
}

// The rules are picked by a table on a code's first two units, its length
// and the token count; the first rule in table order that takes the line
// must still win: codes that begin like a rule's but are longer or
// shorter, codes whose rules differ beyond the second unit, counts on
// either side of a rule's limits and far beyond them, units beyond ASCII.
TEST(LineRole, TheFirstRuleInOrderWinsWhateverTheCode) {
    const auto numbers = [](int n) {
        std::u16string s;
        for (int k = 0; k < n; ++k) s += u" 1";
        return s;
    };
    const std::u16string hs15 = u"hs" + numbers(15), hs16 = u"hs" + numbers(16),
                         hs17 = u"hs" + numbers(17), hs30 = u"hs" + numbers(30),
                         rgb = u"hrgb" + numbers(399), ci8 = u"ci" + numbers(7),
                         ci9 = u"ci" + numbers(8), sl4 = u"sl" + numbers(4),
                         sl6 = u"sl" + numbers(6), sl8 = u"sl" + numbers(8),
                         sl20 = u"sl" + numbers(20), lgn = u"lgn" + numbers(20);
    const Case cases[] = {
        // Counts around the limits, and from 18 tokens on.
        {hs15, LineRole::Unknown, u""},
        {hs16, LineRole::Header, u"hs"},
        {hs17, LineRole::Header, u"hs"},
        {hs30, LineRole::Header, u"hs"},
        {rgb, LineRole::Header, u"hrgb"},
        {u"ci 0 0 5 1", LineRole::Unknown, u""},
        {ci8, LineRole::Entity, u"ci"},
        {ci9, LineRole::Entity, u"ci"},
        {sl4, LineRole::Entity, u"sl"},
        {sl6, LineRole::Entity, u"sl"},
        {sl8, LineRole::Entity, u"sl"},
        {sl20, LineRole::Entity, u"sl"},
        {u"sl 1 2 3 4 5", LineRole::Unknown, u""},
        {u"hs 1 2 3", LineRole::Entity, u""},  // four numbers
        // Longer and shorter than a code of two units.
        {u"ch 1 2 3 4 5", LineRole::Entity, u"c"},
        {u"chx 1 2 3 4 5", LineRole::Unknown, u""},
        {u"chx 1 2 3", LineRole::Entity, u""},  // four numbers
        {u"c 1 2 3 4 5", LineRole::Unknown, u""},
        {u"c1 1 2 3 4 5", LineRole::Unknown, u""},
        {u"c2 1 2 3 4 5", LineRole::Entity, u"c"},
        {u"cix 0 0 5", LineRole::Entity, u""},  // four numbers
        {u"#x", LineRole::Unknown, u""},
        {u"# 1 2 3", LineRole::Structure, u"#"},
        {u"pt1 1", LineRole::Unknown, u""},
        // Codes of three units and more, beside shorter ones.
        {u"msg", LineRole::Structure, u"msg"},
        {u"msgx", LineRole::Unknown, u""},
        {u"msgx 1 2 3", LineRole::Entity, u""},
        {u"ms 1 2 3", LineRole::Entity, u""},
        {u"lgn", LineRole::Header, u"lgn"},
        {lgn, LineRole::Header, u"lgn"},
        {u"lg", LineRole::Attribute, u"lg"},
        {u"lga 1", LineRole::Attribute, u"lg"},
        {u"cn$", LineRole::Attribute, u"cn$"},
        {u"cn", LineRole::Attribute, u"cn"},
        {u"cnx 1 2 3", LineRole::Attribute, u"cn"},
        {u"hhp", LineRole::Structure, u"hhp"},
        {u"hh 1 2", LineRole::Unknown, u""},
        {u"hp 1 2", LineRole::Point, u"hp"},
        {u"hp 1", LineRole::Unknown, u""},
        {u"hzs 1 2", LineRole::Header, u"hzs"},
        {u"hzk", LineRole::Unknown, u""},  // known and skipped
        {u"hzsx 1 2", LineRole::Unknown, u""},
        {u"file", LineRole::Unknown, u""},
        {u"file=", LineRole::Header, u"file="},
        // Units beyond ASCII, and DEL, hold no code.
        {u"ｃｈ 1 2 3 4 5", LineRole::Unknown, u""},
        {u"ｃｈ 1 2 3", LineRole::Entity, u""},
        {u"c\u00E8 1 2 3 4 5", LineRole::Unknown, u""},
        {u"\u0163h 1 2 3 4 5", LineRole::Unknown, u""},
        {u"c\u0168 1 2 3 4 5", LineRole::Unknown, u""},  // low byte 'h'
        {u"\u0163\u0168 1 2 3 4 5", LineRole::Unknown, u""},
        {u"c\x7F 1 2 3 4 5", LineRole::Unknown, u""},
        {u"\u0128 1 2 3", LineRole::Entity, u""},
    };
    for (const Case& c : cases) {
        const jww::LineKind k = jww::KindOfLine(c.line);
        EXPECT_EQ(k.role, c.role) << jww::Utf16ToUtf8(c.line);
        EXPECT_EQ(k.code, c.code) << jww::Utf16ToUtf8(c.line);
    }
}

}  // namespace
