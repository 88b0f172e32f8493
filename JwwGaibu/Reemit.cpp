// Re-emission: every entity of the container written back as commands,
// with optional overrides of its attributes. Nothing here writes a line
// itself; the attribute and entity commands do, with their own change
// tracking and refusals.
#include <algorithm>
#include <utility>
#include <vector>

#include "JwwGaibu/CommandRules.h"
#include "JwwGaibu/JwwGaibu.h"
#include "MyFunc/MyFunc.h"

namespace {

// An override replaces the entity's own value unless it is -1.
int32_t Pick(int32_t override, int32_t own) {
    return override == -1 ? own : override;
}

// Layer group and layer overrides apply only in 0..15.
int32_t PickLayer(int32_t override, int32_t own) {
    return (override >= 0 && override <= 15) ? override : own;
}

// The element `no` of a kind's array, or nullptr when the index entry
// points outside what the container holds (a caller may have edited the
// public fields, or freed the arrays).
template <class Rec>
const Rec* At(const std::vector<Rec>& array, int32_t count, int32_t no) {
    if (no < 0 || no >= count || static_cast<size_t>(no) >= array.size())
        return nullptr;
    return &array[static_cast<size_t>(no)];
}

// Entries of the index that can be read.
int32_t IndexLength(const TJGdata& g) {
    return std::clamp<int32_t>(g.EntN, 0, static_cast<int32_t>(g.EntNo.size()));
}

// The line that index position `pos` names, or nullptr for any other kind.
const TJwwEntLine* LineAt(const TJGdata& g, int32_t pos) {
    if (pos < 0 || pos >= IndexLength(g)) return nullptr;
    const TJwwEntNo& e = g.EntNo[static_cast<size_t>(pos)];
    if (e.yn != JwwKind::Line) return nullptr;
    return At(g.EntLine, g.EntLineN, e.no);
}

// A count that knows its remainder by 100 without a division.
struct Count {
    int64_t n = 0;
    int32_t rest = 0;  // n % 100

    void operator++() {
        ++n;
        if (++rest == 100) rest = 0;
    }
};

// The key is polled every hundred entities, from the first on.
bool EscPoll(const Count& i) { return i.rest == 0 && EscPressed(); }

// Tells the listener, if any, every hundred entities and at the end.
void Tell(TJwwProgress* progress, const Count& done, int64_t total) {
    if (progress && (done.rest == 0 || done.n == total))
        progress->Step(TJwwStage::Reemitting, done.n, total);
}

void Tell(TJwwProgress* progress, int64_t done, int64_t total) {
    if (progress && (done % 100 == 0 || done == total))
        progress->Step(TJwwStage::Reemitting, done, total);
}

// Layer group, layer, colour, line type and width of a line, a circle or
// an arc.
void SendLineAttributes(TJGdata& w, const TJwwEntAttr& att, int32_t a1,
                        int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
    using Send = jww::SendIfChanged;
    Send::LGrp(w, PickLayer(a1, att.LGrp));
    Send::Lay(w, PickLayer(a2, att.Lay));
    Send::Col(w, Pick(a3, att.Col));
    Send::Ltp(w, Pick(a4, att.Ltp));
    Send::Wid(w, Pick(a5, att.Wid));
}

}  // namespace

void TJGdata::StopJwwGaibu() {
    t_MemN = 0;
    t_Mem = {};
}

// --- one entity ------------------------------------------------------------

