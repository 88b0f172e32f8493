// jwg apply: an answer carried out on a selection the way its lines are
// meant, giving the selection as the drawing would hold it afterwards.
//
// AFTER keeps the selection's lines as they are (re-sending them would
// round numbers to 15 digits and drop degenerate entities the host keeps)
// and appends the answer's attribute and entity lines. Between the two, the
// first line of each attribute in the selection (the drawing's current
// settings) is sent again, after a "#" that ends any curve or dimension:
// the new lines are then read under the drawing's header and current
// settings, whatever state the kept lines leave behind.
#include "jwg/Apply.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "JwwGaibu/EntityKinds.h"
#include "JwwGaibu/JwwGaibu.h"
#include "JwwGaibu/JwwInternal.h"
#include "MyFunc/MyFunc.h"
#include "MyFunc/TextFile.h"
#include "MyFunc/Utf.h"
#include "jwg/Check.h"
#include "jwg/Commands.h"
#include "jwg/Progress.h"
#include "jwg/Svg.h"

namespace {

using jww::LineRole;

constexpr std::string_view kCrLf = "\r\n";

// Writes v in decimal through the reader's own integer writer. That writer takes 32 bits, so a
// larger count is clamped first instead of wrapping: 3000000000 comes out as 2147483647.
std::string Number(int64_t v) {
    std::u16string s;
    jww::AppendIntText(
        s, static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)));
    return jww::Utf16ToUtf8(s);
}

// One line of the selection: its bytes with their line end, its text.
struct SelectionLine {
    // A view into the selection's buffer, which must outlive the line. On the first line it
    // includes the byte-order mark, so the bytes of all lines joined give the selection back
    // unchanged up to its first NUL.
    std::string_view bytes;
    // The decoded line without its line end and, on the first line, without the mark, so that
    // KindOfLine sees the code at the very front.
    std::u16string text;
    jww::LineKind kind;
};

// Cuts a selection in UTF-8 (after its mark) or the legacy code page into
// lines as the reader does: a line ends at CR LF, CR or LF, and a NUL ends
// the text (nothing after it is read, so nothing after it is kept).
std::vector<SelectionLine> SplitSelection(std::string_view bytes, bool utf8) {
    // Zero for the legacy code page, where no bytes are skipped. In UTF-8 the mark is skipped for
    // the text only; it stays in the bytes.
    const size_t mark = utf8 ? jww::DetectByteOrderMark(bytes).length : 0;
    bytes = bytes.substr(0, bytes.find('\0'));
    std::vector<SelectionLine> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        // An end of line that directly follows another makes an empty line of its own: "a", CR LF,
        // CR LF, "b" gives three lines. Text after the last line end becomes a line whose bytes
        // have no end.
        size_t end = bytes.find_first_of("\r\n", start);
        size_t next = end;
        if (end == std::string_view::npos) {
            end = next = bytes.size();
        } else {
            ++next;
            if (bytes[end] == '\r' && next < bytes.size() &&
                bytes[next] == '\n')
                ++next;
        }
        // Only the first line can start before the end of the mark: with start 0 and a mark of 3
        // bytes, its text begins at byte 3. On every later line start is the larger of the two.
        const size_t from = std::max(start, mark);
        const std::string_view body = bytes.substr(from, end - from);
        SelectionLine line{bytes.substr(start, next - start),
                           utf8 ? jww::Utf8ToUtf16(body) : plat::DecodeLegacy(body),
                           {}};
        line.kind = jww::KindOfLine(line.text);
        lines.push_back(std::move(line));
        start = next;
    }
    return lines;
}

// The lines of a decoded answer, numbered from 1 as the reader numbers
// them; whether the last one ended with a line end; whether a NUL cut it.
struct AnswerText {
    // Views into the decoded text given to SplitAnswer, which must therefore live as long as they
    // are used.
    std::vector<std::u16string_view> lines;
    // Stays true for an empty answer, which has no last line to be cut short.
    bool lastEnded = true;
    bool nul = false;
};

