// jwg place: the placement run as OK does it (the same ReadSelection and
// PlaceAnswer), without the dialog and without the settings file.
#include <chrono>
#include <optional>

#include "JwwGaibu/JwwGaibu.h"
#include "MyFunc/MyFunc.h"
#include "MyFunc/Platform.h"
#include "MyFunc/Utf.h"
#include "Unit1/Placement.h"
#include "jwg/Commands.h"

namespace {

constexpr const char* kUsage =
    "usage: jwg place [--marker SHAPE] [--scale S] [--color N] FILE "
    "[-o OUT]\n"
    "  SHAPE  marker shape 0-6 (* o . + box triangle x), or -1 for none;\n"
    "         without --marker points are drawn\n"
    "  S      marker scale; 1 when not above 0 (default 1)\n"
    "  N      colour list index 0-265, or -1 for the current colour\n";

struct PlaceArgs {
    TPlaceChoice choice;
    std::u16string file;
    std::u16string out;
};

// An option value that must be a plain decimal integer within [low, high]
// (TextToInt alone would take "abc" for 0).
std::optional<int32_t> IntInRange(const std::u16string& text, int32_t low,
                                  int32_t high) {
    const size_t start = !text.empty() && text[0] == u'-' ? 1 : 0;
    if (text.size() == start || text.size() > start + 9) return std::nullopt;
    for (size_t i = start; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
    }
    const int32_t v = TextToInt(text);
    if (v < low || v > high) return std::nullopt;
    return v;
}

// Parses the command line; an error message when it is wrong.
std::optional<std::string> Parse(const JwgArgs& args, PlaceArgs& p) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::u16string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == u"--marker" || a == u"--scale" || a == u"--color" ||
            a == u"-o") {
            if (!hasValue) return Utf16ToUtf8(a) + " needs a value";
            const std::u16string& v = args[++i];
            if (a == u"--marker") {
                const auto shape = IntInRange(v, -1, 6);
                if (!shape) return "bad marker shape: " + Utf16ToUtf8(v);
                p.choice.stp = 1;
                p.choice.tm1 = *shape;
            } else if (a == u"--scale") {
                p.choice.tm2 = TextToFloat(v);
                if (!(p.choice.tm2 > 0)) p.choice.tm2 = 1.0;
            } else if (a == u"--color") {
                const auto colour = IntInRange(v, -1, 265);
                if (!colour) return "bad colour: " + Utf16ToUtf8(v);
                p.choice.col = *colour;
            } else {
                p.out = v;
            }
        } else if (a.size() > 1 && a[0] == u'-') {
            return "unknown option: " + Utf16ToUtf8(a);
        } else if (p.file.empty()) {
            p.file = a;
        } else {
            return "more than one FILE: " + Utf16ToUtf8(a);
        }
    }
    if (p.file.empty()) return "FILE is missing";
    return std::nullopt;
}

}  // namespace

int CmdPlace(const JwgArgs& args, std::ostream& out, std::ostream& err) {
    PlaceArgs p;
    if (const auto error = Parse(args, p)) {
        err << "jwg place: " << *error << "\n" << kUsage;
        return 2;
    }
    if (!plat::FileExists(p.file)) {
        err << "jwg place: no such file: " << Utf16ToUtf8(p.file) << "\n";
        return 1;
    }
    TJGdata JG;
    ReadSelection(JG, p.file);
    TProgressLabel progress([](const std::u16string&) {},
                            [] { return std::chrono::steady_clock::now(); });
    const std::u16string answer = p.out.empty() ? p.file : p.out;
    PlaceAnswer(JG, p.choice, progress, answer);
    if (!plat::FileExists(answer)) {
        err << "jwg place: cannot write " << Utf16ToUtf8(answer) << "\n";
        return 1;
    }
    out << Utf16ToUtf8(u"texts " + IntToText(JG.EntTextN) + u", dimensions " +
                       IntToText(JG.EntDimN) + u", answer lines " +
                       IntToText(JG.t_MemN) + u" -> " + answer)
        << "\n";
    return 0;
}
