// The line rules of the exchange-file reader: tokens, rule order, header,
// layer, attribute and structure lines, and every entity kind.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "JwwGaibu/EntityKinds.h"
#include "JwwGaibu/JwwGaibu.h"
#include "JwwGaibu/JwwInternal.h"
#include "ReaderTestFiles.h"
#include "TJGdataProbe.h"

namespace {

using P = TJGdataProbe;
using reader_test::ReadText;

// Lines (separated by LF) and what the container holds after them.
struct LineCase {
    const char* what;
    // The view does not own its characters, so it must refer to text that outlives the case. The
    // tables below use string literals, which live as long as the program.
    std::u16string_view lines;
    // The container is passed as non-const because the probe's accessors return references that
    // can also be assigned, as the test of names outside the tables does.
    std::function<void(TJGdata&)> check;
};

// Reads each case into its own container and then runs its check. An ASSERT inside a check leaves
// that lambda and nothing more, so the cases after a failed one still run.
void RunCases(std::span<const LineCase> cases) {
    for (const LineCase& c : cases) {
        // A failure inside a check is reported with the lambda's line. The trace adds the name of
        // the case.
        SCOPED_TRACE(c.what);
        // Reading goes on from the writer state the container already holds. A container shared by
        // the cases would carry layers, curves and waiting attributes from one into the next.
        TJGdata g;
        ReadText(g, c.lines);
        c.check(g);
    }
}

// The attributes of the entity an index entry names.
const TJwwEntAttr& AttOf(const TJGdata& g, TJwwEntNo e) {
    // The function returns a reference, so the fallback record has to be static to outlive the
    // call.
    static const TJwwEntAttr none;
    const TJwwEntAttr* att = &none;
    // WithKind hands the lambda the description of the kind numbered e.yn, whose array member
    // points to that kind's vector, and reports whether the number is known. The index e.no is not
    // checked here, so the entry must come from the container itself.
    const bool known = jww::WithKind(
        e.yn, [&](const auto& kind) { att = &(g.*kind.array)[e.no].att; });
    // ASSERT macros work in functions returning void and can't be used here. The failure is
    // recorded and the caller still gets the default attributes to compare.
    if (!known) ADD_FAILURE() << "no entity kind " << e.yn;
    return *att;
}

// Compares the entity count, a few header tables and the writer state with those of a new
// container. A stray line that changes another field would not show here.
void ExpectNothingRead(TJGdata& g) {
    EXPECT_EQ(g.EntN, 0);
    const TJGdata fresh;
    EXPECT_EQ(g.ZumenFile, fresh.ZumenFile);
    EXPECT_EQ(g.RGB, fresh.RGB);
    EXPECT_EQ(g.LGrpName, fresh.LGrpName);
    EXPECT_EQ(P::WriterState(g), jww::kWriterDefaults);
    // The attribute bits are compared on their own, next to the writer state.
    EXPECT_EQ(P::w_Attr(g), 0);
}

// Whether a line becomes an entity depends on its number of tokens, so these cases count tokens as
// much as they read values. "ci 0 0 5" has four and is a circle. A trailing space adds an empty
// fifth token, and a ci line of five tokens is nothing. "ci" with a tab before the 0 has three
// tokens, the first being the code, the tab and the 0 together.
TEST(ReaderTokens, SplitQuoteAndEqualsSign) {
    const LineCase cases[] = {
        {"file= quotes the rest of the line", u"file=C:\\dwg\\a b.jww",
         [](TJGdata& g) { EXPECT_EQ(g.ZumenFile, u"C:\\dwg\\a b.jww"); }},
        {"leading spaces make no token", u"  ly3",
         [](TJGdata& g) { EXPECT_EQ(P::w_Lay(g), 3); }},
        {"runs of spaces make no token", u"ci  0   0  5",
         [](TJGdata& g) {
             ASSERT_EQ(g.EntCircN, 1);
             EXPECT_EQ(g.EntCirc[0].cr, 5.0);
         }},
        {"a trailing space makes an empty last token", u"ci 0 0 5 ",
         [](TJGdata& g) { EXPECT_EQ(g.EntN, 0); }},
        {"many trailing spaces make one empty token", u"ci 0 0 5    ",
         [](TJGdata& g) { EXPECT_EQ(g.EntN, 0); }},
        {"a double quote keeps the spaces of the rest",
         u"ch 10 20 30 0 \"abc def",
         [](TJGdata& g) {
             // The quote mark goes and the spaces after it stay, so the line still has six tokens,
             // the last being the whole text.
             ASSERT_EQ(g.EntTextN, 1);
             EXPECT_EQ(g.EntText[0].st, u"abc def");
         }},
        {"without a quote only the first word", u"ch 10 20 30 0 abc def",
         [](TJGdata& g) {
             // Unquoted, "abc" and "def" are separate tokens. The text comes from the sixth token
             // and the seventh is dropped.
             ASSERT_EQ(g.EntTextN, 1);
             EXPECT_EQ(g.EntText[0].st, u"abc");
         }},
        {"marks after the quote are text", u"ch 1 2 3 4 \"a \"b\" = c",
         [](TJGdata& g) {
             // Once the first quote has opened the rest of the line, later quotes, spaces and
             // equals signs are plain characters of the text.
             ASSERT_EQ(g.EntTextN, 1);
             EXPECT_EQ(g.EntText[0].st, u"a \"b\" = c");
         }},
        {"a quote inside a token joins both halves", u"cn\"$<ＭＳ ゴシック>",
         [](TJGdata& g) {
             // The quote is removed from the middle of the token, so it reads cn$ followed by the
             // name with its space. As the first font of the file, the name also goes to CurFont.
             EXPECT_EQ(P::w_Font(g), u"<ＭＳ ゴシック>");
             EXPECT_EQ(g.CurFont, u"<ＭＳ ゴシック>");
         }},
        {"an unquoted font name ends at the space", u"cn$ＭＳ ゴシック",
         [](TJGdata& g) { EXPECT_EQ(P::w_Font(g), u"ＭＳ"); }},
        {"an equals sign stays and quotes the rest", u"1 2 3 x=4 5",
         [](TJGdata& g) {
             // The tokens are 1, 2, 3 and "x=4 5", so the line has the four a line entity needs. A
             // split at the last space would make five tokens and no entity.
             ASSERT_EQ(g.EntLineN, 1);
             EXPECT_EQ(g.EntLine[0].x2, 3.0);
             EXPECT_EQ(g.EntLine[0].y2, 0.0);  // "x=4 5" is no number
         }},
        {"full-width space, quote and equals are ordinary",
         u"ch 1 2 3 4 あ　い＂う＝え",
         [](TJGdata& g) {
             // Full-width characters have their own code units, which match none of the ASCII
             // separators, so the unquoted text stays one token.
             ASSERT_EQ(g.EntTextN, 1);
             EXPECT_EQ(g.EntText[0].st, u"あ　い＂う＝え");
         }},
        {"a surrogate pair stays whole", u"ch 1 2 3 4 \U00020BB7野",
         [](TJGdata& g) {
             // This character takes two UTF-16 units. The ordinary character after it shows that
             // the text goes on correctly behind the pair.
             ASSERT_EQ(g.EntTextN, 1);
             EXPECT_EQ(g.EntText[0].st, u"\U00020BB7野");
         }},
        {"a tab belongs to its token", u"ci 0 0 5\t",
         [](TJGdata& g) {
             // The last token is "5" with a tab, which is no number and reads as 0. The count of
             // four tokens still holds, so the circle is made with radius 0.
             ASSERT_EQ(g.EntCircN, 1);
             EXPECT_EQ(g.EntCirc[0].cr, 0.0);
         }},
        {"a tab does not split the code", u"ci\t0 0 5",
         [](TJGdata& g) { EXPECT_EQ(g.EntN, 0); }},
        {"blank lines are ignored", u"\n   \n\"\n  \"\n  \"  ",
         [](TJGdata& g) { ExpectNothingRead(g); }},
    };
    RunCases(cases);
}

// A line of more than 400 tokens keeps the first 400.
TEST(ReaderTokens, TokensBeyondTheFourHundredthAreDropped) {
    // This line has 501 tokens, of which the code and the values 1 to 399 are kept. The table then
    // sets its own limit: value k goes to index k and the last index is 356.
    std::u16string rgb = u"hrgb";
    for (int k = 1; k <= 500; ++k) (rgb += u' ') += IntToText(k);
    // This line has 451 tokens. The code token gives "A" and each of the 399 kept tokens adds a
    // space and an x, so the name has 1 + 399 * 2 = 799 units. Without the limit it would have
    // 901.
    std::u16string name = u"lgnA";
    for (int k = 1; k <= 450; ++k) name += u" x";

    TJGdata g;
    ReadText(g, rgb + u"\n" + name);
    ASSERT_EQ(g.RGB.size(), 357u);
    EXPECT_EQ(g.RGB[1], 1);
    EXPECT_EQ(g.RGB[356], 356);
    EXPECT_EQ(g.LGrpName[0].size(), 1u + 399u * 2u);
}

// A line with too few values is dropped whole, not read in part: fifteen scales, nine widths or
// seven colour values leave the defaults in place. Surplus values do no harm to bz.
TEST(ReaderRules, HeaderLines) {
    const LineCase cases[] = {
        {"hk", u"hk 90", [](TJGdata& g) { EXPECT_EQ(g.Jikukaku, 90.0); }},
        {"hk alone", u"hk", [](TJGdata& g) { EXPECT_EQ(g.Jikukaku, 0.0); }},
        {"hs with 16 scales", u"hs 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 0.5",
         [](TJGdata& g) {
             // The scales are stored from index 0, unlike the text kinds and colours below, which
             // start at index 1.
             EXPECT_EQ(g.LGrpScale[0], 1.0);
             EXPECT_EQ(g.LGrpScale[9], 10.0);
             EXPECT_EQ(g.LGrpScale[15], 0.5);
         }},
        {"hs with 15 scales", u"hs 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2",
         [](TJGdata& g) {
             // The scales in the line are 2, so a partial reading would show against the default
             // of 1.0.
             EXPECT_EQ(g.LGrpScale, std::vector<double>(16, 1.0));
         }},
        {"hzs", u"hzs 420 297",
         [](TJGdata& g) {
             EXPECT_EQ(g.ZumenXsize, 420.0);
             EXPECT_EQ(g.ZumenYsize, 297.0);
         }},
        {"the four text kind lines",
         u"hcw 1 2 3 4 5 6 7 8 9 10\nhch 11 12 13 14 15 16 17 18 19 20\n"
         u"hcd 0 0 0 0 0 0 0 0 0 0.5\nhcc 1 2 3 4 5 6 7 8 9 $A",
         [](TJGdata& g) {
             // The four lines fill the table column by column: value n of each line goes to row n
             // as width, height, spacing and colour. Row 10 is therefore 10, 20, 0.5 and 10, the
             // last from "$A", which is read as a hexadecimal number.
             EXPECT_EQ(g.Mojisyu[1], (TJwwMojisyu{1, 11, 0, 1}));
             EXPECT_EQ(g.Mojisyu[10], (TJwwMojisyu{10, 20, 0.5, 10}));
         }},
        {"a text kind line of nine values", u"hcw 1 2 3 4 5 6 7 8 9",
         [](TJGdata& g) { EXPECT_EQ(g.Mojisyu[1].mw, 3.0); }},
        {"bz with anything after it", u"bz 1 2",
         [](TJGdata& g) { EXPECT_TRUE(g.Zusun); }},
        {"hn", u"hn -1 -2.5 3 4E2",
         [](TJGdata& g) {
             // Signs, decimals and exponents are accepted in header numbers, so 4E2 is 400.
             EXPECT_EQ(g.AreaX1, -1.0);
             EXPECT_EQ(g.AreaY1, -2.5);
             EXPECT_EQ(g.AreaX2, 3.0);
             EXPECT_EQ(g.AreaY2, 400.0);
         }},
        {"hrgb keeps every value", u"hrgb 1 2 3 4 5 6 7 8 9 10 11 12",
         [](TJGdata& g) {
             // The line has twelve values, so index 12 is the last one filled and index 13 keeps
             // its 0.
             EXPECT_EQ(g.RGB[1], 1);
             EXPECT_EQ(g.RGB[12], 12);
             EXPECT_EQ(g.RGB[13], 0);
         }},
        {"hrgb with seven values", u"hrgb 1 2 3 4 5 6 7",
         [](TJGdata& g) { EXPECT_EQ(g.RGB[1], 0); }},
        {"codes compare exactly", u"HK 90\nhk2 90\nhkk 90",
         [](TJGdata& g) { EXPECT_EQ(g.Jikukaku, 0.0); }},
        {"header lines leave a curve going", u"pl\nhk 1\nbz\n0 0 1 1",
         [](TJGdata& g) { EXPECT_EQ(g.EntLine[0].CrvNo, 1); }},
    };
    RunCases(cases);
}

// Each lg or ly line sets the group or layer for what follows, and the first of its kind also sets
// the current one. A name is joined from its tokens with one space before each token after the
// first: "lgn AB  CD" gives " AB CD", with the leading space kept and the double space reduced.
// The cases for a bad or absent digit start with lg5, so that the expected 0 can't be the starting
// value.
TEST(ReaderRules, LayerLines) {
    const LineCase cases[] = {
        {"hex digit and status", u"lgA 2",
         [](TJGdata& g) {
             // The digit is hexadecimal, so A is group 10. The status 2 is stored under that
             // group's index.
             EXPECT_EQ(P::w_LGrp(g), 10);
             EXPECT_EQ(g.CurLGrp, 10);
             EXPECT_EQ(g.LGrpStat[10], 2);
             // The flag is down once the first lg line has set the current group. Later lg lines
             // then change the writer's group but not CurLGrp.
             EXPECT_FALSE(P::w_FlgLGrp(g));
         }},
        {"lower-case digit", u"lga",
         [](TJGdata& g) { EXPECT_EQ(P::w_LGrp(g), 10); }},
        {"a bad digit is 0", u"lg5\nlgz",
         [](TJGdata& g) { EXPECT_EQ(P::w_LGrp(g), 0); }},
        {"no digit is 0", u"lg5\nlg",
         [](TJGdata& g) { EXPECT_EQ(P::w_LGrp(g), 0); }},
        {"only one digit counts", u"lg1F",
         [](TJGdata& g) { EXPECT_EQ(P::w_LGrp(g), 1); }},
        {"the first lg line is the current group", u"lg3\nlg5 1",
         [](TJGdata& g) {
             EXPECT_EQ(g.CurLGrp, 3);
             EXPECT_EQ(P::w_LGrp(g), 5);
             EXPECT_EQ(g.LGrpStat[5], 1);
         }},
        {"layer status under the group", u"lg2\nly3 5\nlyF",
         [](TJGdata& g) {
             // Layer tables hold sixteen layers per group, so layer 3 of group 2 is at 2 * 16 + 3
             // = 35. An lg line has to come before the ly line for the status to land there.
             EXPECT_EQ(g.LayStat[2 * 16 + 3], 5);
             EXPECT_EQ(g.CurLay, 3);
             EXPECT_EQ(P::w_Lay(g), 15);
         }},
        {"group name", u"lgnAB",
         [](TJGdata& g) { EXPECT_EQ(g.LGrpName[0], u"AB"); }},
        {"group name of spaced tokens", u"lg2\nlgn AB  CD",
         [](TJGdata& g) { EXPECT_EQ(g.LGrpName[2], u" AB CD"); }},
        {"layer name under group and layer", u"lg1\nly2\nlyn A B",
         [](TJGdata& g) { EXPECT_EQ(g.LayName[18], u" A B"); }},
        {"quoted layer name", u"lyn\"通り 芯",
         [](TJGdata& g) { EXPECT_EQ(g.LayName[0], u"通り 芯"); }},
        {"lg ends a curve", u"pl\nlg1\n0 0 1 1",
         [](TJGdata& g) { EXPECT_EQ(g.EntLine[0].CrvNo, 0); }},
        {"a name line does not", u"pl\nlgnA\nlynB\n0 0 1 1",
         [](TJGdata& g) { EXPECT_EQ(g.EntLine[0].CrvNo, 1); }},
    };
    RunCases(cases);
}

// The builder may leave any group or layer number in the writer state.
TEST(ReaderRules, NamesOutsideTheTablesAreNotStored) {
    TJGdata g;
    // Both numbers are set before the reading and stay in force until an lg or ly line replaces
    // them.
    P::w_LGrp(g) = 99;
    P::w_Lay(g) = -1;
    // Group 99 and layer -1 have no place in the tables, so both names are dropped. "ly2 5" mends
    // the layer, but its status is dropped too, as 99 * 16 + 2 lies beyond the 256 entries. After
    // lg1 both numbers are valid and the last name is stored at 1 * 16 + 2 = 18.
    ReadText(g, u"lgnA\nlynB\nly2 5\nlg1\nlynC");
    EXPECT_EQ(g.LGrpName, std::vector<std::u16string>(16));
    EXPECT_EQ(g.LayStat, std::vector<int32_t>(256));
    EXPECT_EQ(g.LayName[1 * 16 + 2], u"C");
}

// An attribute line changes the value in force, and the first of its kind also sets the file's
// current value. The two are checked apart because later lines must leave the current value alone.
TEST(ReaderRules, AttributeLines) {
    // The cc line takes one decimal digit, so cc15 gives 1, while cc9, ccA and cc alone give 0.
    // Most of these cases begin with cc5 so that the 0 is seen to be set. The z lines combine
    // bits: z1 to z5 stand for 1, 2, 4, 8 and 16, which make 31 together, and a repeated z1 stays
    // 1.
    const LineCase cases[] = {
        {"colour number after the code", u"lc101",
         [](TJGdata& g) {
             EXPECT_EQ(P::w_Col(g), 101);
             EXPECT_EQ(g.CurCol, 101);
         }},
        {"the first colour is the current one", u"lc3\nlc5",
         [](TJGdata& g) {
             // The first colour stays the current one while the second is in force for the
             // entities that follow.
             EXPECT_EQ(g.CurCol, 3);
             EXPECT_EQ(P::w_Col(g), 5);
         }},
        {"lc10 sets the solid colour", u"lc10 16711680",
         [](TJGdata& g) { EXPECT_EQ(P::w_SlCol(g), 16711680); }},
        {"other colours do not", u"lc5 7",
         [](TJGdata& g) { EXPECT_EQ(P::w_SlCol(g), 0); }},
        {"line type", u"lt2\nlt3",
         [](TJGdata& g) {
             EXPECT_EQ(g.CurLtp, 2);
             EXPECT_EQ(P::w_Ltp(g), 3);
         }},
        {"line width", u"lw3",
         [](TJGdata& g) {
             // The lw line also raises WidF in the container.
             EXPECT_EQ(g.CurWid, 3);
             EXPECT_EQ(P::w_Wid(g), 3);
             EXPECT_TRUE(g.WidF);
         }},
        {"free text kind first", u"cn0 2.5 2.5 0.5 3",
         [](TJGdata& g) {
             // As the first cn line, it fills the current values and the values in force with the
             // same sizes.
             EXPECT_EQ(g.CurMjs, 0);
             EXPECT_EQ(g.CurMjsW, 2.5);
             EXPECT_EQ(g.CurMjsH, 2.5);
             EXPECT_EQ(g.CurMjsD, 0.5);
             EXPECT_EQ(g.CurMjsC, 3);
             EXPECT_EQ(P::w_Mjs(g), 0);
             EXPECT_EQ(P::w_MjsW(g), 2.5);
             EXPECT_EQ(P::w_MjsC(g), 3);
         }},
        {"a short cn0 keeps the free sizes", u"cn0 1 2 3 4\ncn0 9",
         [](TJGdata& g) {
             // "cn0 9" has too few values, so the sizes of the line before it remain.
             EXPECT_EQ(P::w_MjsW(g), 1.0);
             EXPECT_EQ(P::w_MjsC(g), 4);
         }},
        {"the flag goes with the first cn of any kind", u"cn3\ncn0 1 2 3 4",
         [](TJGdata& g) {
             // The first cn line uses up the flag even though cn3 brings no sizes. CurMjsW
             // therefore keeps its default of 2.0, and the later cn0 changes the values in force
             // alone.
             EXPECT_EQ(g.CurMjs, 3);
             EXPECT_EQ(g.CurMjsW, 2.0);
             EXPECT_EQ(P::w_Mjs(g), 0);
             EXPECT_EQ(P::w_MjsW(g), 1.0);
             EXPECT_FALSE(P::w_FlgMjs(g));
         }},
        {"a numbered kind ignores sizes", u"cn5 1 2 3 4",
         [](TJGdata& g) {
             // The sizes after a numbered kind are not read. Both widths keep the default 2.0 of
             // the free kind.
             EXPECT_EQ(g.CurMjs, 5);
             EXPECT_EQ(g.CurMjsW, 2.0);
             EXPECT_EQ(P::w_MjsW(g), 2.0);
         }},
        {"first font", u"cn$<A>\ncn$<B>",
         [](TJGdata& g) {
             EXPECT_EQ(g.CurFont, u"<A>");
             EXPECT_EQ(P::w_Font(g), u"<B>");
         }},
        {"an empty first font leaves the catch open", u"cn$\ncn$<A>",
         [](TJGdata& g) { EXPECT_EQ(g.CurFont, u"<A>"); }},
        {"cc5", u"cc5", [](TJGdata& g) { EXPECT_EQ(P::w_Mbs(g), 5); }},
        {"cc9 is out of range", u"cc5\ncc9",
         [](TJGdata& g) { EXPECT_EQ(P::w_Mbs(g), 0); }},
        {"cc alone", u"cc5\ncc", [](TJGdata& g) { EXPECT_EQ(P::w_Mbs(g), 0); }},
        {"cc reads one digit", u"cc15",
         [](TJGdata& g) { EXPECT_EQ(P::w_Mbs(g), 1); }},
        {"cc digit is decimal", u"cc5\nccA",
         [](TJGdata& g) { EXPECT_EQ(P::w_Mbs(g), 0); }},
        {"a repeated z line adds nothing", u"z1\nz1",
         [](TJGdata& g) { EXPECT_EQ(P::w_Attr(g), 1); }},
        {"z bits add up", u"z1\nz3\nz5\nz4\nz2",
         [](TJGdata& g) { EXPECT_EQ(P::w_Attr(g), 31); }},
        {"z codes are exact", u"z6\nz\nz11",
         [](TJGdata& g) { EXPECT_EQ(P::w_Attr(g), 0); }},
        {"point colour", u"pn7",
         [](TJGdata& g) { EXPECT_EQ(P::w_PtCol(g), 7); }},
    };
    RunCases(cases);
}

// Which lines end a curve: the line of four numbers after them tells.
TEST(ReaderRules, LinesThatEndACurve) {
    struct Case {
        std::u16string_view line;
        int32_t crvNo;
    };
    // Expected 1 means the curve goes on, 0 that it has ended. Lines that set a colour, layer,
    // type, width, font or text kind end it. Lines for waiting attributes, points, names and
    // headers do not, nor do lines no rule knows, such as "#x".
    const Case cases[] = {
        {u"lg1", 0},     {u"ly1", 0},     {u"lc2", 0},  {u"lt2", 0},
        {u"lw1", 0},     {u"cn$<A>", 0},  {u"cn2", 0},  {u"cc1", 0},
        {u"pn2", 0},     {u"#", 0},       {u"z1", 1},   {u"hp1 2 3", 1},
        {u"hhp2", 1},    {u"#x", 1},      {u"hk 5", 1}, {u"lgnX", 1},
        {u"1 2 3 4", 1}, {u"unknown", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(jww::Utf16ToUtf8(c.line)));
        TJGdata g;
        ReadText(g, u"pl\n" + std::u16string(c.line) + u"\n0 0 1 1");
        // The case "1 2 3 4" is itself a line entity, so the container may hold two. The check
        // below looks at the last one, which comes after the line under test.
        ASSERT_GE(g.EntLineN, 1);
        EXPECT_EQ(g.EntLine[g.EntLineN - 1].CrvNo, c.crvNo);
    }
}

TEST(ReaderRules, StructureLines) {
    const LineCase cases[] = {
        {"curve numbers count the pl lines", u"pl\n#\npl",
         [](TJGdata& g) {
             // The number goes up with each pl line even when no line was drawn in the curve
             // before it.
             EXPECT_EQ(P::w_CrvNo(g), 2);
             EXPECT_TRUE(P::w_CrvFl(g));
         }},
        {"msg ends a curve", u"pl\nmsg",
         [](TJGdata& g) {
             // Curve and dimension mode exclude each other: msg ends the one as it starts the
             // other, and pl does the reverse.
             EXPECT_FALSE(P::w_CrvFl(g));
             EXPECT_TRUE(P::w_DimFl(g));
         }},
        {"pl ends a dimension", u"msg\npl",
         [](TJGdata& g) { EXPECT_FALSE(P::w_DimFl(g)); }},
        {"# ends both", u"msg\n#",
         [](TJGdata& g) { EXPECT_FALSE(P::w_DimFl(g)); }},
        {"#x is no code", u"msg\n#x",
         [](TJGdata& g) { EXPECT_TRUE(P::w_DimFl(g)); }},
    };
    RunCases(cases);
}

// The number in the code chooses the table entry and the suffix gives the state: none is 0, "-" is
// 1, ln is 2, ci is 3 and ch is 4. Numbers from 1 to 99 are stored; 0 and 100 are refused.
TEST(ReaderRules, IndicatedPoints) {
    struct Case {
        std::u16string_view line;
        int number;  // 0: nothing stored
        int32_t sta;
    };
    // In "hp9-ch" the ch is cut off and leaves "9-", which is no number, so nothing is stored. In
    // "hp9ch-" the cut at ch leaves 9, and the state is 4 although a "-" is present too.
    const Case cases[] = {
        {u"hp12 10 20", 12, 0},
        {u"hp3- 10 20", 3, 1},
        {u"hp3ln 10 20", 3, 2},
        {u"hp7ci 10 20", 7, 3},
        {u"hp8ch 10 20", 8, 4},
        {u"hp99 10 20", 99, 0},
        {u"hp0 10 20", 0, 0},
        {u"hp100 10 20", 0, 0},
        {u"hpx 10 20", 0, 0},
        {u"hp3 10", 0, 0},
        // The last suffix in the order -, ln, ci, ch cuts the digits.
        {u"hp9-ch 10 20", 0, 0},
        {u"hp9ch- 10 20", 9, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(jww::Utf16ToUtf8(c.line)));
        TJGdata g;
        ReadText(g, c.line);
        if (c.number == 0) {
            EXPECT_EQ(g.IPointN, 0);
            for (const TJwwIndPoint& p : g.IPoints) EXPECT_FALSE(p.flg);
            continue;
        }
        EXPECT_EQ(g.IPointN, 1);
        // A point is stored at the index of its own number, not in the order read.
        EXPECT_EQ(g.IPoints[c.number], (TJwwIndPoint{true, 10, 20, c.sta}));
    }
}

TEST(ReaderRules, APointGivenTwiceCountsTwice) {
    TJGdata g;
    ReadText(g, u"hp3 1 2\nhp3 5 6");
    // IPointN counts the lines read, not the entries in use. The second line overwrites the first,
    // so the count can be larger than the number of points flagged in the table.
    EXPECT_EQ(g.IPointN, 2);
    EXPECT_EQ(g.IPoints[3], (TJwwIndPoint{true, 5, 6, 0}));
}

// The suffix is cut off as for hp lines. "hhp4ln2ch" loses its ch, and the remaining "4ln2" is no
// number, so the entity gets 0, the same as with no number at all.
TEST(ReaderRules, NumberForTheNextEntity) {
    struct Case {
        std::u16string_view line;
        int32_t ipNo;
    };
    const Case cases[] = {
        {u"hhp12ln", 12}, {u"hhp7ch", 7}, {u"hhp3ci", 3},
        {u"hhp5", 5},     {u"hhp", 0},    {u"hhp4ln2ch", 0},  // "4ln2"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(jww::Utf16ToUtf8(c.line)));
        TJGdata g;
        // The circle is there to take up the waiting number, which can then be read from its
        // attributes.
        ReadText(g, std::u16string(c.line) + u"\nci 0 0 1");
        EXPECT_EQ(g.EntCirc[0].att.IPNo, c.ipNo);
    }
}

// Every entity takes the attributes in force, uses up the waiting ones,
// and ends a curve.
TEST(ReaderEntities, EveryKindTakesAndClearsTheWaitingAttributes) {
    struct Case {
        std::u16string_view line;
        int32_t kind;
        int32_t col;  // points take the point colour
    };
    // Points and markers take the colour 6 of the pn line, and the text takes 1, the last value of
    // the cn0 line. The other kinds take 3 from the lc line.
    const Case cases[] = {
        {u"ci 0 0 5", JwwKind::Circle, 3},
        {u"ci 0 0 5 0 90 1 0", JwwKind::Arc, 3},
        {u"pt 1 2", JwwKind::Pnt, 6},
        {u"pt 1 2 0.5 45 3", JwwKind::Mark, 6},
        {u"BL 5 6 blk", JwwKind::Blk, 3},
        {u"sl 0 0 1 1", JwwKind::Sld2, 3},
        {u"sl 0 0 1 0 1 1", JwwKind::Sld3, 3},
        {u"sl 0 0 1 0 1 1 0 1", JwwKind::Sld4, 3},
        {u"sc 0 0 5 1 0 0 360 100", JwwKind::SldC, 3},
        {u"se 0 0 5 1 0 0 360 100", JwwKind::SldE, 3},
        {u"so 0 0 5 1 0 0 360 100", JwwKind::SldO, 3},
        {u"sg 0 0 5 1 0 0 360 100", JwwKind::SldG, 3},
        {u"ch 1 2 3 4 text", JwwKind::Text, 1},  // free kind colour
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(jww::Utf16ToUtf8(c.line)));
        TJGdata g;
        // The order matters here: attribute lines end a curve, so pl has to follow them, or the
        // curve would be over before the entity under test. The z and hhp lines leave the curve
        // going and may stand after it.
        ReadText(g,
                 u"lg2\nly4\nlc3\nlt5\nlw2\npn6\ncn0 1 1 0 1\npl\n"
                 u"z2\nz4\nhhp9\n" +
                     std::u16string(c.line) + u"\n0 0 1 1");
        ASSERT_EQ(g.EntN, 2);
        EXPECT_EQ(g.EntNo[0], (TJwwEntNo{c.kind, 0}));
        // The fields are the point number 9, group 2, layer 4, colour, line type 5, width 2 and
        // the bits of z2 and z4, 2 + 8 = 10.
        EXPECT_EQ(AttOf(g, g.EntNo[0]),
                  (TJwwEntAttr{9, 2, 4, c.col, 5, 2, 10}));
        EXPECT_EQ(g.EntNo[1], (TJwwEntNo{JwwKind::Line, 0}));
        // The line after the entity has point number and bits back at 0, while group, layer,
        // colour, type and width still hold. Its curve number is 0 because the entity ended the
        // curve.
        EXPECT_EQ(g.EntLine[0].att, (TJwwEntAttr{0, 2, 4, 3, 5, 2, 0}));
        EXPECT_EQ(g.EntLine[0].CrvNo, 0);
    }
}

