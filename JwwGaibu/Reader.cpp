// Reading the host's exchange file: encoding, lines, tokens, and the
// ordered line rules that fill the container.
// Policy: recover, never fail. A line no rule knows is skipped; a number
// that does not read is 0; a file that cannot be read is an empty one.
#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "JwwGaibu/CommandRules.h"
#include "JwwGaibu/EntityKinds.h"
#include "JwwGaibu/JwwGaibu.h"
#include "JwwGaibu/JwwInternal.h"
#include "JwwGaibu/LineSplit.h"
#include "MyFunc/MyFunc.h"
#include "MyFunc/PlatformInternal.h"
#include "MyFunc/TextFile.h"
#include "MyFunc/Utf.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace {

using jww::kMaxTokens;

// One line split into tokens: the line that begins at `pos` of a text and
// ends before the next CR, LF or NUL, or at the text's end. Tokens are
// views into the text; only a token that a double quote mark cuts in two
// (cn"$<font>) is joined into a buffer of its own. Token k at or beyond
// the count is the empty text.
class LineTokens {
public:
    // `watch`: remember the tokens that do not read as the numbers asked
    // for (only a reading with an observer pays for it).
    LineTokens(std::u16string_view text, size_t pos, bool watch = false)
        : watch_(watch) {
        jww::LineSplitter splitter(text);
        Split(splitter, pos);
    }
    // No line yet: the lines of a text are read into it one after the
    // other (Read), so that a line pays for no construction.
    explicit LineTokens(bool watch) : watch_(watch) {}
    // The line at `pos` of the text whose lines the splitter reads in
    // order; where it ends in the text: its CR, LF or NUL, or the end.
    [[gnu::always_inline]] size_t Read(jww::LineSplitter& splitter,
                                       size_t pos) {
        return Split(splitter, pos);
    }
    // Before a watched line is applied: the notes of the last one go.
    void ForgetNotes() {
        unreadable_.clear();
        outOfRange_ = -1;
        digitsIgnored_ = -1;
    }
    LineTokens(const LineTokens&) = delete;
    LineTokens& operator=(const LineTokens&) = delete;

    int Count() const { return count_; }
    // Token 0: a line read has one at least.
    std::u16string_view First() const { return {tok_[0].p, tok_[0].n}; }
    std::u16string_view operator[](int k) const {
        return k < count_ ? At(k) : std::u16string_view();
    }
    // Token k of a line whose count holds it: a rule reads every token
    // below the fewest its line takes without asking the count again.
    std::u16string_view At(int k) const {
        assert(k >= 0 && k < count_);
        return {tok_[k].p, tok_[k].n};
    }
    // The numbers of tokens the count holds (as At).
    double F(int k) const { return Watched(k, TextToFloat(At(k))); }
    int32_t I(int k) const { return Watched(k, TextToInt(At(k))); }
    // A number within token k, from position `from` (`count` units of it,
    // or all): a 0 that the text does not spell is noted as unreadable.
    int32_t IFrom(int k, size_t from,
                  size_t count = std::u16string_view::npos) const {
        const std::u16string_view digits = Sub((*this)[k], from, count);
        return Watched(k, TextToInt(digits), digits);
    }
    // Token k held no number where one was asked for, or one outside its
    // range, or more digits than its code reads.
    void Unreadable(int k) const {
        if (watch_ && std::find(unreadable_.begin(), unreadable_.end(), k) ==
                          unreadable_.end())
            unreadable_.push_back(k);
    }
    void OutOfRange(int k) const {
        if (watch_ && outOfRange_ < 0) outOfRange_ = k;
    }
    void DigitsIgnored(int k) const {
        if (watch_) digitsIgnored_ = k;
    }
    // Every token noted as unreadable, in the order noted.
    const std::vector<int>& UnreadableTokens() const { return unreadable_; }
    // The first token noted as out of range, or with digits ignored, or -1.
    int OutOfRangeToken() const { return outOfRange_; }
    int DigitsIgnoredToken() const { return digitsIgnored_; }
    // Where token k begins in its line (the text it was read from), in
    // code units. A joined token runs to the line's end, one mark shorter
    // than the text it was joined from.
    size_t Offset(int k, std::u16string_view line) const {
        if (k >= count_) return line.size();
        const char16_t* p = tok_[k].p;
        if (p == joined_.data()) return line.size() - tok_[k].n - 1;
        return static_cast<size_t>(p - line.data());
    }
    // An empty line, a line of spaces, a lone double quote mark.
    bool Blank() const { return count_ == 1 && tok_[0].n == 0; }

private:
    [[gnu::always_inline]] size_t Split(jww::LineSplitter& splitter,
                                        size_t pos) {
        const jww::LineSplit split = splitter.Split(pos, tok_, joined_);
        count_ = split.count;
        return split.end;
    }
    static std::u16string_view Sub(std::u16string_view s, size_t from,
                                   size_t count) {
        return s.substr(std::min(from, s.size()), count);
    }
    // One test a number when nothing is watched: the value is looked at
    // out of line only, so that the test of it cannot come first (both
    // tests together are made branch-free, 7 instructions).
    template <class T>
    T Watched(int k, T v) const {
        if (watch_) [[unlikely]]
            NoteIfZero(k, static_cast<double>(v), At(k));
        return v;
    }
    template <class T>
    T Watched(int k, T v, std::u16string_view text) const {
        if (watch_) [[unlikely]]
            NoteIfZero(k, static_cast<double>(v), text);
        return v;
    }
    // A 0 that the text does not spell is unreadable.
    [[gnu::noinline]] void NoteIfZero(int k, double v,
                                      std::u16string_view text) const {
        if (v == 0 && !SpellsZero(text)) Unreadable(k);
    }
    // A number's text whose value is 0: digits 0 with signs, point,
    // exponent or hexadecimal mark ("0", "-0.0", "0E5", "$0").
    static bool SpellsZero(std::u16string_view s) {
        bool zero = false;
        for (const char16_t c : s) {
            if (c == u'0')
                zero = true;
            else if (std::u16string_view(u"+-.eE$xX").find(c) ==
                     std::u16string_view::npos)
                return false;
        }
        return zero;
    }

    // Plain storage, so that a line does not pay for 400 constructors.
    jww::TokenSpan tok_[kMaxTokens];
    int count_ = 0;
    std::u16string joined_;
    bool watch_;
    mutable std::vector<int> unreadable_;
    mutable int outOfRange_ = -1;
    mutable int digitsIgnored_ = -1;
};

// The text code (0-9) of a line code, or -1: all ten are "c" and one
// more unit, looked up by that unit.
constexpr std::array<int8_t, 128> kTextCodeBySecondUnit = [] {
    std::array<int8_t, 128> codes{};
    codes.fill(-1);
    for (size_t k = 0; k < jww::kTextCodes.size(); ++k)
        codes[jww::kTextCodes[k][1]] = static_cast<int8_t>(k);
    return codes;
}();

static_assert([] {
    for (const std::u16string_view c : jww::kTextCodes)
        if (c.size() != 2 || c[0] != u'c' || c[1] >= 128) return false;
    return true;
}());

// A capacity hint only, not a second reader: upper bounds of the number
// of entities of each kind in a file, guessed from the first two bytes of
// its lines, so that the arrays are reserved once instead of growing step
// by step (a growing array copies itself and touches twice its final
// size). Which line makes which entity stays the rule table's alone; a
// wrong guess costs memory or a copy, never a different container. The
// arrays' lengths keep their steps of 1000.
struct KindCounts {
    std::array<size_t, jww::kKindCount + 1> byKind{};  // by kind code
    // Counts that another kind shares ("ci" is a circle or an arc), that
    // pair two lines or that take a curve's points for lines: they may stay
    // well above the entities made.
    std::array<bool, jww::kKindCount + 1> shared{};
    size_t entities = 0;  // lines that may append an entity
};

// What a line may make, guessed from its first two bytes.
enum class Guess : uint8_t {
    None,
    Text,
    DimensionText,    // "cs": a text, and a dimension's after a "msg"
    DimensionNotice,  // "msg"
    CircleOrArc,      // "ci"
    PointOrMark,      // "pt"
    CurvePoints,      // "pl": the points that follow are counted as lines
    Block,
    Solid,  // "sl": two, three or four corners
    SolidC,
    SolidE,
    SolidO,
    SolidG,
    Line,
    Count
};

// The guess by a line's first byte, a row: the bytes that lead no guess,
// and each first byte that does (a number's all alike).
enum class GuessRow : uint8_t { None, C, M, P, B, S, Number, Count };

constexpr GuessRow GuessRowOf(unsigned char c0) {
    switch (c0) {
        case 'c':
            return GuessRow::C;
        case 'm':
            return GuessRow::M;
        case 'p':
            return GuessRow::P;
        case 'B':
            return GuessRow::B;
        case 's':
            return GuessRow::S;
        case '-':
        case '+':
        case '.':
            return GuessRow::Number;
        default:
            return c0 >= '0' && c0 <= '9' ? GuessRow::Number : GuessRow::None;
    }
}

