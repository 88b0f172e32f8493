// Building entities in memory: the attribute setters write the writer's
// current attributes directly, the appenders add one entity with them (or
// with an explicit attribute record). Each appender refuses what its
// command would drop, so a built container is written back whole.
#include <cmath>

#include "JwwGaibu/CommandRules.h"
#include "JwwGaibu/JwwGaibu.h"
#include "JwwGaibu/JwwInternal.h"
#include "MyFunc/MyFunc.h"

using jww::Coincide;
using jww::IsBlank;

namespace {

// Adds drawing entities to the container's arrays, one array per kind, and stamps each with the
// writer's current w_ attributes. The setters pass most values through the jww rules before
// storing them, so they have to run before the appenders that should use them. An appender tests
// and normalises its arguments first, then lets jww::AppendEntity extend the index and the array,
// and fills the new record last. A refused call returns silently with the counts unchanged. The
// overloads that take an attribute record run the plain appender and then overwrite the attributes
// of what it added.
constexpr double kEps = 1e-10;

// A flatness, radius test or vector part counts as zero up to 1e-10.
bool IsZero(double v) { return std::fabs(v) <= kEps; }

// The explicit-attribute overloads: `at` is copied before anything grows
// (it may be an element of the very array that is appended to), and is
// applied only when the append really took place.
template <class Rec, class Append>
void AppendWithAttr(const TJwwEntAttr& at, const int32_t& count,
                    std::vector<Rec>& array, Append append) {
    const TJwwEntAttr copy = at;
    // `count` refers to the container's live counter, so a copy is needed to see afterwards
    // whether append() added anything.
    const int32_t before = count;
    append();
    // The array is longer than the count because it grows in steps of 1000, so the new element is
    // at count - 1 and not at the back.
    if (count > before) array[static_cast<size_t>(count) - 1].att = copy;
}

}  // namespace

// --- attribute setters ---------------------------------------------------

void TJGdata::A_LGrp(int32_t lgrp) { w_LGrp = lgrp; }

void TJGdata::A_Lay(int32_t lay) { w_Lay = lay; }

void TJGdata::A_Col(int32_t col, int32_t mode) {
    // Mode 1 translates the number through GetColNo; with any other mode it is stored as given.
    if (mode == 1) col = GetColNo(col);
    w_Col = col;
    // A_Mjs and A_PCol write aCol as well, so it shows the colour of whichever setter ran last.
    aCol = GetColorDisp(col);
}

void TJGdata::A_Ltp(int32_t ltp, int32_t mode) {
    if (mode == 1) ltp = GetLtpNo(ltp);
    w_Ltp = ltp;
}

// With CurWid 25, a width of -1 becomes 25; 40000 becomes 0. The range test also applies to the
// width taken from CurWid.
void TJGdata::A_Wid(int32_t wid) { w_Wid = jww::LineWidth(wid, CurWid); }

void TJGdata::A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col,
                    int32_t mode) {
    // The translation comes before the kind is chosen, so a colour taken from CurMjsC is not
    // translated again.
    if (mode == 1) col = GetColNo(col);
    const jww::TextKindChoice k =
        jww::TextKindOrCurrent({mjs, mw, mh, md, col}, *this);
    // For kind 12 with CurMjs 0, all five values come from the host's current text settings. With
    // CurMjs 3 the kind is 3 and the sizes passed in are stored, though SetTextStyle then reads
    // the sizes of kind 3 from Mojisyu.
    w_MjsW = k.mw;
    w_MjsH = k.mh;
    w_MjsD = k.md;
    w_MjsC = k.col;
    w_Mjs = k.mjs;
    aCol = GetColorDisp(k.col);
}

void TJGdata::A_Mbs(int32_t mbs) { w_Mbs = jww::TextBase(mbs); }

void TJGdata::A_Font(std::u16string_view fnt) {
    w_Font = jww::FontOrCurrent(fnt, CurFont);
}

void TJGdata::A_PCol(int32_t col, int32_t mode) {
    if (mode == 1) col = GetColNo(col);
    // Kept apart from w_Col: only points and markers take this colour, when A_Ten and A_Mark put
    // it over the one from SetEntAttr.
    w_PtCol = col;
    aCol = GetColorDisp(col);
}

