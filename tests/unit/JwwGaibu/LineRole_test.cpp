// What a line is to the reader (jww::KindOfLine): the role and code of the
// rule that takes it, so that a tool cutting a file apart keeps the header,
// the attributes and the entities where the reader does.
#include <gtest/gtest.h>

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

}  // namespace
