// jwg check: what the reader made of an exchange file, and every line it
// ignored or read only partly.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "JwwGaibu/JwwGaibu.h"

struct CheckLine {
    int64_t line;
    TJwwReadProblem problem;
    int token;   // the token concerned, -1 for the whole line
    int tokens;  // the line's token count
    int needed;  // TooFewTokens: the fewest its code takes beyond that
    std::u16string tokenText;  // the token concerned, or the line's code
};

struct CheckReport {
    plat::TextEncoding encoding = plat::TextEncoding::Legacy;
    bool decodable = true;  // false: the UTF-8 mark on bytes not UTF-8
    struct KindCount {
        std::string_view name;
        int32_t count;
    };
    std::vector<KindCount> counts;  // every kind, in the order of codes
    std::vector<CheckLine> lines;   // in file order
    // Clean: every line was read whole.
    bool Clean() const { return decodable && lines.empty(); }
};

// Reads the bytes of an exchange file as the host's tool would.
CheckReport CheckBytes(std::string_view bytes);

// Why the line was ignored or read only partly, in words.
std::string CheckLineWhy(const CheckLine& line);

// The report for people: the encoding, the counts, then one line per
// finding with its line number and why.
void PrintCheck(const CheckReport& report, std::ostream& out);
