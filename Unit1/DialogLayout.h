// The dialog's layout, shared by every view: each control's kind, parent,
// place, caption and Tab stop, the client area and the two colours. The
// views add only what their toolkit needs on top.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "Unit1/DialogText.h"

namespace k327layout {

// The controls, in creation order: the order in which they are created
// is the window's Z order, and so also the Tab order.
enum class Ctl : int {
    Panel1,
    GroupBox2,
    RadioButton1,
    RadioButton2,
    Label1,
    ComboBox1,
    Label2,
    Edit1,
    Label3,
    ComboBox2,
    Memo1,
    LabelM,
    Panel2,
    Button1,
    Button2,
    Count
};

enum class Kind {
    Panel,
    GroupBox,
    RadioButton,
    Label,
    List,
    Edit,
    Memo,
    Button
};

struct TControl {
    Ctl id;
    std::string_view name;
    Kind kind;
    Ctl parent;      // Ctl::Count: the form itself
    int x, y, w, h;  // pixels at kLayoutDpi, relative to the parent's client
                     // area
    std::u16string_view caption;
    // Tab stops on it. Of the radio group only the checked button is a Tab
    // stop; the views move it there.
    bool tabStop;
};

inline constexpr int kClientWidth = 471;
inline constexpr int kClientHeight = 206;

// The dialog's font: its character height (without internal leading) in
// pixels at kLayoutDpi.
inline constexpr std::u16string_view kFontFace = u"Tahoma";
inline constexpr int kFontHeight = 13;

// The pixels of the table are those of a screen at 96 dots per inch. On a
// screen of another resolution a view multiplies every position and size
// by dpi / 96, rounded to the nearest pixel (halves away from zero).
inline constexpr int kLayoutDpi = 96;
constexpr int Scaled(int px, int dpi) {
    const long long n = static_cast<long long>(px) * dpi;
    const long long half = kLayoutDpi / 2;
    return static_cast<int>(n >= 0 ? (n + half) / kLayoutDpi
                                   : -((-n + half) / kLayoutDpi));
}

struct TColour {
    uint8_t r, g, b;
};
inline constexpr TColour kFormColour{192, 220, 192};  // form and panels
inline constexpr TColour kMemoColour{187, 235, 244};  // the memo's inside

inline constexpr std::array<TControl, static_cast<size_t>(Ctl::Count)>
    kControls = {{
        {Ctl::Panel1, "Panel1", Kind::Panel, Ctl::Count, 0, 0, 471, 165, u"",
         false},
        {Ctl::GroupBox2, "GroupBox2", Kind::GroupBox, Ctl::Panel1, 8, 8, 249,
         105, k327text::kGroupBox2, false},
        {Ctl::RadioButton1, "RadioButton1", Kind::RadioButton, Ctl::GroupBox2,
         8, 24, 89, 17, k327text::kRadioButton1, true},
        {Ctl::RadioButton2, "RadioButton2", Kind::RadioButton, Ctl::GroupBox2,
         112, 24, 113, 17, k327text::kRadioButton2, true},
        {Ctl::Label1, "Label1", Kind::Label, Ctl::GroupBox2, 112, 52, 38, 16,
         k327text::kLabel1, false},
        {Ctl::ComboBox1, "ComboBox1", Kind::List, Ctl::GroupBox2, 160, 48, 73,
         24, u"", true},
        {Ctl::Label2, "Label2", Kind::Label, Ctl::GroupBox2, 112, 76, 38, 16,
         k327text::kLabel2, false},
        {Ctl::Edit1, "Edit1", Kind::Edit, Ctl::GroupBox2, 160, 72, 73, 24, u"",
         true},
        {Ctl::Label3, "Label3", Kind::Label, Ctl::Panel1, 88, 124, 30, 16,
         k327text::kLabel3, false},
        {Ctl::ComboBox2, "ComboBox2", Kind::List, Ctl::Panel1, 128, 120, 113,
         24, u"", true},
        {Ctl::Memo1, "Memo1", Kind::Memo, Ctl::Panel1, 272, 8, 193, 137, u"",
         false},
        {Ctl::LabelM, "LabelM", Kind::Label, Ctl::Panel1, 1, 148, 469, 16, u"",
         false},
        {Ctl::Panel2, "Panel2", Kind::Panel, Ctl::Count, 0, 165, 471, 41, u"",
         false},
        {Ctl::Button1, "Button1", Kind::Button, Ctl::Panel2, 4, 4, 85, 35,
         k327text::kButton1, true},
        {Ctl::Button2, "Button2", Kind::Button, Ctl::Panel2, 100, 4, 130, 35,
         k327text::kButton2, true},
    }};

// The table is indexed by Ctl.
constexpr bool InCtlOrder() {
    for (size_t i = 0; i < kControls.size(); ++i)
        if (static_cast<size_t>(kControls[i].id) != i) return false;
    return true;
}
static_assert(InCtlOrder());

constexpr const TControl& Layout(Ctl c) {
    return kControls[static_cast<size_t>(c)];
}

}  // namespace k327layout
