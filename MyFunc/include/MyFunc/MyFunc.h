/// @file
/// The helpers shared by the exchange library and its programs: numbers as
/// the host's text, text slicing by 0-based positions, character classes,
/// file and keyboard queries, the packing of a colour. Texts are UTF-16
/// code units; every position is 0-based. No function throws: an
/// unreadable number reads as 0, a failed file operation answers false.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "MyFunc/Platform.h"

/// One served base point of a placement run (the marker tool's list).
struct T1pField {
    double x = 0.0;    ///< The base point's x.
    double y = 0.0;    ///< The base point's y.
    int32_t mode = 0;  ///< Never set or read; stays 0.
};

/// @name Numbers as text
/// The exact forms the host reads and writes: integers in plain decimal,
/// reals in the general form of at most 15 significant digits with "."
/// (1E-5 outside 0.0001 <= |v| < 1E15), whatever the machine's locale.
///@{
/// The integer a text spells: decimal, or hexadecimal after `$`, `x` or
/// `0x`; 0 for an empty or unreadable text.
int32_t TextToInt(const std::u16string& s);
/// Decimal digits, `-` before a negative value.
std::u16string IntToText(int32_t v);
/// The real a text spells; 0 for an empty or unreadable text.
double TextToFloat(const std::u16string& s);
/// The general form of up to 15 significant digits (`0.5`, `1E-5`).
std::u16string FloatToText(double v);
/// TextToInt over a view (same rules).
int32_t TextToInt(std::u16string_view s);
/// TextToFloat over a view (same rules).
double TextToFloat(std::u16string_view s);
/// TextToInt for a literal (a plain u"..." would match both forms above).
int32_t TextToInt(const char16_t* s);
/// TextToFloat for a literal.
double TextToFloat(const char16_t* s);
///@}

/// The distance between (x1, y1) and (x2, y2).
double PointDistance(double x1, double y1, double x2, double y2);

/// @name Text slicing by 0-based positions, in UTF-16 code units
///@{
/// Number of code units.
int32_t TextLength(const std::u16string& s);
/// The code unit at `index` as a text; `index` must lie inside `s`.
std::u16string CharAt(const std::u16string& s, int32_t index);
/// Position of the first `sub` in `s`; -1 when absent or either is empty.
int32_t TextPos(const std::u16string& sub, const std::u16string& s);
/// The tail from `index` (0 or less: all of `s`).
std::u16string TextFrom(const std::u16string& s, int32_t index);
/// Up to `count` code units from `index`.
std::u16string TextMid(const std::u16string& s, int32_t index, int32_t count);
/// `s` without spaces, ideographic spaces and control characters.
std::u16string StripSpaces(const std::u16string& s);
/// Whether the code unit is printable ASCII or half-width katakana.
bool IsHalfWidth(const std::u16string& c);
/// 1 for a high surrogate, 2 for a low one, 0 otherwise.
int32_t SurrogateKind(const std::u16string& c);
///@}

/// @name Files and keyboard
///@{
/// Whether a file (not a folder) of that name exists, links followed.
bool FileFound(const std::u16string& fn);
/// Deletes the file; false when that fails or the name is empty.
bool DeleteFileSafe(const std::u16string& fn);
/// Whether the user asks to abandon the run now (Esc held, Ctrl-C).
bool EscPressed();
///@}

/// r + g * 256 + b * 65536, the parts not masked.
int32_t MakeRGB(int32_t r, int32_t g, int32_t b);

/// The library's own helpers beside them.
namespace jww {

/// Appends FloatToText(v) to `out` without a temporary.
void AppendFloatText(std::u16string& out, double v);
/// The most units FloatToText ever writes.
inline constexpr size_t kFloatTextMax = 32;
/// Writes FloatToText(v) at p, which has room for kFloatTextMax units, and
/// returns its end: several numbers of a line made in one buffer.
char16_t* WriteFloatText(char16_t* p, double v);
/// Appends IntToText(v) to `out` without a temporary.
void AppendIntText(std::u16string& out, int32_t v);
/// The most units IntToText ever writes (`-2147483648`).
inline constexpr size_t kIntTextMax = 11;
/// Writes IntToText(v) at p, which has room for kIntTextMax units, and
/// returns its end.
char16_t* WriteIntText(char16_t* p, int32_t v);

/// @name Writing a file whole or not at all
/// A new file renamed over `fn`; where its folder takes no new file, `fn`
/// itself in place; when that fails too, `fn` is deleted, so that no
/// half-written file stays behind. True when the bytes were written. The
/// producer may run twice (once per form).
///@{
/// The bytes, handed over a block at a time.
bool SaveFileWhole(const std::u16string& fn, const plat::ByteProducer& bytes);
/// The bytes held whole.
bool SaveFileWhole(const std::u16string& fn, std::string_view bytes);
///@}

}  // namespace jww