TEST(ReaderEntities, CirclesArcsPointsMarkersBlocks) {
    const LineCase cases[] = {
        {"circle", u"ci 1 2 5",
         [](TJGdata& g) {
             ASSERT_EQ(g.EntCircN, 1);
             EXPECT_EQ(g.EntCirc[0].cx, 1.0);
             EXPECT_EQ(g.EntCirc[0].cy, 2.0);
             EXPECT_EQ(g.EntCirc[0].cr, 5.0);
         }},
        {"arc", u"ci 1 2 5 0 90 1 30 ignored",
         [](TJGdata& g) {
             // An arc needs the code and seven values. The ninth token is left unread, but a line
             // of five to seven tokens makes neither a circle nor an arc.
             ASSERT_EQ(g.EntArcN, 1);
             const TJwwEntArc& a = g.EntArc[0];
             EXPECT_EQ(a.cr, 5.0);
             EXPECT_EQ(a.sa, 0.0);
             EXPECT_EQ(a.ea, 90.0);
             EXPECT_EQ(a.he, 1.0);
             EXPECT_EQ(a.ka, 30.0);
         }},
        {"ci of five to seven tokens",
         u"ci 0 0 5 1\nci 0 0 5 1 2\nci 0 0 5 1 2 3",
         [](TJGdata& g) { EXPECT_EQ(g.EntN, 0); }},
        {"point", u"pn4\nlc2\npt 1 2",
         [](TJGdata& g) {
             // The point takes its colour from the pn line, not from the lc2 that comes later.
             ASSERT_EQ(g.EntPntN, 1);
             EXPECT_EQ(g.EntPnt[0].px, 1.0);
             EXPECT_EQ(g.EntPnt[0].py, 2.0);
             EXPECT_EQ(g.EntPnt[0].att.Col, 4);
         }},
        {"marker", u"pt 1 2 0.5 45 3",
         [](TJGdata& g) {
             ASSERT_EQ(g.EntMarkN, 1);
             const TJwwEntMark& m = g.EntMark[0];
             // With no pn line read, the marker has the starting point colour, 1.
             EXPECT_EQ(m.att.Col, 1);
             EXPECT_EQ(m.bai, 0.5);
             EXPECT_EQ(m.ang, 45.0);
             EXPECT_EQ(m.cod, 3);
         }},
        {"pt of four tokens", u"pt 1 2 0.5",
         [](TJGdata& g) {
             // Reaches the line of four numbers.
             ASSERT_EQ(g.EntLineN, 1);
             // With four tokens no pt rule applies and the line falls through to the rule of four
             // numbers. The code itself is read as a number and gives 0, so the line runs from 0,
             // 1 to 2, 0.5.
             EXPECT_EQ(g.EntLine[0],
                       (TJwwEntLine{{0, 0, 0, 1, 1, 0, 0}, 0, 0, 1, 2, 0.5}));
         }},
        {"pt of five tokens", u"pt 1 2 0.5 45",
         [](TJGdata& g) { EXPECT_EQ(g.EntN, 0); }},
        {"pt with a trailing space", u"pt 1 2 ",
         [](TJGdata& g) {
             // The trailing space makes an empty fourth token, which turns a point into a line.
             // Both the code and the empty token read as 0.
             ASSERT_EQ(g.EntLineN, 1);
             EXPECT_EQ(g.EntLine[0].x1, 0.0);
             EXPECT_EQ(g.EntLine[0].y1, 1.0);
             EXPECT_EQ(g.EntLine[0].x2, 2.0);
             EXPECT_EQ(g.EntLine[0].y2, 0.0);
         }},
        {"block", u"BL 5 6 \"部品 A",
         [](TJGdata& g) {
             ASSERT_EQ(g.EntBlkN, 1);
             EXPECT_EQ(g.EntBlk[0].px, 5.0);
             EXPECT_EQ(g.EntBlk[0].py, 6.0);
             EXPECT_EQ(g.EntBlk[0].nam, u"部品 A");
         }},
        {"BL without a name", u"BL 5 6",
         [](TJGdata& g) { EXPECT_EQ(g.EntN, 0); }},
        {"codes are case-sensitive", u"CI 0 0 5 1\nbl 5 6 x\nPT 1 2",
         [](TJGdata& g) { EXPECT_EQ(g.EntN, 1); }},  // CI ...: a line
    };
    // Codes in the wrong case match no rule of their own and are left to their token count. In the
    // last case "bl 5 6 x" has four tokens and becomes a line; the five of the CI line and the
    // three of the PT line make nothing.
    RunCases(cases);
}