// Then by the second byte.
constexpr Guess GuessOf(GuessRow row, unsigned char c1) {
    switch (row) {
        case GuessRow::C:
            if (c1 == 'i') return Guess::CircleOrArc;
            if (c1 == 's') return Guess::DimensionText;
            return c1 < 128 && kTextCodeBySecondUnit[c1] >= 0 ? Guess::Text
                                                              : Guess::None;
        case GuessRow::M:
            return c1 == 's' ? Guess::DimensionNotice : Guess::None;
        case GuessRow::P:
            if (c1 == 't') return Guess::PointOrMark;
            return c1 == 'l' ? Guess::CurvePoints : Guess::None;
        case GuessRow::B:
            return c1 == 'L' ? Guess::Block : Guess::None;
        case GuessRow::S:
            switch (c1) {
                case 'l':
                    return Guess::Solid;
                case 'c':
                    return Guess::SolidC;
                case 'e':
                    return Guess::SolidE;
                case 'o':
                    return Guess::SolidO;
                case 'g':
                    return Guess::SolidG;
                default:
                    return Guess::None;
            }
        case GuessRow::Number:
            return Guess::Line;
        default:
            return Guess::None;
    }
}

// Both as one table by a line's first two bytes, the first in the low
// byte: a look-up per line.
constexpr std::array<Guess, 0x10000> kGuessByHead = [] {
    std::array<Guess, 0x10000> t{};
    for (unsigned head = 0; head < t.size(); ++head)
        t[head] = GuessOf(GuessRowOf(static_cast<unsigned char>(head & 0xFF)),
                          static_cast<unsigned char>(head >> 8));
    return t;
}();

// Calls head(h) with the first two bytes of every line of bytes that
// holds a byte, in order, as h = first | second << 8: the first line, and
// each after a line feed (the second is 0 for a last line of one byte).
template <class Head>
void ForEachLineHead(std::string_view bytes, Head head) {
    const auto* const p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    const auto lineAt = [&](size_t at) {
        head(static_cast<unsigned>(p[at] | (at + 1 < n ? p[at + 1] << 8 : 0)));
    };
    if (n > 0) lineAt(0);
    size_t i = 0;
#if defined(__SSE2__) || defined(_M_X64)
    // 32 bytes at a time, while the two bytes after each of their line
    // feeds are inside bytes. The machine is little-endian: a line's head
    // is the 16 bits there.
    const __m128i lf = _mm_set1_epi8('\n');
    const size_t stop = n >= 34 ? n - 33 : 0;  // while 34 bytes are left
    for (; i < stop; i += 32) {
        const auto* const v = reinterpret_cast<const __m128i*>(p + i);
        const auto low = static_cast<uint32_t>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(v), lf)));
        const auto high = static_cast<uint32_t>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(v + 1), lf)));
        for (uint32_t feeds = low | high << 16; feeds != 0;
             feeds &= feeds - 1) {
            const auto feed = static_cast<unsigned>(std::countr_zero(feeds));
            uint16_t twoBytes;
            std::memcpy(&twoBytes, p + i + feed + 1, sizeof twoBytes);
            head(unsigned{twoBytes});
        }
    }
#endif
    for (; i < n; ++i)
        if (p[i] == '\n' && i + 1 < n) lineAt(i + 1);
}

KindCounts CountKinds(std::string_view bytes) {
    std::array<size_t, static_cast<size_t>(Guess::Count)> lines{};
    ForEachLineHead(bytes, [&lines](unsigned h) {
        ++lines[static_cast<size_t>(kGuessByHead[h])];
    });
    const auto linesOf = [&lines](Guess g) {
        return lines[static_cast<size_t>(g)];
    };
    KindCounts k;
    const auto entities = [&](Guess g, std::initializer_list<int32_t> kinds) {
        const size_t n = linesOf(g);
        k.entities += n;
        for (const int32_t kind : kinds) {
            k.byKind[kind] += n;
            if (kinds.size() > 1 && n > 0) k.shared[kind] = true;
        }
    };
    entities(Guess::Text, {JwwKind::Text});
    entities(Guess::DimensionText, {JwwKind::Text});
    entities(Guess::CircleOrArc, {JwwKind::Circle, JwwKind::Arc});
    entities(Guess::PointOrMark, {JwwKind::Pnt, JwwKind::Mark});
    entities(Guess::Block, {JwwKind::Blk});
    entities(Guess::Solid, {JwwKind::Sld2, JwwKind::Sld3, JwwKind::Sld4});
    entities(Guess::SolidC, {JwwKind::SldC});
    entities(Guess::SolidE, {JwwKind::SldE});
    entities(Guess::SolidO, {JwwKind::SldO});
    entities(Guess::SolidG, {JwwKind::SldG});
    entities(Guess::Line, {JwwKind::Line});
    // A dimension is a "cs" text after a "msg".
    k.byKind[JwwKind::Dim] = std::min(linesOf(Guess::DimensionText),
                                      linesOf(Guess::DimensionNotice));
    k.shared[JwwKind::Dim] = true;
    k.shared[JwwKind::Text] = k.byKind[JwwKind::Dim] > 0;  // a "cs" of each
    // A curve's points are counted as lines: more points than lines.
    k.shared[JwwKind::Line] = linesOf(Guess::CurvePoints) > 0;
    return k;
}

// The host's one-digit hexadecimal number at position pos of a code ("lgA"
// names group 10); anything else is 0.
int32_t HexDigitAt(std::u16string_view code, size_t pos) {
    if (pos >= code.size()) return 0;
    const char16_t c = code[pos];
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return 0;
}

// First-occurrence capture of a current setting.
void CaptureFirst(bool& pending, int32_t& current, int32_t v) {
    if (!pending) return;
    current = v;
    pending = false;
}

int TextCodeIndex(std::u16string_view code) {
    if (code.size() != 2 || code[0] != u'c' || code[1] >= 128) return -1;
    return kTextCodeBySecondUnit[code[1]];
}

// Whether text begins with the code's units (the caller checked sizes):
// a short loop, cheaper than a general comparison for codes of 1-5 units.
bool SameUnits(std::u16string_view text, std::u16string_view code) {
    for (size_t k = 0; k < code.size(); ++k)
        if (text[k] != code[k]) return false;
    return true;
}

// Makes s a copy of text, built where it is: one allocation of the exact
// size (none for a short text) and one copy. Assigning would take the
// string's general replace, which allows for overlap; a string built aside
// and moved in copies a short text twice.
[[gnu::always_inline]] inline void Rebuild(std::u16string& s,
                                           std::u16string_view text) {
    std::destroy_at(&s);
    try {
        std::construct_at(&s, text);
    } catch (...) {
        std::construct_at(&s);  // no room for it: s is left empty
        throw;
    }
}

// Rebuild for a text of at most 7 units (the string's own room in the
// usual libraries: no allocation), without a call: the string is made 7
// units long and cut to the text's length, and the text's units are moved
// in two overlapping moves of fixed size, none beyond the length (cut
// first, its length is known to be 7 there, and no move can change it).
// Flattened, so that the string's members are in line whatever the size of
// the function it goes into.
[[gnu::always_inline, gnu::flatten]] inline void RebuildShort(
    std::u16string& s, std::u16string_view text) {
    constexpr size_t kRoom = 7;
    const size_t n = text.size();
    const char16_t* const from = text.data();
    std::destroy_at(&s);
    try {
        std::construct_at(&s, kRoom, u'\0');
    } catch (...) {
        std::construct_at(&s);  // no room for it: s is left empty
        throw;
    }
    s.erase(n);
    char16_t* const to = s.data();
    if (n >= 4) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 4, from + n - 4, 8);
    } else if (n >= 2) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 2, from + n - 2, 4);
    } else if (n == 1) {
        to[0] = from[0];
    }
}

// Rebuild, the short way for a text that fits the string's own room.
[[gnu::always_inline]] inline void RebuildText(std::u16string& s,
                                               std::u16string_view text) {
    if (text.size() <= 7) [[likely]]
        RebuildShort(s, text);
    else
        Rebuild(s, text);
}

struct Pt {
    double x, y;
};

// Solids treat points within 1e-12 in both coordinates as one point.
bool SamePoint(Pt a, Pt b) {
    return std::fabs(a.x - b.x) <= 1e-12 && std::fabs(a.y - b.y) <= 1e-12;
}

struct SolidPoints {
    int n;  // 2, 3 or 4
    std::array<Pt, 4> p;
};

SolidPoints ReduceThree(Pt p1, Pt p2, Pt p3) {
    if (SamePoint(p1, p2)) return {2, {p1, p3}};
    if (SamePoint(p2, p3)) return {2, {p1, p2}};
    return {3, {p1, p2, p3}};
}

SolidPoints ReduceFour(Pt p1, Pt p2, Pt p3, Pt p4) {
    if (SamePoint(p1, p2) && SamePoint(p1, p3)) return {2, {p1, p4}};
    if (SamePoint(p2, p3) && SamePoint(p2, p4)) return {2, {p1, p2}};
    if (SamePoint(p1, p2) && SamePoint(p3, p4)) return {2, {p1, p3}};
    if (SamePoint(p4, p1) || SamePoint(p4, p2) || SamePoint(p4, p3))
        return {3, {p1, p2, p3}};
    if (SamePoint(p3, p1) || SamePoint(p3, p2)) return {3, {p1, p2, p4}};
    if (SamePoint(p2, p1)) return {3, {p1, p3, p4}};
    return {4, {p1, p2, p3, p4}};
}

}  // namespace

// The handlers of the line rules; a friend, so that they read and set the
// writer state. Each takes the container and the tokens of one line.
struct jww::ReadRules {
    using Tokens = LineTokens;

