// jwg check: what the reader made of an exchange file, every line it
// ignored or read only partly, and in an answer what the host would
// misread.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "JwwGaibu/JwwGaibu.h"

// One finding: where, and why in words.
struct CheckFinding {
    int64_t line;
    int column;  // from 1; 0: the whole line
    std::string why;
};

// One line of an answer that tells the host what to do, besides drawing.
struct CheckAction {
    int64_t line;
    std::string code;     // "hd"
    std::string meaning;  // "delete the selection"
};

struct CheckOptions {
    bool answer = false;  // read FILE as an answer (else: when it begins so)
    bool selectionHadBz = false;  // the selection answered held "bz"
    TJwwProgress* progress = nullptr;  // told how far the reading has come
};

struct CheckReport {
    plat::TextEncoding encoding = plat::TextEncoding::Legacy;
    // Read as an answer, and why ("--answer", or its first line); empty
    // when read as a selection.
    std::string answerBecause;
    struct KindCount {
        std::string_view name;
        int32_t count;
    };
    std::vector<KindCount> counts;       // every kind, in the order of codes
    std::vector<CheckAction> actions;    // an answer's, in file order
    std::vector<CheckFinding> findings;  // in file order
    bool Clean() const { return findings.empty(); }
};

// Reads the bytes of an exchange file as the host's tool would, and as
// the host reads an answer when it is one.
CheckReport CheckBytes(std::string_view bytes, const CheckOptions& options);

// The report for people: the encoding, whether read as an answer, the
// counts, the answer's lines for the host, then one line per finding with
// its line (and column) and why.
void PrintCheck(const CheckReport& report, std::ostream& out);
