// What every subcommand of jwg shares (see Cli.h).
#include "jwg/Cli.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "JwwGaibu/JwwInternal.h"
#include "MyFunc/MyFunc.h"
#include "MyFunc/Platform.h"
#include "MyFunc/TextFile.h"
#include "MyFunc/Utf.h"

namespace jwg {

// Both drop WriteText's result, so a failed write here goes unnoticed; PrintResult is the variant
// that turns one into an exit code.
void Out(std::string_view utf8) { plat::WriteText(plat::Stream::Out, utf8); }
void Err(std::string_view utf8) { plat::WriteText(plat::Stream::Err, utf8); }

int FileError(std::string_view sub, std::u16string_view file,
              std::u16string_view reason) {
    Err("jwg " + std::string(sub) + ": " + Utf16ToUtf8(file) + ": " +
        Utf16ToUtf8(reason) + "\n");
    return kFailed;
}

int StdoutFailed(std::string_view sub) {
    if (plat::PipeClosed()) return kPipeClosed;
    return FileError(sub, u"standard output",
                     u"cannot write: " + plat::SystemErrorText());
}

int PrintResult(std::string_view sub, std::string_view utf8) {
    return plat::WriteText(plat::Stream::Out, utf8) ? kDone : StdoutFailed(sub);
}

int UsageError(std::string_view sub, std::string_view what) {
    // An empty sub stands for jwg itself, so the hint then names "jwg --help" instead of a
    // subcommand's help.
    const std::string who = sub.empty() ? "jwg" : "jwg " + std::string(sub);
    Err(who + ": " + std::string(what) + "\nTry '" + who +
        " --help' for more information.\n");
    return kUsage;
}

// A quote inside text is not escaped: the result is meant for messages, not for a shell.
std::string Quoted(std::u16string_view text) {
    std::string quoted(1, '\'');
    return (quoted += Utf16ToUtf8(text)) += '\'';
}

// ---- The command line ----------------------------------------------------

namespace {

// Matches the whole word against name or alias, so neither an abbreviation nor a joined "-oOUT" is
// found. The result points into cmd.options and holds only as long as that vector is unchanged.
const Option* FindOption(const Command& cmd, std::u16string_view word) {
    for (const Option& o : cmd.options) {
        if (word == Utf8ToUtf16(o.name) ||
            (!o.alias.empty() && word == Utf8ToUtf16(o.alias)))
            return &o;
    }
    return nullptr;
}

// The column where the options' help begins.
constexpr size_t kHelpColumn = 22;

void AddOptionHelp(std::string& out, const std::string& names,
                   std::string_view help) {
    out += "  " + names;
    size_t width = 2 + names.size();
    // At least one space must part names and help, so names of up to 19 characters share the line:
    // "-o, --output OUT" has 16, giving width 18 and 4 spaces of padding. This also keeps the
    // unsigned kHelpColumn - width below from wrapping.
    if (width + 1 > kHelpColumn) {  // too long: the help on the next line
        out += "\n";
        width = 0;
    }
    // Each line of the help starts at its column.
    size_t start = 0;
    // The line end after names that fit comes from this loop, so help must not be empty. A newline
    // at the very end of help adds no blank line, because start then equals the size.
    while (start < help.size()) {
        size_t end = help.find('\n', start);
        if (end == std::string_view::npos) end = help.size();
        out.append(kHelpColumn - width, ' ');
        out.append(help.substr(start, end - start));
        out += "\n";
        width = 0;
        start = end + 1;
    }
}

}  // namespace

std::string Help(const Command& cmd) {
    std::string out = "usage: jwg " + std::string(cmd.name) + " " +
                      std::string(cmd.operands) + "\n\n" + cmd.about;
    // The operands text decides this: "[options] FILE" gets the sentence, a text with anything
    // after FILE does not. It follows about directly, so about has to end with its own newline.
    if (cmd.operands.ends_with("FILE")) out += "FILE - reads standard input.\n";
    out += "\noptions:\n";
    for (const Option& o : cmd.options) {
        std::string names(o.alias);
        if (!names.empty()) names += ", ";
        names += o.name;
        if (!o.value.empty()) (names += ' ') += o.value;
        AddOptionHelp(out, names, o.help);
    }
    // This option is in no command's list: Parse answers it before it calls FindOption, so an
    // entry of the same name in cmd.options would not be reached.
    AddOptionHelp(out, "-h, --help", "print this help and exit");
    if (!cmd.notes.empty()) (out += '\n') += cmd.notes;
    return out;
}

// One pass from left to right, with options and operands in any order. Each value is stored as
// soon as it is met, so targets may already have changed when a later word fails, and a repeated
// option overwrites the earlier value. Operands are appended; the vector is not cleared first.
std::optional<int> Parse(const Command& cmd, const Args& args, Args& operands) {
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::u16string& word = args[i];
        // The size test lets "-" and an empty word through as operands; OneFile refuses the empty
        // one later. Since optionsEnded is tested first, a second "--" is an operand too.
        if (optionsEnded || word.size() < 2 || word[0] != u'-') {
            operands.push_back(word);
            continue;
        }
        if (word == u"--") {
            optionsEnded = true;
            continue;
        }
        if (word == u"-h" || word == u"--help") {
            Out(Help(cmd));
            return kDone;
        }
        // "--opt=value": the name before the first "=".
        std::u16string_view name = word;
        std::optional<std::u16string_view> inlineValue;
        const size_t eq = word.find(u'=');
        // Only long options are split, so "-o=x" is looked up whole and not found.
        // "--output=a=b.txt" gives the name "--output" and the value "a=b.txt". "--output=" gives
        // an empty value, which the optional keeps apart from no value at all.
        if (word.size() > 2 && word[1] == u'-' && eq != std::u16string::npos) {
            name = std::u16string_view(word).substr(0, eq);
            inlineValue = std::u16string_view(word).substr(eq + 1);
        }
        const Option* o = FindOption(cmd, name);
        if (!o) return UsageError(cmd.name, "unknown option " + Quoted(name));
        std::u16string_view value;
        if (o->value.empty()) {
            if (inlineValue)
                return UsageError(cmd.name,
                                  std::string(o->name) + " takes no value");
        } else if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            // The next word is taken whatever it looks like, so "-5" can be a value and "-h" here
            // prints no help. Advancing i keeps the loop from parsing it again.
            value = args[++i];
        } else {
            return UsageError(cmd.name, std::string(o->name) + " needs " +
                                            std::string(o->value));
        }
        // The message starts with the option's full name even when the alias was typed.
        if (const auto error = o->take(value))
            return UsageError(cmd.name, std::string(o->name) + ": " + *error);
    }
    return std::nullopt;
}