    // The reading proper, for ReadTempBytes and the ones that use their
    // bytes up: given `owned` (the bytes' own buffer), the memory of the
    // bytes read is handed back to the system as the blocks go by.
    static void ReadBytes(TJGdata& g, std::string_view bytes,
                          TJwwReadObserver* observer, char* owned);

    // --- Header lines -----------------------------------------------------
    static void FileName(TJGdata& g, const Tokens& t) {
        g.ZumenFile = t[0].substr(5);  // the '=' quoted the rest of the line
    }
    static void AxisAngle(TJGdata& g, const Tokens& t) { g.Jikukaku = t.F(1); }
    static void GroupScales(TJGdata& g, const Tokens& t) {
        for (int k = 0; k < 16; ++k) g.LGrpScale[k] = t.F(k + 1);
    }
    static void DrawingSize(TJGdata& g, const Tokens& t) {
        g.ZumenXsize = t.F(1);
        g.ZumenYsize = t.F(2);
    }
    template <double TJwwMojisyu::*Field>
    static void TextKindReals(TJGdata& g, const Tokens& t) {
        for (int k = 1; k <= 10; ++k) g.Mojisyu[k].*Field = t.F(k);
    }
    static void TextKindWidths(TJGdata& g, const Tokens& t) {
        TextKindReals<&TJwwMojisyu::mw>(g, t);
    }
    static void TextKindHeights(TJGdata& g, const Tokens& t) {
        TextKindReals<&TJwwMojisyu::mh>(g, t);
    }
    static void TextKindSpacings(TJGdata& g, const Tokens& t) {
        TextKindReals<&TJwwMojisyu::md>(g, t);
    }
    static void TextKindColours(TJGdata& g, const Tokens& t) {
        for (int k = 1; k <= 10; ++k) g.Mojisyu[k].mc = t.I(k);
    }
    static void DrawingScale(TJGdata& g, const Tokens&) { g.Zusun = true; }
    static void DrawingArea(TJGdata& g, const Tokens& t) {
        g.AreaX1 = t.F(1);
        g.AreaY1 = t.F(2);
        g.AreaX2 = t.F(3);
        g.AreaY2 = t.F(4);
    }
    static void ColourTable(TJGdata& g, const Tokens& t) {
        const int last = static_cast<int>(g.RGB.size()) - 1;  // numbered 1-356
        for (int k = 1; k < t.Count() && k <= last; ++k) g.RGB[k] = t.I(k);
    }

    // --- Layer lines ------------------------------------------------------
    // The name after the code, then every further token behind one space.
    static std::u16string Name(const Tokens& t) {
        std::u16string name(t[0].substr(3));
        for (int k = 1; k < t.Count(); ++k) {
            name += u' ';
            name += t[k];
        }
        return name;
    }
    // The builder sets the writer's group and layer without a range check,
    // so a name or status is stored only where its table has a slot.
    static bool InTable(int32_t v) { return v >= 0 && v < 16; }
    static void GroupName(TJGdata& g, const Tokens& t) {
        if (InTable(g.w_LGrp)) g.LGrpName[g.w_LGrp] = Name(t);
    }
    static void LayerName(TJGdata& g, const Tokens& t) {
        if (InTable(g.w_LGrp) && InTable(g.w_Lay))
            g.LayName[g.w_LGrp * 16 + g.w_Lay] = Name(t);
    }
    // A group or layer digit that is no hexadecimal digit reads as 0;
    // units after the digit are not read.
    static int32_t GroupOrLayerDigit(const Tokens& t) {
        const int32_t v = HexDigitAt(t[0], 2);
        if (v == 0 && t[0].substr(2, 1) != u"0") t.Unreadable(0);
        if (t[0].size() > 3) t.DigitsIgnored(0);
        return v;
    }
    static void Group(TJGdata& g, const Tokens& t) {
        const int32_t v = GroupOrLayerDigit(t);
        CaptureFirst(g.w_FlgLGrp, g.CurLGrp, v);
        g.w_LGrp = v;
        if (t.Count() >= 2) g.LGrpStat[v] = t.I(1);
        g.w_CrvFl = false;
    }
    static void Layer(TJGdata& g, const Tokens& t) {
        const int32_t v = GroupOrLayerDigit(t);
        CaptureFirst(g.w_FlgLay, g.CurLay, v);
        g.w_Lay = v;
        if (t.Count() >= 2 && InTable(g.w_LGrp))
            g.LayStat[g.w_LGrp * 16 + v] = t.I(1);
        g.w_CrvFl = false;
    }

    // --- Attribute lines --------------------------------------------------
    static int32_t CodeNumber(const Tokens& t) { return t.IFrom(0, 2); }
    static void Colour(TJGdata& g, const Tokens& t) {
        const int32_t v = CodeNumber(t);
        CaptureFirst(g.w_FlgCol, g.CurCol, v);
        g.w_Col = v;
        if (v == 10 && t.Count() >= 2) g.w_SlCol = t.I(1);
        g.w_CrvFl = false;
    }
    static void LineType(TJGdata& g, const Tokens& t) {
        const int32_t v = CodeNumber(t);
        CaptureFirst(g.w_FlgLtp, g.CurLtp, v);
        g.w_Ltp = v;
        g.w_CrvFl = false;
    }
    static void LineWidth(TJGdata& g, const Tokens& t) {
        const int32_t v = CodeNumber(t);
        CaptureFirst(g.w_FlgWid, g.CurWid, v);
        g.w_Wid = v;
        g.w_CrvFl = false;
        g.WidF = true;
    }
    // The first font is caught by CurFont being empty, not by a flag.
    static void Font(TJGdata& g, const Tokens& t) {
        const std::u16string_view f = t[0].substr(3);
        if (g.CurFont.empty()) g.CurFont = f;
        g.w_Font = f;
        g.w_CrvFl = false;
    }
    static void TextKind(TJGdata& g, const Tokens& t) {
        const int32_t v = CodeNumber(t);
        const bool freeSize = v == 0 && t.Count() >= 5;
        if (g.w_FlgMjs) {
            g.CurMjs = v;
            if (freeSize) {
                g.CurMjsW = t.F(1);
                g.CurMjsH = t.F(2);
                g.CurMjsD = t.F(3);
                g.CurMjsC = t.I(4);
            }
            g.w_FlgMjs = false;
        }
        g.w_Mjs = v;
        if (freeSize) {
            g.w_MjsW = t.F(1);
            g.w_MjsH = t.F(2);
            g.w_MjsD = t.F(3);
            g.w_MjsC = t.I(4);
        }
        g.w_CrvFl = false;
    }
    // One digit at position 2; "cc" alone reads as 0.
    static void TextBase(TJGdata& g, const Tokens& t) {
        const int32_t v = t.IFrom(0, 2, 1);
        g.w_Mbs = jww::TextBase(v);
        if (g.w_Mbs != v) t.OutOfRange(0);
        if (t[0].size() > 3) t.DigitsIgnored(0);
        g.w_CrvFl = false;
    }
    template <int32_t Bit>
    static void AttrBit(TJGdata& g, const Tokens&) {
        g.w_Attr |= Bit;
    }
    static void PointColour(TJGdata& g, const Tokens& t) {
        g.w_PtCol = CodeNumber(t);
        g.w_CrvFl = false;
    }

    // --- Structure lines --------------------------------------------------
    static void CurveStart(TJGdata& g, const Tokens&) {
        ++g.w_CrvNo;
        g.w_CrvFl = true;
        g.w_DimFl = false;
    }
    static void DimensionStart(TJGdata& g, const Tokens&) {
        g.w_DimFl = true;
        g.w_CrvFl = false;
    }
    static void EndOfBlock(TJGdata& g, const Tokens&) {
        g.w_CrvFl = false;
        g.w_DimFl = false;
    }
    // A line the host writes for others: known, and nothing to read.
    static void Skip(TJGdata&, const Tokens&) {}

    // --- Indicated points -------------------------------------------------
    // The last suffix found in this order decides the digits and `sta`.
    static void IndicatedPoint(TJGdata& g, const Tokens& t) {
        static constexpr std::array<std::u16string_view, 4> kSuffixes = {
            u"-", u"ln", u"ci", u"ch"};
        const std::u16string_view code = t[0];
        std::u16string_view digits = code.substr(2);
        int32_t sta = 0;
        for (int k = 0; k < 4; ++k) {
            const size_t p = code.find(kSuffixes[k]);
            if (p == std::u16string_view::npos) continue;
            digits = code.substr(2, p - 2);
            sta = k + 1;
        }
        const int32_t m = TextToInt(digits);
        if (m < 1 || m > 99) {
            t.OutOfRange(0);
            return;
        }
        g.IPoints[m] = TJwwIndPoint{true, t.F(1), t.F(2), sta};
        ++g.IPointN;
    }
    // The first suffix found in this order ends the digits.
    static void NextEntityNumber(TJGdata& g, const Tokens& t) {
        static constexpr std::array<std::u16string_view, 3> kSuffixes = {
            u"ch", u"ci", u"ln"};
        const std::u16string_view code = t[0];
        size_t end = code.size();
        for (const std::u16string_view s : kSuffixes) {
            const size_t p = code.find(s);
            if (p == std::u16string_view::npos) continue;
            end = p;
            break;
        }
        g.w_IPNo = t.IFrom(0, 3, end - 3);
    }

