/// @file
/// The exchange layer: the drawing container, the reader of the host's
/// exchange file, the command writer, re-emission and entity building.
///
/// A transformation makes four steps, in this order: read the host's file
/// (TJGdata::OpenTempFile), reset the writer (TJGdata::S_Init), send
/// commands (the `S_` functions, or TJGdata::S_EntAll after building with
/// the `A_` functions), and save the answer over the host's file
/// (TJGdata::SaveTempFile).
///
/// Units: coordinates, lengths and radii are in the host's drawing units
/// as it writes them (real-size millimetres; paper millimetres when
/// TJGdata::Zusun is set). Angles are in degrees; angles, scales and
/// colour values are kept exactly as the host wrote them. Texts are
/// UTF-16 code units.
#pragma once

#if __cplusplus < 202002L
#error \
    "JwwGaibu needs C++20: compile with -std=c++20 (pkg-config --cflags jwwgaibu adds it)"
#else

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "JwwGaibu/JwwLines.h"
#include "MyFunc/Utf.h"

/// The attributes every entity carries.
///
/// Ranges: layer group and layer 0-15; colours and line types are the
/// host's numbers; see @ref units.
struct TJwwEntAttr {
    /// The number of the indicated point (`hhp` line) that came right
    /// before the entity in the host's file; 0 when there was none.
    int32_t IPNo = 0;
    int32_t LGrp = 0;  ///< Layer group, 0-15 (the host shows 0-F).
    int32_t Lay = 0;   ///< Layer within its group, 0-15.
    /// The host's colour number (1-9 pens, 10 solid colour, 101 and up
    /// the SXF colours). For points and markers the point colour; for a
    /// text the colour of its text kind.
    int32_t Col = 0;
    int32_t Ltp = 0;  ///< The host's line-type number.
    /// Line width; 0 unless the host's file holds widths (TJGdata::WidF).
    int32_t Wid = 0;
    /// Flags that qualify the entity, as bits: 1, 2, 4, 8, 16 for the
    /// lines `z1` ... `z5` that came before it; 0 none.
    int32_t Attr = 0;
    bool operator==(const TJwwEntAttr&) const = default;  ///< Field by field.
};

/// One entry of the entity index TJGdata::EntNo.
struct TJwwEntNo {
    int32_t yn = 0;  ///< Kind code (JwwKind): which array holds the entity.
    int32_t no = 0;  ///< 0-based position in the array of that kind.
    bool operator==(const TJwwEntNo&) const = default;  ///< Field by field.
};

/// A line (JwwKind::Line), also the line of a dimension.
///
/// Units: coordinates and lengths in drawing units (real-size mm, paper
/// mm with TJGdata::Zusun), angles in degrees; see @ref units.
struct TJwwEntLine {
    TJwwEntAttr att;  ///< Its attributes.
    /// The curve it belongs to: the number of its `pl` block, counted from
    /// 1 in the order read; 0 for a line outside any curve.
    int32_t CrvNo = 0;
    /// Start point (x1, y1) and end point (x2, y2).
    ///@{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ///@}
    bool operator==(const TJwwEntLine&) const = default;  ///< Field by field.
};

/// A circle (JwwKind::Circle).
///
/// Units: coordinates and lengths in drawing units (real-size mm, paper
/// mm with TJGdata::Zusun), angles in degrees; see @ref units.
struct TJwwEntCircle {
    TJwwEntAttr att;  ///< Its attributes.
    /// Centre (cx, cy) and radius cr.
    ///@{
    double cx = 0, cy = 0, cr = 0;
    ///@}
    bool operator==(const TJwwEntCircle&) const = default;  ///< Field by field.
};

/// An arc or an ellipse (JwwKind::Arc).
///
/// Units: coordinates and lengths in drawing units (real-size mm, paper
/// mm with TJGdata::Zusun), angles in degrees; see @ref units.
struct TJwwEntArc {
    TJwwEntAttr att;  ///< Its attributes.
    /// Centre (cx, cy) and radius cr.
    ///@{
    double cx = 0, cy = 0, cr = 0;
    ///@}
    /// Start angle sa and end angle ea in degrees; flattening he (1 a
    /// circular arc; the ratio of the two axes of an ellipse); tilt ka,
    /// the angle of the ellipse's axis, in degrees.
    ///@{
    double sa = 0, ea = 0, he = 0, ka = 0;
    ///@}
    bool operator==(const TJwwEntArc&) const = default;  ///< Field by field.
};

/// A text (JwwKind::Text), also the text of a dimension.
///
/// Units: coordinates in drawing units (real-size mm, paper mm with
/// TJGdata::Zusun); character width, height and spacing in mm on paper;
/// the direction a vector; see @ref units.
struct TJwwEntText {
    /// Its attributes; `Col` is the colour of its text kind, not a line
    /// colour.
    TJwwEntAttr att;
    /// The line word that carried it, as a number 0-9: 0 `ch`, 1 `cv`,
    /// 2 `cs`, 3 `cr`, 4 `co`, 5 `cp`, 6 `ct`, 7 `ck`, 8 `cz`, 9 `c2`
    /// (a dimension's text read from the host has 2).
    int32_t no = 0;
    /// Base-point code 0-8 of the last `cc` line before it (the host
    /// writes them under the launcher's `#zc`); 0 without one.
    int32_t cc = 0;
    /// Text kind: 1-10 one of TJGdata::Mojisyu; 0 (or any other value)
    /// free size, with its own mw, mh, md.
    int32_t cn = 0;
    /// Character width, height and spacing in force for the text.
    ///@{
    double mw = 0, mh = 0, md = 0;
    ///@}
    /// (x1, y1): the text's base point of code cc under `#zc`, otherwise
    /// its start point (lower left). (x2, y2): a vector from there along
    /// the text, not a second point; (1, 0) is horizontal.
    ///@{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ///@}
    /// Font name: the last font line before the text, or the host's
    /// default `<ＭＳ ゴシック>` when there was none.
    std::u16string fo;
    std::u16string st;                                    ///< The text itself.
    bool operator==(const TJwwEntText&) const = default;  ///< Field by field.
};

/// A point (JwwKind::Pnt).
///
/// Units: coordinates and lengths in drawing units (real-size mm, paper
/// mm with TJGdata::Zusun), angles in degrees; see @ref units.
struct TJwwEntPnt {
    TJwwEntAttr att;  ///< Its attributes; `Col` is the point colour.
    /// The point.
    ///@{
    double px = 0, py = 0;
    ///@}
    bool operator==(const TJwwEntPnt&) const = default;  ///< Field by field.
};