AnswerText SplitAnswer(std::u16string_view text) {
    AnswerText a;
    const size_t nul = text.find(u'\0');
    a.nul = nul != std::u16string_view::npos;
    // Cut before splitting, so line ends behind a NUL do not count. Text that stops at the NUL
    // without a line end sets both nul and lastEnded = false.
    text = text.substr(0, nul);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string_view::npos) {
            // Reached only when characters follow the last line end. An answer that ends in CR LF
            // leaves the loop with start at the end, and no empty last line is added.
            a.lines.push_back(text.substr(start));
            a.lastEnded = false;
            break;
        }
        a.lines.push_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == u'\r' && start < text.size() && text[start] == u'\n')
            ++start;
    }
    return a;
}

// The lines that put the reader back on the drawing's current settings:
// "#", then the first line of each attribute in the selection (lg and ly
// without the layer table's status).
std::vector<std::u16string> CurrentSettings(
    const std::vector<SelectionLine>& selection) {
    std::vector<std::u16string> lines{u"#"};
    std::set<std::u16string_view> seen;
    for (const SelectionLine& l : selection) {
        if (l.kind.role != LineRole::Attribute) continue;
        // The insertion fails for a code already seen, so the first line of each attribute wins
        // and later changes inside the selection are passed over.
        if (!seen.insert(l.kind.code).second) continue;
        std::u16string_view text = l.text;
        if (l.kind.code == u"lg" || l.kind.code == u"ly")
            text = text.substr(0, text.find(u' '));
        // A line without a space is kept whole, because find then gives npos and substr takes
        // everything.
        lines.emplace_back(text);
    }
    return lines;
}

std::string Encoded(std::u16string_view text, bool utf8) {
    return utf8 ? jww::Utf16ToUtf8(text) : plat::EncodeLegacy(text);
}

// The reader's notes on the answer's lines, by line number.
std::multimap<int64_t, std::string> ReaderNotes(std::string_view answer) {
    // One line can have several notes. A multimap keeps them all, and those with the same line
    // number stay in the order of the check's findings.
    std::multimap<int64_t, std::string> notes;
    for (const CheckFinding& f : CheckBytes(answer, CheckOptions{}).findings)
        notes.emplace(f.line, f.why);
    return notes;
}

std::string_view Units(bool paper) {
    return paper ? "paper millimetres (bz)" : "drawing units";
}

}  // namespace

// Reads each kind's counter through its member pointer. ApplyAnswer subtracts two of these lists
// by index, so the order of kinds must be the same on each call.
std::vector<KindCount> CountKinds(const TJGdata& g) {
    std::vector<KindCount> counts;
    jww::ForEachKind([&](const auto& kind) {
        counts.push_back({kind.name, g.*kind.count});
    });
    return counts;
}

// Gives the reason why the bytes cannot serve as a selection, or an empty string when they can. It
// has to be asked before ApplyAnswer, which tells apart only UTF-8 with a mark and the code page
// and would cut UTF-16 up as the latter.
std::string NotASelection(std::string_view selection) {
    const plat::TextFileContent c = plat::DecodeTextFile(selection);
    if (c.encoding == plat::TextEncoding::Utf16LE ||
        c.encoding == plat::TextEncoding::Utf16BE)
        return "in UTF-16: the host writes UTF-8 or its code page";
    if (c.encoding == plat::TextEncoding::Utf8 &&
        !jww::IsValidUtf8(selection.substr(jww::DetectByteOrderMark(selection).length)))
        return "marked as UTF-8 but not valid UTF-8: nothing of it is read";
    return {};
}

