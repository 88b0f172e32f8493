// jwg run --report: one self-contained HTML page about a run (no script,
// nothing fetched): the selection before and the drawing after as
// pictures side by side, the summary and findings, the launcher's
// directives and the answer's lines.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TJGdata;

struct RunReport {
    std::u16string launcher;  // its file name, for the title
    std::vector<std::pair<int64_t, std::u16string>> directives;  // line, text
    std::string summary;              // UTF-8, one item per line
    std::u16string answer;            // the answer as read back
    const TJGdata* before = nullptr;  // the selection
    const TJGdata* kept = nullptr;    // what stays of it
    const TJGdata* added = nullptr;   // the new entities (highlighted)
};

std::string ReportHtml(const RunReport& r);
