// jwg run: a transformation run as the host runs it, on Linux: its
// launcher read and checked, the tool folder made with the selection in
// it, the launcher's program run there (natively, or its .exe under Wine),
// the answer read back and applied.
//
// Nothing read from the selection or the answer is used as a file name or
// passed to a shell; the launcher's program runs with an argument vector,
// and only from the tool folder.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "JwwGaibu/JwwGaibu.h"
#include "MyFunc/MyFunc.h"
#include "MyFunc/Platform.h"
#include "MyFunc/Process.h"
#include "MyFunc/TextFile.h"
#include "MyFunc/Utf.h"
#include "jwg/Apply.h"
#include "jwg/Commands.h"
#include "jwg/Report.h"

namespace {

namespace fs = std::filesystem;

constexpr std::u16string_view kExchangeFile = u"JWC_TEMP.TXT";
// A directive whose '#' is further into its line than this is ignored.
constexpr size_t kDirectiveLastByte = 9;

std::string Number(int64_t v) {
    std::u16string s;
    jww::AppendIntText(s, static_cast<int32_t>(v));
    return jww::Utf16ToUtf8(s);
}

std::u16string Lower(std::u16string_view s) {
    std::u16string out(s);
    for (char16_t& c : out)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    return out;
}

struct Finding {
    int64_t line = 0;  // of the launcher; 0: not about one line
    std::string what;
};

// One directive: its line and its text after '#' ("hc 選択...").
struct Directive {
    int64_t line = 0;
    std::u16string text;
    std::u16string Name() const { return text.substr(0, text.find(u' ')); }
};

// A command line of the batch file, cut into words (double quotes group).
struct CommandWord {
    std::u16string text;
    bool quoted = false;
};
struct CommandLine {
    int64_t line = 0;
    std::u16string text;
    std::vector<CommandWord> words;
};

struct Launcher {
    std::u16string description;  // the first line, as the dialog shows it
    std::vector<Directive> directives;
    std::vector<CommandLine> commands;
    std::vector<Finding> findings;
};

std::vector<CommandWord> Words(std::u16string_view s) {
    std::vector<CommandWord> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
        if (i >= s.size()) break;
        CommandWord w;
        while (i < s.size() && s[i] != u' ' && s[i] != u'\t') {
            if (s[i] == u'"') {
                w.quoted = true;
                const size_t close = s.find(u'"', i + 1);
                const size_t end =
                    close == std::u16string_view::npos ? s.size() : close;
                w.text += s.substr(i + 1, end - i - 1);
                i = end == s.size() ? end : end + 1;
            } else {
                w.text += s[i++];
            }
        }
        words.push_back(std::move(w));
    }
    return words;
}

// Reads a launcher in CP932 or UTF-8 (with its mark, or valid and not
// ASCII) as the host does: REM lines with a directive within their first
// ten bytes; the other lines are commands.
Launcher ReadLauncher(std::string_view bytes) {
    Launcher l;
    const ByteOrderMark mark = jww::DetectByteOrderMark(bytes);
    bytes.remove_prefix(mark.length);
    const bool utf8 =
        mark.encoding == plat::TextEncoding::Utf8 ||
        (jww::IsValidUtf8(bytes) && std::any_of(bytes.begin(), bytes.end(),
                                           [](char c) { return c & 0x80; }));
    const auto decode = [utf8](std::string_view b) {
        return utf8 ? jww::Utf8ToUtf16(b) : plat::DecodeLegacy(b);
    };
    int64_t no = 0;
    bool ended = false;  // after #e
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = bytes.size();
        const std::string_view line = bytes.substr(start, end - start);
        start = end + 1;
        if (end < bytes.size() && bytes[end] == '\r' && start < bytes.size() &&
            bytes[start] == '\n')
            ++start;
        ++no;
        if (no == 1) l.description = decode(line);
        size_t p = line.find_first_not_of(" \t@");
        if (p == std::string_view::npos) continue;
        const std::u16string head = Lower(decode(line.substr(p, 4)));
        const bool rem =
            head.starts_with(u"rem") &&
            (head.size() == 3 || head[3] == u' ' || head[3] == u'\t');
        if (!rem) {
            if (line.substr(p, 2) == "::") continue;  // a comment
            CommandLine c{no, decode(line.substr(p)), {}};
            c.words = Words(c.text);
            l.commands.push_back(std::move(c));
            continue;
        }
        const size_t hash = line.find_first_not_of(" \t", p + 3);
        if (hash == std::string_view::npos || line[hash] != '#' || ended)
            continue;
        Directive d{no, decode(line.substr(hash + 1))};
        if (hash > kDirectiveLastByte) {
            l.findings.push_back(
                {no, "#" + jww::Utf16ToUtf8(d.Name()) +
                         " starts after the 10th byte of its line: the host "
                         "ignores it"});
            continue;
        }
        if (d.Name() == u"e") ended = true;
        l.directives.push_back(std::move(d));
    }
    return l;
}

