// Attribute commands: each line is sent only when its value changes or
// its force flag is set; tool numbering of colours and line types.
#include <array>
#include <cstdint>
#include <string>

#include "JwwGaibu/CommandRules.h"
#include "JwwGaibu/JwwGaibu.h"
#include "JwwGaibu/WriterLine.h"
#include "MyFunc/MyFunc.h"

namespace {

// The change rule shared by every tracked command: true when the line must
// be written, and then the value is remembered and the force flag cleared.
template <class T>
bool TakeIfChanged(bool& force, T& lastSent, const T& value) {
    if (!jww::Sends(force, lastSent, value)) return false;
    lastSent = value;
    force = false;
    return true;
}

// Word + upper-case hexadecimal of the value taken as unsigned 32 bits.
std::u16string HexLine(std::u16string_view word, int32_t value) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    auto v = static_cast<uint32_t>(value);
    char16_t digits[8];
    int n = 0;
    do {
        digits[n++] = kDigits[v & 0xF];
        v >>= 4;
    } while (v != 0);
    std::u16string line(word);
    while (n > 0) line += digits[--n];
    return line;
}

// Display colours of the host colour numbers 1-9 and 101-116.
struct DisplayColour {
    int32_t col, r, g, b;
};
constexpr std::array<DisplayColour, 25> kDisplayColours = {{
    {1, 0, 192, 192},     {2, 0, 0, 0},        {3, 0, 192, 0},
    {4, 192, 192, 0},     {5, 192, 0, 192},    {6, 0, 0, 255},
    {7, 0, 128, 128},     {8, 255, 0, 128},    {9, 255, 128, 255},
    {101, 0, 0, 0},       {102, 255, 0, 0},    {103, 0, 255, 0},
    {104, 0, 0, 255},     {105, 255, 255, 0},  {106, 255, 0, 255},
    {107, 0, 255, 255},   {108, 0, 0, 0},      {109, 192, 0, 128},
    {110, 192, 128, 64},  {111, 255, 128, 0},  {112, 128, 192, 128},
    {113, 0, 128, 255},   {114, 128, 64, 255}, {115, 192, 192, 192},
    {116, 128, 128, 128},
}};

// Adds in 32-bit arithmetic that wraps, as the host's integers do, so that
// no tool number overflows.
int32_t WrappingAdd(int32_t v, uint32_t add) {
    return static_cast<int32_t>(static_cast<uint32_t>(v) + add);
}

}  // namespace

int32_t TJGdata::GetColNo(int32_t c) const {
    if (c <= 0) return CurCol;
    if (c <= 9) return c;
    return WrappingAdd(c, 91);
}

int32_t TJGdata::GetLtpNo(int32_t t) const {
    if (t <= 0) return CurLtp;
    if (t <= 9) return t;
    if (t <= 18) return t + 1;
    return WrappingAdd(t, 12);
}

int32_t TJGdata::GetColorDisp(int32_t col) {
    for (const auto& d : kDisplayColours) {
        if (d.col == col) return MakeRGB(d.r, d.g, d.b);
    }
    return 0;
}

void TJGdata::S_LGrp(int32_t lgrp) {
    if (!jww::IsLayer(lgrp))
        Mistake(TJwwWriteMistake::LayerOutOfRange, u"S_LGrp", lgrp, u"");
    if (!TakeIfChanged(w_FlgLGrp, w_LGrp, lgrp)) return;
    SendLine(HexLine(u"lg", lgrp));
    w_FlgLay = true;  // a layer number only means something in its group
}

void TJGdata::S_Lay(int32_t lay) {
    if (!jww::IsLayer(lay))
        Mistake(TJwwWriteMistake::LayerOutOfRange, u"S_Lay", lay, u"");
    if (TakeIfChanged(w_FlgLay, w_Lay, lay)) {
        SendLine(HexLine(u"ly", lay));
    }
}

void TJGdata::S_Col(int32_t col, int32_t mode) {
    if (mode == 1) col = GetColNo(col);
    if (!TakeIfChanged(w_FlgCol, w_Col, col)) return;
    SendWritten(jww::WordAndInt(u"lc", col));
    w_FlgSCol = false;
}

void TJGdata::S_Ltp(int32_t ltp, int32_t mode) {
    if (mode == 1) ltp = GetLtpNo(ltp);
    if (TakeIfChanged(w_FlgLtp, w_Ltp, ltp)) {
        SendWritten(jww::WordAndInt(u"lt", ltp));
    }
}