/// A point marker (JwwKind::Mark): a point drawn as a shape.
///
/// Units: coordinates and lengths in drawing units (real-size mm, paper
/// mm with TJGdata::Zusun), angles in degrees; see @ref units.
struct TJwwEntMark {
    TJwwEntAttr att;  ///< Its attributes; `Col` is the point colour.
    /// The point.
    ///@{
    double px = 0, py = 0;
    ///@}
    /// Scale factor bai of the shape (倍率) and its angle ang in degrees.
    ///@{
    double bai = 0, ang = 0;
    ///@}
    /// Shape code: -1 to -7 the markers ＊ ○ ・ ＋ □ △ ×; the host knows
    /// codes -7 to 11.
    int32_t cod = 0;
    bool operator==(const TJwwEntMark&) const = default;  ///< Field by field.
};

/// A dimension (JwwKind::Dim): its line and its text, each with
/// attributes of its own.
///
/// Units: coordinates and lengths in drawing units (real-size mm, paper
/// mm with TJGdata::Zusun), angles in degrees; see @ref units.
struct TJwwEntDim {
    TJwwEntAttr att;  ///< Attributes of the dimension as a whole.
    TJwwEntLine lin;  ///< The dimension line.
    TJwwEntText txt;  ///< The dimension text.
    bool operator==(const TJwwEntDim&) const = default;  ///< Field by field.
};

/// A block (JwwKind::Blk): read, never written back.
///
/// Units: coordinates and lengths in drawing units (real-size mm, paper
/// mm with TJGdata::Zusun), angles in degrees; see @ref units.
struct TJwwEntBlk {
    TJwwEntAttr att;  ///< Its attributes.
    /// Insertion point.
    ///@{
    double px = 0, py = 0;
    ///@}
    std::u16string nam;                                  ///< Block name.
    bool operator==(const TJwwEntBlk&) const = default;  ///< Field by field.
};

/// A solid by two points (JwwKind::Sld2).
///
/// Units: coordinates and lengths in drawing units (real-size mm, paper
/// mm with TJGdata::Zusun), angles in degrees; see @ref units.
struct TJwwEntSld2 {
    /// Its attributes; `Col` 10 means that Color holds its colour.
    TJwwEntAttr att;
    /// Solid colour as RGB, r + g * 256 + b * 65536 (with `Col` 10).
    int32_t Color = 0;
    /// The two corners.
    ///@{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ///@}
    bool operator==(const TJwwEntSld2&) const = default;  ///< Field by field.
};

/// A solid by three points, a triangle (JwwKind::Sld3).
///
/// Units: coordinates and lengths in drawing units (real-size mm, paper
/// mm with TJGdata::Zusun), angles in degrees; see @ref units.
struct TJwwEntSld3 {
    TJwwEntAttr att;    ///< Its attributes; see TJwwEntSld2::att.
    int32_t Color = 0;  ///< Solid colour as RGB; see TJwwEntSld2::Color.
    /// The three corners.
    ///@{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
    ///@}
    bool operator==(const TJwwEntSld3&) const = default;  ///< Field by field.
};

/// A solid by four points (JwwKind::Sld4).
///
/// Units: coordinates and lengths in drawing units (real-size mm, paper
/// mm with TJGdata::Zusun), angles in degrees; see @ref units.
struct TJwwEntSld4 {
    TJwwEntAttr att;    ///< Its attributes; see TJwwEntSld2::att.
    int32_t Color = 0;  ///< Solid colour as RGB; see TJwwEntSld2::Color.
    /// The four corners, in order around the solid.
    ///@{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
    ///@}
    bool operator==(const TJwwEntSld4&) const = default;  ///< Field by field.
};

/// A circular solid, the lines `sc` (JwwKind::SldC) and `se`
/// (JwwKind::SldE).
///
/// Units: coordinates and lengths in drawing units (real-size mm, paper
/// mm with TJGdata::Zusun), angles in degrees; see @ref units.
struct TJwwEntSldC {
    TJwwEntAttr att;    ///< Its attributes; see TJwwEntSld2::att.
    int32_t Color = 0;  ///< Solid colour as RGB; see TJwwEntSld2::Color.
    /// Centre, radius, flattening and tilt as for an arc (TJwwEntArc);
    /// then the two angle values of the line, sa and da, in degrees.
    ///@{
    double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0;
    ///@}
    /// The code at the end of the line: for `sc` -1, 0, 5 or 100, for
    /// `se` 0 or 100 (other codes are not written back).
    int32_t fl = 0;
    bool operator==(const TJwwEntSldC&) const = default;  ///< Field by field.
};

/// A ring-shaped solid, the lines `so` (JwwKind::SldO) and `sg`
/// (JwwKind::SldG).
///
/// Units: coordinates and lengths in drawing units (real-size mm, paper
/// mm with TJGdata::Zusun), angles in degrees; see @ref units.
struct TJwwEntSldD {
    TJwwEntAttr att;    ///< Its attributes; see TJwwEntSld2::att.
    int32_t Color = 0;  ///< Solid colour as RGB; see TJwwEntSld2::Color.
    /// Centre, radius, flattening, tilt and the two angles as in
    /// TJwwEntSldC.
    ///@{
    double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0;
    ///@}
    /// Inner radius: written back only when above 1e-10 and below cr.
    double ri = 0;
    bool operator==(const TJwwEntSldD&) const = default;  ///< Field by field.
};

/// One segment of the polyline buffer TJGdata::t_PLine.
///
/// Units: coordinates and lengths in drawing units (real-size mm, paper
/// mm with TJGdata::Zusun), angles in degrees; see @ref units.
struct TJwwPLine {
    /// Start and end point.
    ///@{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ///@}
    bool operator==(const TJwwPLine&) const = default;  ///< Field by field.
};

/// A point the user indicated in the host (the launcher's `#1` ...).
///
/// Units: coordinates and lengths in drawing units (real-size mm, paper
/// mm with TJGdata::Zusun), angles in degrees; see @ref units.
struct TJwwIndPoint {
    bool flg = false;  ///< The host gave this point.
    /// The point.
    ///@{
    double x = 0, y = 0;
    ///@}
    /// How it was picked, the suffix of its `hp` line: 0 none, 1 `-`,
    /// 2 `ln` (a line), 3 `ci` (a circle), 4 `ch` (a text).
    int32_t sta = 0;
    bool operator==(const TJwwIndPoint&) const = default;  ///< Field by field.
};

/// One of the drawing's ten text kinds (文字種).
///
/// Units: width, height and spacing in mm on paper; the colour a host
/// colour number; see @ref units.
struct TJwwMojisyu {
    /// Character width, height and spacing.
    ///@{
    double mw = 0, mh = 0, md = 0;
    ///@}
    int32_t mc = 0;  ///< The host's colour number of the text kind.
    bool operator==(const TJwwMojisyu&) const = default;  ///< Field by field.
};