const Directive* Find(const Launcher& l, std::u16string_view name) {
    for (const Directive& d : l.directives)
        if (d.Name() == name) return &d;
    return nullptr;
}

bool IsSelectionMode(std::u16string_view name) {
    return name.size() == 2 && name[0] == u'h' && name[1] >= u'0' &&
           name[1] <= u'4';
}

// An option prompt (#c..., #f...): a question the host asks before it runs
// the program. #cd is a directive of its own.
bool IsOptionPrompt(const Directive& d) {
    return !d.text.empty() && (d.text[0] == u'f' ||
                               (d.text[0] == u'c' && d.Name() != u"cd"));
}

// The numbers of the points a launcher asks to be clicked (#0 ... #99).
std::vector<int> PointDirectives(const Launcher& l) {
    std::vector<int> points;
    for (const Directive& d : l.directives) {
        size_t n = 0;
        while (n < d.text.size() && n < 2 && d.text[n] >= u'0' &&
               d.text[n] <= u'9')
            ++n;
        if (n > 0) points.push_back(TextToInt(d.text.substr(0, n)));
    }
    return points;
}

std::vector<std::u16string> MenuItems(const Directive& hm) {
    std::vector<std::u16string> items;
    std::u16string_view rest = std::u16string_view(hm.text).substr(2);
    size_t bar;
    while ((bar = rest.find(u'|')) != std::u16string_view::npos) {
        const std::u16string_view item = rest.substr(0, bar);
        if (item.find_first_not_of(u' ') != std::u16string_view::npos)
            items.emplace_back(item);
        rest.remove_prefix(bar + 1);
    }
    return items;
}

// What a user of the launcher would trip over, with the selection at hand.
void CheckLauncher(Launcher& l, std::string_view selection) {
    auto& f = l.findings;
    if (!Find(l, u"jww") && !Find(l, u"jw"))
        f.push_back({0,
                     "no #jww or #jw: the host does not take it for a "
                     "transformation"});
    const Directive* cd = Find(l, u"cd");
    if (!cd)
        f.push_back({0,
                     "no #cd: the host writes JWC_TEMP.TXT in its own "
                     "folder, not the launcher's"});
    bool mode = false;
    for (const Directive& d : l.directives) {
        const std::u16string name = d.Name();
        if (IsSelectionMode(name)) mode = name != u"h0";
        if (name == u"hc" && !mode)
            f.push_back({d.line,
                         "#hc not after an #h1-#h4: the host shows "
                         "no guidance"});
        if (name == u"hm" && (!cd || cd->line > d.line))
            f.push_back({d.line,
                         "#hm before #cd: the menu's choice does "
                         "not reach the program"});
        if (IsOptionPrompt(d))
            f.push_back({d.line,
                         "#" + jww::Utf16ToUtf8(d.text.substr(0, 1)) +
                             " asks the user for an option: jwg run cannot "
                             "answer it as the host would, so the program "
                             "runs without it"});
    }
    TJGdata g;
    g.ReadTempBytes(selection);
    const bool hasCcLine = selection.find("\ncc") != std::string_view::npos ||
                           selection.find("\rcc") != std::string_view::npos;
    if (Find(l, u"zc") && !hasCcLine)
        f.push_back({Find(l, u"zc")->line,
                     "#zc declared, but the selection holds no cc lines"});
    if (!Find(l, u"zc") && hasCcLine)
        f.push_back({0,
                     "the selection holds cc lines, but the launcher does "
                     "not declare #zc"});
    if (Find(l, u"bz") && !g.Zusun)
        f.push_back({Find(l, u"bz")->line,
                     "#bz declared, but the selection holds no bz line"});
}

