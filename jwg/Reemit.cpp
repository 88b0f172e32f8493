// jwg reemit: reads an exchange file and answers it with every entity
// written back, through the library's own re-emitters.
#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "JwwGaibu/JwwGaibu.h"
#include "MyFunc/MyFunc.h"
#include "MyFunc/Platform.h"
#include "MyFunc/Utf.h"
#include "jwg/Commands.h"

namespace {

constexpr std::string_view kReemitUsage =
    "usage: jwg reemit [--curves] [--lgrp N] [--lay N] [--col N] [--ltp N]\n"
    "                  [--wid N] [--tcol N] [--mbs N] [--scol N]\n"
    "                  FILE [-o OUT]\n"
    "\n"
    "Reads the exchange file FILE, writes every entity back as commands and\n"
    "saves that answer over FILE, or to OUT. When the answer cannot be\n"
    "written over FILE, FILE is left as it was; Ctrl-C abandons the answer\n"
    "and writes nothing (exit 130). Options:\n"
    "  --curves   gather the lines of each curve into one polyline block\n"
    "  --lgrp N   layer group 0-15 for every entity\n"
    "  --lay N    layer 0-15 for every entity\n"
    "  --col N    line colour (host number); 10 selects the solid colour\n"
    "  --ltp N    line type (host number)\n"
    "  --wid N    line width\n"
    "  --tcol N   text colour\n"
    "  --mbs N    text value 0-8\n"
    "  --scol N   solid colour value, used with --col 10\n"
    "An option not given, or given as -1, keeps each entity's own value.\n";

// The eight overrides, in the order the re-emitters take them (a1..a8).
constexpr std::array<std::u16string_view, 8> kOverrideOptions = {
    u"--lgrp", u"--lay",  u"--col", u"--ltp",
    u"--wid",  u"--tcol", u"--mbs", u"--scol"};

int OverrideSlot(std::u16string_view name) {
    for (size_t i = 0; i < kOverrideOptions.size(); ++i)
        if (name == kOverrideOptions[i]) return static_cast<int>(i);
    return -1;
}

// A decimal integer, optionally negative, and nothing else.
std::optional<int32_t> ParseInt(std::u16string_view s) {
    std::string ascii;
    for (char16_t c : s) {
        if (c > 0x7F) return std::nullopt;
        ascii += static_cast<char>(c);
    }
    int32_t v = 0;
    const char* end = ascii.data() + ascii.size();
    auto [ptr, ec] = std::from_chars(ascii.data(), end, v);
    if (ascii.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return v;
}

struct ReemitRequest {
    bool curves = false;
    std::array<int32_t, 8> a = {-1, -1, -1, -1, -1, -1, -1, -1};
    std::u16string file;
    std::u16string out;
    bool inPlace = false;  // no -o: the answer goes over FILE itself
};

// Parses the command line; on an error returns nothing and has said why.
std::optional<ReemitRequest> ParseArgs(const JwgArgs& args, std::ostream& err) {
    ReemitRequest req;
    auto fail = [&](const std::string& why) {
        err << "jwg reemit: " << why << "\n\n" << kReemitUsage;
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::u16string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == u"--curves") {
            req.curves = true;
        } else if (const int slot = OverrideSlot(arg); slot >= 0) {
            if (!hasValue) return fail(Utf16ToUtf8(arg) + " needs a number");
            const auto v = ParseInt(args[++i]);
            if (!v)
                return fail(Utf16ToUtf8(arg) + ": not a number: '" +
                            Utf16ToUtf8(args[i]) + "'");
            req.a[static_cast<size_t>(slot)] = *v;
        } else if (arg == u"-o") {
            if (!hasValue || args[i + 1].empty())
                return fail("-o needs a file name");
            req.out = args[++i];
        } else if (!arg.empty() && arg[0] == u'-') {
            return fail("unknown option '" + Utf16ToUtf8(arg) + "'");
        } else if (req.file.empty() && !arg.empty()) {
            req.file = arg;
        } else {
            return fail("expected one FILE");
        }
    }
    if (req.file.empty()) return fail("expected one FILE");
    req.inPlace = req.out.empty();
    if (req.inPlace) req.out = req.file;
    return req;
}

}  // namespace

int CmdReemit(const JwgArgs& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == u"-h" || args[0] == u"--help")) {
        out << kReemitUsage;
        return 0;
    }
    const auto req = ParseArgs(args, err);
    if (!req) return 2;
    if (!FileFound(req->file)) {
        err << "jwg reemit: " << Utf16ToUtf8(req->file) << ": no such file\n";
        return 2;
    }

    // Over FILE itself, the library deletes FILE when the answer cannot be
    // written (the host must not carry out its own lines); here FILE is the
    // user's drawing, so its bytes are kept to be put back.
    std::string original;
    const bool kept = req->inPlace && plat::ReadFileBytes(req->file, original);

    // Ctrl-C abandons the answer as Esc does in the host's world (the
    // re-emitters poll for it); nothing is written then.
    plat::CatchInterrupt();

    // Exactly the calls a transformation would make.
    TJGdata g;
    g.OpenTempFile(req->file);
    g.S_Init();
    const auto& a = req->a;
    if (req->curves)
        g.S_EntAllp(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    else
        g.S_EntAll(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    if (plat::EscDown()) {
        err << "jwg reemit: interrupted; " << Utf16ToUtf8(req->out)
            << " not written\n";
        return 130;  // as a shell reports a program ended by Ctrl-C
    }
    g.SaveTempFile(req->out);

    // The writer reports nothing; a failed save leaves no file behind.
    if (!FileFound(req->out)) {
        err << "jwg reemit: cannot write " << Utf16ToUtf8(req->out);
        if (kept && plat::WriteFileReplace(req->file, original))
            err << "; the file is as it was";
        err << "\n";
        return 1;
    }
    return 0;
}