// The value is already RGB, so it needs no GetColorDisp; 0x1000000 is out of range and gives 0 in
// both fields.
void TJGdata::A_SCol(int32_t col) { w_SlCol = aSCol = jww::SolidColour(col); }

void TJGdata::A_SColRGB(int32_t r, int32_t g, int32_t b) {
    // A part out of range is zeroed alone: (300, 10, 20) is packed as (0, 10, 20).
    A_SCol(jww::SolidColour(r, g, b));
}

// 24 asks for both 8 and 16 and is stored as 16; 9 stays 9, and 32 leaves 0.
void TJGdata::A_Attr(int32_t att) { w_Attr = jww::AttrBits(att); }

// --- text style ------------------------------------------------------------

void TJGdata::SetTextStyle(TJwwEntText& t) const {
    // Call this after SetEntAttr: it replaces the colour that SetEntAttr wrote.
    t.cc = w_Mbs;
    t.cn = w_Mjs;
    // Kinds 1-10 copy size and colour from Mojisyu at the time of the append, so a later change of
    // the table does not reach texts already built. Kind 0 takes the free values stored by A_Mjs.
    if (w_Mjs >= 1 && w_Mjs <= 10) {
        const TJwwMojisyu& kind = Mojisyu[static_cast<size_t>(w_Mjs)];
        t.mw = kind.mw;
        t.mh = kind.mh;
        t.md = kind.md;
        t.att.Col = kind.mc;
    } else {
        t.mw = w_MjsW;
        t.mh = w_MjsH;
        t.md = w_MjsD;
        t.att.Col = w_MjsC;
    }
    t.fo = w_Font;
}

// --- appenders with the writer's current attributes -------------------------

void TJGdata::A_Line(double ax1, double ay1, double ax2, double ay2) {
    // The test has to come before AppendEntity, which counts and indexes the entity at once.
    if (Coincide(ax1, ay1, ax2, ay2)) return;
    // The reference points into a vector and is valid only until the next append makes that vector
    // grow.
    TJwwEntLine& e = jww::AppendEntity(*this, JwwKind::Line, EntLineN, EntLine);
    SetEntAttr(e.att);
    e.CrvNo = 0;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
}

void TJGdata::A_Ten(double ax, double ay) {
    TJwwEntPnt& e = jww::AppendEntity(*this, JwwKind::Pnt, EntPntN, EntPnt);
    SetEntAttr(e.att);
    // Has to follow SetEntAttr, which has just written w_Col here.
    e.att.Col = w_PtCol;
    e.px = ax;
    e.py = ay;
}

void TJGdata::A_Mark(double ax, double ay, double abai, double aang,
                     int32_t acod) {
    // Bad marker arguments are replaced, not refused: code 12 becomes -3 and scale 0 becomes 1,
    // while a negative scale such as -2 is kept.
    acod = jww::MarkCode(acod);
    abai = jww::MarkScale(abai);
    TJwwEntMark& e = jww::AppendEntity(*this, JwwKind::Mark, EntMarkN, EntMark);
    SetEntAttr(e.att);
    e.att.Col = w_PtCol;
    e.px = ax;
    e.py = ay;
    e.bai = abai;
    e.ang = aang;
    e.cod = acod;
}

void TJGdata::A_Circle(double ax, double ay, double ar) {
    // The sign counts here, so a negative radius is refused along with a zero one.
    if (ar <= kEps) return;
    TJwwEntCircle& e =
        jww::AppendEntity(*this, JwwKind::Circle, EntCircN, EntCirc);
    SetEntAttr(e.att);
    e.cx = ax;
    e.cy = ay;
    e.cr = ar;
}

void TJGdata::A_Arc(double ax, double ay, double ar, double asa, double aea,
                    double ah, double aka) {
    if (ar <= kEps) return;
    // The command would drop a zero flatness; the builder keeps the arc.
    if (IsZero(ah)) ah = 1.0;
    // A negative flatness reaches the record unchanged, since IsZero looks only at the magnitude.
    TJwwEntArc& e = jww::AppendEntity(*this, JwwKind::Arc, EntArcN, EntArc);
    SetEntAttr(e.att);
    e.cx = ax;
    e.cy = ay;
    e.cr = ar;
    e.sa = asa;
    e.ea = aea;
    e.he = ah;
    e.ka = aka;
}