// The program a command line starts, its arguments and whether the batch
// file waits for it.
struct Start {
    const CommandLine* line = nullptr;
    std::u16string program;
    std::vector<std::u16string> args;
    bool waits = true;
};

std::optional<Start> ProgramOf(const CommandLine& c) {
    const auto& w = c.words;
    if (w.empty()) return std::nullopt;
    Start s{&c, {}, {}, true};
    size_t i = 0;
    if (Lower(w[0].text) == u"start") {
        s.waits = false;
        for (i = 1; i < w.size(); ++i) {
            if (w[i].quoted && i == 1) continue;  // the window's title
            if (w[i].text.starts_with(u"/")) {
                const std::u16string o = Lower(w[i].text);
                if (o == u"/w" || o == u"/wait") s.waits = true;
                continue;
            }
            break;
        }
        if (i >= w.size()) return std::nullopt;
    } else {
        const std::u16string name = Lower(w[0].text);
        if (!name.ends_with(u".exe") && !name.ends_with(u".com"))
            return std::nullopt;
    }
    s.program = w[i].text;
    for (++i; i < w.size(); ++i) s.args.push_back(w[i].text);
    return s;
}

std::u16string Replaced(std::u16string s, std::u16string_view what,
                        std::u16string_view with) {
    for (size_t p = 0; (p = s.find(what, p)) != std::u16string::npos;
         p += with.size())
        s.replace(p, what.size(), with);
    return s;
}

// "X,Y": two numbers as the host writes them.
bool IsNumber(std::u16string_view s) {
    if (s.empty()) return false;
    return std::all_of(s.begin(), s.end(), [](char16_t c) {
        return (c >= u'0' && c <= u'9') || std::u16string_view(u"+-.eE").find(
                                               c) != std::u16string_view::npos;
    });
}

struct RunRequest {
    std::u16string out, program, keep, report;
    int32_t menu = 0;
    std::vector<std::u16string> points;
    double timeout = 60;
    bool follow = false;
};

std::u16string Path(const fs::path& p) { return p.u16string(); }

// The most runs one jwg run makes with --follow: a chain that comes back
// to itself ends there.
constexpr size_t kMostRuns = 10;

// The tool folder and the names of the launcher's files copied into it:
// the only launchers a chain is followed to.
struct ToolFolder {
    fs::path path;
    std::vector<std::u16string> copied;
};

// One run of a launcher on a selection, in the tool folder.
struct OneRun {
    std::u16string name;    // the launcher's file name
    std::string bat;        // its bytes
    std::string selection;  // JWC_TEMP.TXT before the program
    std::string from;       // what led to it ("h/ of run 1"), or empty
    bool repeat = false;    // an hr followed: nothing after it is
    Launcher launcher;
    std::string lines;  // the summary up to the answer
    std::optional<ApplyResult> applied;
    std::string answer;
    bool failed = false;   // the program did not run to an end with 0
    bool refused = false;  // an hr or h/ that cannot be followed
};

OneRun NewRun(std::u16string name, std::string bat, std::string selection) {
    OneRun run;
    run.name = std::move(name);
    run.bat = std::move(bat);
    run.selection = std::move(selection);
    return run;
}