std::optional<int> OneFile(const Command& cmd, const Args& operands,
                           std::u16string& file) {
    if (operands.empty()) return UsageError(cmd.name, "FILE is missing");
    if (operands.size() > 1)
        return UsageError(cmd.name,
                          "one FILE only; also given " + Quoted(operands[1]));
    // An empty name must stop here, because WritesOverFile and GuardTarget read an empty string as
    // a name that was not given.
    if (operands[0].empty()) return UsageError(cmd.name, "FILE is empty");
    file = operands[0];
    return std::nullopt;
}

std::optional<int> ParseOneFile(const Command& cmd, const Args& args,
                                std::u16string& file) {
    Args operands;
    if (const auto exit = Parse(cmd, args, operands)) return exit;
    return OneFile(cmd, operands, file);
}

// ---- Values --------------------------------------------------------------

bool LooksWhole(std::u16string_view text) {
    // Only one minus is dropped, so "-" alone and "--5" fail, and so does "+5".
    if (!text.empty() && text[0] == u'-') text.remove_prefix(1);
    return !text.empty() &&
           std::all_of(text.begin(), text.end(),
                       [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

std::optional<int32_t> WholeNumber(std::u16string_view text) {
    std::string ascii;
    for (const char16_t c : text) {
        // Refused before the cast, which would cut the character to its low byte: U+0135 would
        // turn into 0x35, the digit 5.
        if (c > 0x7F) return std::nullopt;
        ascii += static_cast<char>(c);
    }
    int32_t v = 0;
    const char* end = ascii.data() + ascii.size();
    const auto [ptr, ec] = std::from_chars(ascii.data(), end, v);
    // The ptr test refuses trailing characters as in "12a", and ec refuses values beyond 32 bits
    // such as "3000000000". from_chars itself accepts no leading space or plus.
    if (ascii.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return v;
}

std::string SpansText(const std::vector<Span>& spans) {
    std::string out;
    for (size_t i = 0; i < spans.size(); ++i) {
        // The last separator is " or ", the earlier ones are commas: three spans read "1, 3 or
        // 5-9".
        if (i > 0) out += i + 1 == spans.size() ? " or " : ", ";
        const Span& s = spans[i];
        const std::string low = Utf16ToUtf8(IntToText(s.low));
        const std::string high = Utf16ToUtf8(IntToText(s.high));
        // The order of the cases matters: a single negative value such as -1 to -1 must be caught
        // as equal ends before the negative case would word it as a range.
        if (s.high == INT32_MAX)
            out += low + " or more";
        else if (s.high == s.low)
            out += low;
        else if (s.low < 0)  // "-5-10" would read as a subtraction
            out += "from " + low + " to " + high;
        else
            out += low + '-' + high;
    }
    return out;
}

// The reader keeps a reference to the target but its own copy of the spans, so the target must
// outlive the Option that holds the reader. The same holds for the other readers below. The target
// is written only when the value is accepted.
TakeValue IntIn(int32_t& to, std::vector<Span> spans) {
    return [&to,
            spans](std::u16string_view text) -> std::optional<std::string> {
        const auto v = WholeNumber(text);
        // Tells two refusals apart: "99999999999" is a whole number that does not fit and is
        // reported with the allowed spans, while "abc" is no number at all.
        if (!v && LooksWhole(text))
            return Quoted(text) + " is out of range (" + SpansText(spans) + ")";
        if (!v) return Quoted(text) + " is not a whole number";
        for (const Span& s : spans) {
            if (*v >= s.low && *v <= s.high) {
                to = *v;
                return std::nullopt;
            }
        }
        return Quoted(text) + " is out of range (" + SpansText(spans) + ")";
    };
}

TakeValue RealIn(double& to, double above, double most) {
    std::string range = "a number above " + Utf16ToUtf8(FloatToText(above));
    // The largest double stands for no upper limit, so the message leaves it out.
    if (most < std::numeric_limits<double>::max())
        range += " and at most " + Utf16ToUtf8(FloatToText(most));
    return [&to, above, most,
            range](std::u16string_view text) -> std::optional<std::string> {
        std::string ascii;
        for (const char16_t c : text) {
            if (c > 0x7F) return Quoted(text) + " is not a number";
            ascii += static_cast<char>(c);
        }
        double v = 0;
        const char* end = ascii.data() + ascii.size();
        const auto [ptr, ec] = std::from_chars(ascii.data(), end, v);
        // Digits too large or too small for a double are a number still.
        if (ascii.empty() || ptr != end ||
            (ec != std::errc() && ec != std::errc::result_out_of_range))
            return Quoted(text) + " is not a number";
        // from_chars also accepts "nan" and "inf". The negated comparisons refuse NaN, for which
        // every comparison is false, and infinity fails against a finite most. For "1e999" ec
        // alone decides, as v is left at 0.
        if (ec != std::errc() || !(v > above) || !(v <= most))
            return Quoted(text) + " is out of range (" + range + ")";
        to = v;
        return std::nullopt;
    };
}

TakeValue PositiveReal(double& to) {
    return RealIn(to, 0, std::numeric_limits<double>::max());
}

TakeValue FileName(std::u16string& to) {
    return [&to](std::u16string_view text) -> std::optional<std::string> {
        if (text.empty()) return "needs a file name";
        to = text;
        return std::nullopt;
    };
}

TakeValue Flag(bool& to) {
    return [&to](std::u16string_view) -> std::optional<std::string> {
        to = true;
        return std::nullopt;
    };
}

Option OutputOption(std::u16string& to, std::string_view what) {
    // The non-empty "OUT" is what makes Parse demand a value; ForceOption leaves that place empty
    // and so becomes a flag.
    return {"--output", "-o", "OUT",
            "write " + std::string(what) +
                " to OUT, not over FILE;\n- for standard output;\n" +
                std::string(kHowFilesAreWritten),
            FileName(to)};
}

Option ForceOption(bool& to) {
    return {"--force", "", "",
            "write over FILE even when it does not read\nas an exchange file, "
            "and over a read-only\nFILE or OUT",
            Flag(to)};
}

// ---- Files ---------------------------------------------------------------

std::optional<plat::Bytes> ReadInput(std::string_view sub,
                                     const std::u16string& file) {
    if (file == u"-") {
        // Its bytes are gone once read: a second "-" would read nothing.
        static bool read = false;
        plat::Bytes bytes;
        if (read) {
            FileError(sub, u"standard input", u"already read for another file");
            return std::nullopt;
        }
        // Set before the read, so a failed attempt uses up standard input as well.
        read = true;
        if (!plat::ReadStandardInput(bytes)) {
            FileError(sub, u"standard input", plat::SystemErrorText());
            return std::nullopt;
        }
        return bytes;
    }
    switch (plat::KindOfFile(file)) {
        case plat::FileKind::Regular:
            break;
        case plat::FileKind::Other:  // a device or a pipe could block
            FileError(sub, file, u"not a regular file");
            return std::nullopt;
        default:
            FileError(sub, file, plat::SystemErrorText());
            return std::nullopt;
    }
    plat::Bytes bytes;
    if (!plat::ReadFileBytes(file, bytes)) {
        FileError(sub, file, plat::SystemErrorText());
        return std::nullopt;
    }
    return bytes;
}

std::optional<int> GuardOverwrite(std::string_view sub,
                                  const std::u16string& file,
                                  std::string_view bytes, bool force) {
    // With force the bytes are not examined at all.
    if (force) return std::nullopt;
    const auto why = NotAnExchangeFile(bytes);
    if (!why) return std::nullopt;
    FileError(sub, file,
              u"not an exchange file (" + Utf8ToUtf16(*why) +
                  u"); left as it was (--force writes over it)");
    return kFailed;
}

bool WritesOverFile(const std::u16string& out, const std::u16string& file) {
    // With no OUT this is true whatever file is, even "-". The test for "-" comes before SameFile
    // so that standard output is not looked up as a file name.
    return out.empty() || (out != u"-" && plat::SameFile(out, file));
}

std::optional<int> GuardTarget(std::string_view sub,
                               const std::u16string& target, bool force,
                               const std::vector<std::u16string>& inputs) {
    if (target == u"-") return std::nullopt;
    // The inputs are checked before force is looked at, so force cannot lift this refusal.
    // MayWrite comes last, since the message after it takes its reason from the system's error.
    for (const std::u16string& input : inputs) {
        if (input.empty() || !plat::SameFile(target, input)) continue;
        FileError(sub, target,
                  u"the same file as the input " + Utf8ToUtf16(Quoted(input)) +
                      u"; not written");
        return kFailed;
    }
    if (force || plat::MayWrite(target)) return std::nullopt;
    FileError(
        sub, target,
        plat::SystemErrorText() + u"; left as it was (--force writes over it)");
    return kFailed;
}

int WriteOutput(std::string_view sub, const std::u16string& target,
                const plat::ByteProducer& bytes, bool overFile) {
    if (target == u"-") {
        if (bytes([](std::string_view block) {
                return plat::WriteBytes(plat::Stream::Out, block);
            }))
            return kDone;
        return StdoutFailed(sub);
    }
    // The library's own rule (SaveFileWhole) would delete a file it could
    // not write whole; jwg writes FILE's bytes back instead, through the
    // same inode when the file has other names. Replacing leaves the
    // target untouched when it fails; writing in place truncates it first,
    // so FILE's bytes are read again just before.
    if (plat::WriteFileReplace(target, bytes)) return kDone;
    plat::Bytes original;
    // Without overFile nothing is read and original stays empty. A failed read ends here, before
    // anything has been truncated.
    if (overFile && !plat::ReadFileBytes(target, original))
        return FileError(sub, target,
                         u"cannot read it again before writing in place: " +
                             plat::SystemErrorText() +
                             u"; the file is as it was");
    if (plat::WriteFileInPlace(target, bytes)) return kDone;
    // Taken before the recovery below, whose own file calls could replace the system's error.
    std::u16string reason = u"cannot write: " + plat::SystemErrorText();
    if (overFile) {
        plat::Bytes now;
        const bool intact =
            plat::ReadFileBytes(target, now) && now.view() == original.view();
        // The tries stop at the first success: nothing is written if the file still equals
        // original, as when it could not even be opened; then a replacement is tried, and last a
        // write in place. Even a full restoration returns kFailed, since the new bytes were not
        // stored.
        if (intact || plat::WriteFileReplace(target, original) ||
            plat::WriteFileInPlace(target, original))
            reason += u"; the file is as it was";
        else
            reason += u"; the file could not be put back";
    } else if (plat::KindOfFile(target) == plat::FileKind::Regular) {
        // A half-written OUT goes, so that no part of it passes for the
        // whole (its old bytes were truncated by the in-place route).
        plat::RemoveFile(target);
    }
    return FileError(sub, target, reason);
}

}  // namespace jwg
