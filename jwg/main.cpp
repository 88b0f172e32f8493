// jwg: command-line access to the exchange layer, for people who write
// external transformations. The first argument names the subcommand.
#include <string>
#include <string_view>

#include "MyFunc/ProgramHeap.h"
#include "MyFunc/Utf.h"
#include "jwg/Cli.h"
#include "jwg/Commands.h"
#include "jwg/Version.h"

namespace {

// A subcommand is one row: its name, its line in jwg --help, its entry.
struct Subcommand {
    std::string_view name;
    std::string_view summary;
    // Gets the arguments that follow the subcommand's name. Its return value goes back through Run
    // and becomes the exit code of the process.
    int (*run)(const JwgArgs&);
};

// Usage() lists these rows in this order and Run() searches them, so a new row is both shown and
// dispatched. A row named help, or like one of the help and version options, would never be
// reached: Run() tests those first.
constexpr Subcommand kSubcommands[] = {
    {"dump", "print FILE as the reader reads it, as JSON", CmdDump},
    {"reemit", "write every entity of FILE back as commands", CmdReemit},
    {"place", "put a point or marker at every text's base point", CmdPlace},
    {"svg", "draw FILE, and an answer over it, as an SVG picture", CmdSvg},
    {"check", "the encoding, the entities and every line not read fully",
     CmdCheck},
    {"apply", "carry out an answer on a selection as the host would", CmdApply},
    {"run", "run a transformation's launcher on a selection as the host would",
     CmdRun},
};

#if defined(_WIN32)
constexpr std::string_view kSystem = "Windows";
#elif defined(__linux__)
constexpr std::string_view kSystem = "Linux";
#else
constexpr std::string_view kSystem = "unknown system";
#endif
#if defined(__x86_64__) || defined(_M_X64)
// Names the machine jwg was built for, not the one it runs on: an i686 build on 64-bit Windows
// still reports i686.
constexpr std::string_view kMachine = "x86_64";
#elif defined(__i386__) || defined(_M_IX86)
constexpr std::string_view kMachine = "i686";
#elif defined(__aarch64__)
constexpr std::string_view kMachine = "aarch64";
#else
constexpr std::string_view kMachine = "unknown machine";
#endif

std::string Usage() {
    std::string out =
        "usage: jwg COMMAND [options] FILE\n"
        "       jwg --version\n"
        "\n"
        "jwg reads exchange files as the host writes them for an external\n"
        "transformation, and answers them. It never writes over a file\n"
        "that does not read as an exchange file (unless --force). FILE -\n"
        "reads standard input. On a terminal, a command that runs longer\n"
        "than a second shows its phase and percentage (run: its summary).\n"
        "\n"
        "commands:\n";
    for (const Subcommand& sub : kSubcommands) {
        std::string line = "  " + std::string(sub.name);
        // Summaries start at column 10: "  dump" is 6 characters and gets 4 spaces, "  reemit" is
        // 8 and gets 2. From 10 characters on there is one space, which also keeps the unsigned
        // subtraction from wrapping.
        line.append(line.size() < 10 ? 10 - line.size() : 1, ' ');
        out += line + std::string(sub.summary) + "\n";
    }
    out +=
        "\n"
        "  -h, --help     print this help; jwg COMMAND --help (or jwg help\n"
        "                 COMMAND) for a command\n"
        "  -V, --version  print jwg's version and platform\n"
        "\n"
        "exit codes: 0 done, 1 failed, 2 wrong command line, 141 standard\n"
        "output's reader went (jwg dump big.txt | head) and jwg stopped\n";
    return out;
}

int Run(const JwgArgs& args) {
    plat::PreferLargeHeapPages();
    // A bare jwg counts as a wrong command line, so the usage goes out through Err with kUsage;
    // help that was asked for goes through Out with kDone. Past this check args.front() and
    // begin() + 1 are valid.
    if (args.empty()) {
        jwg::Err(Usage());
        return jwg::kUsage;
    }
    const std::u16string& name = args.front();
    // "jwg help CMD" is "jwg CMD --help".
    if (name == u"help" && args.size() > 1) return Run({args[1], u"--help"});
    // A help with an argument has already been handed on above, so here it stands alone. "jwg help
    // help" becomes "help --help", then "--help --help", and ends here.
    if (name == u"-h" || name == u"--help" || name == u"help") {
        jwg::Out(Usage());
        return jwg::kDone;
    }
    if (name == u"-V" || name == u"--version") {
        jwg::Out("jwg " + std::string(kJwgVersion) + " (" +
                 std::string(kSystem) + " " + std::string(kMachine) + ")\n");
        return jwg::kDone;
    }
    // Empty when the name was the only argument; the subcommand has to deal with that itself.
    const JwgArgs rest(args.begin() + 1, args.end());
    for (const Subcommand& sub : kSubcommands)
        if (name == Utf8ToUtf16(sub.name)) return sub.run(rest);
    return jwg::UsageError("", "unknown command " + jwg::Quoted(name));
}

}  // namespace

#ifdef _WIN32
// Arguments arrive as UTF-16 (built with -municode).
int wmain(int argc, wchar_t** argv) {
    JwgArgs args;
    for (int i = 1; i < argc; ++i) {
        std::wstring_view w(argv[i]);
        // wchar_t is 16 bits wide on Windows, so each unit becomes one char16_t and surrogate
        // pairs stay intact.
        args.emplace_back(w.begin(), w.end());
    }
    return Run(args);
}
#else
// Arguments arrive as UTF-8.
int main(int argc, char** argv) {
    JwgArgs args;
    // Converted at once, so that Run sees UTF-16 arguments on every platform.
    for (int i = 1; i < argc; ++i) args.push_back(Utf8ToUtf16(argv[i]));
    return Run(args);
}
#endif
