// jwg: command-line access to the exchange layer, for people who write
// external transformations. The first argument names the subcommand.
#include <iostream>
#include <string_view>

#include "MyFunc/MyFunc.h"
#include "MyFunc/ProgramHeap.h"
#include "MyFunc/Utf.h"
#include "jwg/Commands.h"
#include "jwg/Version.h"

namespace {

using Command = int (*)(const JwgArgs&, std::ostream&, std::ostream&);

struct Subcommand {
    std::u16string_view name;
    Command run;
};

constexpr Subcommand kSubcommands[] = {
    {u"dump", CmdDump},
    {u"reemit", CmdReemit},
    {u"place", CmdPlace},
};

constexpr std::string_view kUsage =
    "usage: jwg <command> [arguments]\n"
    "\n"
    "commands:\n"
    "  dump FILE      print the exchange file FILE as read, as JSON\n"
    "  reemit [options] FILE [-o OUT]\n"
    "                 write every entity of FILE back as commands, with\n"
    "                 optional attribute overrides (jwg reemit --help)\n"
    "  place [--marker SHAPE] [--scale S] [--color N] FILE [-o OUT]\n"
    "                 put a point (or marker) at every text's base point,\n"
    "                 as the dialog's OK does\n"
    "\n"
    "  -V, --version  print jwg's version and platform\n"
    "\n"
    "exit codes: 0 done, 1 failed, 2 wrong command line\n";

#if defined(_WIN32)
constexpr std::string_view kSystem = "Windows";
#elif defined(__linux__)
constexpr std::string_view kSystem = "Linux";
#else
constexpr std::string_view kSystem = "unknown system";
#endif
#if defined(__x86_64__) || defined(_M_X64)
constexpr std::string_view kMachine = "x86_64";
#elif defined(__aarch64__)
constexpr std::string_view kMachine = "aarch64";
#else
constexpr std::string_view kMachine = "unknown machine";
#endif

int Run(const JwgArgs& args) {
    plat::PreferLargeHeapPages();
    if (args.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    const std::u16string& name = args.front();
    if (name == u"-h" || name == u"--help" || name == u"help") {
        std::cout << kUsage;
        return 0;
    }
    if (name == u"-V" || name == u"--version") {
        std::cout << "jwg " << kJwgVersion << " (" << kSystem << ' ' << kMachine
                  << ")\n";
        return 0;
    }
    const JwgArgs rest(args.begin() + 1, args.end());
    for (const Subcommand& sub : kSubcommands)
        if (name == sub.name) return sub.run(rest, std::cout, std::cerr);
    std::cerr << "jwg: unknown command '" << Utf16ToUtf8(name) << "'\n\n"
              << kUsage;
    return 2;
}

}  // namespace

#ifdef _WIN32
// Arguments arrive as UTF-16 (built with -municode).
int wmain(int argc, wchar_t** argv) {
    JwgArgs args;
    for (int i = 1; i < argc; ++i) {
        std::wstring_view w(argv[i]);
        args.emplace_back(w.begin(), w.end());
    }
    return Run(args);
}
#else
// Arguments arrive as UTF-8.
int main(int argc, char** argv) {
    JwgArgs args;
    for (int i = 1; i < argc; ++i) args.push_back(Utf8ToUtf16(argv[i]));
    return Run(args);
}
#endif