/// Entity kind codes, the `yn` of the entity index (TJwwEntNo). 0 and
/// codes above 15 never occur.
namespace JwwKind {
constexpr int32_t Line = 1;    ///< TJGdata::EntLine
constexpr int32_t Circle = 2;  ///< TJGdata::EntCirc
constexpr int32_t Arc = 3;     ///< TJGdata::EntArc
constexpr int32_t Text = 4;    ///< TJGdata::EntText
constexpr int32_t Pnt = 5;     ///< TJGdata::EntPnt
constexpr int32_t Mark = 6;    ///< TJGdata::EntMark
constexpr int32_t Dim = 7;     ///< TJGdata::EntDim
constexpr int32_t Blk = 8;     ///< TJGdata::EntBlk
constexpr int32_t Sld2 = 9;    ///< TJGdata::EntSld2
constexpr int32_t Sld3 = 10;   ///< TJGdata::EntSld3
constexpr int32_t Sld4 = 11;   ///< TJGdata::EntSld4
constexpr int32_t SldC = 12;   ///< TJGdata::EntSldC (`sc`)
constexpr int32_t SldE = 13;   ///< TJGdata::EntSldE (`se`)
constexpr int32_t SldO = 14;   ///< TJGdata::EntSldO (`so`)
constexpr int32_t SldG = 15;   ///< TJGdata::EntSldG (`sg`)
}  // namespace JwwKind

/// The layer's shared constants.
namespace jww {

/// What the writer takes the host to have in force before its first
/// command: the writer state after DataInit and after S_Init, every force
/// flag set. The font is the host's default, with its angle brackets.
struct WriterDefaults {
    /// Layer group, layer, colour, line type and line width.
    ///@{
    int32_t LGrp = 0, Lay = 0, Col = 1, Ltp = 1, Wid = 0;
    ///@}
    int32_t Mjs = 1;  ///< Text kind.
    /// Width, height and spacing of the free text kind 0.
    ///@{
    double MjsW = 2.0, MjsH = 2.0, MjsD = 0.0;
    ///@}
    int32_t MjsC = 1;  ///< Colour of the free text kind 0.
    int32_t Mbs = 0;   ///< Base-point code of texts.
    std::u16string_view Font = u"<ＭＳ ゴシック>";  ///< Font name.
    /// Point colour and solid colour (RGB).
    ///@{
    int32_t PtCol = 1, SlCol = 0;
    ///@}
    /// Field by field.
    bool operator==(const WriterDefaults&) const = default;
};
/// The one set of writer defaults.
inline constexpr WriterDefaults kWriterDefaults{};

/// The exchange file of a transformation: `JWC_TEMP.TXT` in the folder of
/// the running program, where the host writes the selection (the
/// launcher's `REM #cd`) and reads the answer back. Empty when the system
/// cannot tell where the program is: then read and write nothing rather
/// than guess a folder.
std::u16string ExchangeFile();

}  // namespace jww

/// Why the reader ignored a line or read it only partly.
enum class TJwwReadProblem {
    UnknownCode,       ///< no rule knows the line's code: the line is ignored
    TooFewTokens,      ///< the code is known, not with so few tokens: ignored
    UnreadableNumber,  ///< a token read as a number is none: it counts as 0
    OutOfRange,        ///< a number outside its range: 0 taken, or ignored
    TextCut,           ///< spaces in a text without a double quote mark
                       ///< before it: only its first word is read
    NotInCodePage,     ///< bytes the legacy code page does not hold
    NulEndsText,       ///< a NUL: nothing after it is read
    DigitsIgnored,     ///< a code that takes one digit has more: only the
                       ///< first is read ("lg10" names group 1)
    LoneSurrogate,     ///< half of a UTF-16 surrogate pair without the other
    LineEndSwallowed,  ///< a lead byte before the line end took it: the
                       ///< next line is read as part of this one
};

/// What a line is to the reader: the kind of the rule that takes it.
enum class TJwwLineRole {
    Ignored,      ///< no rule takes it
    Header,       ///< drawing values: file=, hk, hs, hzs, hc*, bz, hn, hrgb
    LayerName,    ///< lgn, lyn
    Layer,        ///< lg, ly
    Attribute,    ///< lc, lt, lw, cn$, cn, cc, z1-z5, pn
    Structure,    ///< pl, msg, #, hp, hhp
    Text,         ///< a text or a dimension's text
    Entity,       ///< every other entity with a code
    FourNumbers,  ///< the line of four tokens: a line
    Skipped,      ///< a line the host writes that carries nothing to read
};

/// One line that the reader ignored or read only partly.
struct TJwwReadNote {
    int64_t line = 0;  ///< the line's number, counted from 1
    TJwwReadProblem problem = TJwwReadProblem::UnknownCode;  ///< why
    int token = -1;  ///< the token concerned (0 is the code), -1: the line
    int tokens = 0;  ///< how many tokens the line has
    int needed = 0;  ///< TooFewTokens: the fewest its code takes beyond that
    std::u16string_view text;  ///< the line, valid during the call only
    std::u16string_view word;  ///< the token concerned, valid likewise
    int column = 0;     ///< where the token or unit concerned begins in the
                        ///< line, in characters from 1; 0: the line
    int64_t byte = -1;  ///< NotInCodePage, LineEndSwallowed: the byte's
                        ///< offset in the file; -1 otherwise
};

/// Told by the reader what it found, for a tool that explains a file
/// (jwg check). Reading with an observer fills the container exactly as
/// reading without one.
class TJwwReadObserver {
public:
    /// Releases the observer.
    virtual ~TJwwReadObserver() = default;
    /// The encoding found, told once before the first line; `valid` is
    /// false for a file with the UTF-8 mark that is not UTF-8, of which
    /// nothing is read.
    virtual void Encoding(plat::TextEncoding encoding, bool valid) = 0;
    /// A line ignored or read only partly; a line may give several notes.
    virtual void Note(const TJwwReadNote& note) = 0;
    /// Every line that is not blank, before its notes: its number, its
    /// text (valid during the call only) and what it is to the reader.
    virtual void Line(int64_t line, std::u16string_view text,
                      TJwwLineRole role) {
        (void)line, (void)text, (void)role;
    }
};

/// A mistake in the commands a program sends, found in checked mode
/// (TJGdata::SetCheckedMode). Each leaves the answer as it would be
/// without the check; the host would misread it.
enum class TJwwWriteMistake {
    /// An entity command after reading, with neither S_Init nor an
    /// attribute line sent since: the entity lands on whatever layer and
    /// colour the host has in force.
    EntityWithoutInit,
    /// S_LGrp or S_Lay outside 0-15: the host reads another layer (16
    /// is sent as `10`, read as 1; -1 as `FFFFFFFF`).
    LayerOutOfRange,
    /// A line break or NUL inside the text of S_Text, S_Dim, S_Comment or
    /// SendMem: the host reads the rest as a command of its own.
    BreakInText,
    /// S_Font with an empty name (or `<>`) while the host's file named no
    /// current font: the answer holds `cn"$` and no font.
    EmptyFont,
};