TEST(ReaderEntities, TextsTakeTheirTextKind) {
    const LineCase cases[] = {
        {"numbered kind: table size and colour",
         u"hcw 1 2 3 4 5 6 7 8 9 10\nhch 1 2 7 4 5 6 7 8 9 10\n"
         u"hcd 0 0 0.25 0 0 0 0 0 0 0\nhcc 1 2 6 4 5 6 7 8 9 10\n"
         u"lc4\ncn3\ncc2\ncn$<F>\nch 10 20 30 0 \"abc def",
         [](TJGdata& g) {
             // Kind 3 picks the third value of each table line: width 3, height 7, spacing 0.25
             // and colour 6. The colour of the kind wins over the 4 set by lc4.
             ASSERT_EQ(g.EntTextN, 1);
             const TJwwEntText& t = g.EntText[0];
             EXPECT_EQ(t.no, 0);
             EXPECT_EQ(t.cn, 3);
             EXPECT_EQ(t.cc, 2);
             EXPECT_EQ(t.mw, 3.0);
             EXPECT_EQ(t.mh, 7.0);
             EXPECT_EQ(t.md, 0.25);
             EXPECT_EQ(t.att.Col, 6);
             EXPECT_EQ(t.x1, 10.0);
             EXPECT_EQ(t.y1, 20.0);
             EXPECT_EQ(t.x2, 30.0);
             EXPECT_EQ(t.y2, 0.0);
             EXPECT_EQ(t.fo, u"<F>");
             EXPECT_EQ(t.st, u"abc def");
         }},
        {"free kind", u"lc4\ncn0 1.5 2.5 0.5 7\nct 1 2 3 4 x",
         [](TJGdata& g) {
             // The code ct is the seventh text code, counted from 0. With kind 0, sizes and colour
             // come from the cn0 line and not from the table.
             const TJwwEntText& t = g.EntText[0];
             EXPECT_EQ(t.no, 6);
             EXPECT_EQ(t.cn, 0);
             EXPECT_EQ(t.mw, 1.5);
             EXPECT_EQ(t.mh, 2.5);
             EXPECT_EQ(t.md, 0.5);
             EXPECT_EQ(t.att.Col, 7);
         }},
        {"a kind beyond 10 is free size", u"cn11\nch 1 2 3 4 x",
         [](TJGdata& g) {
             // The table ends at row 10. Kind 11 keeps its number in the record but takes the free
             // size and colour, here the defaults 2.0 and 1.
             EXPECT_EQ(g.EntText[0].cn, 11);
             EXPECT_EQ(g.EntText[0].mw, 2.0);
             EXPECT_EQ(g.EntText[0].att.Col, 1);
         }},
        {"the default font", u"ch 1 2 3 4 x",
         [](TJGdata& g) { EXPECT_EQ(g.EntText[0].fo, u"<ＭＳ ゴシック>"); }},
        {"an empty text", u"ch 1 2 3 4 ",
         [](TJGdata& g) {
             // The space after the 4 makes an empty sixth token, which is enough for a text.
             // Without it the line has five tokens and gives no entity.
             ASSERT_EQ(g.EntTextN, 1);
             EXPECT_EQ(g.EntText[0].st, u"");
         }},
        {"five tokens are no text", u"ch 1 2 3 4",
         [](TJGdata& g) { EXPECT_EQ(g.EntN, 0); }},
    };
    RunCases(cases);
}