void TJGdata::A_Text(int32_t ano, double ax1, double ay1, double ax2,
                     double ay2, std::u16string_view am) {
    // The second pair is a direction, not an end point: (5,5) with (5,5) is accepted, while any
    // position with (0,0) is refused.
    if (jww::NoDirection(ax2, ay2) || IsBlank(am)) return;
    // The code indexes kTextCodes, which has ten entries; an outside value becomes 0, the "ch"
    // text.
    if (ano < 0 || ano > 9) ano = 0;
    // `am` may be a text of the array that is about to grow: copy it first.
    std::u16string text(am);
    TJwwEntText& e = jww::AppendEntity(*this, JwwKind::Text, EntTextN, EntText);
    SetEntAttr(e.att);
    SetTextStyle(e);
    e.no = ano;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
    e.st = std::move(text);
}

void TJGdata::A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1,
                    double ty1, double tx2, double ty2, std::u16string_view m) {
    if (Coincide(lx1, ly1, lx2, ly2)) return;
    if (jww::NoDirection(tx2, ty2)) return;
    // Built before the append because `m` may view a text inside EntDim, whose growth would
    // invalidate it. A blank text is replaced by the measured length: a line from (0,0) to (3,4)
    // measures 5.
    std::u16string text =
        IsBlank(m) ? jww::DimLengthText(lx1, ly1, lx2, ly2) : std::u16string(m);
    TJwwEntDim& e = jww::AppendEntity(*this, JwwKind::Dim, EntDimN, EntDim);
    SetEntAttr(e.att);
    // A dimension holds three attribute records: its own, its line's and its text's. The text's
    // colour is replaced by SetTextStyle below.
    SetEntAttr(e.lin.att);
    SetEntAttr(e.txt.att);
    e.lin.CrvNo = 0;
    e.lin.x1 = lx1;
    e.lin.y1 = ly1;
    e.lin.x2 = lx2;
    e.lin.y2 = ly2;
    SetTextStyle(e.txt);
    // The text code of a dimension is fixed at 2, "cs" in kTextCodes.
    e.txt.no = 2;
    e.txt.x1 = tx1;
    e.txt.y1 = ty1;
    e.txt.x2 = tx2;
    e.txt.y2 = ty2;
    e.txt.st = std::move(text);
}

void TJGdata::A_Solid2(double ax1, double ay1, double ax2, double ay2) {
    if (Coincide(ax1, ay1, ax2, ay2)) return;
    TJwwEntSld2& e = jww::AppendEntity(*this, JwwKind::Sld2, EntSld2N, EntSld2);
    SetEntAttr(e.att);
    // The fill colour is a field of its own; att.Col still holds w_Col.
    e.Color = w_SlCol;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
}

void TJGdata::A_Solid3(double ax1, double ay1, double ax2, double ay2,
                       double ax3, double ay3) {
    // All three pairs are tested, so this also catches a triangle from A_Solid4 that has a second
    // coincidence.
    if (Coincide(ax1, ay1, ax2, ay2) || Coincide(ax2, ay2, ax3, ay3) ||
        Coincide(ax3, ay3, ax1, ay1))
        return;
    TJwwEntSld3& e = jww::AppendEntity(*this, JwwKind::Sld3, EntSld3N, EntSld3);
    SetEntAttr(e.att);
    e.Color = w_SlCol;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
    e.x3 = ax3;
    e.y3 = ay3;
}