/// One mistake found in checked mode.
struct TJwwWriteNote {
    TJwwWriteMistake mistake = TJwwWriteMistake::EntityWithoutInit;  ///< what
    std::u16string_view command;  ///< the function called, such as `S_Lay`
    int32_t value = 0;  ///< LayerOutOfRange: the layer group or layer given
    /// BreakInText: the text given; EntityWithoutInit: the entity's line.
    /// Valid during the call only.
    std::u16string_view text;
    int32_t line = 0;  ///< the answer's line the command writes, from 1
};

/// Told of each mistake found in checked mode, instead of standard error.
class TJwwWriteObserver {
public:
    /// Releases the observer.
    virtual ~TJwwWriteObserver() = default;
    /// One mistake; each is told once, when the command is called.
    virtual void Mistake(const TJwwWriteNote& note) = 0;
};

/// What a long call of the layer is doing when it tells a TJwwProgress.
enum class TJwwStage {
    Reading,     ///< ReadTempBytes or OpenTempFile; counted in bytes
    Reemitting,  ///< S_EntAll or S_EntAllp; counted in entities
};

/// Told how far reading a file or re-emitting the container has come, for
/// a tool that shows it (jwg on a terminal). Told every few thousand lines
/// or every hundred entities and once at the end; it may do nothing.
class TJwwProgress {
public:
    /// Releases the listener.
    virtual ~TJwwProgress() = default;
    /// `done` of `total` units of `stage`; `done` never goes back within
    /// one call of the layer and reaches `total` when it ends.
    virtual void Step(TJwwStage stage, int64_t done, int64_t total) = 0;
};

namespace jww {
struct ReadRules;          // the reader's line rules (Reader.cpp)
struct WriterStateAccess;  // the layer's own tests reach the writer state
struct SendIfChanged;      // attribute commands skipped inline (CommandRules.h)
}  // namespace jww

/// The drawing container, the reader of the host's exchange file and the
/// command writer, in one object that serves a whole transformation.
///
/// The call order: OpenTempFile, once, on a new object; S_Init; the
/// commands (`S_` functions, SendMem, S_EntAll / S_EntAllp); SaveTempFile.
/// The `A_` functions add entities to the container without sending
/// anything; S_EntAll sends them later.
///
/// Errors: nothing is reported. Reading recovers from anything (an
/// unknown line is skipped, an unreadable number is 0); a command drops
/// degenerate input silently (compare #t_MemN before and after); the
/// answer is written whole or not at all.
///
/// Arrays: an entity array or buffer may be longer than its count.
/// Always loop up to the count (#EntLineN), never to the array's size.
///
/// Attribute commands are change-tracked: each sends a line only when its
/// value differs from the one it sent last, and always its first line
/// after S_Init. Entity commands send no attributes of their own. A
/// `mode` of 1 reads a colour or line type as a tool number (0 or less
/// the current one, 1-9 the same, 10 and up translated to the host's
/// numbers); any other mode takes the host's own number.
///
/// The `A_` setters send nothing but overwrite the writer's memory of
/// what it last sent: build first and call S_Init after, or use the
/// appenders with an explicit attribute. An appender refuses what the
/// matching command would drop, so what is appended is always sent.
class TJGdata {
    friend struct jww::ReadRules;
    friend struct jww::WriterStateAccess;
    friend struct jww::SendIfChanged;

private:
    // Writer state: while reading, the attributes in force for the next
    // entity; after S_Init, the memory of what was last sent.
    bool w_FlgLGrp = true, w_FlgLay = true, w_FlgCol = true, w_FlgLtp = true,
         w_FlgWid = true, w_FlgMjs = true, w_FlgMbs = true, w_FlgFont = true,
         w_FlgPCol = true, w_FlgSCol = true;
    int32_t w_IPNo = 0;
    int32_t w_LGrp = jww::kWriterDefaults.LGrp;
    int32_t w_Lay = jww::kWriterDefaults.Lay;
    int32_t w_Col = jww::kWriterDefaults.Col;
    int32_t w_Ltp = jww::kWriterDefaults.Ltp;
    int32_t w_Wid = jww::kWriterDefaults.Wid;
    int32_t w_Mjs = jww::kWriterDefaults.Mjs;
    double w_MjsW = jww::kWriterDefaults.MjsW;
    double w_MjsH = jww::kWriterDefaults.MjsH;
    double w_MjsD = jww::kWriterDefaults.MjsD;
    int32_t w_MjsC = jww::kWriterDefaults.MjsC;
    int32_t w_Mbs = jww::kWriterDefaults.Mbs;
    std::u16string w_Font{jww::kWriterDefaults.Font};
    int32_t w_Attr = 0;
    int32_t w_CrvNo = 0;
    bool w_CrvFl = false;
    bool w_DimFl = false;
    int32_t w_PtCol = jww::kWriterDefaults.PtCol;
    int32_t w_SlCol = jww::kWriterDefaults.SlCol;
    // Checked mode: on, its observer (standard error when none), and
    // whether the host's file was read and neither S_Init nor an
    // attribute line has been sent since.
    bool w_Checked = false;
    TJwwWriteObserver* w_Observer = nullptr;
    bool w_ReadNoInit = false;
    TJwwProgress* w_Progress = nullptr;  // told of long calls; may be null

public:
    // Drawing header.
    // What the host writes about the drawing as a whole.

    /// The host's file was UTF-8 (it began with the byte-order mark
    /// EF BB BF); the answer is then written in UTF-8 too. False: the
    /// system's ANSI code page (932 on the host's Japanese Windows).
    bool MojiCode = false;
    double Jikukaku = 0.0;  ///< Axis angle (軸角, `hk`), in degrees.
    /// The drawing's file name (図面, `file=`, the launcher's `#hf`);
    /// empty for an unsaved drawing.
    std::u16string ZumenFile;
    /// Scale of each layer group (`hs`), numbered 0-15; 1.0 by default.
    std::vector<double> LGrpScale;  // 16, numbered 0-15
    /// Drawing (paper) size (`hzs`, `#zs`); 1189 x 841 by default.
    ///@{
    double ZumenXsize = 0.0, ZumenYsize = 0.0;
    ///@}
    /// The drawing's ten text kinds (文字種), numbered 1-10; element 0 is
    /// unused. By default each 3.0 wide, 3.0 high, spacing 0, colour 2.
    std::vector<TJwwMojisyu> Mojisyu;  // 11, numbered 1-10 (0 unused)
    /// The values of the `hrgb` line in order, numbered 1-356 (0 unused).
    /// DataInit leaves them as they are.
    std::vector<int32_t> RGB;  // 357, numbered 1-356 (0 unused)
    /// The file held `bz` (`#bz`): coordinates are paper millimetres
    /// (図寸), and S_EntAll / S_EntAllp send `bz` first.
    bool Zusun = false;
    /// Drawing area (`hn`): two corners; S_Area sends them back.
    ///@{
    double AreaX1 = 0.0, AreaY1 = 0.0, AreaX2 = 0.0, AreaY2 = 0.0;
    ///@}

