// Entity commands: points and markers, lines and polylines, circles and
// arcs, solids, texts and dimensions. Degenerate input sends nothing.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "JwwGaibu/CommandRules.h"
#include "JwwGaibu/JwwGaibu.h"
#include "JwwGaibu/JwwInternal.h"
#include "JwwGaibu/WriterLine.h"
#include "MyFunc/MyFunc.h"

using jww::Coincide;
using jww::IsBlank;
using jww::Numbers;

namespace {

// A size at or below this counts as zero, so a radius of exactly 1e-10 is dropped.
constexpr double kEps = 1e-10;

// The text of a text or dimension command: one space, one double quote and
// the text as it is, to the end of the line.
constexpr size_t QuotedMost(std::u16string_view text) { return 2 + text.size(); }

// The caller must have reserved QuotedMost(text) units at p. The result is the new end of the
// line. No closing quote is written, so a quote inside the text needs no escape.
char16_t* PutQuoted(char16_t* p, std::u16string_view text) {
    *p++ = u' ';
    *p++ = u'"';
    return jww::Put(p, text);
}

// The text codes as the first words of their lines.
constexpr auto kTextWords = [] {
    // Sized from kTextCodes, so S_Text can use its number as the index into either table.
    std::array<jww::Word, jww::kTextCodes.size()> words{};
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = jww::Word(jww::kTextCodes[i]);
    return words;
}();

// Flat or tiny circular shapes are dropped.
bool RoundShapeOk(double r, double h) {
    // The flatness is judged by its size alone, so a negative h passes, while a negative radius
    // does not.
    return r > kEps && std::fabs(h) > kEps;
}

// The inner radius must lie strictly between zero and r, with kEps to spare at both ends: for r =
// 5, both ri = 0 and ri = 5 are refused.
bool RingOk(double r, double h, double ri) {
    return RoundShapeOk(r, h) && ri > kEps && ri < r - kEps;
}

}  // namespace

namespace jww {

std::u16string DimLengthText(double lx1, double ly1, double lx2, double ly2) {
    // In extended precision with an extended constant: a double 1e-10
    // widened would round some lengths differently in the last digit.
    constexpr long double kStep = 1e-10L;
    const long double length = PointDistance(lx1, ly1, lx2, ly2);
    // A distance is never negative, so adding a half before cutting rounds to the nearest step:
    // 2.00000000004 is 20000000000.4 steps, becomes 20000000000 and gives 2.
    const long double rounded = std::trunc(length / kStep + 0.5L) * kStep;
    return FloatToText(static_cast<double>(rounded));
}

}  // namespace jww

// Points and markers.

void TJGdata::S_Ten(double x, double y) { SendWritten(Numbers(u"pt", x, y)); }

void TJGdata::S_Mark(double x, double y, double bai, double ang, int32_t cod) {
    // numbers.most bounds the length of the numbers, and kSpacedIntMost adds room for the code.
    // Calling numbers(p) writes them and returns where the code goes.
    const auto numbers = Numbers(u"pt", x, y, jww::MarkScale(bai), ang);
    SendWritten(jww::Line(numbers.most + jww::kSpacedIntMost, [&](char16_t* p) {
        return jww::PutSpacedInt(numbers(p), jww::MarkCode(cod));
    }));
}

// Lines and polylines.

void TJGdata::S_Line(double x1, double y1, double x2, double y2) {
    if (Coincide(x1, y1, x2, y2)) return;
    SendWritten(Numbers(u"", x1, y1, x2, y2));
}

// Must be paired with S_PLineEnd, with the segments sent in between. For the checked-mode watch
// "pl" counts as an entity and the closing "#" as neutral.
void TJGdata::S_PLineStart() { SendMem(u"pl"); }

void TJGdata::S_PLineEnd() { SendMem(u"#"); }

// S_PLine leaves the buffer as it was, so without this call the next polyline would begin with the
// old segments.
void TJGdata::S_PLineReset() {
    t_PLineN = 0;
    t_PLine = {};
}

void TJGdata::S_PLineSet(double px1, double py1, double px2, double py2) {
    // The count leads and the buffer follows: segments left beyond the new count are cut off, and
    // the new one takes the last place.
    ++t_PLineN;
    t_PLine.resize(static_cast<size_t>(t_PLineN));
    t_PLine.back() = TJwwPLine{px1, py1, px2, py2};
}

void TJGdata::S_PLine() {
    // Count and buffer are separate members, so the smaller one limits the loop, and a negative
    // count is taken as none.
    const size_t n =
        std::min(static_cast<size_t>(std::max(t_PLineN, 0)), t_PLine.size());
    if (n == 0) return;
    // A single segment goes out as a plain line, without the "pl" and "#" around it.
    if (n == 1) {
        const TJwwPLine s = t_PLine[0];
        S_Line(s.x1, s.y1, s.x2, s.y2);
        return;
    }
    S_PLineStart();
    for (size_t i = 0; i < n; ++i) {
        const TJwwPLine s = t_PLine[i];
        S_Line(s.x1, s.y1, s.x2, s.y2);
    }
    S_PLineEnd();
}

// Circles and arcs share the word; the host counts the numbers.

void TJGdata::S_Circle(double x, double y, double r) {
    if (r <= kEps) return;
    SendWritten(Numbers(u"ci", x, y, r));
}

void TJGdata::S_Arc(double x, double y, double r, double sa, double ea,
                    double h, double ka) {
    if (r <= kEps || std::fabs(h) <= kEps) return;
    SendWritten(Numbers(u"ci", x, y, r, sa, ea, h, ka));
}

// Solids with straight edges.

