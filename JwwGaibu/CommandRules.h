// What a command accepts and how it normalises its arguments. The command
// writer (S_) and the builder (A_) both follow these rules, so that a
// built entity and the command that sends it agree; a rule changed here
// changes both.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "JwwGaibu/JwwGaibu.h"
#include "MyFunc/MyFunc.h"

namespace jww {

// --- attributes --------------------------------------------------------------

// The change rule of every tracked attribute command: a line is sent when
// it is forced (the first after S_Init) or its value is not the one sent
// last.
template <class T>
bool Sends(bool force, const T& lastSent, const T& value) {
    return force || !(value == lastSent);
}

// Whether two texts hold the same units: compared as bytes, which is all
// an equality needs.
inline bool SameUnits(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           (a.empty() ||
            std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
}

// A layer group or layer 0-15; the commands report any other.
inline bool IsLayer(int32_t v) { return v >= 0 && v <= 15; }

// A line width: -1 is the host's current width, anything outside 0-30000
// is 0.
inline int32_t LineWidth(int32_t wid, int32_t current) {
    if (wid == -1) wid = current;
    return (wid < 0 || wid > 30000) ? 0 : wid;
}

// A text kind 0-10 with the free size and colour that kind 0 carries.
struct TextKindChoice {
    int32_t mjs;
    double mw, mh, md;
    int32_t col;
};

// A kind outside 0-10 is the host's current kind, with the current free
// size and colour when that kind is 0.
inline TextKindChoice TextKindOrCurrent(TextKindChoice k, const TJGdata& g) {
    if (k.mjs >= 0 && k.mjs <= 10) return k;
    if (g.CurMjs != 0) return {g.CurMjs, k.mw, k.mh, k.md, k.col};
    return {g.CurMjs, g.CurMjsW, g.CurMjsH, g.CurMjsD, g.CurMjsC};
}

// A text base point 0-8; anything else is 0.
inline int32_t TextBase(int32_t mbs) {
    return (mbs >= 0 && mbs <= 8) ? mbs : 0;
}

// An empty font name or "<>" is the host's current font.
inline std::u16string_view FontOrCurrent(std::u16string_view fnt,
                                         const std::u16string& current) {
    const bool isCurrent = fnt.empty() ||
                          (fnt.size() == 2 && fnt[0] == u'<' && fnt[1] == u'>');
    return isCurrent ? std::u16string_view(current) : fnt;
}

// A solid colour is an RGB value 0-0xFFFFFF; anything else is 0.
inline int32_t SolidColour(int32_t col) {
    return (col < 0 || col > 0xFFFFFF) ? 0 : col;
}

// The same from its parts; a part outside 0-255 is 0.
inline int32_t SolidColour(int32_t r, int32_t g, int32_t b) {
    const auto part = [](int32_t c) { return (c < 0 || c > 255) ? 0 : c; };
    return SolidColour(MakeRGB(part(r), part(g), part(b)));
}

// The attribute bits of z1 ... z5 (1, 2, 4, 8, 16); z4 and z5 exclude each
// other, and z5 wins.
inline int32_t AttrBits(int32_t att) {
    int32_t bits = att & (1 | 2 | 4 | 16);
    if ((att & 8) != 0 && (att & 16) == 0) bits |= 8;
    return bits;
}

// --- points, markers and texts
// -------------------------------------------------

// Points within 1e-10 (strictly) on both axes are one point.
inline bool Coincide(double x1, double y1, double x2, double y2) {
    return std::fabs(x1 - x2) < 1e-10 && std::fabs(y1 - y2) < 1e-10;
}

// A text's second pair is a direction; at most 1e-10 on both axes is none.
inline bool NoDirection(double x2, double y2) {
    return std::fabs(x2) <= 1e-10 && std::fabs(y2) <= 1e-10;
}

// A text of spaces only is no text: StripSpaces would leave nothing of it
// (it drops controls, spaces and ideographic spaces). Looked at in place,
// and mostly decided by the first unit.
inline bool IsBlank(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char16_t c) { return c <= u' ' || c == u'\u3000'; });
}

// A marker code outside -7 ... 11 is -3; a scale of at most 1e-10 is 1.
inline int32_t MarkCode(int32_t cod) {
    return (cod < -7 || cod > 11) ? -3 : cod;
}
inline double MarkScale(double bai) {
    return std::fabs(bai) <= 1e-10 ? 1.0 : bai;
}

// The attribute commands of an entity that usually repeats the attributes
// of the one before: the call is made only when it would send a line or
// report a mistake, so the usual repeat costs a comparison. Each call
// stays what the command itself does.
struct SendIfChanged {
    static void LGrp(TJGdata& w, int32_t lgrp) {
        if (!IsLayer(lgrp) || Sends(w.w_FlgLGrp, w.w_LGrp, lgrp)) w.S_LGrp(lgrp);
    }
    static void Lay(TJGdata& w, int32_t lay) {
        if (!IsLayer(lay) || Sends(w.w_FlgLay, w.w_Lay, lay)) w.S_Lay(lay);
    }
    // Colour and line type as the host's own numbers (mode 0).
    static void Col(TJGdata& w, int32_t col) {
        if (Sends(w.w_FlgCol, w.w_Col, col)) w.S_Col(col, 0);
    }
    static void Ltp(TJGdata& w, int32_t ltp) {
        if (Sends(w.w_FlgLtp, w.w_Ltp, ltp)) w.S_Ltp(ltp, 0);
    }
    static void Wid(TJGdata& w, int32_t wid) {
        if (w.WidF && Sends(w.w_FlgWid, w.w_Wid, LineWidth(wid, w.CurWid)))
            w.S_Wid(wid);
    }
    // Whether S_Mjs sends the kind (already normalised): a new kind, or
    // for the free kind 0 a new size or colour.
    static bool MjsSends(const TJGdata& w, const TextKindChoice& k) {
        const bool freeSizeChanged =
            k.mjs == 0 && (k.mw != w.w_MjsW || k.mh != w.w_MjsH ||
                           k.md != w.w_MjsD || k.col != w.w_MjsC);
        return w.w_FlgMjs || k.mjs != w.w_Mjs || freeSizeChanged;
    }
    // A text kind with the host's own colour number (mode 0).
    static void Mjs(TJGdata& w, int32_t mjs, double mw, double mh, double md,
                    int32_t col) {
        if (MjsSends(w, TextKindOrCurrent({mjs, mw, mh, md, col}, w)))
            w.S_Mjs(mjs, mw, mh, md, col, 0);
    }
    static void Mbs(TJGdata& w, int32_t mbs) {
        if (Sends(w.w_FlgMbs, w.w_Mbs, TextBase(mbs))) w.S_Mbs(mbs);
    }
    static void Font(TJGdata& w, std::u16string_view fnt) {
        const std::u16string_view name = FontOrCurrent(fnt, w.CurFont);
        if (name.empty() || w.w_FlgFont || !SameUnits(name, w.w_Font))
            w.S_Font(fnt);
    }
    static void Attr(TJGdata& w, int32_t att) {
        if (AttrBits(att) != 0) w.S_Attr(att);
    }
};

}  // namespace jww
