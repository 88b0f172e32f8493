// What the writer writes, the reader must read back: random containers
// (curves read from an exchange file, then every kind appended with random
// attributes) are written back with S_EntAllp and S_EntAll and read again.
// Only what the answer does not carry may differ.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "JwwGaibu/JwwGaibu.h"
#include "MyFunc/MyFunc.h"
#include "MyFunc/Utf.h"

namespace {

class Random {
public:
    explicit Random(uint32_t seed) : rng_(seed) {}
    int Int(int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng_);
    }
    bool OneIn(int n) { return Int(1, n) == 1; }
    // Coordinates in thousandths: sums are taken on the integers, so that
    // every value is the nearest double to a short decimal, which the
    // answer's 15-digit numbers carry exactly.
    int Coord() { return Int(-500000, 500000); }
    int Positive() { return Int(1, 100000); }
    template <class T>
    const T& Of(const std::vector<T>& v) {
        return v[static_cast<size_t>(Int(0, static_cast<int>(v.size()) - 1))];
    }

private:
    std::mt19937 rng_;
};

const std::vector<std::u16string> kTexts = {
    u"文字",  u"ＭＳ ゴシック", u"a b  c", u" lead and trail ", u"ｱｲｳｴｵ",
    u"髙①～", u"say \"hi\"",    u"x=y",    u"𠮷野家",           u"100.5"};
const std::vector<std::u16string> kFonts = {u"ＭＳ 明朝", u"ＭＳ ゴシック",
                                            u"Arial", u"<>", u""};
const std::vector<int32_t> kColours = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 101, 116};

double Milli(int v) { return v / 1000.0; }
std::u16string Num(int milli) { return FloatToText(Milli(milli)); }

void WriteUtf8File(const std::string& path, const std::u16string& text) {
    std::ofstream f(path, std::ios::binary);
    f << "\xEF\xBB\xBF" << jww::Utf16ToUtf8(text);
}

// An exchange file as the host writes it: lines, some of them in curves
// (with flags inside and an empty block that uses up a curve number).
std::u16string HostFile(Random& r, bool widF, bool zusun) {
    std::u16string f;
    // One line of words joined by spaces.
    auto line = [&](std::initializer_list<std::u16string> words) {
        bool first = true;
        for (const std::u16string& w : words) {
            if (!first) f += u' ';
            f += w;
            first = false;
        }
        f += u"\r\n";
    };
    auto code = [&](std::u16string_view c, int32_t v) {
        std::u16string s(c);
        s += IntToText(v);
        line({s});
    };
    if (zusun) line({u"bz"});
    line({u"cn\"$ＭＳ 明朝"});
    code(u"lg", r.Int(0, 9));
    code(u"ly", r.Int(0, 9));
    if (widF) code(u"lw", r.Int(0, 9));
    const int blocks = r.Int(1, 8);
    for (int b = 0; b < blocks; ++b) {
        code(u"lc", r.Of(kColours));
        code(u"lt", r.Int(1, 9));
        if (r.OneIn(3))  // a plain line between curves
            line({Num(r.Coord()), u"0", Num(r.Positive()), u"1"});
        line({u"pl"});
        const int lines = r.OneIn(5) ? 0 : r.Int(1, 6);
        for (int i = 0; i < lines; ++i) {
            if (r.OneIn(3)) code(u"z", r.Int(1, 5));
            if (r.OneIn(4)) code(u"hhp", r.Int(1, 9));
            const int x = r.Coord();
            line({Num(x), Num(i * 1000), Num(x + 1000), Num(i * 1000 + 1000)});
        }
        line({u"#"});
    }
    return f;
}

