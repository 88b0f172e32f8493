// What the dialog must look like, for the GUI tests of every view. Written
// down here on its own: a test must not read the layout table it checks.
#pragma once

#include <string_view>

namespace expected {

inline constexpr int kClientWidth = 471;
inline constexpr int kClientHeight = 206;

struct Rgb {
    int r, g, b;
};
inline constexpr Rgb kFormColour{192, 220, 192};
inline constexpr Rgb kMemoColour{187, 235, 244};

struct Control {
    std::string_view name;
    std::string_view parent;  // empty: the form itself
    int x, y, w, h;           // relative to the parent's client area
};

inline constexpr Control kControls[] = {
    {"Panel1", "", 0, 0, 471, 165},
    {"Panel2", "", 0, 165, 471, 41},
    {"Button1", "Panel2", 4, 4, 85, 35},
    {"Button2", "Panel2", 100, 4, 130, 35},
    {"LabelM", "Panel1", 1, 148, 469, 16},
    {"Label3", "Panel1", 88, 124, 30, 16},
    {"Memo1", "Panel1", 272, 8, 193, 137},
    {"GroupBox2", "Panel1", 8, 8, 249, 105},
    {"RadioButton1", "GroupBox2", 8, 24, 89, 17},
    {"RadioButton2", "GroupBox2", 112, 24, 113, 17},
    {"Label1", "GroupBox2", 112, 52, 38, 16},
    {"ComboBox1", "GroupBox2", 160, 48, 73, 24},
    {"Label2", "GroupBox2", 112, 76, 38, 16},
    {"Edit1", "GroupBox2", 160, 72, 73, 24},
    {"ComboBox2", "Panel1", 128, 120, 113, 24},
};

}  // namespace expected
