// jwg reemit: reads an exchange file and answers it with every entity
// written back, through the library's own re-emitters.
#include <array>
#include <climits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "JwwGaibu/JwwGaibu.h"
#include "JwwGaibu/JwwInternal.h"
#include "MyFunc/MyFunc.h"
#include "MyFunc/Platform.h"
#include "MyFunc/Utf.h"
#include "jwg/Commands.h"
#include "jwg/Progress.h"

namespace {

// An override's values: -1 (keep each entity's own) and the spans.
std::vector<jwg::Span> Keep(std::vector<jwg::Span> spans) {
    spans.insert(spans.begin(), jwg::Span{-1, -1});
    return spans;
}

}  // namespace

int CmdReemit(const JwgArgs& args) {
    bool curves = false;
    bool force = false;
    // The eight overrides, in the order the re-emitters take them (a1..a8);
    // -1 keeps each entity's own value.
    std::array<int32_t, 8> a = {-1, -1, -1, -1, -1, -1, -1, -1};
    bool solidColour = false;
    std::u16string out;
    const auto override = [&a](size_t slot, std::vector<jwg::Span> spans) {
        return jwg::IntIn(a[slot], std::move(spans));
    };
    const jwg::Command cmd{
        "reemit",
        "[options] FILE",
        "Reads the exchange file FILE, writes every entity back as commands\n"
        "and saves that answer over FILE (only when FILE reads as an exchange\n"
        "file), or to OUT; for FILE - (standard input), to standard output.\n"
        "When the answer cannot be written, FILE is left as it was; Ctrl-C\n"
        "abandons the answer and writes nothing (exit 130).\n",
        {
            {"--curves", "", "",
             "gather the lines of each curve into one polyline block",
             jwg::Flag(curves)},
            {"--lgrp", "", "N", "layer group 0-15 for every entity",
             override(0, Keep({{0, 15}}))},
            {"--lay", "", "N", "layer 0-15 for every entity",
             override(1, Keep({{0, 15}}))},
            {"--col", "", "N",
             "line colour, as the host numbers it: 1-9 pen colours,\n"
             "10 the solid colour (with --scol), 101-356 SXF colours",
             override(2, Keep({{1, 10}, {101, 356}}))},
            {"--ltp", "", "N",
             "line type, as the host numbers it: 1-9, 11-19, 31 and up",
             override(3, Keep({{1, 9}, {11, 19}, {31, INT32_MAX}}))},
            {"--wid", "", "N", "line width 0-30000",
             override(4, Keep({{0, 30000}}))},
            {"--tcol", "", "N",
             "text colour: 1-9 pen colours, 101-356 SXF colours",
             override(5, Keep({{1, 9}, {101, 356}}))},
            {"--mbs", "", "N", "text value 0-8", override(6, Keep({{0, 8}}))},
            {"--scol", "", "RGB",
             "solid colour R + G*256 + B*65536\n(0-16777215), only with --col "
             "10",
             [&](std::u16string_view v) {
                 solidColour = true;
                 return jwg::IntIn(a[7], {{0, 16777215}})(v);
             }},
            jwg::OutputOption(out, "the answer"),
            jwg::ForceOption(force),
        },
        "An option not given, or given as -1, keeps each entity's own value.\n"
        "Exit: 0 written, 1 not written (FILE as it was), 2 wrong command\n"
        "line, 130 interrupted.\n"};
    std::u16string file;
    if (const auto exit = jwg::ParseOneFile(cmd, args, file)) return *exit;
    if (solidColour && a[2] != 10)
        return jwg::UsageError(cmd.name, "--scol only applies with --col 10");
    jwg::Progress progress(cmd.name);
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

    // Ctrl-C abandons the answer as Esc does in the host's world (the
    // re-emitters poll for it); nothing is written then.
    plat::CatchInterrupt();

    // Exactly the calls a transformation would make.
    TJGdata g;
    g.SetProgress(&progress);
    g.ReadTempBytes(*bytes);
    // Decoded: their memory is reused now (WriteOutput reads FILE again
    // if it must put it back).
    bytes.reset();
    g.S_Init();
    if (curves)
        g.S_EntAllp(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    else
        g.S_EntAll(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    const std::u16string target = inPlace ? file : out;
    if (plat::EscDown()) {
        jwg::FileError(cmd.name, target == u"-" ? u"standard output" : target,
                       u"interrupted; not written");
        return 130;  // as a shell reports a program ended by Ctrl-C
    }
    return jwg::WriteOutput(cmd.name, target, jww::AnswerProducer(g), inPlace);
}
