// jwg check: the reader's own account of a file, through its observer,
// and for an answer what the host makes of it.
#include "jwg/Check.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <string>

#include "JwwGaibu/EntityKinds.h"
#include "MyFunc/Utf.h"
#include "jwg/AnswerLines.h"
#include "jwg/Commands.h"
#include "jwg/ExchangeFile.h"
#include "jwg/Progress.h"

namespace {

// Digits go straight into a local buffer. The longest int64_t value has 20 characters with its
// sign, so 24 bytes always suffice and the error code in res needs no check.
std::string Number(int64_t v) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating NUL, so the string's end has to come from res.ptr.
    return std::string(buf, res.ptr);
}

// A token as the report quotes it: at most 40 code units, control
// characters shown as '?'.
std::string Quoted(std::u16string_view s) {
    // The limit counts UTF-16 code units before conversion, so the UTF-8 result can be longer than
    // 40 bytes.
    constexpr size_t kMax = 40;
    std::u16string shown(s.substr(0, kMax));
    // A tab or other control character in a token would otherwise spoil the one-line form of a
    // finding.
    std::replace_if(
        shown.begin(), shown.end(), [](char16_t c) { return c < 0x20; }, u'?');
    // The test uses the uncut length: a token of 40 units is shown whole, one of 41 as its first
    // 40 and three dots.
    if (s.size() > kMax) shown += u"...";
    std::string quoted = "\"";
    quoted += Utf16ToUtf8(shown);
    quoted += '"';
    return quoted;
}

// What the reader did with a line, and why, in words.
std::string Why(const TJwwReadNote& n) {
    // A negative token number means the note is about no single token, so the line's first word is
    // quoted. Without a space, find gives npos and substr then takes the whole line.
    const std::string word =
        Quoted(n.token >= 0 ? n.word : n.text.substr(0, n.text.find(u' ')));
    switch (n.problem) {
        case TJwwReadProblem::UnknownCode:
            return "ignored: unknown code " + word;
        case TJwwReadProblem::TooFewTokens:
            return "ignored: too few tokens for " + word + " (" +
                   Number(n.tokens) + "; it takes " + Number(n.needed) + ")";
        case TJwwReadProblem::UnreadableNumber:
            return "read partly: " + word + " (token " + Number(n.token) +
                   ") holds no number where one belongs; read as 0";
        case TJwwReadProblem::OutOfRange:
            return "read partly: " + word +
                   " holds a number out of its range; read as 0 or ignored";
        case TJwwReadProblem::DigitsIgnored:
            return "read partly: " + word +
                   " takes one digit after its code; the rest is ignored";
        case TJwwReadProblem::TextCut:
            return "read partly: a text with spaces but no double quote "
                   "mark; only its first word " +
                   word + " is read";
        case TJwwReadProblem::NotInCodePage:
            return "read partly: bytes not in the code page from byte " +
                   Number(n.byte) + " (each read as a stand-in character)";
        case TJwwReadProblem::LineEndSwallowed:
            return "read partly: the lead byte at byte " + Number(n.byte) +
                   " takes the line end with it: line " + Number(n.line + 1) +
                   " is read as part of this one";
        case TJwwReadProblem::LoneSurrogate:
            return "not a character: half of a UTF-16 surrogate pair "
                   "without the other half";
        case TJwwReadProblem::NulEndsText:
            return "a NUL character: nothing after it is read";
    }
    // Reached only by a problem value that has no case above.
    return "?";
}