void TJGdata::S_EntOne(int32_t yn, int32_t no, int32_t a1, int32_t a2,
                       int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                       int32_t a7, int32_t a8) {
    // clang-format off
    switch (yn) {
        case JwwKind::Line:   return S_EntLine(no, a1, a2, a3, a4, a5);
        case JwwKind::Circle: return S_EntCirc(no, a1, a2, a3, a4, a5);
        case JwwKind::Arc:    return S_EntArc(no, a1, a2, a3, a4, a5);
        case JwwKind::Text:   return S_EntText(no, a1, a2, a6, a7);
        case JwwKind::Pnt:    return S_EntPnt(no, a1, a2, a3, a5);
        case JwwKind::Mark:   return S_EntMark(no, a1, a2, a3, a5);
        case JwwKind::Dim:    return S_EntDim(no, a1, a2, a3, a4, a5, a6, a7);
        case JwwKind::Sld2:   return S_EntSld2(no, a1, a2, a3, a8, a5);
        case JwwKind::Sld3:   return S_EntSld3(no, a1, a2, a3, a8);
        case JwwKind::Sld4:   return S_EntSld4(no, a1, a2, a3, a8);
        case JwwKind::SldC:   return S_EntSldC(no, a1, a2, a3, a8);
        case JwwKind::SldE:   return S_EntSldE(no, a1, a2, a3, a8, a5);
        case JwwKind::SldO:   return S_EntSldO(no, a1, a2, a3, a8);
        case JwwKind::SldG:   return S_EntSldG(no, a1, a2, a3, a8);
        default:              return;  // blocks and unknown kinds: nothing
    }
    // clang-format on
}

// Every operation begins with layer group and layer, and ends with the
// entity's flags right before its own command.

void TJGdata::S_EntLine(int32_t no, int32_t a1, int32_t a2, int32_t a3,
                        int32_t a4, int32_t a5) {
    const TJwwEntLine* r = At(EntLine, EntLineN, no);
    if (r == nullptr) return;
    SendLineAttributes(*this, r->att, a1, a2, a3, a4, a5);
    jww::SendIfChanged::Attr(*this, r->att.Attr);
    S_Line(r->x1, r->y1, r->x2, r->y2);
}

// A line that may belong to a curve: "pl" opens the curve's block before
// its first line; the block is closed after the line unless the next line
// to be written (at look-ahead position p + 1) belongs to the same curve.
void TJGdata::S_EntPLine(int32_t no, int32_t p, int32_t& k, int32_t a1,
                         int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
    const TJwwEntLine* r = At(EntLine, EntLineN, no);
    if (r == nullptr) return;
    SendLineAttributes(*this, r->att, a1, a2, a3, a4, a5);
    if (r->CrvNo > 0 && r->CrvNo != k) {
        S_PLineStart();
        k = r->CrvNo;
    }
    jww::SendIfChanged::Attr(*this, r->att.Attr);
    S_Line(r->x1, r->y1, r->x2, r->y2);
    const TJwwEntLine* next = p < EntN ? LineAt(*this, p + 1) : nullptr;
    if (k > 0 && next != nullptr && next->CrvNo == k) return;
    if (k > 0) S_PLineEnd();
    k = 0;
}

void TJGdata::S_EntCirc(int32_t no, int32_t a1, int32_t a2, int32_t a3,
                        int32_t a4, int32_t a5) {
    const TJwwEntCircle* r = At(EntCirc, EntCircN, no);
    if (r == nullptr) return;
    SendLineAttributes(*this, r->att, a1, a2, a3, a4, a5);
    jww::SendIfChanged::Attr(*this, r->att.Attr);
    S_Circle(r->cx, r->cy, r->cr);
}

void TJGdata::S_EntArc(int32_t no, int32_t a1, int32_t a2, int32_t a3,
                       int32_t a4, int32_t a5) {
    const TJwwEntArc* r = At(EntArc, EntArcN, no);
    if (r == nullptr) return;
    SendLineAttributes(*this, r->att, a1, a2, a3, a4, a5);
    jww::SendIfChanged::Attr(*this, r->att.Attr);
    S_Arc(r->cx, r->cy, r->cr, r->sa, r->ea, r->he, r->ka);
}

namespace {

// Text kind of a text or dimension text: its own, or with a text colour
// override the free kind 0 with its own sizes and that colour.
void SendTextStyle(TJGdata& w, const TJwwEntText& t, int32_t a6, int32_t a7) {
    if (a6 == -1)
        jww::SendIfChanged::Mjs(w, t.cn, t.mw, t.mh, t.md, t.att.Col);
    else
        jww::SendIfChanged::Mjs(w, 0, t.mw, t.mh, t.md, a6);
    jww::SendIfChanged::Mbs(w, Pick(a7, t.cc));
    jww::SendIfChanged::Font(w, t.fo);
}

}  // namespace