void TJGdata::A_Solid4(double ax1, double ay1, double ax2, double ay2,
                       double ax3, double ay3, double ax4, double ay4) {
    // The reduction of the command that would send it; first match decides.
    if (Coincide(ax1, ay1, ax2, ay2))
        return A_Solid3(ax1, ay1, ax3, ay3, ax4, ay4);
    // Coinciding opposite corners fold the outline onto itself and leave no area, so nothing is
    // added; coinciding neighbours leave a triangle.
    if (Coincide(ax1, ay1, ax3, ay3)) return;
    if (Coincide(ax1, ay1, ax4, ay4))
        return A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3);
    // For example (0,0), (4,0), (4,0), (0,3) becomes the triangle (0,0), (4,0), (0,3), counted in
    // EntSld3N and not in EntSld4N.
    if (Coincide(ax2, ay2, ax3, ay3))
        return A_Solid3(ax1, ay1, ax2, ay2, ax4, ay4);
    if (Coincide(ax2, ay2, ax4, ay4)) return;
    if (Coincide(ax3, ay3, ax4, ay4))
        return A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3);
    TJwwEntSld4& e = jww::AppendEntity(*this, JwwKind::Sld4, EntSld4N, EntSld4);
    SetEntAttr(e.att);
    e.Color = w_SlCol;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
    e.x3 = ax3;
    e.y3 = ay3;
    e.x4 = ax4;
    e.y4 = ay4;
}

namespace {

// Shared by the four circular solids.
template <class Rec>
void FillCircularSolid(Rec& e, int32_t color, double ax, double ay, double ar,
                       double ah, double aka, double asa, double ada) {
    // Works for both record types because these fields have the same names; the caller sets the
    // last one, `fl` or `ri`.
    e.Color = color;
    e.cx = ax;
    e.cy = ay;
    e.cr = ar;
    e.he = ah;
    e.ka = aka;
    e.sa = asa;
    e.da = ada;
}

// The inner radius must be positive and smaller than the outer by more than 1e-10: with ar 10, ari
// 9 passes, 10 and 0 do not. The negated comparison also refuses a NaN radius.
bool RingRefused(double ar, double ah, double ari) {
    return ar <= kEps || ari <= kEps || !(ari < ar - kEps) || IsZero(ah);
}

}  // namespace