// Keeps what the reader tells; in an answer, also what the host would
// misread: a text command broken by a line end, an entity before any
// layer line, a missing "bz", an "hq" that holds the rest back.
class Recorder : public TJwwReadObserver {
public:
    // Both arguments are kept as references, so report and options must outlive the recorder. With
    // options.answer set, answer mode is on before the first line arrives.
    Recorder(CheckReport& r, const CheckOptions& o) : r_(r), o_(o) {
        if (o.answer) r_.answerBecause = "--answer";
    }
    void Encoding(plat::TextEncoding encoding, bool) override {
        r_.encoding = encoding;
    }
    void Line(int64_t line, std::u16string_view text,
              TJwwLineRole role) override {
        // True for the first call only; afterwards lines_ holds the number of lines told so far,
        // which End() needs.
        const bool first = lines_++ == 0;
        const jwg::AnswerOnlyLine* only = jwg::FindAnswerOnlyLine(text);
        // Only the first line can switch answer mode on, and hq there does not: a file that opens
        // with hq is treated as an answer only when options.answer is set. An hd further down
        // changes nothing either.
        if (first && only && only->code != u"hq" && !Answer())
            r_.answerBecause = "its first line is " + Utf16ToUtf8(only->code) +
                               ", which only an answer holds";
        firstLine_ = first ? line : firstLine_;
        skipNotes_ = 0;
        if (!Answer()) return;
        // A line for the host is listed as an action and goes no further. Setting skipNotes_ keeps
        // Note() from also reporting its code as unknown, and clearing inText_ stops the next
        // ignored line from being taken for the rest of an earlier text.
        if (only) {
            r_.actions.push_back(
                {line, Utf16ToUtf8(only->code), std::string(only->meaning)});
            // Keeps the first hq only; 0 stands for none met yet.
            if (only->code == u"hq" && hqAt_ == 0) hqAt_ = line;
            skipNotes_ = line;
            inText_ = false;
            return;
        }
        if (text.substr(0, text.find(u' ')) == u"bz") bzAt_ = line;
        if (role == TJwwLineRole::Ignored && inText_) {
            Add(line, 0,
                "a line end inside the text of line " + Number(textAt_) +
                    ": the host reads the text only up to it, and this "
                    "line as no command");
            skipNotes_ = line;
            return;  // the text goes on
        }
        inText_ = role == TJwwLineRole::Text;
        if (inText_) textAt_ = line;
        if (role == TJwwLineRole::Layer) sawLayer_ = true;
        // A line of four bare numbers counts as an entity too, since it also lands on the current
        // layer.
        const bool entity = role == TJwwLineRole::Text ||
                            role == TJwwLineRole::Entity ||
                            role == TJwwLineRole::FourNumbers;
        // Told once per answer, at the first such entity; toldLayer_ keeps every later one from
        // repeating it.
        if (entity && !sawLayer_ && !toldLayer_) {
            Add(line, 0,
                "an entity before any layer line (lg, ly): the host puts it "
                "on whatever layer is current there");
            toldLayer_ = true;
        }
    }
    void Note(const TJwwReadNote& n) override {
        // Works only if Line() has been called for this line before its notes come, as that call
        // sets skipNotes_. Just the two "not a known command" problems are dropped; others on the
        // same line, such as a NUL, are still reported.
        if (n.line == skipNotes_ &&
            (n.problem == TJwwReadProblem::UnknownCode ||
             n.problem == TJwwReadProblem::TooFewTokens))
            return;
        Add(n.line, n.column, Why(n));
    }
    // What only the whole answer shows.
    void End() {
        // Has to run after the last line is told, since the checks below use the final line count
        // and positions.
        if (!Answer()) return;
        // In an empty answer hqAt_ and firstLine_ are both 0, which the second test rules out. An
        // hq that is the only line holds nothing back, so it is no finding.
        if (hqAt_ == firstLine_ && hqAt_ > 0 && lines_ > 1)
            Add(hqAt_, 0,
                "hq first: the host carries out nothing of this answer "
                "(未実行)");
        if (o_.selectionHadBz && bzAt_ != firstLine_)
            Add(bzAt_ ? bzAt_ : std::max<int64_t>(firstLine_, 1), 0,
                "the selection had bz (paper millimetres), but the answer "
                "does not begin with bz: the host reads its numbers in "
                "drawing units");
    }

private:
    // The reason text doubles as the flag, so setting answerBecause in Line() takes effect for
    // that same first line.
    bool Answer() const { return !r_.answerBecause.empty(); }
    void Add(int64_t line, int column, std::string why) {
        r_.findings.push_back({line, column, std::move(why)});
    }