    // Current settings.
    // The host's current settings (書込み…): each is the value of the
    // first line of its kind in the file (`lg`, `ly`, `lc`, `lt`, `lw`,
    // `cn` and the font line), or the default when there was none.
    // Commands and setters fall back on them where asked for "the current
    // one".

    /// Current layer group (0-15), layer (0-15), colour, line type and
    /// line width; text kind (1-10, 0 free size).
    ///@{
    int32_t CurLGrp = 0, CurLay = 0, CurCol = 1, CurLtp = 1, CurWid = 0,
            CurMjs = 1;
    ///@}
    /// Width, height and spacing of the current free-size text (CurMjs 0).
    ///@{
    double CurMjsW = 2.0, CurMjsH = 2.0, CurMjsD = 0.0;
    ///@}
    int32_t CurMjsC = 1;     ///< Colour of the current free-size text.
    std::u16string CurFont;  ///< Current font name; empty when not given.

    // Indicated points and layer tables.

    /// Points the user indicated (`hp1` ... for the launcher's `#1` ...),
    /// at the position of their number 1-99; position 0 is never filled.
    std::vector<TJwwIndPoint> IPoints;  // 100, positions 0-99
    /// The number of `hp` lines read (a number given twice counts twice).
    int32_t IPointN = 0;
    /// The file held line widths (`lw`, the launcher's `#zw`); only then
    /// do S_Wid and the re-emitters send widths.
    bool WidF = false;
    /// Status number of each layer group 0-15 (`#gn`).
    std::vector<int32_t> LGrpStat;  // 16
    /// Name of each layer group 0-15 (`#gn`); empty when not given.
    std::vector<std::u16string> LGrpName;  // 16
    /// Status number of each layer, at position group * 16 + layer.
    std::vector<int32_t> LayStat;  // 256, group * 16 + layer
    /// Name of each layer, at position group * 16 + layer.
    std::vector<std::u16string> LayName;  // 256, group * 16 + layer

    // Entities.
    // The entity index, then each kind's count and array. Entity k of
    // the file (0-based, across all kinds) is `EntNo[k]`, which names its
    // kind and its position in that kind's array.

    int32_t EntN = 0;                  ///< Number of entities in the index.
    std::vector<TJwwEntNo> EntNo;      ///< The entity index, EntN entries.
    int32_t EntLineN = 0;              ///< Number of lines.
    std::vector<TJwwEntLine> EntLine;  ///< Lines (JwwKind::Line).
    /// A dimension line read after `msg`, waiting for its `cs` text; not
    /// an entity and not in the index.
    TJwwEntLine EntSunLine;  // dimension line waiting for its "cs" text
    int32_t EntCircN = 0;    ///< Number of circles.
    std::vector<TJwwEntCircle> EntCirc;  ///< Circles (JwwKind::Circle).
    int32_t EntArcN = 0;                 ///< Number of arcs.
    std::vector<TJwwEntArc> EntArc;      ///< Arcs (JwwKind::Arc).
    int32_t EntTextN = 0;                ///< Number of texts.
    std::vector<TJwwEntText> EntText;    ///< Texts (JwwKind::Text).
    int32_t EntPntN = 0;                 ///< Number of points.
    std::vector<TJwwEntPnt> EntPnt;      ///< Points (JwwKind::Pnt).
    int32_t EntMarkN = 0;                ///< Number of point markers.
    std::vector<TJwwEntMark> EntMark;    ///< Point markers (JwwKind::Mark).
    int32_t EntDimN = 0;                 ///< Number of dimensions.
    std::vector<TJwwEntDim> EntDim;      ///< Dimensions (JwwKind::Dim).
    int32_t EntBlkN = 0;                 ///< Number of blocks.
    /// Blocks (JwwKind::Blk); the re-emitters never send them.
    std::vector<TJwwEntBlk> EntBlk;
    int32_t EntSld2N = 0;              ///< Number of two-point solids.
    std::vector<TJwwEntSld2> EntSld2;  ///< Two-point solids (JwwKind::Sld2).
    int32_t EntSld3N = 0;              ///< Number of triangular solids.
    std::vector<TJwwEntSld3> EntSld3;  ///< Triangles (JwwKind::Sld3).
    int32_t EntSld4N = 0;              ///< Number of four-corner solids.
    std::vector<TJwwEntSld4> EntSld4;  ///< Quadrilaterals (JwwKind::Sld4).
    int32_t EntSldCN = 0;              ///< Number of `sc` solids.
    std::vector<TJwwEntSldC> EntSldC;  ///< `sc` solids (JwwKind::SldC).
    int32_t EntSldEN = 0;              ///< Number of `se` solids.
    std::vector<TJwwEntSldC> EntSldE;  ///< `se` solids (JwwKind::SldE).
    int32_t EntSldON = 0;              ///< Number of `so` solids.
    std::vector<TJwwEntSldD> EntSldO;  ///< `so` solids (JwwKind::SldO).
    int32_t EntSldGN = 0;              ///< Number of `sg` solids.
    std::vector<TJwwEntSldD> EntSldG;  ///< `sg` solids (JwwKind::SldG).

    // Buffers.

    int32_t t_MemN = 0;  ///< Number of lines in the command buffer #t_Mem.
    /// The answer's command lines, in the order sent, without line ends:
    /// t_Mem[i] is line i, 0-based; #t_MemN lines. SaveTempFile writes
    /// them.
    TJwwLines t_Mem;
    int32_t t_PLineN = 0;  ///< Number of segments in #t_PLine.
    /// The polyline buffer: segments gathered by S_PLineSet for S_PLine.
    std::vector<TJwwPLine> t_PLine;
    /// Display colours (RGB) of what the setters chose last: aCol of the
    /// colour of A_Col, A_Mjs or A_PCol (GetColorDisp); aSCol the solid
    /// colour of A_SCol or A_SColRGB.
    ///@{
    int32_t aCol = 0, aSCol = 0;
    ///@}

    // Lifetime.

    /// An empty container, every field at its default (DataInit).
    TJGdata();
    /// Not copyable, deliberately: a drawing may hold millions of
    /// entities, and a copy made by accident (a parameter taken by value)
    /// would double the memory of the run. Pass a reference, or move.
    TJGdata(const TJGdata&) = delete;
    /// Not copyable; see the copy constructor.
    TJGdata& operator=(const TJGdata&) = delete;
    /// Takes everything `other` holds, so that a function may make and
    /// return a container. `other` is left as DataFree leaves it: only
    /// DataInit, assignment or destruction may follow.
    TJGdata(TJGdata&& other) noexcept = default;
    /// Takes everything `other` holds; `other` is left as DataFree leaves
    /// it.
    TJGdata& operator=(TJGdata&& other) noexcept = default;

