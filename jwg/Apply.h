// jwg apply: what the host does with an answer, modelled from the meaning
// of its lines: the drawing's selection as it would be afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "jwg/AnswerLines.h"

class TJwwProgress;

class TJGdata;

// Something about one line of the answer (line 0: the answer as a whole).
struct ApplyFinding {
    int64_t line = 0;
    std::string what;  // UTF-8, for people
};

// A line the host acts on besides drawing: he, h#, hr, h/ (hq and hd are
// the flags below).
struct ApplyHostLine {
    int64_t line = 0;
    const jwg::AnswerOnlyLine* row = nullptr;
    std::u16string text;
    // hr and h/: what became of the request ("not followed" when empty).
    std::string outcome;
};

// How many entities of each kind, in the order of the kind codes.
struct KindCount {
    std::string_view name;
    int32_t count = 0;
};
std::vector<KindCount> CountKinds(const TJGdata& g);

struct ApplyResult {
    bool executed = true;  // false: the answer began with hq
    bool deleted = false;  // hd: the selection's entities are gone
    int64_t answerLines = 0;
    std::vector<ApplyHostLine> told;
    std::vector<ApplyFinding> findings;  // in line order
    // AFTER: the selection's kept lines as they were, then the new ones in
    // the selection's encoding.
    std::string after;
    // The selection's lines before its first entity: the drawing's header,
    // current settings and indicated points.
    std::string header;
    // The selection's header alone with the new lines: the new entities
    // read as AFTER reads them, for a picture that highlights them.
    std::string added;
    std::vector<KindCount> deletedByKind, addedByKind;
};

// Why bytes cannot be a selection to apply an answer on, or nothing.
std::string NotASelection(std::string_view selection);

// Carries out the answer on the selection (both an exchange file's bytes);
// `progress`, when given, is told how far reading them has come.
ApplyResult ApplyAnswer(std::string_view selection, std::string_view answer,
                        TJwwProgress* progress = nullptr);

// The lines for people: the host's messages, the findings, then what was
// deleted and added. Each line ends with a line feed.
std::string DescribeApply(const ApplyResult& r);