// Runs the launcher's program on the run's selection in the folder and
// applies its answer. A file jwg cannot write ends jwg run: its exit code.
std::optional<int> RunOnce(const RunRequest& q, OneRun& run,
                           const fs::path& folder) {
    run.launcher = ReadLauncher(run.bat);
    Launcher& l = run.launcher;
    CheckLauncher(l, run.selection);
    std::vector<Finding>& findings = l.findings;
    const auto say = [&run](const std::string& s) { run.lines += s + "\n"; };
    run.failed = true;

    // The program: the first command line that starts one.
    std::optional<Start> start;
    for (const CommandLine& c : l.commands) {
        if (!start) {
            start = ProgramOf(c);
            if (start) continue;
        }
        findings.push_back(
            {c.line, "not run: " + jww::Utf16ToUtf8(c.text.substr(0, 60))});
    }
    if (!start) {
        findings.push_back({0, "no line starts a program"});
        return std::nullopt;
    }
    if (!start->waits)
        findings.push_back(
            {start->line->line,
             "plain start returns at once: the host reads JWC_TEMP.TXT "
             "before the program answers (hq, 「未実行」); use start /w"});

    const Directive* hm = Find(l, u"hm");
    if (q.menu && !hm)
        findings.push_back({0, "--menu given, but the launcher has no #hm"});
    if (hm) {
        const auto items = MenuItems(*hm);
        const int32_t chosen = q.menu ? q.menu : 1;
        if (chosen > static_cast<int32_t>(items.size()))
            findings.push_back(
                {hm->line, "the menu has no item " + Number(chosen)});
        else
            say("menu: " + Number(chosen) + " " +
                jww::Utf16ToUtf8(items[static_cast<size_t>(chosen - 1)]));
    }
    const std::u16string menuNumber = IntToText(q.menu ? q.menu : 1);
    for (std::u16string& a : start->args)
        a = Replaced(a, u"%1", hm ? menuNumber : u"");
    const size_t asked = PointDirectives(l).size();
    if (asked != q.points.size())
        findings.push_back({0, "the launcher asks for " + Number(asked) +
                                   " points; --point gave " +
                                   Number(q.points.size())});

    // JWC_TEMP.TXT: the selection as the host writes it (hq first), then
    // the clicked points.
    const std::string& selection = run.selection;
    const ByteOrderMark mark = jww::DetectByteOrderMark(selection);
    const bool utf8 = mark.encoding == plat::TextEncoding::Utf8;
    std::string temp(selection.substr(0, mark.length));
    std::string_view body = std::string_view(selection).substr(mark.length);
    if (!body.starts_with("hq\r") && !body.starts_with("hq\n"))
        temp += "hq\r\n";
    temp += body;
    if (!temp.empty() && temp.back() != '\n') temp += "\r\n";
    for (size_t i = 0; i < q.points.size(); ++i) {
        std::u16string hp = u"hp" + IntToText(static_cast<int32_t>(i + 1)) +
                            u" " + Replaced(q.points[i], u",", u" ");
        temp += utf8 ? jww::Utf16ToUtf8(hp) : plat::EncodeLegacy(hp);
        temp += "\r\n";
    }
    const std::u16string exchange = Path(folder / fs::path(kExchangeFile));
    if (!plat::WriteFileReplace(exchange, temp))
        return jwg::FileError("run", exchange, plat::SystemErrorText());

    // The program itself: CMD's words, or X beside the launcher, or X.exe
    // under Wine; never outside the tool folder.
    std::error_code ec;
    std::u16string program;
    std::vector<std::u16string> programArgs;
    std::string how;
    const std::u16string& name = start->program;
    if (!q.program.empty()) {
        std::vector<CommandWord> words = Words(q.program);
        program = words.empty() ? q.program : words[0].text;
        if (program.find(u'/') != std::u16string::npos)
            program = Path(fs::absolute(fs::path(program), ec));
        for (size_t i = 1; i < words.size(); ++i)
            programArgs.push_back(words[i].text);
        how = "--program";
    } else if (name.find_first_of(u"/\\:") != std::u16string::npos ||
               name.starts_with(u".")) {
        findings.push_back({start->line->line,
                            "the program " + jwg::Quoted(name) +
                                " is not in the launcher's folder: not run"});
        return std::nullopt;
    } else {
        std::u16string stem = name;
        if (Lower(stem).ends_with(u".exe")) stem.resize(stem.size() - 4);
        const fs::path native = folder / fs::path(stem);
        const fs::path exe = folder / fs::path(stem + u".exe");
        if (fs::is_regular_file(native, ec)) {
            program = Path(native);
            how = "native";
        } else if (fs::is_regular_file(exe, ec) &&
                   plat::OnSearchPath(u"wine")) {
            program = u"wine";
            programArgs.push_back(Path(exe));
            how = "under Wine";
        } else {
            findings.push_back({start->line->line,
                                fs::is_regular_file(exe, ec)
                                    ? jww::Utf16ToUtf8(stem) +
                                          ".exe needs Wine, which is not "
                                          "installed, and no native " +
                                          jww::Utf16ToUtf8(stem) + " is beside it"
                                    : "neither " + jww::Utf16ToUtf8(stem) + " nor " +
                                          jww::Utf16ToUtf8(stem) +
                                          ".exe is in the launcher's folder"});
            return std::nullopt;
        }
    }
    programArgs.insert(programArgs.end(), start->args.begin(),
                       start->args.end());

    const plat::ProcessEnd end =
        plat::RunProcess(program, programArgs, Path(folder), q.timeout);
    std::string shown = jww::Utf16ToUtf8(fs::path(program).filename().u16string());
    for (const auto& a : programArgs)
        shown += " " + jww::Utf16ToUtf8(fs::path(a).is_absolute()
                                       ? fs::path(a).filename().u16string()
                                       : a);
    say("program: " + shown + " (" + how + ")");
    switch (end.how) {
        case plat::ProcessEnd::How::NotStarted:
            say("not started: " + jww::Utf16ToUtf8(end.error));
            return std::nullopt;
        case plat::ProcessEnd::How::TimedOut:
            say("killed after the time limit (--timeout)");
            break;
        case plat::ProcessEnd::How::Killed:
            say("ended by signal " + Number(end.code));
            break;
        case plat::ProcessEnd::How::Exited:
            say("exit code: " + Number(end.code));
            run.failed = end.code != 0;
            break;
    }
    {
        std::u16string secs;
        jww::AppendFloatText(
            secs,
            static_cast<double>(static_cast<int64_t>(end.seconds * 100 + 0.5)) /
                100);
        say("time: " + jww::Utf16ToUtf8(secs) + " s");
    }

    if (!plat::ReadFileBytes(exchange, run.answer)) {
        say("JWC_TEMP.TXT is gone: the host reads nothing");
        run.failed = true;
        return std::nullopt;
    }
    run.applied = ApplyAnswer(run.selection, run.answer);
    return std::nullopt;
}