    /// Empties the container and both buffers and sets every field to its
    /// default, the writer state too; #RGB keeps its values.
    void DataInit();
    /// Releases every array and buffer but leaves the counts; only
    /// DataInit or destruction may follow.
    void DataFree();
    /// Appends the entry (a_yn, a_no) to the entity index. The appenders
    /// and the reader call it; any pair is accepted.
    void SetEntNo(int32_t a_yn, int32_t a_no);
    /// Fills `at` with the attributes the next built entity takes: the
    /// writer's layer group, layer, colour, line type, width, waiting
    /// indicated-point number and flags.
    void SetEntAttr(TJwwEntAttr& at) const;
    /// Copies every field of `a2` into `a1`.
    static void CopyEntAttr(TJwwEntAttr& a1, TJwwEntAttr a2);

    // Checked mode.

    /// Checked mode reports the mistakes of TJwwWriteMistake, each once,
    /// to `observer`, or on standard error when it is null; the commands
    /// and the answer stay exactly as they are without it. On from the
    /// start when the library is a debug build (without NDEBUG), else off.
    /// Kept by DataInit.
    void SetCheckedMode(bool on, TJwwWriteObserver* observer = nullptr);
    /// Whether checked mode is on.
    bool CheckedMode() const { return w_Checked; }

    /// Tells `progress` (null: nobody) how far reading and re-emission
    /// have come; the container and the commands stay exactly as without
    /// it. Kept by DataInit.
    void SetProgress(TJwwProgress* progress) { w_Progress = progress; }

    // Reading the host's file.

    /// Reads the host's exchange file `fn` (a full path) into the
    /// container, adding to what it holds: call it once, on a new object.
    /// UTF-8 with its byte-order mark, UTF-16 with its mark, otherwise the
    /// ANSI code page. Returns false in every case, also after success.
    /// A missing, unreadable or empty file leaves the container as it was;
    /// to tell them apart, read the bytes yourself and use ReadTempBytes.
    /// An observer, when given, is told the encoding found and every line
    /// ignored or read only partly (what `jwg check` prints).
    bool OpenTempFile(const std::u16string& fn,
                      TJwwReadObserver* observer = nullptr);
    /// Reads the file's bytes exactly as OpenTempFile does, with the same
    /// optional observer.
    void ReadTempBytes(std::string_view bytes,
                       TJwwReadObserver* observer = nullptr);

    // Command buffer and answer file.
    // Commands add lines to #t_Mem; nothing reaches the disk before
    // SaveTempFile.

    /// Appends `s` as the next command line, unchanged; pass one line,
    /// without a line break (`hd`, `he TEXT`, ...).
    void SendMem(std::u16string_view s);
    /// Room for `more` further command lines at once, for a caller that
    /// knows how many it will send; only a hint, the buffer grows anyway.
    void ReserveMem(size_t more);
    /// Resets the writer before the first command: every tracked attribute
    /// command then sends its next line whatever its value. Call it after
    /// reading (which leaves the writer holding the file's last
    /// attributes) and after building with the `A_` setters. The buffer
    /// keeps its lines.
    void S_Init();
    /// Sends `h#` followed by `s`: a notice the host shows.
    void S_Comment(std::u16string_view s);
    /// Sends the drawing area back: `hn AreaX1 AreaY1 AreaX2 AreaY2`.
    void S_Area();
    /// Writes the answer over `fn` (a full path): every buffered line with
    /// CR LF, or the single line `hq` (not executed) when nothing was
    /// sent; in UTF-8 with its mark when #MojiCode, else in the ANSI code
    /// page, where a character it cannot hold becomes `?`. Written whole
    /// or not at all: when even overwriting fails, `fn` is deleted.
    /// Returns false in every case; test whether `fn` exists afterwards.
    bool SaveTempFile(const std::u16string& fn);

    // Attribute commands.
    // Change-tracked: each sends a line only when its value differs from
    // the one it sent last, and always its first line after S_Init. The
    // entity commands send no attributes of their own. `mode` 1 reads a
    // colour or line type as a tool number (0 or less the current one,
    // 1-9 the same, 10 and up translated); any other mode as the host's
    // own number.

