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
    AppendIntText(s, static_cast<int32_t>(v));
    return Utf16ToUtf8(s);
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
    const ByteOrderMark mark = DetectByteOrderMark(bytes);
    bytes.remove_prefix(mark.length);
    const bool utf8 =
        mark.encoding == plat::TextEncoding::Utf8 ||
        (IsValidUtf8(bytes) && std::any_of(bytes.begin(), bytes.end(),
                                           [](char c) { return c & 0x80; }));
    const auto decode = [utf8](std::string_view b) {
        return utf8 ? Utf8ToUtf16(b) : plat::DecodeLegacy(b);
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
                {no, "#" + Utf16ToUtf8(d.Name()) +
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
};

std::u16string Path(const fs::path& p) { return p.u16string(); }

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
        "are not run, and hr and h/ not followed.\n",
        {
            {"--output", "-o", "AFTER",
             "write AFTER (as jwg apply) there, whole or\nnot at all; - for "
             "standard output (the summary then\ngoes to standard error)",
             jwg::FileName(q.out)},
            {"--program", "", "CMD",
             "run CMD's words (split at spaces) instead\nof the launcher's "
             "program name; its\narguments follow",
             jwg::FileName(q.program)},
            {"--menu", "", "N",
             "the #hm menu item chosen, 1-9 (its number\nreplaces %1; "
             "default 1)",
             jwg::IntIn(q.menu, {{1, 9}})},
            {"--point", "", "X,Y",
             "a clicked point for #1, #2, ... in order,\nwritten as hp1, "
             "hp2, ...; may be repeated",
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
             "after side by side,\nthe summary, the directives, the answer",
             jwg::FileName(q.report)},
            {"--keep", "", "DIR",
             "use DIR as the tool folder and leave it\nthere afterwards",
             jwg::FileName(q.keep)},
        },
        "Exit: 0 the answer was applied cleanly; 1 a finding, the program\n"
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
            Utf8ToUtf16("not an exchange file (" + *why + ")"));
    if (const std::string why = NotASelection(*selection); !why.empty())
        return jwg::FileError(cmd.name, operands[1], Utf8ToUtf16(why));

    Launcher l = ReadLauncher(*batBytes);
    CheckLauncher(l, *selection);
    std::vector<Finding>& findings = l.findings;
    std::string summary;
    const auto say = [&summary](const std::string& s) { summary += s + "\n"; };

    // The program: the first command line that starts one.
    std::optional<Start> start;
    for (const CommandLine& c : l.commands) {
        if (!start) {
            start = ProgramOf(c);
            if (start) continue;
        }
        findings.push_back(
            {c.line, "not run: " + Utf16ToUtf8(c.text.substr(0, 60))});
    }
    // Set once the answer is read back: the report's pictures and lines.
    std::optional<ApplyResult> applied;
    std::string answer;
    const auto finish = [&](int exit) {
        for (const Finding& f : findings)
            say((f.line > 0 ? "launcher line " + Number(f.line) + ": "
                            : "launcher: ") +
                f.what);
        // With AFTER on standard output, the summary goes beside it.
        (q.out == u"-" ? jwg::Err : jwg::Out)(summary);
        if (q.report.empty()) return exit;
        TJGdata before, kept, added;
        before.ReadTempBytes(*selection);
        kept.ReadTempBytes(applied && applied->deleted ? applied->header
                                                       : *selection);
        if (applied) added.ReadTempBytes(applied->added);
        RunReport page{fs::path(operands[0]).filename().u16string(),
                       {},
                       summary,
                       plat::DecodeTextFile(answer).text,
                       &before,
                       &kept,
                       applied ? &added : nullptr};
        for (const Directive& d : l.directives)
            page.directives.emplace_back(d.line, d.text);
        const std::string html = ReportHtml(page);
        const int wrote = jwg::WriteOutput(cmd.name, q.report,
                                           plat::WholeBytes(html), nullptr);
        return wrote != jwg::kDone ? wrote : exit;
    };
    if (!start) {
        findings.push_back({0, "no line starts a program"});
        return finish(jwg::kFailed);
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
                Utf16ToUtf8(items[static_cast<size_t>(chosen - 1)]));
    }
    const std::u16string menuNumber = IntToText(q.menu ? q.menu : 1);
    for (std::u16string& a : start->args)
        a = Replaced(a, u"%1", hm ? menuNumber : u"");
    const size_t asked = PointDirectives(l).size();
    if (asked != q.points.size())
        findings.push_back({0, "the launcher asks for " + Number(asked) +
                                   " points; --point gave " +
                                   Number(q.points.size())});

    // The tool folder.
    std::error_code ec;
    // A link to a launcher: its program lies beside the launcher itself.
    const fs::path launcherDir =
        fs::weakly_canonical(fs::absolute(fs::path(operands[0]), ec), ec)
            .parent_path();
    fs::path folder;
    if (!q.keep.empty()) {
        folder = fs::absolute(fs::path(q.keep), ec);
        fs::create_directories(folder, ec);
        if (ec)
            return jwg::FileError(
                cmd.name, q.keep,
                Utf8ToUtf16("cannot make the tool folder: " + ec.message()));
    } else {
        folder = fs::path(plat::MakeTempFolder());
        if (folder.empty())
            return jwg::FileError(cmd.name, u"temporary folder",
                                  u"cannot be made");
    }
    struct Cleanup {
        fs::path dir;
        ~Cleanup() {
            std::error_code e;
            if (!dir.empty()) fs::remove_all(dir, e);
        }
    } cleanup{q.keep.empty() ? folder : fs::path()};
    // The files beside the launcher (not its subfolders: a launcher in a
    // large folder must not copy a tree).
    for (const fs::directory_entry& e :
         fs::directory_iterator(launcherDir, ec)) {
        std::error_code kind;
        if (!e.is_regular_file(kind)) continue;
        fs::copy_file(e.path(), folder / e.path().filename(),
                      fs::copy_options::overwrite_existing, ec);
        if (ec) break;
    }
    if (ec)
        return jwg::FileError(cmd.name, Path(folder),
                              Utf8ToUtf16("cannot copy the launcher's "
                                          "folder there: " +
                                          ec.message()));

    // JWC_TEMP.TXT: the selection as the host writes it (hq first), then
    // the clicked points.
    const ByteOrderMark mark = DetectByteOrderMark(*selection);
    const bool utf8 = mark.encoding == plat::TextEncoding::Utf8;
    std::string temp(selection->substr(0, mark.length));
    std::string_view body = std::string_view(*selection).substr(mark.length);
    if (!body.starts_with("hq\r") && !body.starts_with("hq\n"))
        temp += "hq\r\n";
    temp += body;
    if (!temp.empty() && temp.back() != '\n') temp += "\r\n";
    for (size_t i = 0; i < q.points.size(); ++i) {
        std::u16string hp = u"hp" + IntToText(static_cast<int32_t>(i + 1)) +
                            u" " + Replaced(q.points[i], u",", u" ");
        temp += utf8 ? Utf16ToUtf8(hp) : plat::EncodeLegacy(hp);
        temp += "\r\n";
    }
    const std::u16string exchange = Path(folder / fs::path(kExchangeFile));
    if (!plat::WriteFileReplace(exchange, temp))
        return jwg::FileError(cmd.name, exchange, plat::SystemErrorText());

    // The program itself: CMD's words, or X beside the launcher, or X.exe
    // under Wine; never outside the tool folder.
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
        return finish(jwg::kFailed);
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
                                    ? Utf16ToUtf8(stem) +
                                          ".exe needs Wine, which is not "
                                          "installed, and no native " +
                                          Utf16ToUtf8(stem) + " is beside it"
                                    : "neither " + Utf16ToUtf8(stem) + " nor " +
                                          Utf16ToUtf8(stem) +
                                          ".exe is in the launcher's folder"});
            return finish(jwg::kFailed);
        }
    }
    programArgs.insert(programArgs.end(), start->args.begin(),
                       start->args.end());

    const plat::ProcessEnd end =
        plat::RunProcess(program, programArgs, Path(folder), q.timeout);
    std::string shown = Utf16ToUtf8(fs::path(program).filename().u16string());
    for (const auto& a : programArgs)
        shown += " " + Utf16ToUtf8(fs::path(a).is_absolute()
                                       ? fs::path(a).filename().u16string()
                                       : a);
    say("program: " + shown + " (" + how + ")");
    bool failed = false;
    switch (end.how) {
        case plat::ProcessEnd::How::NotStarted:
            say("not started: " + Utf16ToUtf8(end.error));
            return finish(jwg::kFailed);
        case plat::ProcessEnd::How::TimedOut:
            say("killed after the time limit (--timeout)");
            failed = true;
            break;
        case plat::ProcessEnd::How::Killed:
            say("ended by signal " + Number(end.code));
            failed = true;
            break;
        case plat::ProcessEnd::How::Exited:
            say("exit code: " + Number(end.code));
            failed = end.code != 0;
            break;
    }
    {
        std::u16string secs;
        AppendFloatText(
            secs,
            static_cast<double>(static_cast<int64_t>(end.seconds * 100 + 0.5)) /
                100);
        say("time: " + Utf16ToUtf8(secs) + " s");
    }

    if (!plat::ReadFileBytes(exchange, answer)) {
        say("JWC_TEMP.TXT is gone: the host reads nothing");
        return finish(jwg::kFailed);
    }
    applied = ApplyAnswer(*selection, answer);
    const ApplyResult& r = *applied;
    say("answer: " + Number(r.answerLines) + " lines");
    std::string lines = DescribeApply(r);
    if (!lines.empty() && lines.back() == '\n') lines.pop_back();
    say(lines);
    if (!q.out.empty()) {
        if (const int exit = jwg::WriteOutput(
                cmd.name, q.out, plat::WholeBytes(r.after), nullptr);
            exit != jwg::kDone)
            return finish(exit);
    }
    const bool error = std::any_of(r.told.begin(), r.told.end(), [](auto& t) {
        return t.row->action == jwg::HostAction::ShowError;
    });
    const bool clean = !failed && r.executed && !error && r.findings.empty() &&
                       findings.empty();
    return finish(clean ? jwg::kDone : jwg::kFailed);
}
