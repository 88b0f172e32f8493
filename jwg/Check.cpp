// jwg check: the reader's own account of a file, through its observer.
#include "jwg/Check.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <string>

#include "JwwGaibu/EntityKinds.h"
#include "MyFunc/Utf.h"
#include "jwg/Commands.h"

namespace {

// Keeps what the reader tells.
class Recorder : public TJwwReadObserver {
public:
    explicit Recorder(CheckReport& r) : r_(r) {}
    void Encoding(plat::TextEncoding encoding, bool valid) override {
        r_.encoding = encoding;
        r_.decodable = valid;
    }
    void Note(const TJwwReadNote& n) override {
        const std::u16string_view word =
            n.token >= 0 ? n.word : n.text.substr(0, n.text.find(u' '));
        r_.lines.push_back({n.line, n.problem, n.token, n.tokens, n.needed,
                            std::u16string(word)});
    }

private:
    CheckReport& r_;
};

std::string_view EncodingName(plat::TextEncoding e) {
    switch (e) {
        case plat::TextEncoding::Utf8: return "UTF-8 with byte-order mark";
        case plat::TextEncoding::Utf16LE: return "UTF-16 LE";
        case plat::TextEncoding::Utf16BE: return "UTF-16 BE";
        case plat::TextEncoding::Legacy: break;
    }
    return "legacy code page (no byte-order mark)";
}

// A token as the report quotes it: at most 40 code units, control
// characters shown as '?'.
std::string Quoted(std::u16string_view s) {
    constexpr size_t kMax = 40;
    std::u16string shown(s.substr(0, kMax));
    std::replace_if(shown.begin(), shown.end(),
                    [](char16_t c) { return c < 0x20; }, u'?');
    if (s.size() > kMax) shown += u"...";
    std::string quoted = "\"";
    quoted += Utf16ToUtf8(shown);
    quoted += '"';
    return quoted;
}

std::string Number(int64_t v) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// Why, in words: what happened to the line and what caused it.
std::string Why(const CheckLine& l) {
    const std::string word = Quoted(l.tokenText);
    switch (l.problem) {
        case TJwwReadProblem::UnknownCode:
            return "ignored: unknown code " + word;
        case TJwwReadProblem::TooFewTokens:
            return "ignored: too few tokens for " + word + " (" +
                   Number(l.tokens) + "; it takes " + Number(l.needed) + ")";
        case TJwwReadProblem::UnreadableNumber:
            return "read partly: " + word + " (token " + Number(l.token) +
                   ") holds no number where one belongs; read as 0";
        case TJwwReadProblem::OutOfRange:
            return "read partly: " + word +
                   " holds a number out of its range; read as 0 or ignored";
        case TJwwReadProblem::TextCut:
            return "read partly: a text with spaces but no double quote "
                   "mark; only its first word " + word + " is read";
        case TJwwReadProblem::NotInCodePage:
            return "read partly: bytes not in the code page (each read as "
                   "a stand-in character)";
        case TJwwReadProblem::NulEndsText:
            return "a NUL character: nothing after it is read";
    }
    return "?";
}

}  // namespace

CheckReport CheckBytes(std::string_view bytes) {
    CheckReport report;
    Recorder recorder(report);
    TJGdata g;
    g.ReadTempBytes(bytes, &recorder);
    // The reader tells the lines with bytes not in the code page first.
    std::stable_sort(report.lines.begin(), report.lines.end(),
                     [](const CheckLine& a, const CheckLine& b) {
                         return a.line < b.line;
                     });
    jww::ForEachKind([&](const auto& kind) {
        report.counts.push_back({kind.name, g.*kind.count});
    });
    return report;
}

void PrintCheck(const CheckReport& report, std::ostream& out) {
    std::string s = "encoding: ";
    s += EncodingName(report.encoding);
    if (!report.decodable) s += ", but not valid UTF-8: nothing is read";
    int64_t total = 0;
    for (const auto& k : report.counts) total += k.count;
    s += "\nentities: " + Number(total) + "\n";
    for (const auto& k : report.counts) {
        s += "  ";
        s += k.name;
        s.append(8 - std::min<size_t>(k.name.size(), 7), ' ');
        s += Number(k.count) + "\n";
    }
    for (const CheckLine& l : report.lines)
        s += "line " + Number(l.line) + ": " + Why(l) + "\n";
    if (report.Clean())
        s += "every line read\n";
    else if (!report.lines.empty())
        s += Number(static_cast<int64_t>(report.lines.size())) +
             " findings\n";
    out.write(s.data(), static_cast<std::streamsize>(s.size()));
}

int CmdCheck(const JwgArgs& args) {
    const jwg::Command cmd{
        "check", "FILE",
        "Reads the exchange file FILE as the host's tool reads it and prints\n"
        "the encoding found, the number of entities of each kind, and every\n"
        "line that was ignored or read only partly, with its number and why.\n",
        {},
        "Exit: 0 every line read, 1 something was not (or FILE cannot be\n"
        "read), 2 wrong command line.\n"};
    std::u16string file;
    if (const auto exit = jwg::ParseOneFile(cmd, args, file)) return *exit;
    const auto bytes = jwg::ReadInput(cmd.name, file);
    if (!bytes) return jwg::kFailed;
    const CheckReport report = CheckBytes(*bytes);
    std::ostringstream text;
    PrintCheck(report, text);
    if (const int exit = jwg::PrintResult(cmd.name, text.str());
        exit != jwg::kDone)
        return exit;
    return report.Clean() ? jwg::kDone : jwg::kFailed;
}

std::string CheckLineWhy(const CheckLine& line) { return Why(line); }