    /// Layer group 0-15 (`lg`, one hexadecimal digit). When it sends a
    /// line, the next S_Lay sends one too: send group, then layer.
    void S_LGrp(int32_t lgrp);
    /// Layer 0-15 within the group (`ly`, one hexadecimal digit).
    void S_Lay(int32_t lay);
    /// Line colour (`lc`): with `mode` 1 a tool number (0 or less the
    /// current colour, 1-9 the same, 10 and up translated to 101 and up),
    /// with any other mode the host's own number (1-9, 101 and up).
    void S_Col(int32_t col, int32_t mode);
    /// Line type (`lt`): with `mode` 1 a tool number (0 or less the
    /// current line type, 1-9 the same, 10 and up translated), with any
    /// other mode the host's own number.
    void S_Ltp(int32_t ltp, int32_t mode);
    /// Line width (`lw`), sent only when #WidF; -1 is #CurWid, values
    /// outside 0-30000 become 0.
    void S_Wid(int32_t wid);
    /// Text kind (`cn`): 1-10 one of #Mojisyu (the sizes and colour are
    /// not sent); 0 free size with width mw, height mh, spacing md and
    /// colour col (`mode` as for S_Col). Outside 0-10: the current kind.
    void S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col,
               int32_t mode);
    /// Base-point code of the next texts (`cc`), 0-8; others become 0.
    void S_Mbs(int32_t mbs);
    /// Font of the next texts (`cn`, a double quote, `$` and the name);
    /// empty or `<>` is #CurFont.
    void S_Font(std::u16string_view fnt);
    /// Colour of the next points and markers (`pn`); `mode` as for S_Col.
    void S_PCol(int32_t col, int32_t mode);
    /// Solid colour as RGB 0-FFFFFF (`lc10 RGB`), others 0. It is also
    /// line colour 10, so a following S_Col with another number is sent.
    void S_SCol(int32_t col);
    /// Solid colour from red, green, blue 0-255 each (others 0); as S_SCol.
    void S_SColRGB(int32_t r, int32_t g, int32_t b);
    /// Flags for the next entity, as bits 1, 2, 4, 8, 16 (`z1` ... `z5`).
    /// Not tracked: every call sends its lines. `z5` wins over `z4`.
    ///@{
    void S_Attr(int32_t att);
    void S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5);
    void S_Attr(int32_t at1, int32_t at2, int32_t at3, int32_t at4,
                int32_t at5);
    ///@}
    /// The display colour (RGB) of host colour 1-9 or 101-116; 0 for any
    /// other number.
    static int32_t GetColorDisp(int32_t col);

    // Points and markers.

    /// A point at (x, y) (`pt x y`), in the colour of S_PCol.
    void S_Ten(double x, double y);
    /// A point marker (`pt x y bai ang cod`): scale bai (0 becomes 1),
    /// angle ang in degrees, shape cod -1 to -7 for ＊ ○ ・ ＋ □ △ ×
    /// (codes outside -7 to 11 become -3).
    void S_Mark(double x, double y, double bai, double ang, int32_t cod);

    // Lines, curves, circles, arcs and solids.
    // Each drops degenerate input silently (a zero length or radius).

    /// A line from (x1, y1) to (x2, y2); none when both differences are
    /// below 1e-10.
    void S_Line(double x1, double y1, double x2, double y2);
    /// Opens a curve (`pl`): the S_Line calls up to S_PLineEnd form one.
    void S_PLineStart();
    /// Closes a curve (`#`).
    void S_PLineEnd();
    /// Empties the polyline buffer #t_PLine.
    void S_PLineReset();
    /// Adds the segment (px1, py1)-(px2, py2) to the polyline buffer.
    void S_PLineSet(double px1, double py1, double px2, double py2);
    /// Sends the polyline buffer as one curve (`pl`, the segments, `#`);
    /// one segment as a plain line, none as nothing. The buffer stays.
    void S_PLine();
    /// A circle of centre (x, y) and radius r; none for r up to 1e-10.
    void S_Circle(double x, double y, double r);
    /// An arc of centre (x, y), radius r, from angle sa to ea (degrees),
    /// flattening h and tilt ka (degrees), as in TJwwEntArc; none for r or
    /// |h| up to 1e-10.
    void S_Arc(double x, double y, double r, double sa, double ea, double h,
               double ka);
    /// A solid by two points (`sl`); none when they coincide.
    void S_Solid2(double x1, double y1, double x2, double y2);
    /// A triangular solid (`sl`); none when two corners coincide.
    void S_Solid3(double x1, double y1, double x2, double y2, double x3,
                  double y3);
    /// A four-cornered solid (`sl`), corners in order around it. Two
    /// neighbouring corners that coincide make it a triangle; two opposite
    /// ones, nothing.
    void S_Solid4(double x1, double y1, double x2, double y2, double x3,
                  double y3, double x4, double y4);
    /// A circular solid `sc` (TJwwEntSldC): cod -1, 0, 5 or 100, else none.
    void S_SolidC(double x, double y, double r, double h, double ka, double sa,
                  double da, int32_t cod);
    /// A circular solid `se` (TJwwEntSldC): cod 0 or 100, else none.
    void S_SolidD(double x, double y, double r, double h, double ka, double sa,
                  double da, int32_t cod);
    /// A ring solid `so` (TJwwEntSldD) of inner radius ri, above 1e-10
    /// and below r - 1e-10, else none.
    void S_SolidO(double x, double y, double r, double h, double ka, double sa,
                  double da, double ri);
    /// A ring solid `sg` (TJwwEntSldD); as S_SolidO.
    void S_SolidG(double x, double y, double r, double h, double ka, double sa,
                  double da, double ri);

    // Texts and dimensions.

    /// A text m: `no` picks the line word as in TJwwEntText::no (`ch` for
    /// anything outside 1-9); (x1, y1) its base point under `#zc` (send
    /// the code with S_Mbs first), else its start point; (x2, y2) the
    /// direction along it. None for a blank text or (x2, y2) within 1e-10
    /// of 0. m must hold no line break.
    void S_Text(int32_t no, double x1, double y1, double x2, double y2,
                std::u16string_view m);
    /// A dimension: its line (lx1, ly1)-(lx2, ly2), its text m at
    /// (tx1, ty1) in direction (tx2, ty2). A blank text becomes the
    /// line's length; none for a zero-length line or text direction.
    void S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1,
               double ty1, double tx2, double ty2, std::u16string_view m);

    // Re-emission of the whole container.

    /// Sends every entity of the container in the order of the index,
    /// each with its own attributes or the overrides a1 ... a8 (-1 keeps
    /// each entity's own): a1 layer group and a2 layer (kept outside
    /// 0-15), a3 colour (for solids 10 selects the RGB colour a8), a4 line
    /// type, a5 line width, a6 text colour (texts become free size), a7
    /// base-point code, a8 solid colour. Colours and line types are host
    /// numbers. Curves come back as separate lines; blocks never. Sends
    /// `bz` first when #Zusun and ends on #CurLGrp, #CurLay. Add `hd`
    /// before it to replace the selection instead of copying it. The Esc
    /// key or Ctrl-C abandons it: see StopJwwGaibu.
    void S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                  int32_t a6, int32_t a7, int32_t a8);
    /// As S_EntAll, but each curve as one `pl` ... `#` block, after all
    /// other entities.
    void S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                   int32_t a6, int32_t a7, int32_t a8);
    /// Drops every buffered command line, those sent before too. The
    /// re-emitters call it when the user abandons them.
    void StopJwwGaibu();

    // Attribute setters for building.
    // Set what the next appended entities take, with the limits of the
    // matching commands (not for layer group and layer); they send
    // nothing, but they overwrite the writer's memory of what it last
    // sent: build first and call S_Init after, or use the appenders with
    // an explicit attribute.

    void A_LGrp(int32_t lgrp);  ///< Layer group, taken as given.
    void A_Lay(int32_t lay);    ///< Layer, taken as given.
    /// Line colour; `mode` as for S_Col. Sets #aCol.
    void A_Col(int32_t col, int32_t mode);
    void A_Ltp(int32_t ltp, int32_t mode);  ///< Line type; as S_Ltp.
    void A_Wid(int32_t wid);  ///< Line width; as S_Wid, also without #WidF.
    /// Text kind and free size of the next texts; as S_Mjs. Sets #aCol.
    void A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col,
               int32_t mode);
    void A_Mbs(int32_t mbs);  ///< Base-point code of the next texts; as S_Mbs.
    void A_Font(std::u16string_view fnt);  ///< Font; as S_Font.
    /// Colour of the next points and markers; as S_PCol. Sets #aCol.
    void A_PCol(int32_t col, int32_t mode);
    void A_SCol(int32_t col);  ///< Solid colour; as S_SCol. Sets #aSCol.
    /// Solid colour from red, green, blue; as S_SColRGB. Sets #aSCol.
    void A_SColRGB(int32_t r, int32_t g, int32_t b);
    void A_Attr(int32_t att);  ///< Flags of the next entities; as S_Attr.

    // Appenders.
    // Each adds one entity and its index entry, with the setters'
    // attributes or with an explicit `at`. They refuse what the matching
    // command would drop (compare the kind's count before and after), so
    // what is appended is always sent. A text's kind, size, code and
    // font come from the setters in both forms.

    /// A line; see S_Line.
    ///@{
    void A_Line(double ax1, double ay1, double ax2, double ay2);
    void A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2,
                double ay2);
    ///@}
    /// A point; see S_Ten.
    ///@{
    void A_Ten(double ax, double ay);
    void A_Ten(const TJwwEntAttr& at, double ax, double ay);
    ///@}
    /// A point marker; code and scale corrected as by S_Mark.
    ///@{
    void A_Mark(double ax, double ay, double abai, double aang, int32_t acod);
    void A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai,
                double aang, int32_t acod);
    ///@}
    /// A circle; see S_Circle.
    ///@{
    void A_Circle(double ax, double ay, double ar);
    void A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar);
    ///@}
    /// An arc; see S_Arc. A flattening of 0 is stored as 1.
    ///@{
    void A_Arc(double ax, double ay, double ar, double asa, double aea,
               double ah, double aka);
    void A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar,
               double asa, double aea, double ah, double aka);
    ///@}
    /// A text; see S_Text. Its colour is that of its text kind, or at.Col.
    ///@{
    void A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2,
                std::u16string_view am);
    void A_Text(const TJwwEntAttr& at, int32_t ano, double ax1, double ay1,
                double ax2, double ay2, std::u16string_view am);
    ///@}
    /// A dimension; see S_Dim.
    ///@{
    void A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1,
               double ty1, double tx2, double ty2, std::u16string_view m);
    void A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2,
               double ly2, double tx1, double ty1, double tx2, double ty2,
               std::u16string_view m);
    ///@}
    /// A two-point solid; see S_Solid2.
    ///@{
    void A_Solid2(double ax1, double ay1, double ax2, double ay2);
    void A_Solid2(const TJwwEntAttr& at, double ax1, double ay1, double ax2,
                  double ay2);
    ///@}
    /// A triangular solid; see S_Solid3.
    ///@{
    void A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3,
                  double ay3);
    void A_Solid3(const TJwwEntAttr& at, double ax1, double ay1, double ax2,
                  double ay2, double ax3, double ay3);
    ///@}
    /// A four-cornered solid; see S_Solid4. Reduced to a triangle it
    /// takes the setters' attributes, not `at`.
    ///@{
    void A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3,
                  double ay3, double ax4, double ay4);
    void A_Solid4(const TJwwEntAttr& at, double ax1, double ay1, double ax2,
                  double ay2, double ax3, double ay3, double ax4, double ay4);
    ///@}
    /// An `sc` solid; see S_SolidC.
    ///@{
    void A_SolidC(double ax, double ay, double ar, double ah, double aka,
                  double asa, double ada, int32_t acod);
    void A_SolidC(const TJwwEntAttr& at, double ax, double ay, double ar,
                  double ah, double aka, double asa, double ada, int32_t acod);
    ///@}
    /// An `se` solid; see S_SolidD.
    ///@{
    void A_SolidD(double ax, double ay, double ar, double ah, double aka,
                  double asa, double ada, int32_t acod);
    void A_SolidD(const TJwwEntAttr& at, double ax, double ay, double ar,
                  double ah, double aka, double asa, double ada, int32_t acod);
    ///@}
    /// An `so` solid; see S_SolidO.
    ///@{
    void A_SolidO(double ax, double ay, double ar, double ah, double aka,
                  double asa, double ada, double ari);
    void A_SolidO(const TJwwEntAttr& at, double ax, double ay, double ar,
                  double ah, double aka, double asa, double ada, double ari);
    ///@}
    /// An `sg` solid; see S_SolidG.
    ///@{
    void A_SolidG(double ax, double ay, double ar, double ah, double aka,
                  double asa, double ada, double ari);
    void A_SolidG(const TJwwEntAttr& at, double ax, double ay, double ar,
                  double ah, double aka, double asa, double ada, double ari);
    ///@}