TEST(ReaderEntities, EachTextCodeGivesItsNumber) {
    std::u16string lines;
    // The number of a text code is its place in this list, so the order matters. The last two, cx
    // and c3, are no text codes, and with six tokens they are no line of four numbers either.
    // Twelve lines therefore give ten texts.
    for (const char16_t* code : {u"ch", u"cv", u"cs", u"cr", u"co", u"cp",
                                 u"ct", u"ck", u"cz", u"c2", u"cx", u"c3"})
        lines += std::u16string(code) + u" 1 2 3 4 t\n";
    TJGdata g;
    ReadText(g, lines);
    ASSERT_EQ(g.EntTextN, 10);
    for (int32_t k = 0; k < 10; ++k) EXPECT_EQ(g.EntText[k].no, k);
}

// A program may drop texts by their count alone: the next text read lands
// on a record that still holds the old one, and must replace all of it
// (a font or text left over, or a long one leaked, would show here or in
// the leak check).
TEST(ReaderEntities, ATextReadOverAnOldRecordReplacesIt) {
    // A text of 40 units is too long for the room inside a string object in the common libraries,
    // so it is held on the heap. The cases go from heap to heap, from heap to the inner room and
    // back again.
    const std::u16string longText(40, u'長');
    struct Case {
        const char* what;
        std::u16string old;  // font and text of the record left behind
        std::u16string text;
    };
    const Case cases[] = {
        {"long over long", longText, u"新しい文字列、とても長いもの"},
        {"short over long", longText, u"ab"},
        {"empty over long", longText, u""},
        {"long over short", u"x", longText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TJGdata g;
        // The reference points into the container's array, so it is used at once, before anything
        // else is added.
        TJwwEntText& old =
            jww::AppendEntity(g, JwwKind::Text, g.EntTextN, g.EntText);
        // Each number differs from the one expected in its place below, so a field the reader
        // fails to write shows up.
        old = TJwwEntText{{1, 2, 3, 4, 5, 6, 7}, 8, 9, 10, 11, 12, 13,
                          14, 15, 16, 17, c.old, c.old};
        // Lowering the counts leaves the old record in the array. Both counts go back, or the new
        // text would not be entry 0 of the index.
        g.EntTextN = 0;
        g.EntN = 0;
        // The texts contain no ASCII space, so they are read whole without a quote. The empty one
        // relies on the space after the 4, which makes an empty token.
        ReadText(g, u"cv 1 2 3 4 " + c.text);
        ASSERT_EQ(g.EntTextN, 1);
        // With no attribute lines read, the text has the default kind 1, which gives the size 3.0
        // by 3.0, no extra spacing and colour 2.
        TJwwEntText expected{{0, 0, 0, 2, 1, 0, 0}, 1, 0, 1, 3.0, 3.0, 0.0,
                             1.0, 2.0, 3.0, 4.0, u"<ＭＳ ゴシック>", c.text};
        EXPECT_EQ(g.EntText[0], expected);
        EXPECT_EQ(g.EntNo[0], (TJwwEntNo{JwwKind::Text, 0}));
    }
}

// After msg a line of four numbers is held in EntSunLine instead of becoming an entity, and the
// next full cs line joins it with its text into one dimension. Attribute lines between the two are
// allowed and leave the mode on.
TEST(ReaderEntities, Dimensions) {
    const LineCase cases[] = {
        {"msg, a line and cs make one dimension",
         u"lc2\nmsg\nz1\nhhp3\n0 0 100 0\nlc5\ncn0 1 1 0 8\n"
         u"cs 50 5 10 0 \"100",
         [](TJGdata& g) {
             ASSERT_EQ(g.EntDimN, 1);
             EXPECT_EQ(g.EntLineN, 0);
             EXPECT_EQ(g.EntTextN, 0);
             ASSERT_EQ(g.EntN, 1);
             EXPECT_EQ(g.EntNo[0], (TJwwEntNo{JwwKind::Dim, 0}));
             const TJwwEntDim& d = g.EntDim[0];
             // The dimension takes the colour in force at the cs line, 5. The waiting number and
             // bits are 0 by then, as the line of four numbers used them up.
             EXPECT_EQ(d.att, (TJwwEntAttr{0, 0, 0, 5, 1, 0, 0}));
             // The line keeps what was in force when it was read: point number 3, colour 2 and the
             // bit of z1. The later lc5 does not reach it.
             EXPECT_EQ(d.lin,
                       (TJwwEntLine{{3, 0, 0, 2, 1, 0, 1}, 0, 0, 0, 100, 0}));
             EXPECT_EQ(d.txt.att.Col, 8);
             EXPECT_EQ(d.txt.no, 2);
             EXPECT_EQ(d.txt.x1, 50.0);
             EXPECT_EQ(d.txt.st, u"100");
             EXPECT_FALSE(P::w_DimFl(g));
         }},
        {"the last line before cs counts",
         u"msg\n0 0 1 0\n0 0 2 0\ncs 1 1 1 0 a",
         [](TJGdata& g) { EXPECT_EQ(g.EntDim[0].lin.x2, 2.0); }},
        {"cs without a line uses the waiting line", u"msg\ncs 1 1 1 0 a",
         [](TJGdata& g) {
             // No line was read since msg, so the dimension gets what EntSunLine holds from the
             // start: a line from 0, 0 to 1, 0 in colour 1.
             ASSERT_EQ(g.EntDimN, 1);
             EXPECT_EQ(g.EntDim[0].lin,
                       (TJwwEntLine{{0, 0, 0, 1, 1, 0, 0}, 0, 0, 0, 1, 0}));
         }},
        {"the dimension ends the mode",
         u"msg\n0 0 1 0\ncs 1 1 1 0 a\n0 0 5 0\ncs 1 1 1 0 b",
         [](TJGdata& g) {
             // The first cs ends the mode. The line and the cs after it are therefore an ordinary
             // line and an ordinary text.
             EXPECT_EQ(g.EntDimN, 1);
             EXPECT_EQ(g.EntLineN, 1);
             ASSERT_EQ(g.EntTextN, 1);
             EXPECT_EQ(g.EntText[0].no, 2);
             EXPECT_EQ(g.EntSunLine.x2, 1.0);  // kept after the dimension
         }},
        {"another text in dimension mode is plain and ends it",
         u"msg\nch 1 1 1 0 a\n0 0 1 1",
         [](TJGdata& g) {
             // The text ends the mode, so the following line goes to the line array instead of
             // being held back for a dimension.
             EXPECT_EQ(g.EntTextN, 1);
             EXPECT_EQ(g.EntLineN, 1);
             EXPECT_EQ(g.EntDimN, 0);
         }},
        {"a short cs in dimension mode is no text", u"msg\ncs 1 1 1 0",
         [](TJGdata& g) {
             // This cs has five tokens, too few for a text. The mode stays on, so a complete cs
             // further down could still finish the dimension.
             EXPECT_EQ(g.EntN, 0);
             EXPECT_TRUE(P::w_DimFl(g));
         }},
        {"cs outside dimension mode is a text", u"cs 1 1 1 0 a",
         [](TJGdata& g) {
             EXPECT_EQ(g.EntTextN, 1);
             EXPECT_EQ(g.EntText[0].no, 2);
         }},
    };
    RunCases(cases);
}

TEST(ReaderEntities, LinesAndCurves) {
    const LineCase cases[] = {
        {"waiting attributes go to one line",
         u"lc3\nz2\nhhp4\n0 0 10 0\n0 0 0 10",
         [](TJGdata& g) {
             ASSERT_EQ(g.EntLineN, 2);
             // The number of hhp4 and the bit of z2 go to the first line after them. The second
             // line has both back at 0 but keeps the colour.
             EXPECT_EQ(g.EntLine[0].att, (TJwwEntAttr{4, 0, 0, 3, 1, 0, 2}));
             EXPECT_EQ(g.EntLine[1].att, (TJwwEntAttr{0, 0, 0, 3, 1, 0, 0}));
             EXPECT_EQ(g.EntLine[0].x2, 10.0);
             EXPECT_EQ(g.EntLine[1].y2, 10.0);
         }},
        {"curve numbers",
         u"pl\n0 0 1 0\n1 0 1 1\n1 1 0 1\n#\npl\n0 0 2 2\n#\n"
         u"0 0 3 3",
         [](TJGdata& g) {
             ASSERT_EQ(g.EntLineN, 5);
             // The three lines of the first pl share number 1 and the line of the second has 2.
             // The line after the closing # belongs to no curve and has 0.
             const int32_t expected[] = {1, 1, 1, 2, 0};
             for (int k = 0; k < 5; ++k)
                 EXPECT_EQ(g.EntLine[k].CrvNo, expected[k]);
         }},
        {"an attribute line ends a curve", u"pl\n0 0 1 0\nlc2\n1 0 1 1",
         [](TJGdata& g) {
             EXPECT_EQ(g.EntLine[0].CrvNo, 1);
             EXPECT_EQ(g.EntLine[1].CrvNo, 0);
         }},
        {"any first token", u"abc 1 2 3\n- - - -",
         [](TJGdata& g) {
             // Four tokens make a line whatever they contain. Tokens that are no numbers read as
             // 0, so "abc 1 2 3" starts at 0, 1, and the four dashes give a line with no length.
             ASSERT_EQ(g.EntLineN, 2);
             EXPECT_EQ(g.EntLine[0].x1, 0.0);
             EXPECT_EQ(g.EntLine[0].y2, 3.0);
         }},
        {"three and five numbers are nothing", u"1 2 3\n1 2 3 4 5",
         [](TJGdata& g) { EXPECT_EQ(g.EntN, 0); }},
        {"the index keeps the order across kinds",
         u"0 0 1 1\nci 0 0 1\n0 0 2 2\npt 1 1\nci 0 0 2",
         [](TJGdata& g) {
             // Each entry has the kind number and the place in that kind's own array: 1 is a line,
             // 2 a circle, 5 a point. The second circle is therefore 2, 1 although it is the fifth
             // entity.
             const std::vector<TJwwEntNo> expected = {
                 {1, 0}, {2, 0}, {1, 1}, {5, 0}, {2, 1}};
             ASSERT_EQ(g.EntN, 5);
             EXPECT_EQ(
                 std::vector<TJwwEntNo>(g.EntNo.begin(), g.EntNo.begin() + 5),
                 expected);
             // The arrays have room for 1000 records after five entities. Their size says nothing
             // about how many are in use; the counts do.
             EXPECT_EQ(g.EntNo.size(), 1000u);
             EXPECT_EQ(g.EntLine.size(), 1000u);
         }},
    };
    RunCases(cases);
}

// Fewer distinct points mean a smaller kind of solid, down to two points. The points kept stay in
// their order.
TEST(ReaderEntities, SolidsByPointsDropCoincidingPoints) {
    struct Case {
        std::u16string_view line;
        int32_t kind;
        std::vector<double> xy;  // the points kept, in order
    };
    // Of three points, neighbours are compared, but a third equal to the first stays. Of four
    // points, 0,0 1,0 1,1 1,0 loses its last, which repeats the second, and 0,0 1,0 0,0 1,1 loses
    // its third, which repeats the first. In the tolerance cases points 1E-12 apart in both
    // coordinates still coincide, while a difference of 1E-11 in one coordinate is enough to keep
    // both.
    const Case cases[] = {
        {u"sl 0 0 5 5", JwwKind::Sld2, {0, 0, 5, 5}},
        // Three points.
        {u"sl 0 0 0 0 5 5", JwwKind::Sld2, {0, 0, 5, 5}},
        {u"sl 0 0 1 0 1 0", JwwKind::Sld2, {0, 0, 1, 0}},
        {u"sl 0 0 1 0 0 0", JwwKind::Sld3, {0, 0, 1, 0, 0, 0}},
        {u"sl 0 0 1 0 1 1", JwwKind::Sld3, {0, 0, 1, 0, 1, 1}},
        // Four points, one case per step of the reduction.
        {u"sl 0 0 0 0 0 0 1 1", JwwKind::Sld2, {0, 0, 1, 1}},
        {u"sl 0 0 1 1 1 1 1 1", JwwKind::Sld2, {0, 0, 1, 1}},
        {u"sl 0 0 0 0 1 1 1 1", JwwKind::Sld2, {0, 0, 1, 1}},
        {u"sl 0 0 1 0 1 1 0 0", JwwKind::Sld3, {0, 0, 1, 0, 1, 1}},
        {u"sl 0 0 1 0 1 1 1 0", JwwKind::Sld3, {0, 0, 1, 0, 1, 1}},
        {u"sl 0 0 1 0 0 0 1 1", JwwKind::Sld3, {0, 0, 1, 0, 1, 1}},
        {u"sl 0 0 0 0 1 0 1 1", JwwKind::Sld3, {0, 0, 1, 0, 1, 1}},
        {u"sl 0 0 1 0 1 1 0 1", JwwKind::Sld4, {0, 0, 1, 0, 1, 1, 0, 1}},
        {u"sl 0 0 1 0 1 1 0 1 9", JwwKind::Sld4, {0, 0, 1, 0, 1, 1, 0, 1}},
        // The tolerance.
        {u"sl 0 0 1E-13 1E-13 5 5", JwwKind::Sld2, {0, 0, 5, 5}},
        {u"sl 0 0 1E-12 -1E-12 5 5", JwwKind::Sld2, {0, 0, 5, 5}},
        {u"sl 0 0 1E-11 1E-11 5 5", JwwKind::Sld3, {0, 0, 1e-11, 1e-11, 5, 5}},
        {u"sl 0 0 0 1E-11 5 5", JwwKind::Sld3, {0, 0, 0, 1e-11, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(jww::Utf16ToUtf8(c.line)));
        TJGdata g;
        // The number after lc10 is the solid colour, so each solid should have Color 255 and the
        // colour number 10.
        ReadText(g, u"lc10 255\n" + std::u16string(c.line));
        // The loop is in the test itself, so a failed ASSERT ends the test and skips the remaining
        // cases. The two checks make sure that record 0 of the expected kind was written before it
        // is read below.
        ASSERT_EQ(g.EntN, 1);
        ASSERT_EQ(g.EntNo[0], (TJwwEntNo{c.kind, 0}));
        std::vector<double> xy;
        int32_t color = 0, col = 0;
        if (c.kind == JwwKind::Sld2) {
            const auto& s = g.EntSld2[0];
            xy = {s.x1, s.y1, s.x2, s.y2};
            color = s.Color, col = s.att.Col;
        } else if (c.kind == JwwKind::Sld3) {
            const auto& s = g.EntSld3[0];
            xy = {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3};
            color = s.Color, col = s.att.Col;
        } else {
            const auto& s = g.EntSld4[0];
            xy = {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4};
            color = s.Color, col = s.att.Col;
        }
        // The comparison is exact: coordinates are stored as read, with no rounding to the
        // tolerance. Of two points that coincide the first is kept, so 1E-13 is gone and 0
        // remains.
        EXPECT_EQ(xy, c.xy);
        EXPECT_EQ(color, 255);
        EXPECT_EQ(col, 10);
    }
}

// A solid by points needs five or seven tokens, or at least nine; three, six and eight give
// nothing. The sc and so lines here have eight tokens, one short of the nine they need.
TEST(ReaderEntities, SolidsOfOtherTokenCountsAreNothing) {
    TJGdata g;
    ReadText(g,
             u"sl 0 0\nsl 0 0 1 1 2\nsl 0 0 1 1 2 2 3\n"
             u"sc 0 0 5 1 0 0 360\nso 0 0 5 1 0 0 360");
    EXPECT_EQ(g.EntN, 0);
}

TEST(ReaderEntities, ArcSolids) {
    TJGdata g;
    ReadText(g,
             u"lc10 65280\nsc 1 2 5 0.5 30 0 360 100\n"
             u"se 1 2 5 0.5 30 0 360 7\nso 1 2 5 0.5 30 0 360 100\n"
             u"sg 1 2 5 0.5 30 10 350 2.5");
    ASSERT_EQ(g.EntSldCN, 1);
    ASSERT_EQ(g.EntSldEN, 1);
    ASSERT_EQ(g.EntSldON, 1);
    ASSERT_EQ(g.EntSldGN, 1);
    // The four solids share one set of attributes: colour number 10 from the lc line, line type 1
    // and the rest 0.
    const TJwwEntAttr att{0, 0, 0, 10, 1, 0, 0};
    EXPECT_EQ(g.EntSldC[0],
              (TJwwEntSldC{att, 65280, 1, 2, 5, 0.5, 30, 0, 360, 100}));
    // The last value of an se line goes to the field fl, here 7.
    EXPECT_EQ(g.EntSldE[0].fl, 7);
    EXPECT_EQ(g.EntSldO[0],
              (TJwwEntSldD{att, 65280, 1, 2, 5, 0.5, 30, 0, 360, 100}));
    EXPECT_EQ(g.EntSldG[0],
              (TJwwEntSldD{att, 65280, 1, 2, 5, 0.5, 30, 10, 350, 2.5}));
    // The index numbers the four kinds 12 to 15 in the order sc, se, so, sg. Each has its own
    // array, so each entry is record 0.
    const std::vector<TJwwEntNo> expected = {
        {12, 0}, {13, 0}, {14, 0}, {15, 0}};
    EXPECT_EQ(std::vector<TJwwEntNo>(g.EntNo.begin(), g.EntNo.begin() + 4),
              expected);
}

// Lines made of codes, numbers, quote marks, separators and broken UTF-16
// in random order: the reader keeps its index consistent and never reads
// or writes outside its tables.
TEST(ReaderRobustness, RandomLinesKeepTheContainerConsistent) {
    const std::u16string_view pieces[] = {
        u"ci",   u"ch",     u"cs",     u"pt",     u"sl",         u"sc",
        u"so",   u"BL",     u"msg",    u"pl",     u"#",          u"lg",
        u"lyn",  u"lc10",   u"cn",     u"cn$",    u"cc",         u"z1",
        u"hp",   u"hhp",    u"hrgb",   u"hs",     u"file=",      u"1",
        u"-2.5", u"1E-13",  u"$F",     u"F",      u"99",         u"100",
        u"ln",   u"-",      u"\"",     u"=",      u" ",          u"  ",
        u"\t",   u"\u3000", u"\xD800", u"\xDC00", u"\U00020BB7", u"\r"};
    // The seed is fixed and the raw output of mt19937 is laid down by the C++ standard, so the
    // same text is drawn in each run. Changing the list of pieces or the order of the draws
    // changes the text.
    std::mt19937 rng(327);
    std::u16string text;
    for (int line = 0; line < 3000; ++line) {
        // A line gets 0 to 13 pieces, so empty lines occur too.
        const int n = static_cast<int>(rng() % 14);
        for (int k = 0; k < n; ++k) {
            text += pieces[rng() % std::size(pieces)];
            // About one piece in three has no space after it and runs into the next, which makes
            // codes such as lgF or hp99 as well as senseless tokens.
            if (rng() % 3 != 0) text += u' ';
        }
        text += u'\n';
    }
    TJGdata g;
    // The text goes through a UTF-16 file because the list holds lone surrogate halves, for which
    // UTF-8 has no valid form.
    reader_test::ReadFile(
        g, reader_test::WriteFile(reader_test::Utf16Bytes(text, false)));

    int32_t total = 0;
    jww::ForEachKind([&](const auto& kind) { total += g.*kind.count; });
    // This guards the checks below: with few or no entities read they would pass without showing
    // much.
    EXPECT_GT(g.EntN, 100);
    // Each entity has one index entry, so the index count must equal the sum of the counts of the
    // kinds.
    EXPECT_EQ(g.EntN, total);
    // Kind numbers start at 1, so the vector has one element more than there are kinds and element
    // 0 stays unused.
    std::vector<int32_t> next(jww::kKindCount + 1);  // numbered 0, 1, 2, ...
    for (int32_t k = 0; k < g.EntN; ++k) {
        const TJwwEntNo e = g.EntNo[k];
        // This has to stop the test, since e.yn is the index into the vector on the next line.
        ASSERT_TRUE(e.yn >= 1 && e.yn <= jww::kKindCount) << "entry " << k;
        // The records of each kind must turn up in the index in the order they were made, with no
        // gap and no repeat.
        EXPECT_EQ(e.no, next[e.yn]++) << "entry " << k;
    }
    // The tables have a fixed size. Numbers out of range in the random lines must neither enlarge
    // nor shrink them.
    EXPECT_EQ(g.LGrpStat.size(), 16u);
    EXPECT_EQ(g.LayName.size(), 256u);
    EXPECT_EQ(g.IPoints.size(), 100u);
    EXPECT_EQ(g.RGB.size(), 357u);
    EXPECT_EQ(g.Mojisyu.size(), 11u);
}

}  // namespace
