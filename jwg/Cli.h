// What every subcommand of jwg shares: its command line and help, its
// output, the reading of FILE, the writing of an answer, and the wording
// of its errors ("jwg SUB: FILE: reason"; usage errors exit 2 with a hint
// to --help, failures exit 1).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MyFunc/Platform.h"
#include "MyFunc/Utf.h"

// The library's text encodings, by their short names in jwg's sources.
using jww::AppendUtf8;
using jww::ByteOrderMark;
using jww::DetectByteOrderMark;
using jww::IsValidUtf8;
using jww::Utf16ToUtf8;
using jww::Utf8ToUtf16;

namespace jwg {

using Args = std::vector<std::u16string>;

inline constexpr int kDone = 0;
inline constexpr int kFailed = 1;
inline constexpr int kUsage = 2;

// Text for people, UTF-8, to standard output or standard error (a Windows
// console shows it in full, whatever its code page).
void Out(std::string_view utf8);
void Err(std::string_view utf8);

// "jwg SUB: FILE: reason" on standard error; returns kFailed.
int FileError(std::string_view sub, std::u16string_view file,
              std::u16string_view reason);
// "jwg SUB: standard output: cannot write: <the system's reason>";
// returns kFailed.
int StdoutFailed(std::string_view sub);
// A command's result for people (a report, JSON) on standard output;
// kDone, or StdoutFailed's report and code when it cannot be written.
int PrintResult(std::string_view sub, std::string_view utf8);
// "jwg SUB: what" and a hint to --help on standard error; returns kUsage.
int UsageError(std::string_view sub, std::string_view what);

// Reads an option's value into the request; an error message (without the
// option's name) when the value does not fit. A flag gets an empty value.
using TakeValue =
    std::function<std::optional<std::string>(std::u16string_view)>;

// One option of a subcommand.
struct Option {
    std::string_view name;   // "--marker"
    std::string_view alias;  // "-o", or empty
    std::string_view value;  // the value's name in the help; empty: a flag
    std::string help;        // its lines in --help
    TakeValue take;
};

// One subcommand's command line: what its --help prints, and its options.
struct Command {
    std::string_view name;      // "place"
    std::string_view operands;  // "[options] FILE"
    std::string about;          // the paragraph after the usage line
    std::vector<Option> options;
    std::string notes;  // after the options, or empty
};

// Parses args after the subcommand's name: "--opt value", "--opt=value",
// "-o value"; "--" ends the options; "-" alone is an operand. The operands
// go to operands. Returns the exit code when the command ends here: its
// help printed (kDone) or a usage error reported (kUsage).
std::optional<int> Parse(const Command& cmd, const Args& args, Args& operands);

// Exactly one FILE among the operands, else a usage error's exit code.
std::optional<int> OneFile(const Command& cmd, const Args& operands,
                           std::u16string& file);

// Parse, then OneFile: the command line of a subcommand that takes one
// FILE. Returns the exit code when the command ends here.
std::optional<int> ParseOneFile(const Command& cmd, const Args& args,
                                std::u16string& file);

// The options that several subcommands share, worded once.
// -o, --output OUT: where the result goes instead of over FILE ("-" for
// standard output); what names the result ("the answer", "the picture").
Option OutputOption(std::u16string& to, std::string_view what);
// --force: write over FILE even when it does not read as an exchange file.
Option ForceOption(bool& to);

// The help of a command, as --help prints it.
std::string Help(const Command& cmd);

// Value readers for the common kinds of option.
struct Span {
    int32_t low, high;  // high INT32_MAX: "low or more"
};
// A whole number within one of the spans; the message names them all.
TakeValue IntIn(int32_t& to, std::vector<Span> spans);
// A number above 0 (and finite).
TakeValue PositiveReal(double& to);
// A file name, "-" for standard output.
TakeValue FileName(std::u16string& to);
TakeValue Flag(bool& to);
// A whole number in decimal (ASCII digits, an optional minus), or nothing.
std::optional<int32_t> WholeNumber(std::u16string_view text);
// The spans as the messages and the help show them: "-1 or 0-15".
std::string SpansText(const std::vector<Span>& spans);
// Quoted for a message: 'text'.
std::string Quoted(std::u16string_view text);

// FILE's bytes, read whole. A name that is not a readable regular file is
// reported as "jwg SUB: FILE: <the system's reason>" (nothing returned).
std::optional<std::string> ReadInput(std::string_view sub,
                                     const std::u16string& file);

// Why bytes are not an exchange file (binary data, bytes that do not
// decode, not one line the reader knows); nothing when they are one.
std::optional<std::string> NotAnExchangeFile(std::string_view bytes);

// Before an answer replaces FILE itself: FILE must read as an exchange
// file, unless force. The exit code when it must not be replaced.
std::optional<int> GuardOverwrite(std::string_view sub,
                                  const std::u16string& file,
                                  std::string_view bytes, bool force);

// Writes bytes (an answer, a picture) to target: "-" is standard output,
// block by block; a file is written whole or not at all. When target is
// FILE itself (original holds its bytes) and the write fails, FILE is put
// back as it was. Reports a failure with the system's reason; returns the
// exit code.
int WriteOutput(std::string_view sub, const std::u16string& target,
                const plat::ByteProducer& bytes, const std::string* original);

}  // namespace jwg