    // --- Entity lines -----------------------------------------------------
    // Appends an entity of the kind with the attributes in force.
    template <class T>
    static T& Append(TJGdata& g, int32_t kind, int32_t& count,
                     std::vector<T>& array) {
        T& e = jww::AppendEntity(g, kind, count, array);
        g.SetEntAttr(e.att);
        return e;
    }
    // The attributes of one entity are used up; curve and dimension end.
    static void EndEntity(TJGdata& g) {
        g.w_Attr = 0;
        g.w_IPNo = 0;
        g.w_CrvFl = false;
        g.w_DimFl = false;
    }

    static void Circle(TJGdata& g, const Tokens& t) {
        auto& e = Append(g, JwwKind::Circle, g.EntCircN, g.EntCirc);
        e.cx = t.F(1);
        e.cy = t.F(2);
        e.cr = t.F(3);
        EndEntity(g);
    }
    static void Arc(TJGdata& g, const Tokens& t) {
        auto& e = Append(g, JwwKind::Arc, g.EntArcN, g.EntArc);
        e.cx = t.F(1);
        e.cy = t.F(2);
        e.cr = t.F(3);
        e.sa = t.F(4);
        e.ea = t.F(5);
        e.he = t.F(6);
        e.ka = t.F(7);
        EndEntity(g);
    }

    // What a text line gives its record beyond the settings in force.
    struct TextFields {
        double x1, y1, x2, y2;
        std::u16string_view st;
    };
    static TextFields TextFieldsOf(const Tokens& t) {
        return {t.F(1), t.F(2), t.F(3), t.F(4), t.At(5)};
    }
    // Size and colour come from the text kind in force, never the line
    // colour.
    // Inlined into the text's handlers, where it is called for every text.
    [[gnu::always_inline]] static void FillText(const TJGdata& g,
                                                TJwwEntText& e,
                                                const TextFields& f) {
        e.cc = g.w_Mbs;
        e.cn = g.w_Mjs;
        if (g.w_Mjs >= 1 && g.w_Mjs <= 10) {
            const TJwwMojisyu& kind = g.Mojisyu[g.w_Mjs];
            e.mw = kind.mw;
            e.mh = kind.mh;
            e.md = kind.md;
            e.att.Col = kind.mc;
        } else {
            e.mw = g.w_MjsW;
            e.mh = g.w_MjsH;
            e.md = g.w_MjsD;
            e.att.Col = g.w_MjsC;
        }
        e.x1 = f.x1;
        e.y1 = f.y1;
        e.x2 = f.x2;
        e.y2 = f.y2;
        RebuildText(e.fo, g.w_Font);
        RebuildText(e.st, f.st);
    }
    // The rule took the line by its code: one of the ten text codes, two
    // units, the second in the table.
    static int32_t TextCodeNumber(const Tokens& t) {
        return kTextCodeBySecondUnit[t.First()[1]];
    }
    // A "cs" text after "msg": the dimension of the waiting line.
    [[gnu::noinline]] static void Dimension(TJGdata& g, const Tokens& t) {
        auto& d = Append(g, JwwKind::Dim, g.EntDimN, g.EntDim);
        d.lin = g.EntSunLine;
        d.lin.CrvNo = 0;
        g.SetEntAttr(d.txt.att);
        d.txt.no = 2;
        FillText(g, d.txt, TextFieldsOf(t));
    }
    static void TextOrDimension(TJGdata& g, const Tokens& t) {
        if (g.w_DimFl && t.First() == u"cs") [[unlikely]] {
            Dimension(g, t);
            EndEntity(g);
        } else {
            Text(g, TextCodeNumber(t), TextFieldsOf(t));
        }
    }
    // Whether a "cs" text line now is a dimension's text.
    static bool DimensionWaits(const TJGdata& g) { return g.w_DimFl; }
    // A text of code number `no` (not a dimension's).
    [[gnu::always_inline]] static void Text(TJGdata& g, int32_t no,
                                            const TextFields& f) {
        auto& e = Append(g, JwwKind::Text, g.EntTextN, g.EntText);
        e.no = no;
        FillText(g, e, f);
        EndEntity(g);
    }

    static void Point(TJGdata& g, const Tokens& t) {
        auto& e = Append(g, JwwKind::Pnt, g.EntPntN, g.EntPnt);
        e.att.Col = g.w_PtCol;
        e.px = t.F(1);
        e.py = t.F(2);
        EndEntity(g);
    }
    static void Marker(TJGdata& g, const Tokens& t) {
        auto& e = Append(g, JwwKind::Mark, g.EntMarkN, g.EntMark);
        e.att.Col = g.w_PtCol;
        e.px = t.F(1);
        e.py = t.F(2);
        e.bai = t.F(3);
        e.ang = t.F(4);
        e.cod = t.I(5);
        EndEntity(g);
    }
    static void Block(TJGdata& g, const Tokens& t) {
        auto& e = Append(g, JwwKind::Blk, g.EntBlkN, g.EntBlk);
        e.px = t.F(1);
        e.py = t.F(2);
        Rebuild(e.nam, t.At(3));
        EndEntity(g);
    }

    // Solids by points, after the reduction of coinciding points.
    static Pt PointAt(const Tokens& t, int k) { return {t.F(k), t.F(k + 1)}; }
    static void AppendSolid(TJGdata& g, const SolidPoints& s) {
        const auto& p = s.p;
        if (s.n == 2) {
            auto& e = Append(g, JwwKind::Sld2, g.EntSld2N, g.EntSld2);
            e.Color = g.w_SlCol;
            e.x1 = p[0].x, e.y1 = p[0].y, e.x2 = p[1].x, e.y2 = p[1].y;
        } else if (s.n == 3) {
            auto& e = Append(g, JwwKind::Sld3, g.EntSld3N, g.EntSld3);
            e.Color = g.w_SlCol;
            e.x1 = p[0].x, e.y1 = p[0].y, e.x2 = p[1].x, e.y2 = p[1].y;
            e.x3 = p[2].x, e.y3 = p[2].y;
        } else {
            auto& e = Append(g, JwwKind::Sld4, g.EntSld4N, g.EntSld4);
            e.Color = g.w_SlCol;
            e.x1 = p[0].x, e.y1 = p[0].y, e.x2 = p[1].x, e.y2 = p[1].y;
            e.x3 = p[2].x, e.y3 = p[2].y, e.x4 = p[3].x, e.y4 = p[3].y;
        }
        EndEntity(g);
    }
    static void SolidTwo(TJGdata& g, const Tokens& t) {
        AppendSolid(g, {2, {PointAt(t, 1), PointAt(t, 3)}});
    }
    static void SolidThree(TJGdata& g, const Tokens& t) {
        AppendSolid(g,
                    ReduceThree(PointAt(t, 1), PointAt(t, 3), PointAt(t, 5)));
    }
    static void SolidFour(TJGdata& g, const Tokens& t) {
        AppendSolid(g, ReduceFour(PointAt(t, 1), PointAt(t, 3), PointAt(t, 5),
                                  PointAt(t, 7)));
    }

    // Solids "sc"/"se" (ending in a code) and "so"/"sg" (an inner radius).
    template <class T>
    static T& SolidArcFields(TJGdata& g, T& e, const Tokens& t) {
        e.Color = g.w_SlCol;
        e.cx = t.F(1);
        e.cy = t.F(2);
        e.cr = t.F(3);
        e.he = t.F(4);
        e.ka = t.F(5);
        e.sa = t.F(6);
        e.da = t.F(7);
        return e;
    }
    static void SolidC(TJGdata& g, const Tokens& t) {
        auto& e = Append(g, JwwKind::SldC, g.EntSldCN, g.EntSldC);
        SolidArcFields(g, e, t).fl = t.I(8);
        EndEntity(g);
    }
    static void SolidE(TJGdata& g, const Tokens& t) {
        auto& e = Append(g, JwwKind::SldE, g.EntSldEN, g.EntSldE);
        SolidArcFields(g, e, t).fl = t.I(8);
        EndEntity(g);
    }
    static void SolidO(TJGdata& g, const Tokens& t) {
        auto& e = Append(g, JwwKind::SldO, g.EntSldON, g.EntSldO);
        SolidArcFields(g, e, t).ri = t.F(8);
        EndEntity(g);
    }
    static void SolidG(TJGdata& g, const Tokens& t) {
        auto& e = Append(g, JwwKind::SldG, g.EntSldGN, g.EntSldG);
        SolidArcFields(g, e, t).ri = t.F(8);
        EndEntity(g);
    }

    // Four numbers: a line, or in a dimension the waiting dimension line.
    // A curve or a dimension goes on after it.
    static void FourNumbers(TJGdata& g, const Tokens& t) {
        TJwwEntLine* e = &g.EntSunLine;
        if (g.w_DimFl) {
            g.SetEntAttr(e->att);
            e->CrvNo = 0;
        } else {
            e = &Append(g, JwwKind::Line, g.EntLineN, g.EntLine);
            e->CrvNo = g.w_CrvFl ? g.w_CrvNo : 0;
        }
        e->x1 = t.F(0);
        e->y1 = t.F(1);
        e->x2 = t.F(2);
        e->y2 = t.F(3);
        g.w_Attr = 0;
        g.w_IPNo = 0;
    }
};