void TJGdata::S_EntText(int32_t no, int32_t a1, int32_t a2, int32_t a6,
                        int32_t a7) {
    const TJwwEntText* r = At(EntText, EntTextN, no);
    if (r == nullptr) return;
    jww::SendIfChanged::LGrp(*this, PickLayer(a1, r->att.LGrp));
    jww::SendIfChanged::Lay(*this, PickLayer(a2, r->att.Lay));
    SendTextStyle(*this, *r, a6, a7);
    jww::SendIfChanged::Attr(*this, r->att.Attr);
    S_Text(r->no, r->x1, r->y1, r->x2, r->y2, r->st);
}

void TJGdata::S_EntPnt(int32_t no, int32_t a1, int32_t a2, int32_t a3,
                       int32_t a5) {
    const TJwwEntPnt* r = At(EntPnt, EntPntN, no);
    if (r == nullptr) return;
    jww::SendIfChanged::LGrp(*this, PickLayer(a1, r->att.LGrp));
    jww::SendIfChanged::Lay(*this, PickLayer(a2, r->att.Lay));
    S_PCol(Pick(a3, r->att.Col), 0);
    jww::SendIfChanged::Wid(*this, Pick(a5, r->att.Wid));
    jww::SendIfChanged::Attr(*this, r->att.Attr);
    S_Ten(r->px, r->py);
}

void TJGdata::S_EntMark(int32_t no, int32_t a1, int32_t a2, int32_t a3,
                        int32_t a5) {
    const TJwwEntMark* r = At(EntMark, EntMarkN, no);
    if (r == nullptr) return;
    jww::SendIfChanged::LGrp(*this, PickLayer(a1, r->att.LGrp));
    jww::SendIfChanged::Lay(*this, PickLayer(a2, r->att.Lay));
    S_PCol(Pick(a3, r->att.Col), 0);
    jww::SendIfChanged::Wid(*this, Pick(a5, r->att.Wid));
    jww::SendIfChanged::Attr(*this, r->att.Attr);
    S_Mark(r->px, r->py, r->bai, r->ang, r->cod);
}

void TJGdata::S_EntDim(int32_t no, int32_t a1, int32_t a2, int32_t a3,
                       int32_t a4, int32_t a5, int32_t a6, int32_t a7) {
    const TJwwEntDim* r = At(EntDim, EntDimN, no);
    if (r == nullptr) return;
    // Layers from the dimension's own attributes, line attributes from its
    // line part, text style from its text part.
    jww::SendIfChanged::LGrp(*this, PickLayer(a1, r->att.LGrp));
    jww::SendIfChanged::Lay(*this, PickLayer(a2, r->att.Lay));
    jww::SendIfChanged::Col(*this, Pick(a3, r->lin.att.Col));
    jww::SendIfChanged::Ltp(*this, Pick(a4, r->lin.att.Ltp));
    jww::SendIfChanged::Wid(*this, Pick(a5, r->lin.att.Wid));
    SendTextStyle(*this, r->txt, a6, a7);
    jww::SendIfChanged::Attr(*this, r->att.Attr);
    S_Dim(r->lin.x1, r->lin.y1, r->lin.x2, r->lin.y2, r->txt.x1, r->txt.y1,
          r->txt.x2, r->txt.y2, r->txt.st);
}

namespace {

// Colour of a solid: its own (the solid colour value when its colour number
// is 10), or the override, where 10 selects the solid colour `a8`.
void SendSolidColour(TJGdata& w, const TJwwEntAttr& att, int32_t color,
                     int32_t a3, int32_t a8) {
    if (a3 == -1) {
        if (att.Col == 10)
            w.S_SCol(color);
        else
            w.S_Col(att.Col, 0);
    } else if (a3 == 10) {
        w.S_SCol(a8);
    } else {
        w.S_Col(a3, 0);
    }
}

}  // namespace

void TJGdata::S_EntSld2(int32_t no, int32_t a1, int32_t a2, int32_t a3,
                        int32_t a8, int32_t a5) {
    const TJwwEntSld2* r = At(EntSld2, EntSld2N, no);
    if (r == nullptr) return;
    jww::SendIfChanged::LGrp(*this, PickLayer(a1, r->att.LGrp));
    jww::SendIfChanged::Lay(*this, PickLayer(a2, r->att.Lay));
    SendSolidColour(*this, r->att, r->Color, a3, a8);
    jww::SendIfChanged::Wid(*this, Pick(a5, r->att.Wid));
    jww::SendIfChanged::Attr(*this, r->att.Attr);
    S_Solid2(r->x1, r->y1, r->x2, r->y2);
}