// The run's lines of the summary: the program, the answer and what it did,
// then every finding about the launcher.
std::string Described(const OneRun& run) {
    std::string s = run.lines;
    if (run.applied) {
        s += "answer: " + Number(run.applied->answerLines) + " lines\n" +
             DescribeApply(*run.applied);
    }
    for (const Finding& f : run.launcher.findings)
        s += (f.line > 0 ? "launcher line " + Number(f.line) + ": "
                         : "launcher: ") +
             f.what + "\n";
    return s;
}

bool Clean(const OneRun& run) {
    if (run.failed || run.refused || !run.applied || !run.applied->executed ||
        !run.applied->findings.empty() || !run.launcher.findings.empty())
        return false;
    const auto& told = run.applied->told;
    return std::none_of(told.begin(), told.end(), [](const ApplyHostLine& t) {
        return t.row->action == jwg::HostAction::ShowError;
    });
}

// Why an h/ line's launcher is not followed, or nothing. A chain is
// followed only to a launcher copied from the first one's folder, named
// by its bare file name, so that an answer cannot lead jwg run outside
// the tool folder. found: the copied file's own name.
std::optional<std::string> NotAChainTarget(
    std::u16string_view name, const std::vector<std::u16string>& copied,
    std::u16string& found) {
    if (name.empty()) return "no launcher named";
    if (name.find_first_of(u"/\\:") != std::u16string_view::npos ||
        name == u"." || name == u"..")
        return jwg::Quoted(name) +
               " is not a bare file name: only a launcher beside this one "
               "is followed";
    const std::u16string lower = Lower(name);
    if (!lower.ends_with(u".bat")) return jwg::Quoted(name) + " is not a .bat";
    // Exactly, else as Windows finds a file: whatever the letters' case.
    for (const bool exact : {true, false})
        for (const std::u16string& c : copied)
            if (exact ? c == name : Lower(c) == lower) {
                found = c;
                return std::nullopt;
            }
    return "no launcher " + jwg::Quoted(name) + " beside this one";
}