// Random attributes through the setters, now and then.
void ChangeAttributes(TJGdata& g, Random& r) {
    if (r.OneIn(3)) g.A_LGrp(r.Int(0, 15));
    if (r.OneIn(3)) g.A_Lay(r.Int(0, 15));
    if (r.OneIn(3))
        r.OneIn(2) ? g.A_Col(r.Of(kColours), 0) : g.A_Col(r.Int(0, 20), 1);
    if (r.OneIn(3)) g.A_Ltp(r.Int(0, 20), r.Int(0, 1));
    if (r.OneIn(3)) g.A_Wid(r.Int(-1, 300));
    if (r.OneIn(3)) g.A_Attr(r.Int(0, 31));
    if (r.OneIn(3)) g.A_PCol(r.Of(kColours), 0);
    if (r.OneIn(3)) g.A_SCol(r.Int(0, 16777215));
    if (r.OneIn(3)) g.A_Mbs(r.Int(0, 8));
    if (r.OneIn(3)) g.A_Font(r.Of(kFonts));
    if (r.OneIn(3))
        g.A_Mjs(r.Int(0, 11), Milli(r.Positive()), Milli(r.Positive()),
                r.Int(0, 100) / 10.0, r.Of(kColours), 0);
}

TJwwEntAttr RandomAttr(Random& r) {
    return TJwwEntAttr{r.Int(0, 9),    r.Int(0, 15), r.Int(0, 15),
                       r.Of(kColours), r.Int(1, 9),  r.Int(0, 30000),
                       r.Int(0, 31)};
}

// One entity of a random kind, with the writer's or an explicit attribute.
// Arguments are chosen so that nothing is refused.
void AppendRandom(TJGdata& g, Random& r) {
    const bool own = r.OneIn(3);
    const TJwwEntAttr at = RandomAttr(r);
    const int xi = r.Coord(), yi = r.Coord(), di = r.Positive(),
              ei = r.Positive();
    const double x = Milli(xi), y = Milli(yi), d = Milli(di), e = Milli(ei);
    const double xd = Milli(xi + di), yd = Milli(yi + di), ye = Milli(yi + ei),
                 xd1 = Milli(xi + di + 1000), d1 = Milli(di + 1000),
                 d2 = Milli(di + 2000);
    const double y1 = Milli(yi + 1000), ym1 = Milli(yi - 1000),
                 yme = Milli(yi - ei);
    const int angi = r.Int(0, 3600);
    const double ang = angi / 10.0, ang90 = (angi + 900) / 10.0;
    switch (r.Int(1, 14)) {
        case 1:
            own ? g.A_Line(at, x, y, xd, y) : g.A_Line(x, y, xd, yme);
            break;
        case 2:
            own ? g.A_Circle(at, x, y, d) : g.A_Circle(x, y, d);
            break;
        case 3:
            own ? g.A_Arc(at, x, y, d, ang, ang90, 0, 15)
                : g.A_Arc(x, y, d, ang, 30, r.Int(-10, 10) / 4.0, 0);
            break;
        case 4: {
            const std::u16string& s = r.Of(kTexts);
            own ? g.A_Text(at, r.Int(-1, 12), x, y, d, 0, s)
                : g.A_Text(r.Int(0, 9), x, y, 0, -e, s);
            break;
        }
        case 5:
            own ? g.A_Ten(at, x, y) : g.A_Ten(x, y);
            break;
        case 6:
            own ? g.A_Mark(at, x, y, 0, ang, r.Int(-9, 13))
                : g.A_Mark(x, y, d, ang, r.Int(-7, 11));
            break;
        case 7: {
            const std::u16string s = r.OneIn(2) ? u"" : r.Of(kTexts);
            own ? g.A_Dim(at, x, y, xd, ye, x, y1, 1, 0, s)
                : g.A_Dim(x, y, xd, y, x, ym1, 0, 1, s);
            break;
        }
        case 8:
            own ? g.A_Solid2(at, x, y, x, yd) : g.A_Solid2(x, y, xd, y);
            break;
        case 9:
            own ? g.A_Solid3(at, x, y, xd, y, x, ye)
                : g.A_Solid3(x, y, xd, y, xd, ye);
            break;
        case 10:
            own ? g.A_Solid4(at, x, y, xd, y, xd, ye, x, ye)
                : g.A_Solid4(x, y, xd, y, xd1, ye, x, ye);
            break;
        case 11: {
            const int32_t codes[] = {0, 5, 100, -1};
            own ? g.A_SolidC(at, x, y, d, 1, 0, ang, 90, codes[r.Int(0, 3)])
                : g.A_SolidC(x, y, d, -0.5, ang, 0, 360, codes[r.Int(0, 3)]);
            break;
        }
        case 12:
            own ? g.A_SolidD(at, x, y, d, 1, 0, ang, 90, 100)
                : g.A_SolidD(x, y, d, 2, 0, 0, 360, 0);
            break;
        case 13:
            own ? g.A_SolidO(at, x, y, d1, 1, 0, 0, 360, d)
                : g.A_SolidO(x, y, d1, 0.5, ang, 0, 180, d);
            break;
        default:
            own ? g.A_SolidG(at, x, y, d1, 1, 0, 0, 360, d)
                : g.A_SolidG(x, y, d2, 1, 0, ang, 90, d1);
            break;
    }
}

