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
// Standard output's reader has gone (`jwg dump big.txt | head`): the
// command stops at once, without a message, with the code a shell reports
// for a program ended by SIGPIPE (128 + 13), as Unix tools end there.
inline constexpr int kPipeClosed = 141;

// Text for people, UTF-8, to standard output or standard error (a Windows
// console shows it in full, whatever its code page).
void Out(std::string_view utf8);
void Err(std::string_view utf8);

// "jwg SUB: FILE: reason" on standard error; returns kFailed.
int FileError(std::string_view sub, std::u16string_view file,
              std::u16string_view reason);
// "jwg SUB: standard output: cannot write: <the system's reason>";
// returns kFailed. When nothing reads the pipe any more, nothing is said
// and kPipeClosed is returned. Call at once after the failed write.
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

// How a file is written, for the help of every option that names one.
inline constexpr std::string_view kHowFilesAreWritten =
    "a regular file is replaced whole, keeping\n"
    "its mode, owner and group; a link is\n"
    "followed; a hard-linked file, a device or\n"
    "a FIFO is written in place";

// The options that several subcommands share, worded once.
// -o, --output OUT: where the result goes instead of over FILE ("-" for
// standard output); what names the result ("the answer", "the picture").
Option OutputOption(std::u16string& to, std::string_view what);
// --force: write over FILE even when it does not read as an exchange file,
// and over a read-only FILE or OUT.
Option ForceOption(bool& to);

// The help of a command, as --help prints it.
std::string Help(const Command& cmd);

// Value readers for the common kinds of option.
struct Span {
    int32_t low, high;  // high INT32_MAX: "low or more"
};
// A whole number within one of the spans; the message names them all.
TakeValue IntIn(int32_t& to, std::vector<Span> spans);
// A number above `above` and at most `most`; the message names them.
TakeValue RealIn(double& to, double above, double most);
// A number above 0 (and finite).
TakeValue PositiveReal(double& to);
// A file name, "-" for standard output.
TakeValue FileName(std::u16string& to);
TakeValue Flag(bool& to);
// A whole number in decimal (ASCII digits, an optional minus), or nothing.
std::optional<int32_t> WholeNumber(std::u16string_view text);
// Whether text is written as a whole number (ASCII digits, an optional
// minus), whatever its size: one that WholeNumber refuses is out of range.
bool LooksWhole(std::u16string_view text);
// The spans as the messages and the help show them: "-1 or 0-15"; a span
// with a negative end reads "from -5 to 10".
std::string SpansText(const std::vector<Span>& spans);
// Quoted for a message: 'text'.
std::string Quoted(std::u16string_view text);

// FILE's bytes, read whole; "-" reads standard input to its end (once in
// a run: a second "-" is refused). A name that is not a readable regular
// file is reported as "jwg SUB: FILE: <the system's reason>" (nothing
// returned).
std::optional<plat::Bytes> ReadInput(std::string_view sub,
                                     const std::u16string& file);

// Why bytes are not an exchange file (empty, binary data, bytes that do
// not decode, lines that are not the host's: kExchangeFileRule in
// ExchangeFile.h); nothing when they are one.
std::optional<std::string> NotAnExchangeFile(std::string_view bytes);

// Before an answer replaces FILE itself: FILE must read as an exchange
// file, unless force. The exit code when it must not be replaced.
std::optional<int> GuardOverwrite(std::string_view sub,
                                  const std::u16string& file,
                                  std::string_view bytes, bool force);

// Whether an answer to OUT (empty when not given) is written over FILE
// itself: OUT not given, or naming FILE (another of its names, a link).
bool WritesOverFile(const std::u16string& out, const std::u16string& file);

// Before anything is written to target (FILE itself or OUT; "-" passes):
// a read-only target, or one the process may not write, is refused
// ("Permission denied" in the system's words) unless force; a target that
// is the same file as one of inputs (the same device and inode, whatever
// the names and links) is refused always, since writing it would destroy
// what was read. Empty names among inputs are skipped. The exit code when
// target must not be written.
std::optional<int> GuardTarget(std::string_view sub,
                               const std::u16string& target, bool force,
                               const std::vector<std::u16string>& inputs = {});

// Writes bytes (an answer, a picture) to target: "-" is standard output,
// block by block; a regular file is replaced whole or not at all (a link
// followed, the file's mode, owner and group kept); a file with several
// names, a device, a FIFO or a socket is written in place, as ">" would
// write it. When target is FILE itself (overFile) and the write fails,
// FILE is put back as it was: its bytes are read again before a write in
// place, the only way that can leave it changed, so that the caller need
// not hold them. Reports a failure with the system's reason; returns the
// exit code.
int WriteOutput(std::string_view sub, const std::u16string& target,
                const plat::ByteProducer& bytes, bool overFile = false);

}  // namespace jwg
