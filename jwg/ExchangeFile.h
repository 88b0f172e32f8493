// Whether bytes are an exchange file, decided from what the host writes,
// and what the commands that only read FILE do when they are not one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "jwg/Cli.h"

namespace jwg {

// The rule, as --help and the manual page state it (one text for both).
inline constexpr std::string_view kExchangeFileRule =
    "An exchange file is a text file that decodes cleanly in the encoding\n"
    "its byte-order mark names (without one, the legacy code page), holds\n"
    "no NUL, and whose lines are the host's: its first line that is not\n"
    "blank is a header, layer, attribute, entity or answer-only line, and\n"
    "at most one line in ten is a line the host does not write (a line of\n"
    "four tokens counts only when all four are numbers).\n";

// The line of bytes that holds the byte at offset, counted from 1 (LF,
// CR LF and a lone CR end a line).
int64_t LineOfByte(std::string_view bytes, size_t offset);

// Before reading FILE for people (dump, svg, check): says on standard
// error when bytes are empty or not an exchange file. The exit code when
// the command must stop there; with force it goes on.
std::optional<int> GuardInput(std::string_view sub, const std::u16string& file,
                              std::string_view bytes, bool force);

// --force for the commands that only read FILE.
Option ReadAnywayOption(bool& to);

}  // namespace jwg