// --- Comparison
// ---------------------------------------------------------------

// The flags as the answer carries them: z4 and z5 never together.
int32_t SentAttr(int32_t a) {
    int32_t bits = a & (1 | 2 | 4 | 16);
    if ((a & 8) != 0 && (a & 16) == 0) bits |= 8;
    return bits;
}

struct Compare {
    const TJGdata& src;  // the container written back
    const TJGdata& dst;  // the container read from the answer
    bool widF;

    // Layer group, layer and flags always travel; colour, line type and
    // width only where the kind sends them.
    void Att(const TJwwEntAttr& want, const TJwwEntAttr& got, bool col,
             bool ltp, bool wid) const {
        EXPECT_EQ(got.LGrp, want.LGrp);
        EXPECT_EQ(got.Lay, want.Lay);
        EXPECT_EQ(got.Attr, SentAttr(want.Attr));
        if (col) {
            EXPECT_EQ(got.Col, want.Col);
        }
        if (ltp) {
            EXPECT_EQ(got.Ltp, want.Ltp);
        }
        if (wid && widF) {
            EXPECT_EQ(got.Wid, want.Wid);
        }
    }

    // A numbered text kind takes its sizes and colour from the reading
    // container's own text kinds.
    void Text(const TJwwEntText& want, const TJwwEntText& got) const {
        EXPECT_EQ(got.no, want.no);
        EXPECT_EQ(got.cc, want.cc);
        EXPECT_EQ(got.cn, want.cn);
        TJwwMojisyu style{want.mw, want.mh, want.md, want.att.Col};
        if (want.cn >= 1 && want.cn <= 10)
            style = dst.Mojisyu[static_cast<size_t>(want.cn)];
        EXPECT_EQ(got.mw, style.mw);
        EXPECT_EQ(got.mh, style.mh);
        EXPECT_EQ(got.md, style.md);
        EXPECT_EQ(got.att.Col, style.mc);
        EXPECT_EQ(got.x1, want.x1);
        EXPECT_EQ(got.y1, want.y1);
        EXPECT_EQ(got.x2, want.x2);
        EXPECT_EQ(got.y2, want.y2);
        const bool current = want.fo.empty() || want.fo == u"<>";
        EXPECT_EQ(got.fo, current ? src.CurFont : want.fo);
        EXPECT_EQ(got.st, want.st);
    }

    template <class Rec>
    static const Rec& Get(const std::vector<Rec>& a, int32_t no) {
        return a[static_cast<size_t>(no)];
    }

    // Equal fields after `att` (and Color), by swapping in the attributes.
    template <class Rec>
    static void SameGeometry(Rec want, const Rec& got) {
        want.att = got.att;
        if constexpr (requires { want.Color; }) want.Color = got.Color;
        EXPECT_EQ(got, want);
    }