void TJGdata::S_Wid(int32_t wid) {
    if (!WidF) return;  // the host's file had no widths: send none either
    wid = jww::LineWidth(wid, CurWid);
    if (TakeIfChanged(w_FlgWid, w_Wid, wid)) {
        SendWritten(jww::WordAndInt(u"lw", wid));
    }
}

void TJGdata::S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col,
                    int32_t mode) {
    if (mode == 1) col = GetColNo(col);
    const jww::TextKindChoice k =
        jww::TextKindOrCurrent({mjs, mw, mh, md, col}, *this);
    mjs = k.mjs, mw = k.mw, mh = k.mh, md = k.md, col = k.col;
    if (!jww::SendIfChanged::MjsSends(*this, k)) return;

    if (mjs == 0) {
        const auto numbers = jww::Numbers(u"cn0", mw, mh, md);
        SendWritten(jww::Line(numbers.most + jww::kSpacedIntMost,
                              [&](char16_t* p) {
                                  return jww::PutSpacedInt(numbers(p), col);
                              }));
        w_MjsW = mw;
        w_MjsH = mh;
        w_MjsD = md;
        w_MjsC = col;
    } else {
        // 1-10 name a text kind; a kind still out of range (the host's own
        // current one) is passed on as it came.
        SendWritten(jww::WordAndInt(u"cn", mjs));
    }
    w_Mjs = mjs;
    w_FlgMjs = false;
}

void TJGdata::S_Mbs(int32_t mbs) {
    mbs = jww::TextBase(mbs);
    if (TakeIfChanged(w_FlgMbs, w_Mbs, mbs)) {
        SendWritten(jww::WordAndInt(u"cc", mbs));
    }
}

void TJGdata::S_Font(std::u16string_view fnt) {
    // Looked at in place: the usual call repeats the font last sent.
    const std::u16string_view name = jww::FontOrCurrent(fnt, CurFont);
    if (name.empty()) Mistake(TJwwWriteMistake::EmptyFont, u"S_Font", 0, fnt);
    if (!w_FlgFont && jww::SameUnits(name, w_Font)) return;
    w_Font = name;
    w_FlgFont = false;
    static constexpr std::u16string_view kWord = u"cn\"$";
    SendWritten(jww::Line(kWord.size() + w_Font.size(), [this](char16_t* p) {
        return jww::Put(jww::Put(p, kWord), w_Font);
    }));
}

void TJGdata::S_PCol(int32_t col, int32_t mode) {
    if (mode == 1) col = GetColNo(col);
    if (TakeIfChanged(w_FlgPCol, w_PtCol, col)) {
        SendWritten(jww::WordAndInt(u"pn", col));
    }
}

void TJGdata::S_SCol(int32_t col) {
    col = jww::SolidColour(col);
    // A solid colour is line colour 10 with its RGB value, so it is also
    // sent whenever the line colour state is not already 10.
    if (!w_FlgCol && w_Col == 10 && !w_FlgSCol && col == w_SlCol) return;
    SendWritten(jww::WordAndInt(u"lc10 ", col));
    w_SlCol = col;
    w_FlgSCol = false;
    w_Col = 10;
    w_FlgCol = false;
}

void TJGdata::S_SColRGB(int32_t r, int32_t g, int32_t b) {
    S_SCol(jww::SolidColour(r, g, b));
}

void TJGdata::S_Attr(int32_t att) {
    static constexpr std::array<std::u16string_view, 5> kWords = {
        u"z1", u"z2", u"z3", u"z4", u"z5"};
    const int32_t bits = jww::AttrBits(att);
    if (bits == 0) return;  // the usual entity: no attribute line
    for (size_t k = 0; k < kWords.size(); ++k)
        if (bits & (1 << k)) SendLine(std::u16string(kWords[k]));
}

void TJGdata::S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5) {
    S_Attr((at1 ? 1 : 0) | (at2 ? 2 : 0) | (at3 ? 4 : 0) | (at4 ? 8 : 0) |
           (at5 ? 16 : 0));
}

void TJGdata::S_Attr(int32_t at1, int32_t at2, int32_t at3, int32_t at4,
                     int32_t at5) {
    S_Attr(at1 != 0, at2 != 0, at3 != 0, at4 != 0, at5 != 0);
}