private:
    // Appends one line to the command buffer; in checked mode it watches
    // for the first entity line after a read without S_Init.
    void SendLine(std::u16string_view line);
    // SendLine for a line made in place: `write` (WriterLine.h) is given
    // where the line begins in the buffer's units, with room for its
    // `most` units, writes the line there and returns its end; no copy of
    // the line is made elsewhere.
    template <class Write>
    void SendWritten(Write&& write);
    // In checked mode, after the line `line` was written: the first
    // attribute or entity line after a read without S_Init ends the watch,
    // an entity line is a mistake.
    void WatchReadNoInit(std::u16string_view line);
    // Reports a mistake in checked mode.
    void Mistake(TJwwWriteMistake mistake, std::u16string_view command,
                 int32_t value, std::u16string_view text);
    // Reports a line break or NUL in `text`.
    void CheckOneLine(std::u16string_view command, std::u16string_view text);
    void ReadTempLine(std::u16string_view line);
    int32_t GetColNo(int32_t c) const;
    int32_t GetLtpNo(int32_t t) const;

    // Text kind, size, colour, Mbs value and font of a built text.
    void SetTextStyle(TJwwEntText& t) const;

    // Re-emission: one entry of the index, then one operation per kind.
    void S_EntOne(int32_t yn, int32_t no, int32_t a1, int32_t a2, int32_t a3,
                  int32_t a4, int32_t a5, int32_t a6, int32_t a7, int32_t a8);
    void S_EntLine(int32_t no, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                   int32_t a5);
    void S_EntPLine(int32_t no, int32_t p, int32_t& k, int32_t a1, int32_t a2,
                    int32_t a3, int32_t a4, int32_t a5);
    void S_EntCirc(int32_t no, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                   int32_t a5);
    void S_EntArc(int32_t no, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                  int32_t a5);
    void S_EntText(int32_t no, int32_t a1, int32_t a2, int32_t a6, int32_t a7);
    void S_EntPnt(int32_t no, int32_t a1, int32_t a2, int32_t a3, int32_t a5);
    void S_EntMark(int32_t no, int32_t a1, int32_t a2, int32_t a3, int32_t a5);
    void S_EntDim(int32_t no, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                  int32_t a5, int32_t a6, int32_t a7);
    void S_EntSld2(int32_t no, int32_t a1, int32_t a2, int32_t a3, int32_t a8,
                   int32_t a5);
    void S_EntSld3(int32_t no, int32_t a1, int32_t a2, int32_t a3, int32_t a8);
    void S_EntSld4(int32_t no, int32_t a1, int32_t a2, int32_t a3, int32_t a8);
    void S_EntSldC(int32_t no, int32_t a1, int32_t a2, int32_t a3, int32_t a8);
    void S_EntSldE(int32_t no, int32_t a1, int32_t a2, int32_t a3, int32_t a8,
                   int32_t a5);
    void S_EntSldO(int32_t no, int32_t a1, int32_t a2, int32_t a3, int32_t a8);
    void S_EntSldG(int32_t no, int32_t a1, int32_t a2, int32_t a3, int32_t a8);
};

#endif  // C++20