    void Entity(const TJwwEntNo& w, const TJwwEntNo& g, int32_t crv) const {
        ASSERT_EQ(g.yn, w.yn);
        switch (w.yn) {
            case JwwKind::Line: {
                TJwwEntLine want = Get(src.EntLine, w.no);
                const TJwwEntLine& got = Get(dst.EntLine, g.no);
                Att(want.att, got.att, true, true, true);
                want.CrvNo = crv;
                SameGeometry(want, got);
                break;
            }
            case JwwKind::Circle: {
                const auto& want = Get(src.EntCirc, w.no);
                const auto& got = Get(dst.EntCirc, g.no);
                Att(want.att, got.att, true, true, true);
                SameGeometry(want, got);
                break;
            }
            case JwwKind::Arc: {
                const auto& want = Get(src.EntArc, w.no);
                const auto& got = Get(dst.EntArc, g.no);
                Att(want.att, got.att, true, true, true);
                SameGeometry(want, got);
                break;
            }
            case JwwKind::Text: {
                const auto& want = Get(src.EntText, w.no);
                const auto& got = Get(dst.EntText, g.no);
                Att(want.att, got.att, false, false, false);
                Text(want, got);
                break;
            }
            case JwwKind::Pnt: {
                const auto& want = Get(src.EntPnt, w.no);
                const auto& got = Get(dst.EntPnt, g.no);
                Att(want.att, got.att, true, false, true);
                SameGeometry(want, got);
                break;
            }
            case JwwKind::Mark: {
                const auto& want = Get(src.EntMark, w.no);
                const auto& got = Get(dst.EntMark, g.no);
                Att(want.att, got.att, true, false, true);
                SameGeometry(want, got);
                break;
            }
            case JwwKind::Dim:
                Dim(Get(src.EntDim, w.no), Get(dst.EntDim, g.no));
                break;
            case JwwKind::Sld2:
                Solid(src.EntSld2, dst.EntSld2, w.no, g.no, true);
                break;
            case JwwKind::Sld3:
                Solid(src.EntSld3, dst.EntSld3, w.no, g.no, false);
                break;
            case JwwKind::Sld4:
                Solid(src.EntSld4, dst.EntSld4, w.no, g.no, false);
                break;
            case JwwKind::SldC:
                Solid(src.EntSldC, dst.EntSldC, w.no, g.no, false);
                break;
            case JwwKind::SldE:
                Solid(src.EntSldE, dst.EntSldE, w.no, g.no, true);
                break;
            case JwwKind::SldO:
                Solid(src.EntSldO, dst.EntSldO, w.no, g.no, false);
                break;
            case JwwKind::SldG:
                Solid(src.EntSldG, dst.EntSldG, w.no, g.no, false);
                break;
            default:
                FAIL() << "unexpected kind " << w.yn;
        }
    }

    // The solid colour value travels only with colour number 10.
    template <class Rec>
    void Solid(const std::vector<Rec>& s, const std::vector<Rec>& d,
               int32_t sno, int32_t dno, bool wid) const {
        const Rec& want = Get(s, sno);
        const Rec& got = Get(d, dno);
        Att(want.att, got.att, true, false, wid);
        if (want.att.Col == 10) {
            EXPECT_EQ(got.Color, want.Color);
        }
        SameGeometry(want, got);
    }

    // The flags read before "msg" attach to the dimension's line; the
    // dimension and its text take the line's colour, type and width.
    void Dim(const TJwwEntDim& want, const TJwwEntDim& got) const {
        TJwwEntAttr own = want.lin.att;
        own.LGrp = want.att.LGrp;
        own.Lay = want.att.Lay;
        own.Attr = 0;
        TJwwEntAttr line = own;
        line.Attr = want.att.Attr;
        Att(own, got.att, true, true, true);
        Att(line, got.lin.att, true, true, true);
        Att(own, got.txt.att, false, true, true);
        SameGeometry(want.lin, got.lin);
        Text(want.txt, got.txt);
    }
};

// Index entries of `g` in the order S_EntAllp writes them, with the curve
// number each line must have when read back: everything that is not a
// curve line, then each curve (renumbered 1, 2, ... by the reader).
struct Expected {
    TJwwEntNo entry;
    int32_t crv;
};