    CheckReport& r_;
    const CheckOptions& o_;
    int64_t lines_ = 0, firstLine_ = 0;
    int64_t skipNotes_ = 0;  // the line whose "unknown" notes are told
    bool inText_ = false;    // the last line was a text (or its remains)
    // Meaningful only while inText_ is true.
    int64_t textAt_ = 0;
    bool sawLayer_ = false, toldLayer_ = false;
    int64_t hqAt_ = 0, bzAt_ = 0;
};

std::string_view EncodingName(plat::TextEncoding e) {
    switch (e) {
        case plat::TextEncoding::Utf8:
            return "UTF-8 with byte-order mark";
        case plat::TextEncoding::Utf16LE:
            return "UTF-16 LE";
        case plat::TextEncoding::Utf16BE:
            return "UTF-16 BE";
        // Leaves the switch for the shared return below, which also serves any value without a
        // case.
        case plat::TextEncoding::Legacy:
            break;
    }
    return "legacy code page (no byte-order mark)";
}

}  // namespace

CheckReport CheckBytes(std::string_view bytes, const CheckOptions& options) {
    CheckReport report;
    Recorder recorder(report, options);
    TJGdata g;
    g.SetProgress(options.progress);
    // The recorder fills the report during this call, and g holds the entity counts once it
    // returns.
    g.ReadTempBytes(bytes, &recorder);
    recorder.End();
    // Bytes the UTF-8 mark promises but that are none: nothing is read.
    const ByteOrderMark mark = DetectByteOrderMark(bytes);
    if (mark.encoding == plat::TextEncoding::Utf8) {
        // The search starts after the mark, so its result is relative to that point. Adding
        // mark.length turns it into a file position: 10 after a 3-byte mark becomes byte 13.
        const size_t bad = jww::FindInvalidUtf8(bytes.substr(mark.length));
        if (bad != std::string_view::npos)
            report.findings.push_back(
                {jwg::LineOfByte(bytes, mark.length + bad), 0,
                 "not valid UTF-8 from byte " +
                     Number(static_cast<int64_t>(mark.length + bad)) +
                     ": nothing of the file is read"});
    }
    // The reader tells the lines with bytes not in the code page first.
    std::stable_sort(report.findings.begin(), report.findings.end(),
                     [](const CheckFinding& a, const CheckFinding& b) {
                         // Columns are not compared: findings on one line stay in the order they
                         // were added.
                         return a.line < b.line;
                     });
    // Each kind carries a pointer to the TJGdata member that counts it. The report stores the name
    // as a view, not a copy, so the name's characters must outlive the report.
    jww::ForEachKind([&](const auto& kind) {
        report.counts.push_back({kind.name, g.*kind.count});
    });
    return report;
}