namespace {

using Handler = void (*)(TJGdata&, const LineTokens&);

enum class Match : uint8_t {
    Exact,     // t0 is the code
    Prefix,    // t0 begins with the code
    TextCode,  // t0 is one of the ten text codes
    AnyCode,   // whatever t0 is
};

// Token count condition: minTokens <= n <= maxTokens.
struct Count {
    int minTokens, maxTokens;
};
constexpr Count Any() { return {1, kMaxTokens}; }
constexpr Count Eq(int n) { return {n, n}; }
constexpr Count AtLeast(int n) { return {n, kMaxTokens}; }

struct Rule {
    std::u16string_view code;
    Match match;
    Count count;
    Handler apply;
    TJwwLineRole role;
};

using R = jww::ReadRules;
using Role = TJwwLineRole;

// The line rules, tried in this order; the first that holds takes the line.
constexpr Rule kRules[] = {
    {u"file=", Match::Prefix, Any(), R::FileName, Role::Header},            // 1
    {u"hk", Match::Exact, AtLeast(2), R::AxisAngle, Role::Header},          // 2
    {u"hs", Match::Exact, AtLeast(17), R::GroupScales, Role::Header},       // 3
    {u"hzs", Match::Exact, AtLeast(3), R::DrawingSize, Role::Header},       // 4
    {u"hcw", Match::Exact, AtLeast(11), R::TextKindWidths, Role::Header},   // 5
    {u"hch", Match::Exact, AtLeast(11), R::TextKindHeights, Role::Header},  // 6
    {u"hcd", Match::Exact, AtLeast(11), R::TextKindSpacings,
     Role::Header},                                                         // 7
    {u"hcc", Match::Exact, AtLeast(11), R::TextKindColours, Role::Header},  // 8
    {u"bz", Match::Exact, Any(), R::DrawingScale, Role::Header},            // 9
    {u"hn", Match::Exact, AtLeast(5), R::DrawingArea, Role::Header},    // 10
    {u"hrgb", Match::Exact, AtLeast(9), R::ColourTable, Role::Header},  // 11
    {u"lgn", Match::Prefix, Any(), R::GroupName, Role::LayerName},      // 12
    {u"lyn", Match::Prefix, Any(), R::LayerName, Role::LayerName},      // 13
    {u"lg", Match::Prefix, Any(), R::Group, Role::Layer},               // 14
    {u"ly", Match::Prefix, Any(), R::Layer, Role::Layer},               // 15
    {u"lc", Match::Prefix, Any(), R::Colour, Role::Attribute},          // 16
    {u"lt", Match::Prefix, Any(), R::LineType, Role::Attribute},        // 17
    {u"lw", Match::Prefix, Any(), R::LineWidth, Role::Attribute},       // 18
    {u"cn$", Match::Prefix, Any(), R::Font, Role::Attribute},           // 19
    {u"cn", Match::Prefix, Any(), R::TextKind, Role::Attribute},        // 20
    {u"cc", Match::Prefix, Any(), R::TextBase, Role::Attribute},        // 21
    {u"z1", Match::Exact, Any(), R::AttrBit<1>, Role::Attribute},       // 22
    {u"z2", Match::Exact, Any(), R::AttrBit<2>, Role::Attribute},       // 23
    {u"z3", Match::Exact, Any(), R::AttrBit<4>, Role::Attribute},       // 24
    {u"z4", Match::Exact, Any(), R::AttrBit<8>, Role::Attribute},       // 25
    {u"z5", Match::Exact, Any(), R::AttrBit<16>, Role::Attribute},      // 26
    {u"pn", Match::Prefix, Any(), R::PointColour, Role::Attribute},     // 27
    {u"pl", Match::Exact, Any(), R::CurveStart, Role::Structure},       // 28
    {u"msg", Match::Exact, Any(), R::DimensionStart, Role::Structure},  // 29
    {u"#", Match::Exact, Any(), R::EndOfBlock, Role::Structure},        // 30
    {u"hp", Match::Prefix, AtLeast(3), R::IndicatedPoint,
     Role::Structure},                                                     // 31
    {u"hhp", Match::Prefix, Any(), R::NextEntityNumber, Role::Structure},  // 32
    {u"ci", Match::Exact, Eq(4), R::Circle, Role::Entity},                 // 33
    {u"ci", Match::Exact, AtLeast(8), R::Arc, Role::Entity},               // 34
    {u"c", Match::TextCode, AtLeast(6), R::TextOrDimension, Role::Text},   // 35
    {u"pt", Match::Exact, Eq(3), R::Point, Role::Entity},                  // 36
    {u"pt", Match::Exact, AtLeast(6), R::Marker, Role::Entity},            // 37
    {u"BL", Match::Exact, AtLeast(4), R::Block, Role::Entity},             // 38
    {u"sl", Match::Exact, Eq(5), R::SolidTwo, Role::Entity},               // 39
    {u"sl", Match::Exact, Eq(7), R::SolidThree, Role::Entity},             // 40
    {u"sl", Match::Exact, AtLeast(9), R::SolidFour, Role::Entity},         // 41
    {u"sc", Match::Exact, AtLeast(9), R::SolidC, Role::Entity},            // 42
    {u"se", Match::Exact, AtLeast(9), R::SolidE, Role::Entity},            // 43
    {u"so", Match::Exact, AtLeast(9), R::SolidO, Role::Entity},            // 44
    {u"sg", Match::Exact, AtLeast(9), R::SolidG, Role::Entity},            // 45
    {u"", Match::AnyCode, Eq(4), R::FourNumbers, Role::FourNumbers},       // 46
    // Lines the host writes that carry nothing the container holds: the
    // mark of a selection not yet answered, the sun-shadow values. After
    // rule 46, so that they change nothing of what the rules above read.
    {u"hq", Match::Exact, Any(), R::Skip, Role::Skipped},   // 47
    {u"hzk", Match::Exact, Any(), R::Skip, Role::Skipped},  // 48
};
constexpr size_t kRuleCount = std::size(kRules);
static_assert(std::ranges::all_of(kRules, [](const Rule& r) {
    return r.apply != R::TextOrDimension || r.match == Match::TextCode;
}), "TextOrDimension reads its text code without checking it");

bool Matches(const Rule& r, std::u16string_view t0, int n) {
    if (n < r.count.minTokens || n > r.count.maxTokens) return false;
    switch (r.match) {
        case Match::Exact:
            return t0.size() == r.code.size() && SameUnits(t0, r.code);
        case Match::Prefix:
            return t0.size() >= r.code.size() && SameUnits(t0, r.code);
        case Match::TextCode:
            return TextCodeIndex(t0) >= 0;
        case Match::AnyCode:
            return true;
    }
    return false;
}

// The rules that can take a line, by its code's first two code units (0
// where the code is shorter) and its length (0, 1, 2, or 3 and more), each
// list in table order. A unit beyond ASCII has one slot of its own, 127,
// which no code holds. The two units and the length decide every rule but
// those of codes of three units or more, which compare the rest.
constexpr size_t kUnitSlots = 128;
constexpr size_t UnitSlot(char16_t c) { return c < 127 ? c : 127; }
constexpr size_t kLengths = 4;

static_assert(kRuleCount <= 64, "a rule list is a 64-bit mask");
static_assert([] {
    for (const Rule& r : kRules) {
        if ((r.code.empty()) != (r.match == Match::AnyCode)) return false;
        for (const char16_t c : r.code)
            if (c == 0 || c >= 127) return false;
    }
    return true;
}());

// Whether a rule can take a code of the length class that begins with the
// units of slots a, b.
constexpr bool CanTake(const Rule& r, size_t a, size_t b, size_t length) {
    switch (r.match) {
        case Match::AnyCode:
            return true;
        case Match::TextCode:
            return length == 2 && a == u'c' && b < 127 &&
                   kTextCodeBySecondUnit[b] >= 0;
        case Match::Exact:
        case Match::Prefix: {
            const size_t size = r.code.size();
            const size_t sizeClass = std::min(size, kLengths - 1);
            if (r.match == Match::Exact ? length != sizeClass
                                        : length < sizeClass)
                return false;
            if (a != r.code[0]) return false;
            return size < 2 ? r.match == Match::Prefix || b == 0
                            : b == r.code[1];
        }
    }
    return false;
}

// Whether the two units and the length leave units of the code to compare.
constexpr bool ComparesMore(const Rule& r) {
    return r.match != Match::AnyCode && r.code.size() >= kLengths - 1;
}

// What a list does for a line of a given number of tokens, without
// comparing: the first rule whose token count holds decides, unless it
// must compare more units (then the list is tried rule by rule). From
// kCountCap tokens on, every rule's count holds alike.
constexpr int kCountCap = 18;
constexpr uint8_t kNoRule = 0xFF;
constexpr uint8_t kTryInOrder = 0xFE;
static_assert(kRuleCount < kTryInOrder);
static_assert([] {
    for (const Rule& r : kRules)
        if (r.count.minTokens > kCountCap ||
            (r.count.maxTokens >= kCountCap && r.count.maxTokens != kMaxTokens))
            return false;
    return true;
}());

struct RuleIndex {
    static constexpr size_t kMaxRows = 16;
    static constexpr size_t kMaxLists = 64;
    std::array<uint8_t, kUnitSlots> row{};  // by the first unit's slot
    // The list of a row, by the second unit's slot and the length class.
    std::array<std::array<uint8_t, kUnitSlots * kLengths>, kMaxRows> list{};
    std::array<uint64_t, kMaxLists> rules{};  // bit r: rule r
    // By list and token count (capped): a rule, kNoRule or kTryInOrder.
    std::array<std::array<uint8_t, 32>, kMaxLists> decision{};
    size_t rows = 0, lists = 0;
};

constexpr uint8_t Decide(uint64_t rules, int count, bool compares) {
    for (; rules != 0; rules &= rules - 1) {
        const int r = std::countr_zero(rules);
        const Count c = kRules[r].count;
        if (count < c.minTokens || count > c.maxTokens) continue;
        return compares && ComparesMore(kRules[r]) ? kTryInOrder
                                                   : static_cast<uint8_t>(r);
    }
    return kNoRule;
}

constexpr RuleIndex BuildRuleIndex() {
    RuleIndex index;
    // A list is its rules and whether its code length leaves units to
    // compare (the class of three units and more).
    std::array<bool, RuleIndex::kMaxLists> compares{};
    const auto listOf = [&](uint64_t rules, bool more) {
        size_t k = 0;
        while (k < index.lists &&
               (index.rules[k] != rules || compares[k] != more))
            ++k;
        if (k == index.lists) {
            if (k == RuleIndex::kMaxLists) throw "too many rule lists";
            index.rules[k] = rules;
            compares[k] = more;
            index.decision[k][0] = kNoRule;
            for (int count = 1; count <= kCountCap; ++count)
                index.decision[k][count] = Decide(rules, count, more);
            ++index.lists;
        }
        return static_cast<uint8_t>(k);
    };
    // A row for each set of rules a code's first unit leaves; a second
    // unit that no code of those rules holds leaves what slot 127 leaves.
    std::array<uint64_t, RuleIndex::kMaxRows> rowRules{};
    for (size_t a = 0; a < kUnitSlots; ++a) {
        uint64_t first = 0;
        for (size_t r = 0; r < kRuleCount; ++r) {
            const Rule& rule = kRules[r];
            if (rule.code.empty() || rule.code[0] == a)
                first |= uint64_t{1} << r;
        }
        size_t row = 0;
        while (row < index.rows && rowRules[row] != first) ++row;
        index.row[a] = static_cast<uint8_t>(row);
        if (row < index.rows) continue;
        if (row == RuleIndex::kMaxRows) throw "too many rule rows";
        rowRules[index.rows++] = first;
        const auto listFor = [&](size_t b, size_t length) {
            uint64_t rules = 0;
            for (uint64_t f = first; f != 0; f &= f - 1) {
                const int r = std::countr_zero(f);
                if (CanTake(kRules[r], a, b, length)) rules |= uint64_t{1} << r;
            }
            return listOf(rules, length == kLengths - 1);
        };
        std::array<uint8_t, kLengths> other{};
        for (size_t length = 0; length < kLengths; ++length)
            other[length] = listFor(kUnitSlots - 1, length);
        for (size_t b = 0; b < kUnitSlots; ++b) {
            bool held = b == 0 || (a == u'c' && kTextCodeBySecondUnit[b] >= 0);
            for (uint64_t f = first; f != 0; f &= f - 1) {
                const Rule& rule = kRules[std::countr_zero(f)];
                held = held || (rule.code.size() >= 2 && rule.code[1] == b);
            }
            for (size_t length = 0; length < kLengths; ++length)
                index.list[row][b * kLengths + length] =
                    held ? listFor(b, length) : other[length];
        }
    }
    return index;
}
constexpr RuleIndex kRuleIndex = BuildRuleIndex();

// The rules of the list in order, comparing the code in full.
[[gnu::noinline]] const Rule* TryInOrder(uint64_t rules, std::u16string_view t0,
                                         int count) {
    for (; rules != 0; rules &= rules - 1) {
        const Rule& r = kRules[std::countr_zero(rules)];
        if (Matches(r, t0, count)) return &r;
    }
    return nullptr;
}

const Rule* PickRule(const LineTokens& t) {
    const std::u16string_view t0 = t.First();
    const size_t n = t0.size();
    // The first two units side by side, the first lowest (one load where
    // the machine can): both are ASCII when no bit above 7F is set.
    uint32_t units = 0;
    if (n > 1)
        units = uint32_t{t0[0]} | uint32_t{t0[1]} << 16;
    else if (n > 0)
        units = t0[0];
    size_t a = units & 0xFFFF;
    size_t b = units >> 16;
    if ((units & 0xFF80FF80) != 0) [[unlikely]] {
        a = UnitSlot(static_cast<char16_t>(a));
        b = UnitSlot(static_cast<char16_t>(b));
    }
    const uint8_t list =
        kRuleIndex
            .list[kRuleIndex.row[a]][b * kLengths + std::min(n, kLengths - 1)];
    const uint8_t rule =
        kRuleIndex.decision[list][std::min(t.Count(), kCountCap)];
    if (rule < kRuleCount) [[likely]]
        return &kRules[rule];
    if (rule == kNoRule) return nullptr;
    return TryInOrder(kRuleIndex.rules[list], t0, t.Count());
}

// The rule that takes the line, or none. A debug build checks every pick
// against all rules tried in order, so that the tests and the fuzz targets
// hold the index to the rule table. Not inlined, so that a profile shows
// the lookup apart from the splitting (inlined, it saves about 6
// instructions a line).
[[gnu::noinline]] const Rule* FindRule(const LineTokens& t) {
    const Rule* rule = PickRule(t);
    assert(rule ==
           TryInOrder(~uint64_t{0} >> (64 - kRuleCount), t.First(), t.Count()));
    return rule;
}

// A blank line's one empty token is no rule's code, so the lookup ignores
// blank lines without a test of its own.
static_assert(kRuleIndex.decision[kRuleIndex.list[kRuleIndex.row[0]][0]][1] ==
              kNoRule);

// Applies the first rule that takes the line; blank lines are ignored.
void ApplyLine(TJGdata& g, const LineTokens& t) {
    if (const Rule* rule = FindRule(t)) rule->apply(g, t);
}

// --- The host's usual text line ------------------------------------------
// Nine lines in ten of a file of texts are alike: a text code, four numbers
// in the forms the host writes them, single spaces, and the text quoted to
// the line's end (`ch -2054.2568 395.0775 36 0 "No.402`). Such a line is
// read in one pass from its units straight into the record, without its
// tokens, the rule lookup or a number's general reading; every other line
// takes the general way, which gives the same record for these lines.

// The text code number of a code "c" and a second unit whose lines of six
// tokens the text rule takes, or -1: the rule order decides, as for every
// line.
constexpr std::array<int8_t, 128> kUsualTextCode = [] {
    std::array<int8_t, 128> codes{};
    codes.fill(-1);
    for (size_t b = 0; b < codes.size(); ++b) {
        if (kTextCodeBySecondUnit[b] < 0) continue;
        const uint8_t list =
            kRuleIndex.list[kRuleIndex.row[u'c']][b * kLengths + 2];
        const uint8_t rule = kRuleIndex.decision[list][6];
        if (rule < kRuleCount && kRules[rule].apply == R::TextOrDimension)
            codes[b] = kTextCodeBySecondUnit[b];
    }
    return codes;
}();
static_assert(kUsualTextCode[u'h'] == 0, "the usual text line is read apart");

// The four numbers, their spaces and the quote mark of a usual line lie in
// its first 48 units after the code (4 x 10 + 4 + 1 at most).
constexpr size_t kUsualSpan = 48;

// A bit for each unit among the first `units` at p (16, 32 or 48) that is
// no decimal digit, the first lowest, and each bit beyond them (no digit
// either).
template <jww::ScanWith W>
[[gnu::always_inline]] inline uint64_t OthersOf(const char16_t* p,
                                                size_t units) {
    uint64_t others = ~uint64_t{0} << units;
#if defined(__SSE2__) || defined(_M_X64)
    if constexpr (W == jww::ScanWith::Sse2) {
        for (size_t k = 0; k < units; k += 16) {
            // Packed with signed saturation, a unit above 7F becomes 7F or
            // 80, no digit. A byte less '0' is at most 9 for a digit: 76
            // more, saturated, its top bit is clear for a digit alone.
            const __m128i u = _mm_packs_epi16(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k)),
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k + 8)));
            const __m128i topForOthers = _mm_adds_epu8(
                _mm_sub_epi8(u, _mm_set1_epi8('0')), _mm_set1_epi8(0x76));
            others |= uint64_t{static_cast<unsigned>(
                          _mm_movemask_epi8(topForOthers))}
                      << k;
        }
        return others;
    } else