// Sorts the answer's lines into those read into AFTER, those to be told and those to be reported,
// then joins the kept selection lines with the new ones. The counts come from reading the
// selection and AFTER as drawings. The answer is decoded by its own mark; its lines are encoded
// again as the selection is, so the two files may differ in encoding.
ApplyResult ApplyAnswer(std::string_view selection, std::string_view answer,
                        TJwwProgress* progress) {
    ApplyResult r;
    const bool utf8 =
        jww::DetectByteOrderMark(selection).encoding == plat::TextEncoding::Utf8;
    const std::vector<SelectionLine> sel = SplitSelection(selection, utf8);
    TJGdata before;
    before.SetProgress(progress);
    before.ReadTempBytes(selection);

    const plat::TextFileContent decoded = plat::DecodeTextFile(answer);
    const AnswerText text = SplitAnswer(decoded.text);
    r.answerLines = static_cast<int64_t>(text.lines.size());
    const auto find = [&r](int64_t line, std::string what) {
        r.findings.push_back({line, std::move(what)});
    };
    if (!answer.empty() && decoded.text.empty() &&
        decoded.encoding == plat::TextEncoding::Utf8)
        find(0, "marked as UTF-8 but not valid UTF-8: the host reads nothing");

    // The answer's lines, one by one.
    std::vector<std::u16string_view> added;  // lines read into AFTER
    // Holds numbers counted from 1, as the reader counts them. An entry silences the reader's
    // notes only; what this loop reports itself is still a finding.
    std::set<int64_t> quiet;  // lines whose reader notes are not findings
    bool paper = false;       // bz read and no b0 since
    bool unitsTold = false;
    for (size_t i = 0; i < text.lines.size(); ++i) {
        const int64_t no = static_cast<int64_t>(i) + 1;
        const std::u16string_view line = text.lines[i];
        std::u16string_view rest;
        // Asked before KindOfLine, so a line in the host's table is settled here and never reaches
        // AFTER.
        if (const jwg::AnswerOnlyLine* row =
                jwg::FindAnswerOnlyLine(line, &rest)) {
            quiet.insert(no);
            switch (row->action) {
                case jwg::HostAction::NotExecuted:
                    if (no == 1)
                        r.executed = false;
                    else
                        find(no,
                             "hq after the first line: ignored (only "
                             "an answer that begins with hq is not "
                             "executed)");
                    break;
                case jwg::HostAction::DeleteSelection:
                    // Only a flag, used after the loop: wherever hd stands in the answer, the
                    // selection's entities go, and the entities the answer sends before or after
                    // it are all kept.
                    r.deleted = true;
                    break;
                case jwg::HostAction::DrawingUnits:
                    paper = false;
                    break;
                default:
                    // The row points into a constant table and so stays valid in the result. The
                    // outcome is left empty here, which DescribeApply words as "not followed" for
                    // hr and h/.
                    r.told.push_back({no, row, std::u16string(rest), {}});
                    break;
            }
            continue;
        }
        const jww::LineKind kind = jww::KindOfLine(line);
        // bz is not copied into AFTER; it only changes how the entities after it are judged, until
        // a b0.
        if (kind.code == u"bz") {
            paper = true;
            quiet.insert(no);
            continue;
        }
        // A "#" line that has a structure role goes on to the switch below and is added, since it
        // can end a curve or dimension.
        if (!line.empty() && line.front() == u'#' &&
            kind.role != LineRole::Structure) {
            quiet.insert(no);  // a comment
            continue;
        }
        switch (kind.role) {
            case LineRole::Blank:
                quiet.insert(no);
                break;
            case LineRole::Unknown:
                break;  // the reader's note tells why
            case LineRole::Header:
            case LineRole::Point:
                find(no, "\"" + jww::Utf16ToUtf8(line.substr(0, line.find(u' '))) +
                             "\" is a line the host writes, not one it "
                             "reads back: ignored");
                // Reported just above, so a note of the reader on the same line would say it
                // twice.
                quiet.insert(no);
                break;
            case LineRole::Entity:
                if (paper != before.Zusun && !unitsTold) {
                    find(no, "an entity in " + std::string(Units(paper)) +
                                 ", but the selection is in " +
                                 std::string(Units(before.Zusun)) +
                                 ": AFTER holds its numbers unconverted");
                    unitsTold = true;
                }
                [[fallthrough]];
            case LineRole::Attribute:
            case LineRole::Structure:
                // The answer's order is kept, because an attribute line governs the entities that
                // come after it.
                added.push_back(line);
                break;
        }
    }
    if (!text.lastEnded)
        find(r.answerLines,
             "the last line has no line end: was the answer cut short?");
    if (text.nul) find(r.answerLines, "a NUL character ends the answer here");
    // Only now is quiet complete. Lines of unknown kind are not in it, so their notes become
    // findings here.
    for (const auto& [line, why] : ReaderNotes(answer))
        if (!quiet.count(line)) find(line, why);
    // The reader's notes were appended after the loop's findings and have to be merged in by line.
    // A stable sort leaves several findings on one line in the order they were made.
    std::stable_sort(r.findings.begin(), r.findings.end(),
                     [](const ApplyFinding& a, const ApplyFinding& b) {
                         return a.line < b.line;
                     });

    if (!r.executed) {  // the host reads no further
        // With no deletion and nothing added, the code below yields the kept lines alone. The
        // cleared findings also make CmdApply end with success.
        r.deleted = false;
        added.clear();
        r.told.clear();
        r.findings.clear();
    }

    // The selection's header: its lines before the first that begins an
    // entity; with hd, nothing more of it is kept.
    const auto header = std::find_if(sel.begin(), sel.end(), [](const auto& l) {
        // Attribute lines ahead of the first entity or structure line therefore belong to the
        // header and survive hd.
        return l.kind.role == LineRole::Structure ||
               l.kind.role == LineRole::Entity;
    });
    const auto keptEnd = r.deleted ? header : sel.end();
    std::string kept;
    for (auto it = sel.begin(); it != keptEnd; ++it) kept += it->bytes;
    for (auto it = sel.begin(); it != header; ++it) r.header += it->bytes;
    const std::string_view mark =
        selection.substr(0, jww::DetectByteOrderMark(selection).length);
    // If the first line already begins an entity, the header is empty and the mark went away with
    // that line's bytes. It is put back, or a UTF-8 AFTER would be read as the legacy code page.
    if (kept.empty()) kept = mark;
    if (r.header.empty()) r.header = mark;

    std::string tail;  // the current settings again, then the new lines
    // Without new lines the settings are not repeated either, so AFTER is then the kept bytes with
    // nothing appended.
    if (!added.empty()) {
        std::vector<std::u16string> join = CurrentSettings(sel);
        for (const std::u16string& l : join) tail += Encoded(l, utf8) + "\r\n";
        for (size_t i = 0; i < added.size(); ++i) {
            const std::string bytes = Encoded(added[i], utf8);
            // A line that does not decode back to itself has lost characters in the code page.
            // UTF-8 needs no such test.
            if (!utf8 && plat::DecodeLegacy(bytes) != added[i]) {
                const auto at =
                    std::find(text.lines.begin(), text.lines.end(), added[i]);
                find(at - text.lines.begin() + 1,
                     "characters the selection's code page does not hold, "
                     "written as ?");
            }
            tail += bytes;
            tail += kCrLf;
        }
    }
    const auto withTail = [&tail](std::string bytes) {
        if (tail.empty()) return bytes;
        // A selection may end without a line end. The "#" that opens the tail would otherwise be
        // glued to its last line and not end an open curve.
        if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r')
            bytes += kCrLf;
        return bytes + tail;
    };
    r.after = withTail(kept);
    // The new entities alone under the selection's header and settings, whether or not the
    // selection was deleted; CmdApply draws them as the highlighted part.
    r.added = withTail(r.header);

    TJGdata after;
    after.SetProgress(progress);
    after.ReadTempBytes(r.after);
    // Starts as if everything had been deleted, which is right with hd: AFTER then holds only the
    // header and the new entities. Otherwise the loop corrects both lists. With 5 of a kind before
    // and 7 after, 2 were added and 0 deleted.
    r.deletedByKind = CountKinds(before);
    r.addedByKind = CountKinds(after);
    for (size_t k = 0; k < r.addedByKind.size(); ++k) {
        if (!r.deleted) {
            r.addedByKind[k].count -= r.deletedByKind[k].count;
            r.deletedByKind[k].count = 0;
        }
    }
    return r;
}