void TJGdata::A_SolidC(double ax, double ay, double ar, double ah, double aka,
                       double asa, double ada, int32_t acod) {
    // Unlike A_Arc, a zero flatness is refused here and not replaced by 1.
    if (ar <= kEps || IsZero(ah)) return;
    // An unlisted code refuses the whole solid; it is not mapped to a default as a marker code is.
    if (acod != 0 && acod != 5 && acod != 100 && acod != -1) return;
    TJwwEntSldC& e = jww::AppendEntity(*this, JwwKind::SldC, EntSldCN, EntSldC);
    SetEntAttr(e.att);
    FillCircularSolid(e, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
    e.fl = acod;
}

void TJGdata::A_SolidD(double ax, double ay, double ar, double ah, double aka,
                       double asa, double ada, int32_t acod) {
    if (ar <= kEps || IsZero(ah)) return;
    if (acod != 0 && acod != 100) return;
    // Shares its record type with A_SolidC but has its own kind code, count and array.
    TJwwEntSldC& e = jww::AppendEntity(*this, JwwKind::SldE, EntSldEN, EntSldE);
    SetEntAttr(e.att);
    FillCircularSolid(e, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
    e.fl = acod;
}

void TJGdata::A_SolidO(double ax, double ay, double ar, double ah, double aka,
                       double asa, double ada, double ari) {
    if (RingRefused(ar, ah, ari)) return;
    TJwwEntSldD& e = jww::AppendEntity(*this, JwwKind::SldO, EntSldON, EntSldO);
    SetEntAttr(e.att);
    FillCircularSolid(e, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
    e.ri = ari;
}

void TJGdata::A_SolidG(double ax, double ay, double ar, double ah, double aka,
                       double asa, double ada, double ari) {
    if (RingRefused(ar, ah, ari)) return;
    TJwwEntSldD& e = jww::AppendEntity(*this, JwwKind::SldG, EntSldGN, EntSldG);
    SetEntAttr(e.att);
    FillCircularSolid(e, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
    e.ri = ari;
}

// --- appenders with an explicit attribute ------------------------------------

void TJGdata::A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2,
                     double ay2) {
    // The count and array named here must be the pair the inner call fills; with another pair the
    // count would not move and `at` would go unused.
    AppendWithAttr(at, EntLineN, EntLine, [&] { A_Line(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Ten(const TJwwEntAttr& at, double ax, double ay) {
    // Here at.Col also replaces the w_PtCol that the inner call wrote.
    AppendWithAttr(at, EntPntN, EntPnt, [&] { A_Ten(ax, ay); });
}

void TJGdata::A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai,
                     double aang, int32_t acod) {
    AppendWithAttr(at, EntMarkN, EntMark,
                   [&] { A_Mark(ax, ay, abai, aang, acod); });
}

void TJGdata::A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar) {
    AppendWithAttr(at, EntCircN, EntCirc, [&] { A_Circle(ax, ay, ar); });
}

void TJGdata::A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar,
                    double asa, double aea, double ah, double aka) {
    AppendWithAttr(at, EntArcN, EntArc,
                   [&] { A_Arc(ax, ay, ar, asa, aea, ah, aka); });
}

void TJGdata::A_Text(const TJwwEntAttr& at, int32_t ano, double ax1, double ay1,
                     double ax2, double ay2, std::u16string_view am) {
    // The explicit colour stands whatever the text kind.
    AppendWithAttr(at, EntTextN, EntText,
                   [&] { A_Text(ano, ax1, ay1, ax2, ay2, am); });
}

void TJGdata::A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2,
                    double ly2, double tx1, double ty1, double tx2, double ty2,
                    std::u16string_view m) {
    // Done by hand because AppendWithAttr sets only one attribute record. The copy is needed since
    // `at` may lie inside EntDim.
    const TJwwEntAttr copy = at;
    const int32_t before = EntDimN;
    A_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, m);
    if (EntDimN == before) return;
    TJwwEntDim& e = EntDim[static_cast<size_t>(EntDimN) - 1];
    e.att = copy;
    e.lin.att = copy;
    // For text kind 0 this colour stays. Kinds 1-10 get the table's colour back below, unlike in
    // A_Text, where at.Col always stands.
    e.txt.att = copy;
    // A numbered text kind keeps its own colour.
    if (e.txt.cn >= 1 && e.txt.cn <= 10)
        e.txt.att.Col = Mojisyu[static_cast<size_t>(e.txt.cn)].mc;
}

void TJGdata::A_Solid2(const TJwwEntAttr& at, double ax1, double ay1,
                       double ax2, double ay2) {
    // `at` sets only the attribute record; the fill colour of this and the other solids still
    // comes from w_SlCol.
    AppendWithAttr(at, EntSld2N, EntSld2,
                   [&] { A_Solid2(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Solid3(const TJwwEntAttr& at, double ax1, double ay1,
                       double ax2, double ay2, double ax3, double ay3) {
    AppendWithAttr(at, EntSld3N, EntSld3,
                   [&] { A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3); });
}

void TJGdata::A_Solid4(const TJwwEntAttr& at, double ax1, double ay1,
                       double ax2, double ay2, double ax3, double ay3,
                       double ax4, double ay4) {
    // Only a real quadrilateral takes `at`; a triangle it was reduced to
    // keeps the writer's current attributes.
    AppendWithAttr(at, EntSld4N, EntSld4,
                   [&] { A_Solid4(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4); });
}

void TJGdata::A_SolidC(const TJwwEntAttr& at, double ax, double ay, double ar,
                       double ah, double aka, double asa, double ada,
                       int32_t acod) {
    AppendWithAttr(at, EntSldCN, EntSldC,
                   [&] { A_SolidC(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_SolidD(const TJwwEntAttr& at, double ax, double ay, double ar,
                       double ah, double aka, double asa, double ada,
                       int32_t acod) {
    AppendWithAttr(at, EntSldEN, EntSldE,
                   [&] { A_SolidD(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_SolidO(const TJwwEntAttr& at, double ax, double ay, double ar,
                       double ah, double aka, double asa, double ada,
                       double ari) {
    AppendWithAttr(at, EntSldON, EntSldO,
                   [&] { A_SolidO(ax, ay, ar, ah, aka, asa, ada, ari); });
}

void TJGdata::A_SolidG(const TJwwEntAttr& at, double ax, double ay, double ar,
                       double ah, double aka, double asa, double ada,
                       double ari) {
    AppendWithAttr(at, EntSldGN, EntSldG,
                   [&] { A_SolidG(ax, ay, ar, ah, aka, asa, ada, ari); });
}
