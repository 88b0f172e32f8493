// jwg place: the placement run as OK does it (the same RunPlacement),
// without the dialog and without the settings file.
#include <array>
#include <chrono>
#include <string>
#include <string_view>

#include "JwwGaibu/JwwGaibu.h"
#include "JwwGaibu/JwwInternal.h"
#include "MyFunc/MyFunc.h"
#include "MyFunc/Platform.h"
#include "MyFunc/Utf.h"
#include "Unit1/DialogText.h"
#include "Unit1/Placement.h"
#include "jwg/Commands.h"
#include "jwg/Progress.h"

namespace {

// The marker shapes by name, in the order of the dialog's shape list.
constexpr std::array<std::string_view, 7> kShapeNames = {
    "asterisk", "circle", "dot", "plus", "square", "triangle", "cross"};
static_assert(kShapeNames.size() == k327text::kShapes.size());

// The dialog's colour list: position 0 the current colour, 1-9 the pen
// colours, then the 256 SXF colours.
constexpr int32_t kPenColours = 9;
constexpr int32_t kSxfColours = 256;
constexpr int32_t kLastListPosition = kPenColours + kSxfColours;

std::string ShapesHelp() {
    std::string out;
    for (size_t i = 0; i < kShapeNames.size(); ++i) {
        out += std::string(kShapeNames[i]) + " " +
               Utf16ToUtf8(k327text::kShapes[i]);
        out += i + 1 < kShapeNames.size() ? (i % 4 == 3 ? ",\n" : ", ") : "";
    }
    return out;
}

// --marker: a shape's name or its position 0-6; -1, once documented as
// "no marker", now means exactly that: points.
jwg::TakeValue Shape(TPlaceChoice& choice) {
    return [&choice](std::u16string_view text) -> std::optional<std::string> {
        for (size_t i = 0; i < kShapeNames.size(); ++i) {
            if (text == Utf8ToUtf16(kShapeNames[i])) {
                choice.stp = 1;
                choice.tm1 = static_cast<int32_t>(i);
                return std::nullopt;
            }
        }
        const auto v = jwg::WholeNumber(text);
        if (v && *v == -1) {
            choice.stp = 0;
            return std::nullopt;
        }
        if (v && *v >= 0 && *v < static_cast<int32_t>(kShapeNames.size())) {
            choice.stp = 1;
            choice.tm1 = *v;
            return std::nullopt;
        }
        std::string names;
        for (const std::string_view n : kShapeNames)
            names += std::string(n) + ", ";
        return jwg::Quoted(text) + " is not a shape (" + names +
               "0-6, or -1 for points)";
    };
}

// --color: "current", a pen colour 1-9, "sxf:N", or a position in the
// dialog's colour list (what earlier versions took).
jwg::TakeValue Colour(TPlaceChoice& choice) {
    return [&choice](std::u16string_view text) -> std::optional<std::string> {
        const std::string wanted =
            " (current, 1-9, sxf:1-256, or a list position from -1 to " +
            Utf16ToUtf8(IntToText(kLastListPosition)) + ")";
        if (text == u"current") {
            choice.col = 0;
            return std::nullopt;
        }
        constexpr std::u16string_view kSxf = u"sxf:";
        if (text.substr(0, kSxf.size()) == kSxf) {
            const auto n = jwg::WholeNumber(text.substr(kSxf.size()));
            if (!n || *n < 1 || *n > kSxfColours)
                return jwg::Quoted(text) + " is out of range" + wanted;
            choice.col = kPenColours + *n;
            return std::nullopt;
        }
        const auto v = jwg::WholeNumber(text);
        if (!v && jwg::LooksWhole(text))
            return jwg::Quoted(text) + " is out of range" + wanted;
        if (!v) return jwg::Quoted(text) + " is not a colour" + wanted;
        if (*v < -1 || *v > kLastListPosition)
            return jwg::Quoted(text) + " is out of range" + wanted;
        choice.col = *v;
        return std::nullopt;
    };
}

// The markers' scale: the writer puts 1 in place of a scale of 1E-10 or
// less, so such a scale is refused rather than changed; beyond the largest
// a marker outgrows any drawing.
constexpr double kLeastScale = 1e-10;
constexpr double kLargestScale = 10000;

std::string Plural(int32_t n, std::string_view one) {
    return Utf16ToUtf8(IntToText(n)) + " " + std::string(one) +
           (n == 1 ? "" : "s");
}

}  // namespace