void TJGdata::S_Solid2(double x1, double y1, double x2, double y2) {
    if (Coincide(x1, y1, x2, y2)) return;
    SendWritten(Numbers(u"sl", x1, y1, x2, y2));
}

void TJGdata::S_Solid3(double x1, double y1, double x2, double y2, double x3,
                       double y3) {
    // Any shared corner leaves no area. Three distinct corners on one straight line are not caught
    // here and are sent.
    if (Coincide(x1, y1, x2, y2) || Coincide(x2, y2, x3, y3) ||
        Coincide(x3, y3, x1, y1)) {
        return;
    }
    SendWritten(Numbers(u"sl", x1, y1, x2, y2, x3, y3));
}

void TJGdata::S_Solid4(double x1, double y1, double x2, double y2, double x3,
                       double y3, double x4, double y4) {
    // A quadrilateral with two coinciding corners is a triangle, or
    // nothing when the coinciding corners are opposite.
    if (Coincide(x1, y1, x2, y2)) return S_Solid3(x1, y1, x3, y3, x4, y4);
    // The order of the tests is free of gaps because S_Solid3 tests its corners again: with 1 = 2
    // and 3 = 4, the first test passes on 1, 3, 4, and S_Solid3 drops it. Corners (0,0), (0,0),
    // (4,0), (4,3) become the triangle (0,0), (4,0), (4,3).
    if (Coincide(x1, y1, x3, y3)) return;
    if (Coincide(x1, y1, x4, y4)) return S_Solid3(x1, y1, x2, y2, x3, y3);
    if (Coincide(x2, y2, x3, y3)) return S_Solid3(x1, y1, x2, y2, x4, y4);
    if (Coincide(x2, y2, x4, y4)) return;
    if (Coincide(x3, y3, x4, y4)) return S_Solid3(x1, y1, x2, y2, x3, y3);
    SendWritten(Numbers(u"sl", x1, y1, x2, y2, x3, y3, x4, y4));
}

// Circular solids.

void TJGdata::S_SolidC(double x, double y, double r, double h, double ka,
                       double sa, double da, int32_t cod) {
    if (!RoundShapeOk(r, h)) return;
    // Another code drops the whole solid; it is not replaced by a default.
    if (cod != -1 && cod != 0 && cod != 5 && cod != 100) return;
    const auto numbers = Numbers(u"sc", x, y, r, h, ka, sa, da);
    SendWritten(jww::Line(numbers.most + jww::kSpacedIntMost, [&](char16_t* p) {
        return jww::PutSpacedInt(numbers(p), cod);
    }));
}

void TJGdata::S_SolidD(double x, double y, double r, double h, double ka,
                       double sa, double da, int32_t cod) {
    if (!RoundShapeOk(r, h)) return;
    // Narrower than in S_SolidC: -1 and 5 send nothing here.
    if (cod != 0 && cod != 100) return;
    const auto numbers = Numbers(u"se", x, y, r, h, ka, sa, da);
    SendWritten(jww::Line(numbers.most + jww::kSpacedIntMost, [&](char16_t* p) {
        return jww::PutSpacedInt(numbers(p), cod);
    }));
}

void TJGdata::S_SolidO(double x, double y, double r, double h, double ka,
                       double sa, double da, double ri) {
    // The ring's inner radius takes the last place on the line, where S_SolidC and S_SolidD put a
    // code.
    if (!RingOk(r, h, ri)) return;
    SendWritten(Numbers(u"so", x, y, r, h, ka, sa, da, ri));
}

void TJGdata::S_SolidG(double x, double y, double r, double h, double ka,
                       double sa, double da, double ri) {
    if (!RingOk(r, h, ri)) return;
    SendWritten(Numbers(u"sg", x, y, r, h, ka, sa, da, ri));
}

// Texts and dimensions.

void TJGdata::S_Text(int32_t no, double x1, double y1, double x2, double y2,
                     std::u16string_view m) {
    // Done before the tests below, so a break is reported even for a text that is then not sent.
    // The check changes nothing in the text.
    if (w_Checked) CheckOneLine(u"S_Text", m);
    if (jww::NoDirection(x2, y2) || IsBlank(m)) return;
    // A number outside the table, such as -1, falls back to the first word, and the text is still
    // sent.
    const bool coded =
        no >= 0 && no < static_cast<int32_t>(kTextWords.size());
    const auto numbers = Numbers(kTextWords[coded ? no : 0], x1, y1, x2, y2);
    SendWritten(jww::Line(numbers.most + QuotedMost(m), [&](char16_t* p) {
        return PutQuoted(numbers(p), m);
    }));
}

void TJGdata::S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1,
                    double ty1, double tx2, double ty2, std::u16string_view m) {
    if (w_Checked) CheckOneLine(u"S_Dim", m);
    // Both tests come before the first line is sent, so a refused dimension never leaves a lone
    // "msg" in the answer.
    if (Coincide(lx1, ly1, lx2, ly2) || jww::NoDirection(tx2, ty2)) return;
    // A blank text is replaced by the measured length: from (0,0) to (3,4) that is 5. The string
    // must outlive the last SendWritten, whose lambda refers to it.
    const std::u16string text =
        IsBlank(m) ? jww::DimLengthText(lx1, ly1, lx2, ly2) : std::u16string(m);
    // One dimension is three lines in this order: "msg", the bare dimension line, then "cs" with
    // the text. Nothing may be sent between them.
    SendMem(u"msg");
    SendWritten(Numbers(u"", lx1, ly1, lx2, ly2));
    const auto numbers = Numbers(u"cs", tx1, ty1, tx2, ty2);
    SendWritten(jww::Line(numbers.most + QuotedMost(text), [&](char16_t* p) {
        return PutQuoted(numbers(p), text);
    }));
}