void TJGdata::S_EntSld3(int32_t no, int32_t a1, int32_t a2, int32_t a3,
                        int32_t a8) {
    const TJwwEntSld3* r = At(EntSld3, EntSld3N, no);
    if (r == nullptr) return;
    jww::SendIfChanged::LGrp(*this, PickLayer(a1, r->att.LGrp));
    jww::SendIfChanged::Lay(*this, PickLayer(a2, r->att.Lay));
    SendSolidColour(*this, r->att, r->Color, a3, a8);
    jww::SendIfChanged::Attr(*this, r->att.Attr);
    S_Solid3(r->x1, r->y1, r->x2, r->y2, r->x3, r->y3);
}

void TJGdata::S_EntSld4(int32_t no, int32_t a1, int32_t a2, int32_t a3,
                        int32_t a8) {
    const TJwwEntSld4* r = At(EntSld4, EntSld4N, no);
    if (r == nullptr) return;
    jww::SendIfChanged::LGrp(*this, PickLayer(a1, r->att.LGrp));
    jww::SendIfChanged::Lay(*this, PickLayer(a2, r->att.Lay));
    SendSolidColour(*this, r->att, r->Color, a3, a8);
    jww::SendIfChanged::Attr(*this, r->att.Attr);
    S_Solid4(r->x1, r->y1, r->x2, r->y2, r->x3, r->y3, r->x4, r->y4);
}

void TJGdata::S_EntSldC(int32_t no, int32_t a1, int32_t a2, int32_t a3,
                        int32_t a8) {
    const TJwwEntSldC* r = At(EntSldC, EntSldCN, no);
    if (r == nullptr) return;
    jww::SendIfChanged::LGrp(*this, PickLayer(a1, r->att.LGrp));
    jww::SendIfChanged::Lay(*this, PickLayer(a2, r->att.Lay));
    SendSolidColour(*this, r->att, r->Color, a3, a8);
    jww::SendIfChanged::Attr(*this, r->att.Attr);
    S_SolidC(r->cx, r->cy, r->cr, r->he, r->ka, r->sa, r->da, r->fl);
}

void TJGdata::S_EntSldE(int32_t no, int32_t a1, int32_t a2, int32_t a3,
                        int32_t a8, int32_t a5) {
    const TJwwEntSldC* r = At(EntSldE, EntSldEN, no);
    if (r == nullptr) return;
    jww::SendIfChanged::LGrp(*this, PickLayer(a1, r->att.LGrp));
    jww::SendIfChanged::Lay(*this, PickLayer(a2, r->att.Lay));
    SendSolidColour(*this, r->att, r->Color, a3, a8);
    jww::SendIfChanged::Wid(*this, Pick(a5, r->att.Wid));
    jww::SendIfChanged::Attr(*this, r->att.Attr);
    S_SolidD(r->cx, r->cy, r->cr, r->he, r->ka, r->sa, r->da, r->fl);
}

void TJGdata::S_EntSldO(int32_t no, int32_t a1, int32_t a2, int32_t a3,
                        int32_t a8) {
    const TJwwEntSldD* r = At(EntSldO, EntSldON, no);
    if (r == nullptr) return;
    jww::SendIfChanged::LGrp(*this, PickLayer(a1, r->att.LGrp));
    jww::SendIfChanged::Lay(*this, PickLayer(a2, r->att.Lay));
    SendSolidColour(*this, r->att, r->Color, a3, a8);
    jww::SendIfChanged::Attr(*this, r->att.Attr);
    S_SolidO(r->cx, r->cy, r->cr, r->he, r->ka, r->sa, r->da, r->ri);
}