#endif
    {
        for (size_t k = 0; k < units; ++k)
            others |= uint64_t{static_cast<uint32_t>(p[k]) - u'0' > 9} << k;
        return others;
    }
}

// Four units at p as the 16-bit lanes of a word, the first lowest.
inline uint64_t FourUnits(const char16_t* p) {
    uint64_t lanes;
    std::memcpy(&lanes, p, sizeof lanes);
    return lanes;
}

// Four digit values in the lanes of a word, the first lowest, as one
// number: one multiplication sums them into the top lane with the weights
// 1000, 100, 10 and 1.
inline uint32_t FourDigitValue(uint64_t lanes) {
    constexpr uint64_t kWeights = 0x03E8'0064'000A'0001;
    return static_cast<uint32_t>((lanes * kWeights) >> 48);
}

// The last k lanes of a word of four units, and its first k (k = 1 to 4).
constexpr std::array<uint64_t, 5> kLastLanes = {
    0, 0xFFFF'0000'0000'0000, 0xFFFF'FFFF'0000'0000, 0xFFFF'FFFF'FFFF'0000,
    ~uint64_t{0}};
constexpr std::array<uint64_t, 5> kFirstLanes = {
    0, 0xFFFF, 0xFFFF'FFFF, 0xFFFF'FFFF'FFFF, ~uint64_t{0}};

// The first CR, LF or NUL from i on, or n.
inline size_t LineEndFrom(const char16_t* s, size_t n, size_t i) {
#if defined(__SSE2__) || defined(_M_X64)
    for (; n - i >= 8; i += 8) {
        const __m128i u =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i ends = _mm_or_si128(
            _mm_cmpeq_epi16(u, _mm_setzero_si128()),
            _mm_or_si128(_mm_cmpeq_epi16(u, _mm_set1_epi16(u'\n')),
                         _mm_cmpeq_epi16(u, _mm_set1_epi16(u'\r'))));
        if (const auto bits = static_cast<unsigned>(_mm_movemask_epi8(ends)))
            return i + static_cast<unsigned>(std::countr_zero(bits)) / 2;
    }
#endif
    for (; i < n; ++i)
        if (s[i] == u'\0' || s[i] == u'\n' || s[i] == u'\r') return i;
    return n;
}

// Reads the line that begins at pos of the text s of n units when it is
// the host's usual text line, and gives where it ends (its CR, LF or NUL,
// or n), as the splitter does; npos, with nothing read, for every other
// line. Its numbers: one to four digits with an optional minus sign,
// then optionally a point and one to four decimals; each the same double
// as the general reading gives (an exact whole number, or an exact number
// of ten-thousandths divided by 10^4: one rounding of the decimal's value,
// as every plain decimal is read).
[[gnu::always_inline]] inline size_t ReadUsualText(TJGdata& g,
                                                   const char16_t* s, size_t n,
                                                   size_t pos) {
    constexpr size_t npos = std::u16string_view::npos;
    // The digits' lanes assume the first unit in a word's low bits.
    if constexpr (std::endian::native != std::endian::little) return npos;
    constexpr size_t kNumbersAt = 3;  // after "ch "
    // Room for the numbers' span and a last word of four units read in it.
    if (n - pos < kNumbersAt + kUsualSpan + 4) return npos;
    const char16_t* const line = s + pos;
    const char16_t second = line[1];
    if (line[0] != u'c' || second >= 128 || line[2] != u' ') return npos;
    const int8_t no = kUsualTextCode[second];
    // A "cs" after "msg" is a dimension's text.
    if (no < 0 || (second == u's' && R::DimensionWaits(g))) return npos;

    const char16_t* const q = line + kNumbersAt;
    // A bit for each unit that is no digit (and for the units beyond): most
    // lines' numbers lie in their first 32 units, so those are looked at
    // first. A run of digits cut at unit 32 meets a digit there, where no
    // number ends: the numbers are read again with the mask of the whole
    // span only when the reading stopped at unit 32 or after it.
    constexpr size_t kFirstUnits = 32;
    uint64_t others = OthersOf<jww::kBestScan>(q, kFirstUnits);
    constexpr uint64_t kZeros = 0x0030'0030'0030'0030;  // '0' in each lane
    double v[4];
    size_t i = 0;
    const auto readNumbers = [&]() {
        i = 0;
        for (double& number : v) {
            const bool negative = q[i] == u'-';
            i += negative;
            const auto wholeDigits =
                static_cast<unsigned>(std::countr_zero(others >> i));
            if (wholeDigits - 1 > 3) return false;  // none, or more than 4
            i += wholeDigits;
            // The four units that end with the whole part (from the line's
            // code on at the least), those before it cleared: zeros lead.
            const uint32_t wholeValue = FourDigitValue(
                (FourUnits(q + i - 4) ^ kZeros) & kLastLanes[wholeDigits]);
            double magnitude;
            if (q[i] == u'.') {
                ++i;
                const auto decimals =
                    static_cast<unsigned>(std::countr_zero(others >> i));
                if (decimals - 1 > 3) return false;  // none, or more than 4
                // The decimals as ten-thousandths: the lanes after them are
                // cleared, zeros follow.
                const uint32_t fraction = FourDigitValue(
                    (FourUnits(q + i) ^ kZeros) & kFirstLanes[decimals]);
                i += decimals;
                magnitude =
                    static_cast<double>(wholeValue * 10'000 + fraction) / 1e4;
            } else {
                magnitude = wholeValue;
            }
            if (q[i] != u' ') return false;
            ++i;
            // The magnitude is never negative: a minus sign sets the sign
            // bit (of a zero too), without a branch.
            number = std::bit_cast<double>(std::bit_cast<uint64_t>(magnitude) |
                                           uint64_t{negative} << 63);
        }
        return true;
    };
    if (!readNumbers()) {
        if (i < kFirstUnits) return npos;
        others = OthersOf<jww::kBestScan>(q, kUsualSpan);
        if (!readNumbers()) return npos;
    }
    if (q[i] != u'"') return npos;
    const size_t text = pos + kNumbersAt + i + 1;
    const size_t end = LineEndFrom(s, n, text);
    jww::ReadRules::Text(g, no, {v[0], v[1], v[2], v[3], {s + text, end - text}});
    return end;
}

// A reading with an observer: the observer, the number of the last line
// read, and the lines whose end a lead byte took (so that the next line of
// the file was read as part of them), in file order.
struct Watch {
    TJwwReadObserver& observer;
    bool utf16 = false;
    int64_t line = 0;
    std::vector<int64_t> joined = {};
    size_t nextJoined = 0;
};

// Whether the byte at i of bytes ends a line: LF, or CR not before LF.
bool EndsLineAt(std::string_view bytes, size_t i) {
    return bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() ||
                                                     bytes[i + 1] != '\n'));
}