// The run that the last one's hr or h/ leads to with --follow, or nothing.
// Each hr and h/ of its answer is marked with what became of it.
std::optional<OneRun> NextRun(std::vector<OneRun>& runs,
                              const ToolFolder& folder) {
    OneRun& last = runs.back();
    if (!last.applied) return std::nullopt;
    std::optional<OneRun> next;
    for (ApplyHostLine& t : last.applied->told) {
        const bool repeat = t.row->action == jwg::HostAction::Repeat;
        if (!repeat && t.row->action != jwg::HostAction::Chain) continue;
        const auto refuse = [&](const std::string& why) {
            t.outcome = "not followed: " + why;
            last.refused = true;
        };
        std::u16string found;
        std::string bat;
        if (next) {
            refuse("only the first hr or h/ of an answer is followed");
        } else if (last.failed) {
            t.outcome = "not followed: the program failed";
        } else if (last.repeat) {
            t.outcome = "not followed: a repeat is followed once";
        } else if (runs.size() >= kMostRuns) {
            refuse(Number(kMostRuns) +
                   " runs, the most jwg run follows: does the chain come "
                   "back to itself?");
        } else if (repeat) {
            next = NewRun(last.name, last.bat, last.applied->after);
            next->repeat = true;
        } else if (const auto why =
                       NotAChainTarget(t.text, folder.copied, found)) {
            refuse(*why);
        } else if (!plat::ReadFileBytes(Path(folder.path / fs::path(found)),
                                        bat)) {
            refuse(jww::Utf16ToUtf8(found) + " cannot be read");
        } else {
            next = NewRun(found, std::move(bat), last.applied->after);
        }
        if (next && t.outcome.empty()) {
            next->from = jww::Utf16ToUtf8(t.row->code) + " of run " +
                         Number(static_cast<int64_t>(runs.size()));
            t.outcome = "followed: run " +
                        Number(static_cast<int64_t>(runs.size() + 1));
        }
    }
    return next;
}

}  // namespace