void PrintCheck(const CheckReport& report, std::ostream& out) {
    std::string s = "encoding: ";
    s += EncodingName(report.encoding);
    s += "\n";
    if (!report.answerBecause.empty())
        s += "read as an answer: " + report.answerBecause + "\n";
    // Summed in 64 bits, so adding up the 32-bit counts cannot overflow.
    int64_t total = 0;
    for (const auto& k : report.counts) total += k.count;
    s += "entities: " + Number(total) + "\n";
    for (const auto& k : report.counts) {
        s += "  ";
        s += k.name;
        // Pads so that the counts line up: a name of 2 characters gets 6 spaces. Names of 7 or
        // more get one space; without the min, a name longer than 8 would make the unsigned
        // subtraction wrap to a huge count.
        s.append(8 - std::min<size_t>(k.name.size(), 7), ' ');
        s += Number(k.count) + "\n";
    }
    if (!report.actions.empty()) s += "for the host:\n";
    for (const CheckAction& a : report.actions)
        s += "  line " + Number(a.line) + ": " + a.code + ": " + a.meaning +
             "\n";
    for (const CheckFinding& f : report.findings) {
        s += "line " + Number(f.line);
        // Column 0 means the whole line, so no column is printed.
        if (f.column > 0) s += ", column " + Number(f.column);
        s += ": " + f.why + "\n";
    }
    const auto n = static_cast<int64_t>(report.findings.size());
    if (n == 0)
        s += "every line read\n";
    else
        s += Number(n) + (n == 1 ? " finding\n" : " findings\n");
    out.write(s.data(), static_cast<std::streamsize>(s.size()));
}

int CmdCheck(const JwgArgs& args) {
    CheckOptions options;
    std::u16string selection;
    bool force = false;
    const jwg::Command cmd{
        "check",
        "[options] FILE",
        "Reads the exchange file FILE as the host's tool reads it and prints\n"
        "the encoding found, the number of entities of each kind, and every\n"
        "line that was ignored or read only partly, with its line, column\n"
        "and why.\n"
        "\n"
        "An answer (--answer, or a FILE whose first line is hd, hr, he, h#\n"
        "or h/, which only an answer holds) is also read as the host reads\n"
        "it: its lines for the host are listed, and a text command broken\n"
        "by a line end, an entity before any layer line, an hq before other\n"
        "lines and, with --selection, a missing bz are findings.\n",
        {
            {"--answer", "", "", "read FILE as an answer to the host",
             jwg::Flag(options.answer)},
            {"--selection", "", "SEL",
             "the selection FILE answers: when SEL holds\nbz, FILE must "
             "begin with it (implies\n--answer)",
             jwg::FileName(selection)},
            jwg::ReadAnywayOption(force),
        },
        std::string(jwg::kExchangeFileRule) +
            "\nExit: 0 every line read, 1 a finding (or FILE cannot be read,\n"
            "or is no exchange file), 2 wrong command line.\n"};
    std::u16string file;
    // A returned value is the exit code to end with; otherwise file now holds FILE and the option
    // variables are filled in.
    if (const auto exit = jwg::ParseOneFile(cmd, args, file)) return *exit;
    jwg::Progress progress(cmd.name);
    options.progress = &progress;
    // An empty name means --selection was not given.
    if (!selection.empty()) {
        const auto bytes = jwg::ReadInput(cmd.name, selection);
        if (!bytes) return jwg::kFailed;
        if (const auto exit =
                jwg::GuardInput(cmd.name, selection, *bytes, force))
            return *exit;
        // The selection is read without an observer, so nothing odd in it appears in the report.
        // Only its Zusun flag, as it stands after reading, is used.
        TJGdata sel;
        sel.ReadTempBytes(*bytes);
        options.selectionHadBz = sel.Zusun;
        // Must be set before CheckBytes, because the recorder looks at it on construction. The
        // report then gives "--answer" as the reason even if only --selection was typed.
        options.answer = true;
    }
    const auto bytes = jwg::ReadInput(cmd.name, file);
    if (!bytes) return jwg::kFailed;
    if (const auto exit = jwg::GuardInput(cmd.name, file, *bytes, force))
        return *exit;
    const CheckReport report = CheckBytes(*bytes, options);
    // Takes the progress display away before the report is printed.
    progress.Clear();
    std::ostringstream text;
    PrintCheck(report, text);
    // A failure to print takes precedence over the result of the check.
    if (const int exit = jwg::PrintResult(cmd.name, text.str());
        exit != jwg::kDone)
        return exit;
    // Findings give the same exit code as a file that cannot be read, as the help text says.
    return report.Clean() ? jwg::kDone : jwg::kFailed;
}