std::vector<Expected> ExpectedOrder(const TJGdata& g, bool curves) {
    std::vector<Expected> order;
    std::map<int32_t, std::vector<TJwwEntNo>> byCurve;
    for (int32_t i = 0; i < g.EntN; ++i) {
        const TJwwEntNo e = g.EntNo[static_cast<size_t>(i)];
        const int32_t crv = e.yn == JwwKind::Line
                                ? g.EntLine[static_cast<size_t>(e.no)].CrvNo
                                : 0;
        if (curves && crv > 0)
            byCurve[crv].push_back(e);
        else
            order.push_back({e, 0});
    }
    int32_t renumbered = 0;
    for (const auto& [crv, lines] : byCurve) {
        ++renumbered;
        for (const TJwwEntNo& e : lines) order.push_back({e, renumbered});
    }
    return order;
}

class RoundTrip : public ::testing::TestWithParam<uint32_t> {};

TEST_P(RoundTrip, ReadingTheAnswerGivesBackTheSameEntities) {
    Random r(GetParam());
    const bool widF = r.OneIn(2), zusun = r.OneIn(2);
    const std::string dir = testing::TempDir();
    const std::string hostFile =
        dir + "k327_roundtrip_" + std::to_string(GetParam()) + ".txt";
    const std::string answerFile = hostFile + ".answer";
    WriteUtf8File(hostFile, HostFile(r, widF, zusun));

    TJGdata src;
    src.OpenTempFile(jww::Utf8ToUtf16(hostFile));
    ASSERT_TRUE(src.MojiCode);
    ASSERT_GT(src.EntLineN, 0);
    src.S_Init();
    for (int i = r.Int(50, 250); i > 0; --i) {
        ChangeAttributes(src, r);
        AppendRandom(src, r);
    }

    for (bool curves : {true, false}) {
        SCOPED_TRACE(curves ? "S_EntAllp" : "S_EntAll");
        src.StopJwwGaibu();
        src.S_Init();
        curves ? src.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1)
               : src.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
        src.SaveTempFile(jww::Utf8ToUtf16(answerFile));

        TJGdata dst;
        dst.OpenTempFile(jww::Utf8ToUtf16(answerFile));
        EXPECT_TRUE(dst.MojiCode);
        EXPECT_EQ(dst.Zusun, zusun);
        const std::vector<Expected> order = ExpectedOrder(src, curves);
        ASSERT_EQ(dst.EntN, static_cast<int32_t>(order.size()));
        const Compare compare{src, dst, widF};
        for (size_t i = 0; i < order.size(); ++i) {
            SCOPED_TRACE("entity " + std::to_string(i));
            compare.Entity(order[i].entry, dst.EntNo[i], order[i].crv);
            if (HasFailure()) return;
        }
    }
    std::remove(hostFile.c_str());
    std::remove(answerFile.c_str());
}

INSTANTIATE_TEST_SUITE_P(Seeds, RoundTrip, ::testing::Range(1u, 13u));

using namespace std::string_view_literals;

// Reads bytes as the host's file, re-emits every entity, saves the answer
// and returns its bytes.
std::string AnswerOf(TJGdata& g, const std::string& bytes,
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
TEST(RoundTripEdge, LargestDoubleThroughTheAnswer) {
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
    const auto dir =
        std::filesystem::temp_directory_path() / "k327_largest_double";
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir / "JWC_TEMP.TXT";
        TJGdata a, b, d;
        const std::string first = AnswerOf(a, std::string(c.input), file);
        EXPECT_EQ(a.EntN, c.read);
        EXPECT_NE(first.find(c.answerLine), std::string::npos) << first;
        const std::string second = AnswerOf(b, first, file);
        EXPECT_EQ(b.EntN, c.firstTrip);
        d.ReadTempBytes(second);
        EXPECT_EQ(d.EntN, c.secondTrip);
    }
}

}  // namespace