// Tells the observer every line of a file in the legacy code page that
// holds bytes the code page has no character for, up to a NUL (where the
// reading ends), with the offset of the first such byte. A line ends at
// CR LF, CR or LF, as in ReadLines. A lead byte just before a line's end
// makes one stand-in character with it, so that the next line is read as
// part of this one: those lines go to watch.joined.
void NoteUndecodableLines(std::string_view bytes, size_t markLength,
                          Watch& watch) {
    bytes = bytes.substr(markLength);
    bytes = bytes.substr(0, bytes.find('\0'));
    int64_t line = 1;
    size_t counted = 0;  // the line ends before this are counted
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t bad = plat::FindUndecodableLegacy(bytes.substr(pos));
        if (bad == std::string_view::npos) return;
        const size_t at = pos + bad;
        for (; counted < at; ++counted)
            if (EndsLineAt(bytes, counted)) ++line;
        TJwwReadNote note{line, TJwwReadProblem::NotInCodePage, -1, 0, 0, {},
                          {}};
        note.byte = static_cast<int64_t>(markLength + at);
        // The byte after it ends the line, and the two decode as one
        // character: the line end is gone.
        if (at + 1 < bytes.size() && EndsLineAt(bytes, at + 1) &&
            plat::DecodeLegacy(bytes.substr(at, 2)).size() == 1) {
            note.problem = TJwwReadProblem::LineEndSwallowed;
            watch.joined.push_back(line);
        }
        watch.observer.Note(note);
        pos = bytes.find_first_of("\r\n", at + 1);  // on with the next line
        if (pos == std::string_view::npos) return;
        if (note.problem == TJwwReadProblem::LineEndSwallowed) {
            counted = pos + 1;  // the taken line end counts all the same
                ++line;
        }
    }
}

// The fewest tokens that a rule knowing the line's code takes beyond its
// count, or 0 when no rule knows the code.
int TokensNeeded(const LineTokens& t) {
    int needed = 0;
    for (const Rule& r : kRules) {
        if (r.match == Match::AnyCode || r.count.minTokens <= t.Count() ||
            !Matches({r.code, r.match, Any(), r.apply, r.role}, t[0],
                     t.Count()))
            continue;
        if (needed == 0 || r.count.minTokens < needed)
            needed = r.count.minTokens;
    }
    return needed;
}

// The column, counted in characters from 1, of the code unit at offset
// in line (a surrogate pair is one character).
int ColumnAt(std::u16string_view line, size_t offset) {
    int column = 1;
    for (size_t i = 0; i < offset && i < line.size(); ++i)
        if (line[i] < 0xDC00 || line[i] > 0xDFFF || i == 0 ||
            line[i - 1] < 0xD800 || line[i - 1] > 0xDBFF)
            ++column;
    return column;
}