int CmdPlace(const JwgArgs& args) {
    TPlaceChoice choice;
    bool scaleGiven = false;
    std::u16string out;
    bool force = false;
    const jwg::Command cmd{
        "place",
        "[options] FILE",
        "Puts a point, or a point marker, at the base point of every text and\n"
        "of every dimension's text in the exchange file FILE, as k327's OK\n"
        "does, on the drawing's current layer group and layer. A base point\n"
        "within 1E-10 of one already served gets nothing. The answer replaces\n"
        "FILE (only when FILE reads as an exchange file), or goes to OUT;\n"
        "for FILE - (standard input) it goes to standard output.\n"
        "A summary goes to standard error.\n",
        {
            {"--points", "", "",
             "a point at each base point (pt x y); the default",
             [&choice](std::u16string_view) -> std::optional<std::string> {
                 choice.stp = 0;
                 return std::nullopt;
             }},
            {"--marker", "", "SHAPE",
             "a marker instead (pt x y scale 0 -code):\n" + ShapesHelp() +
                 "\n(or 0-6 in that order; -1 means points)",
             Shape(choice)},
            {"--scale", "", "S",
             "the markers' scale, a number above " +
                 Utf16ToUtf8(FloatToText(kLeastScale)) + "\nand at most " +
                 Utf16ToUtf8(FloatToText(kLargestScale)) +
                 " (default 1); markers only",
             [&, take = jwg::RealIn(choice.tm2, kLeastScale, kLargestScale)](
                 std::u16string_view v) {
                 scaleGiven = true;
                 return take(v);
             }},
            {"--color", "", "COLOUR",
             "the colour of the points (lc and pn lines):\n"
             "current  the drawing's current colour (default)\n"
             "1-9      pen colour 1-9 (lc1-lc9)\n"
             "sxf:N    SXF colour N, 1-256 (lc101-lc356)\n"
             "10-265   the dialog list's position (SXF colour 1-256)",
             Colour(choice)},
            jwg::OutputOption(out, "the answer"),
            jwg::ForceOption(force),
        },
        "Exit: 0 written, 1 not written (FILE as it was), 2 wrong command "
        "line.\n"};
    std::u16string file;
    if (const auto exit = jwg::ParseOneFile(cmd, args, file)) return *exit;
    if (scaleGiven && choice.stp == 0)
        jwg::Err(
            "jwg place: warning: --scale has no effect on points "
            "(--marker places markers)\n");
    jwg::Progress terminal(cmd.name);
    auto bytes = jwg::ReadInput(cmd.name, file);
    if (!bytes) return jwg::kFailed;
    const bool inPlace = jwg::WritesOverFile(out, file);
    if (const auto exit =
            jwg::GuardTarget(cmd.name, inPlace ? file : out, force))
        return *exit;
    if (inPlace) {
        if (const auto exit =
                jwg::GuardOverwrite(cmd.name, file, *bytes, force))
            return *exit;
    }

    TJGdata JG;
    JG.SetProgress(&terminal);
    // The file's memory goes back as it is decoded (WriteOutput reads
    // FILE again if it must put it back).
    jww::ReadTempBytesUsingUp(JG, *bytes);
    bytes.reset();
    // The dialog's own progress captions, on the terminal.
    TProgressLabel progress(
        [&terminal](const std::u16string& caption) {
            terminal.Caption(caption);
        },
        [] { return std::chrono::steady_clock::now(); });
    // The run goes on while its answer is written (and again from the
    // start if the in-place route must follow a failed replacement).
    int32_t placed = 0;
    const plat::ByteProducer run =
        PlacementAnswer(JG, choice, progress, placed);
    const plat::ByteProducer answer = [&](const plat::ByteSink& sink) {
        const bool whole = run(sink);
        terminal.Clear();  // before a message on standard error
        return whole;
    };
    terminal.Clear();  // the reading's line, should no run come
    const int exit =
        jwg::WriteOutput(cmd.name, inPlace ? file : out, answer, inPlace);
    if (exit != jwg::kDone) return exit;

    const int32_t skipped = JG.EntTextN + JG.EntDimN - placed;
    jwg::Err(Plural(placed, choice.stp == 0 ? "point" : "marker") +
             " placed, " + Plural(skipped, "duplicate base point") +
             " skipped (" + Plural(JG.EntTextN, "text") + ", " +
             Plural(JG.EntDimN, "dimension") + ")\n");
    return jwg::kDone;
}