void TJGdata::S_EntSldG(int32_t no, int32_t a1, int32_t a2, int32_t a3,
                        int32_t a8) {
    const TJwwEntSldD* r = At(EntSldG, EntSldGN, no);
    if (r == nullptr) return;
    jww::SendIfChanged::LGrp(*this, PickLayer(a1, r->att.LGrp));
    jww::SendIfChanged::Lay(*this, PickLayer(a2, r->att.Lay));
    SendSolidColour(*this, r->att, r->Color, a3, a8);
    jww::SendIfChanged::Attr(*this, r->att.Attr);
    S_SolidG(r->cx, r->cy, r->cr, r->he, r->ka, r->sa, r->da, r->ri);
}

// --- the whole container -----------------------------------------------------

void TJGdata::S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                       int32_t a5, int32_t a6, int32_t a7, int32_t a8) {
    if (Zusun) SendMem(u"bz");
    const int32_t n = IndexLength(*this);
    Count done;
    for (int32_t i = 0; i < n; ++i, ++done) {
        if (EscPoll(done)) {
            StopJwwGaibu();
            break;
        }
        Tell(w_Progress, done, n);
        const TJwwEntNo e = EntNo[static_cast<size_t>(i)];
        S_EntOne(e.yn, e.no, a1, a2, a3, a4, a5, a6, a7, a8);
    }
    Tell(w_Progress, n, n);
    S_LGrp(CurLGrp);
    S_Lay(CurLay);
}

void TJGdata::S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                        int32_t a5, int32_t a6, int32_t a7, int32_t a8) {
    if (Zusun) SendMem(u"bz");
    const int32_t n = IndexLength(*this);
    // At least a line per entity: room for them at once, so that a large
    // selection's answer is not copied while it grows.
    ReserveMem(static_cast<size_t>(n));
    bool stopped = false;

    // First pass: everything but the curve lines, in index order; the curve
    // lines are collected as (curve number, index position).
    std::vector<std::pair<int32_t, int32_t>> curveLines;
    Count seen;  // entities looked at
    Count sent;  // of them sent so far: the curve lines come later
    for (int32_t i = 0; i < n; ++i, ++seen) {
        if (EscPoll(seen)) {
            stopped = true;
            break;
        }
        Tell(w_Progress, sent, n);
        const TJwwEntNo e = EntNo[static_cast<size_t>(i)];
        if (e.yn == JwwKind::Line) {
            const TJwwEntLine* line = At(EntLine, EntLineN, e.no);
            if (line != nullptr && line->CrvNo > 0) {
                curveLines.emplace_back(line->CrvNo, i);
                continue;
            }
            int32_t open = 0;
            S_EntPLine(e.no, i, open, a1, a2, a3, a4, a5);
        } else {
            S_EntOne(e.yn, e.no, a1, a2, a3, a4, a5, a6, a7, a8);
        }
        ++sent;
    }

    // Second pass: one block per curve, in increasing curve number, each
    // with its lines in index order. Sorting the collected pairs gives the
    // same order as scanning the index once per curve number, in
    // O(n log n); a file read from the host numbers its curves in the
    // order they come, so the pairs are mostly in order already. Each line
    // is written with the look-ahead position just before the next line
    // of its curve, which keeps the block open.
    if (!stopped && !curveLines.empty()) {
        if (!std::is_sorted(curveLines.begin(), curveLines.end()))
            std::sort(curveLines.begin(), curveLines.end());
        const size_t m = curveLines.size();
        for (size_t j = 0; j < m; ++j) {
            const auto [crv, pos] = curveLines[j];
            const bool first = j == 0 || curveLines[j - 1].first != crv;
            // The key is polled once per curve; a curve number that no line
            // carries would write nothing, so it is not polled for.
            if (first && EscPressed()) {
                stopped = true;
                break;
            }
            Tell(w_Progress, n - static_cast<int64_t>(m - j), n);
            int32_t open = first ? 0 : crv;
            const bool more = j + 1 < m && curveLines[j + 1].first == crv;
            const int32_t lookAhead =
                more ? curveLines[j + 1].second - 1 : n + 1;
            S_EntPLine(EntNo[static_cast<size_t>(pos)].no, lookAhead, open, a1,
                       a2, a3, a4, a5);
        }
    }

    if (stopped)
        StopJwwGaibu();
    else
        Tell(w_Progress, n, n);
    S_LGrp(CurLGrp);
    S_Lay(CurLay);
}