namespace {

// Kinds with a count of 0 are left out: counts of 2, 0 and 1 give the total 3 and two names in
// brackets. When all are 0 the text is just "0".
std::string Counted(const std::vector<KindCount>& counts) {
    int64_t total = 0;
    std::string kinds;
    for (const KindCount& k : counts) {
        if (k.count == 0) continue;
        total += k.count;
        kinds += (kinds.empty() ? " (" : ", ") + std::string(k.name) + " " +
                 Number(k.count);
    }
    return Number(total) + (kinds.empty() ? "" : kinds + ")");
}

}  // namespace

// Puts the host's messages first, then the findings, then the totals; an answer that was not
// executed gets one closing line in place of the totals.
std::string DescribeApply(const ApplyResult& r) {
    std::string out;
    for (const ApplyHostLine& t : r.told) {
        out += "line " + Number(t.line) + ": " + jww::Utf16ToUtf8(t.row->code) +
               ": " + std::string(t.row->meaning);
        if (!t.text.empty()) out += ": " + jww::Utf16ToUtf8(t.text);
        if (t.row->action == jwg::HostAction::Repeat ||
            t.row->action == jwg::HostAction::Chain)
            out +=
                " (" + (t.outcome.empty() ? "not followed" : t.outcome) + ")";
        out += "\n";
    }
    for (const ApplyFinding& f : r.findings)
        out += (f.line > 0 ? "line " + Number(f.line) + ": " : "answer: ") +
               f.what + "\n";
    if (!r.executed) {
        out += "not executed (hq): the drawing stays as it was\n";
        return out;
    }
    out += "deleted " + Counted(r.deletedByKind) + (r.deleted ? " (hd)" : "") +
           "\nadded " + Counted(r.addedByKind) + "\n";
    return out;
}