int CmdRun(const JwgArgs& args) {
    RunRequest q;
    const jwg::Command cmd{
        "run",
        "[options] LAUNCHER.bat SELECTION",
        "Runs a transformation as the host would: reads LAUNCHER.bat and\n"
        "reports what a user would trip over, copies the files beside it to\n"
        "a temporary tool folder, writes SELECTION there as JWC_TEMP.TXT "
        "(with\n"
        "the clicked points), runs the launcher's program there (a native\n"
        "program X beside it for X.exe, else X.exe under Wine), reads the\n"
        "answer back and applies it as jwg apply does. Prints one summary:\n"
        "the program, its exit code and time, the answer's lines, what was\n"
        "deleted and added, and every finding. The batch file's other lines\n"
        "are not run; hr and h/ are reported, and followed only with "
        "--follow.\n",
        {
            {"--output", "-o", "AFTER",
             "write AFTER (as jwg apply) there, whole or\nnot at all; - for "
             "standard output (the summary then\ngoes to standard error); "
             "with --follow, the\ndrawing after the last run",
             jwg::FileName(q.out)},
            {"--follow", "", "",
             "follow the answer's h/NAME.BAT to the launcher\nNAME.BAT beside "
             "LAUNCHER.bat (a bare file\nname; any other is a finding) and "
             "hr once\n(the same launcher again, on AFTER as the\nselection "
             "where the host lets the user\nselect anew); each run takes the "
             "drawing\nthe one before left; at most 10 runs",
             jwg::Flag(q.follow)},
            {"--program", "", "CMD",
             "run CMD's words (split at spaces) instead\nof the launcher's "
             "program name; its\narguments follow (in every run)",
             jwg::FileName(q.program)},
            {"--menu", "", "N",
             "the #hm menu item chosen, 1-9 (its number\nreplaces %1; "
             "default 1; in every run)",
             jwg::IntIn(q.menu, {{1, 9}})},
            {"--point", "", "X,Y",
             "a clicked point for #1, #2, ... in order,\nwritten as hp1, "
             "hp2, ...; may be repeated;\nthe same in every run",
             [&q](std::u16string_view t) -> std::optional<std::string> {
                 const size_t comma = t.find(u',');
                 if (comma == std::u16string_view::npos ||
                     !IsNumber(t.substr(0, comma)) ||
                     !IsNumber(t.substr(comma + 1)))
                     return jwg::Quoted(t) + " is not X,Y";
                 q.points.emplace_back(t);
                 return std::nullopt;
             }},
            {"--timeout", "", "S",
             "kill the program after S seconds (default\n60)",
             jwg::PositiveReal(q.timeout)},
            {"--report", "", "REPORT.html",
             "also write one self-contained page: the\npictures before and "
             "after side by side,\nthe summary, the directives, the "
             "answer\n(with "
             "--follow: every run's summary, the\nlast run's pictures, "
             "directives and answer)",
             jwg::FileName(q.report)},
            {"--keep", "", "DIR",
             "use DIR as the tool folder and leave it\nthere afterwards",
             jwg::FileName(q.keep)},
        },
        "Exit: 0 every answer was applied cleanly; 1 a finding, the program\n"
        "failed, timed out or answered hq or he, or a file cannot be read or\n"
        "written; 2 wrong command line.\n"};
    jwg::Args operands;
    if (const auto exit = jwg::Parse(cmd, args, operands)) return *exit;
    if (operands.size() != 2)
        return jwg::UsageError(cmd.name,
                               operands.size() < 2
                                   ? "LAUNCHER.bat and SELECTION are needed"
                                   : "only LAUNCHER.bat and SELECTION");
    if (!plat::RunsPrograms())
        return jwg::FileError(cmd.name, operands[0],
                              u"not run: jwg run is not offered on this "
                              u"system, where the host runs transformations");
    const auto batBytes = jwg::ReadInput(cmd.name, operands[0]);
    if (!batBytes) return jwg::kFailed;
    const auto selection = jwg::ReadInput(cmd.name, operands[1]);
    if (!selection) return jwg::kFailed;
    if (const auto why = jwg::NotAnExchangeFile(*selection))
        return jwg::FileError(
            cmd.name, operands[1],
            jww::Utf8ToUtf16("not an exchange file (" + *why + ")"));
    if (const std::string why = NotASelection(*selection); !why.empty())
        return jwg::FileError(cmd.name, operands[1], jww::Utf8ToUtf16(why));

    // The tool folder.
    std::error_code ec;
    // A link to a launcher: its program lies beside the launcher itself.
    const fs::path launcherDir =
        fs::weakly_canonical(fs::absolute(fs::path(operands[0]), ec), ec)
            .parent_path();
    ToolFolder folder;
    if (!q.keep.empty()) {
        folder.path = fs::absolute(fs::path(q.keep), ec);
        fs::create_directories(folder.path, ec);
        if (ec)
            return jwg::FileError(
                cmd.name, q.keep,
                jww::Utf8ToUtf16("cannot make the tool folder: " + ec.message()));
    } else {
        folder.path = fs::path(plat::MakeTempFolder());
        if (folder.path.empty())
            return jwg::FileError(cmd.name, u"temporary folder",
                                  u"cannot be made");
    }
    struct Cleanup {
        fs::path dir;
        ~Cleanup() {
            std::error_code e;
            if (!dir.empty()) fs::remove_all(dir, e);
        }
    } cleanup{q.keep.empty() ? folder.path : fs::path()};
    // The files beside the launcher (not its subfolders: a launcher in a
    // large folder must not copy a tree).
    for (const fs::directory_entry& e :
         fs::directory_iterator(launcherDir, ec)) {
        std::error_code kind;
        if (!e.is_regular_file(kind)) continue;
        fs::copy_file(e.path(), folder.path / e.path().filename(),
                      fs::copy_options::overwrite_existing, ec);
        if (ec) break;
        folder.copied.push_back(e.path().filename().u16string());
    }
    if (ec)
        return jwg::FileError(cmd.name, Path(folder.path),
                              jww::Utf8ToUtf16("cannot copy the launcher's "
                                          "folder there: " +
                                          ec.message()));

    // The runs: the launcher's, then with --follow those its answers lead
    // to, each on the drawing the one before left.
    std::vector<OneRun> runs;
    runs.push_back(NewRun(fs::path(operands[0]).filename().u16string(),
                          std::string(batBytes->view()),
                          std::string(selection->view())));
    std::string summary;
    for (;;) {
        if (const auto exit = RunOnce(q, runs.back(), folder.path))
            return *exit;
        std::optional<OneRun> next =
            q.follow ? NextRun(runs, folder) : std::nullopt;
        const OneRun& run = runs.back();
        if (q.follow) {
            summary += "run " + Number(static_cast<int64_t>(runs.size())) +
                       ": " + jww::Utf16ToUtf8(run.name) +
                       (run.from.empty() ? "" : " (" + run.from + ")") + "\n";
        }
        summary += Described(run);
        if (!next) break;
        runs.push_back(std::move(*next));
    }
    // AFTER: the drawing after the last answer that was applied.
    const auto lastApplied =
        std::find_if(runs.rbegin(), runs.rend(),
                     [](const OneRun& r) { return r.applied.has_value(); });
    if (q.follow && lastApplied != runs.rend())
        summary += "AFTER: the drawing after run " +
                   Number(static_cast<int64_t>(runs.rend() - lastApplied)) +
                   "\n";
    int exit = std::all_of(runs.begin(), runs.end(), Clean) ? jwg::kDone
                                                            : jwg::kFailed;
    if (!q.out.empty() && lastApplied != runs.rend()) {
        if (const int wrote = jwg::WriteOutput(
                cmd.name, q.out, plat::WholeBytes(lastApplied->applied->after));
            wrote != jwg::kDone)
            exit = wrote;
    }
    // With AFTER on standard output, the summary goes beside it.
    (q.out == u"-" ? jwg::Err : jwg::Out)(summary);
    if (q.report.empty()) return exit;

    // The page shows the last run's pictures and lines.
    const OneRun& last = runs.back();
    const std::optional<ApplyResult>& applied = last.applied;
    TJGdata before, kept, added;
    before.ReadTempBytes(last.selection);
    kept.ReadTempBytes(applied && applied->deleted ? applied->header
                                                   : last.selection);
    if (applied) added.ReadTempBytes(applied->added);
    RunReport page{runs.front().name,
                   {},
                   summary,
                   plat::DecodeTextFile(last.answer).text,
                   &before,
                   &kept,
                   applied ? &added : nullptr};
    for (const Directive& d : last.launcher.directives)
        page.directives.emplace_back(d.line, d.text);
    const std::string html = ReportHtml(page);
    const int wrote =
        jwg::WriteOutput(cmd.name, q.report, plat::WholeBytes(html));
    return wrote != jwg::kDone ? wrote : exit;
}