// ApplyLine, telling the observer what it ignores or reads only partly.
void ApplyWatchedLine(TJGdata& g, const LineTokens& t, std::u16string_view line,
                      Watch& w) {
    ++w.line;
    const int64_t number = w.line;
    // The lines a lead byte joined to this one are read with it.
    while (w.nextJoined < w.joined.size() && w.joined[w.nextJoined] <= w.line) {
        ++w.line;
        ++w.nextJoined;
    }
    if (t.Blank()) return;
    const Rule* rule = FindRule(t);
    w.observer.Line(number, line, rule ? rule->role : TJwwLineRole::Ignored);
    TJwwReadNote note{
        number, TJwwReadProblem::UnknownCode, -1, t.Count(), 0, line, {}};
    const auto tell = [&](TJwwReadProblem why, int token) {
        note.problem = why;
        note.token = token;
        note.word = token >= 0 ? t[token] : std::u16string_view();
        note.column = token >= 0 ? ColumnAt(line, t.Offset(token, line)) : 0;
        w.observer.Note(note);
    };
    if (w.utf16) {
        for (size_t at = jww::FindLoneSurrogate(line); at != line.npos;
             at = jww::FindLoneSurrogate(line, at + 1)) {
            note.problem = TJwwReadProblem::LoneSurrogate;
            note.column = ColumnAt(line, at);
            note.word = line.substr(at, 1);
            w.observer.Note(note);
        }
    }
    if (!rule) {
        note.needed = TokensNeeded(t);
        tell(note.needed ? TJwwReadProblem::TooFewTokens
                         : TJwwReadProblem::UnknownCode,
             0);
        return;
    }
    rule->apply(g, t);
    std::vector<int> unreadable = t.UnreadableTokens();
    std::sort(unreadable.begin(), unreadable.end());
    for (const int k : unreadable) tell(TJwwReadProblem::UnreadableNumber, k);
    if (t.OutOfRangeToken() >= 0)
        tell(TJwwReadProblem::OutOfRange, t.OutOfRangeToken());
    if (t.DigitsIgnoredToken() >= 0)
        tell(TJwwReadProblem::DigitsIgnored, t.DigitsIgnoredToken());
    if (rule->apply == R::TextOrDimension && t.Count() > 6)
        tell(TJwwReadProblem::TextCut, 5);
}

// Reads the lines of a text into tokens, one after the other, and calls
// apply(pos, end) with each line's start and end: a line ends at CR LF,
// CR or LF, and a NUL ends the text (false then). Inlined, so that the
// loop without an observer tests for none.
// `usual(pos)` reads a line in its own way first where it can, giving the
// line's end, or npos when it cannot (then the line is split and applied).
template <class Usual, class Apply>
[[gnu::always_inline]] inline bool ForEachLine(std::u16string_view text,
                                               LineTokens& tokens, Usual usual,
                                               Apply apply) {
    jww::LineSplitter splitter(text);
    const char16_t* const s = text.data();
    const size_t n = text.size();
    size_t pos = 0;
    while (pos < n) {
        size_t end = usual(pos);
        if (end == std::u16string_view::npos) {
            end = tokens.Read(splitter, pos);
            apply(pos, end);
        }
        if (end >= n) break;
        const char16_t endUnit = s[end];
        if (endUnit == u'\0') return false;
        pos = end + 1;
        if (endUnit == u'\r' && pos < n && s[pos] == u'\n') ++pos;
    }
    return true;
}

// Reads every line of a text (false when a NUL ended it).
bool ReadLines(TJGdata& g, std::u16string_view text, Watch* watch) {
    if (!watch) {
        LineTokens tokens(false);
        return ForEachLine(
            text, tokens,
            [&](size_t pos) {
                return ReadUsualText(g, text.data(), text.size(), pos);
            },
            [&](size_t, size_t) { ApplyLine(g, tokens); });
    }
    // A watched line is read the general way, which notes what it meets.
    LineTokens tokens(true);
    const auto general = [](size_t) { return std::u16string_view::npos; };
    const bool whole = ForEachLine(text, tokens, general, [&](size_t pos, size_t end) {
        tokens.ForgetNotes();
        ApplyWatchedLine(g, tokens, text.substr(pos, end - pos), *watch);
    });
    if (!whole)
        watch->observer.Note({watch->line,
                              TJwwReadProblem::NulEndsText,
                              -1,
                              tokens.Count(),
                              0,
                              {},
                              {}});
    return whole;
}

}  // namespace

bool TJGdata::OpenTempFile(const std::u16string& fn,
                           TJwwReadObserver* observer) {
    MojiCode = false;
    if (!FileFound(fn)) return false;
    plat::Bytes bytes;
    if (!plat::ReadFileBytes(fn, bytes)) return false;
    jww::ReadRules::ReadBytes(*this, bytes, observer,
                              const_cast<char*>(bytes.data()));
    return false;
}

void TJGdata::ReadTempBytes(std::string_view bytes,
                            TJwwReadObserver* observer) {
    jww::ReadRules::ReadBytes(*this, bytes, observer, nullptr);
}

void jww::ReadTempBytesUsingUp(TJGdata& g, plat::Bytes& bytes) {
    // The buffer is the caller's to give up: its bytes are not read again.
    ReadRules::ReadBytes(g, bytes, nullptr, const_cast<char*>(bytes.data()));
    bytes.clear();
}

void jww::ReadRules::ReadBytes(TJGdata& g, std::string_view bytes,
                               TJwwReadObserver* observer, char* owned) {
    plat::TextBlocks blocks(bytes);
    g.MojiCode = blocks.encoding() == plat::TextEncoding::Utf8;
    g.w_ReadNoInit = true;  // the writer now holds the file's attributes
    std::optional<Watch> watch;
    if (observer) {
        const jww::ByteOrderMark mark = jww::DetectByteOrderMark(bytes);
        observer->Encoding(
            blocks.encoding(),
            !g.MojiCode || jww::IsValidUtf8(bytes.substr(mark.length)));
        watch.emplace(Watch{*observer});
        watch->utf16 = blocks.encoding() == plat::TextEncoding::Utf16LE ||
                       blocks.encoding() == plat::TextEncoding::Utf16BE;
        if (blocks.encoding() == plat::TextEncoding::Legacy)
            NoteUndecodableLines(bytes, mark.length, *watch);
    }
    // The reserved arrays are faulted in while the lines fill them; the
    // counts are upper bounds, so they never move while that goes on. A
    // shared count's room is left alone: much of it may never be used.
    std::vector<plat::MemoryRange> fresh;
    if (blocks.encoding() == plat::TextEncoding::Legacy || g.MojiCode) {
        const KindCounts k = CountKinds(bytes);
        fresh.push_back(jww::Reserve(g.EntNo, g.EntN, k.entities));
        jww::ForEachKind([&g, &k, &fresh](const auto& kind) {
            const plat::MemoryRange room =
                jww::Reserve(g.*kind.array, g.*kind.count, k.byKind[kind.code]);
            if (!k.shared[kind.code]) fresh.push_back(room);
        });
    }
    plat::PrefaultAhead prefault(std::move(fresh));
    std::u16string block;
    const auto total = static_cast<int64_t>(bytes.size());
    // The bytes decoded are handed back a large page at a time: what was
    // handed back before costs the system next to nothing a second time.
    constexpr size_t kReturnStep = size_t{2} << 20;
    size_t returned = 0;
    while (blocks.Next(block)) {
        const size_t read = bytes.size() - blocks.Left();
        if (owned && read - returned >= kReturnStep) {
            plat::ReturnMemory(owned, read);
            returned = read;
        }
        prefault.Pace(read, bytes.size());
        if (!ReadLines(g, block, watch ? &*watch : nullptr))
            break;  // a NUL ended the text
        if (g.w_Progress)
            g.w_Progress->Step(TJwwStage::Reading, static_cast<int64_t>(read),
                               total);
    }
    if (g.w_Progress) g.w_Progress->Step(TJwwStage::Reading, total, total);
}

void TJGdata::ReadTempLine(std::u16string_view line) {
    ApplyLine(*this, LineTokens(line, 0));
}

jww::LineKind jww::KindOfLine(std::u16string_view line) {
    using LineRole = jww::LineRole;
    const LineTokens tokens(line, 0);
    if (tokens.Blank()) return {LineRole::Blank, {}};
    const Rule* rule = FindRule(tokens);
    if (!rule) return {LineRole::Unknown, {}};
    switch (rule->role) {
        case TJwwLineRole::Ignored:
        case TJwwLineRole::Skipped: return {LineRole::Unknown, {}};
        case TJwwLineRole::Header:
        case TJwwLineRole::LayerName: return {LineRole::Header, rule->code};
        case TJwwLineRole::Layer: return {LineRole::Attribute, rule->code};
        case TJwwLineRole::Attribute:
            // The z bits belong to the next entity alone, not to the
            // settings in force.
            return {rule->code.front() == u'z' ? LineRole::Structure
                                               : LineRole::Attribute,
                    rule->code};
        case TJwwLineRole::Structure:
            return {rule->code == u"hp" ? LineRole::Point : LineRole::Structure,
                    rule->code};
        case TJwwLineRole::Text:
        case TJwwLineRole::Entity:
        case TJwwLineRole::FourNumbers: break;
    }
    return {LineRole::Entity, rule->code};
}

bool jww::KnowsLine(std::u16string_view line) {
    const LineTokens tokens(line, 0);
    return !tokens.Blank() && FindRule(tokens) != nullptr;
}

TJwwLineRole jww::HostLineRole(std::u16string_view line) {
    const LineTokens t(line, 0, true);
    const Rule* rule = t.Blank() ? nullptr : FindRule(t);
    if (!rule) return TJwwLineRole::Ignored;
    if (rule->role == TJwwLineRole::FourNumbers) {
        for (int k = 0; k < 4; ++k) t.F(k);
        if (!t.UnreadableTokens().empty()) return TJwwLineRole::Ignored;
    }
    return rule->role;
}