// Checks the selection before anything is computed and writes the picture before AFTER, so a
// failed picture ends the command with no AFTER written.
int CmdApply(const JwgArgs& args) {
    std::u16string out, svg;
    const jwg::Command cmd{
        "apply",
        "[options] SELECTION ANSWER",
        "Carries out the answer file ANSWER on the exchange file SELECTION as\n"
        "the host would, and writes AFTER: the selection as the drawing holds\n"
        "it afterwards, as an exchange file in SELECTION's encoding (its kept\n"
        "lines unchanged, then the new ones), so that apply can be chained "
        "and\n"
        "AFTER compared byte for byte. hq leaves the selection as it was, hd\n"
        "deletes it, he and h# are shown; what is not read is reported with\n"
        "its line number on standard error, with what was deleted and added.\n"
        "This models the host from the meaning of the lines; see jwg(1).\n",
        {
            {"--output", "-o", "AFTER",
             "write AFTER there, whole or not at all\n(default, and -: "
             "standard output)",
             jwg::FileName(out)},
            {"--svg", "", "AFTER.svg",
             "also draw AFTER as an SVG picture, the new\nentities "
             "highlighted",
             jwg::FileName(svg)},
        },
        "Exit: 0 applied, every line read; 1 a line not read or not as the\n"
        "host would (AFTER is still written), or a file that cannot be read\n"
        "or written; 2 wrong command line.\n"};
    jwg::Args operands;
    if (const auto exit = jwg::Parse(cmd, args, operands)) return *exit;
    if (operands.size() != 2)
        return jwg::UsageError(cmd.name, operands.size() < 2
                                             ? "SELECTION and ANSWER are needed"
                                             : "only SELECTION and ANSWER");
    jwg::Progress progress(cmd.name);
    const auto selection = jwg::ReadInput(cmd.name, operands[0]);
    if (!selection) return jwg::kFailed;
    const auto answer = jwg::ReadInput(cmd.name, operands[1]);
    if (!answer) return jwg::kFailed;
    if (const auto why = jwg::NotAnExchangeFile(*selection))
        return jwg::FileError(
            cmd.name, operands[0],
            jww::Utf8ToUtf16("not an exchange file (" + *why + ")"));
    if (const std::string why = NotASelection(*selection); !why.empty())
        return jwg::FileError(cmd.name, operands[0], jww::Utf8ToUtf16(why));

    const ApplyResult r = ApplyAnswer(*selection, *answer, &progress);
    if (!svg.empty()) {
        // With hd the kept part is the header alone, so the deleted entities are not drawn;
        // otherwise it is the whole selection. The new entities are read apart so that WriteSvg
        // can tell them from the kept ones.
        TJGdata kept, added;
        kept.ReadTempBytes(r.deleted ? std::string_view(r.header)
                                     : selection->view());
        added.ReadTempBytes(r.added);
        std::ostringstream picture;
        WriteSvg(kept, &added, picture, {.progress = &progress});
        const std::string bytes = picture.str();
        if (const int exit =
                jwg::WriteOutput(cmd.name, svg, plat::WholeBytes(bytes));
            exit != jwg::kDone)
            return exit;
    }
    if (const int exit = jwg::WriteOutput(cmd.name, out.empty() ? u"-" : out,
                                          plat::WholeBytes(r.after));
        exit != jwg::kDone)
        return exit;
    progress.Clear();
    jwg::Err(DescribeApply(r));
    // Any finding gives the failing exit code although AFTER has been written by now. Messages for
    // the user, such as he or h#, are not findings and leave it at success.
    return r.findings.empty() ? jwg::kDone : jwg::kFailed;
}
