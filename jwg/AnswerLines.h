// The lines an answer may hold besides the attribute and entity commands
// that the reader knows, and what the host does with each once the
// transformation has ended. One table for every part of jwg that reads an
// answer (check --answer, apply, run).
#pragma once

#include <string_view>

namespace jwg {

enum class HostAction {
    NotExecuted,      // hq: nothing is drawn, the host shows 「未実行」
    ShowError,        // he TEXT: the text as an error message
    ShowNotice,       // h#TEXT: the text as a notice
    DeleteSelection,  // hd: the selected entities are deleted
    Repeat,           // hr: the transformation runs again
    Chain,            // h/NAME.BAT: another transformation runs next
    DrawingUnits,     // b0: the coordinates after it are no longer paper
                      // millimetres (what bz switched on)
};

struct AnswerOnlyLine {
    std::u16string_view code;  // the line's first characters
    // How a text may follow the code: none (the line is the code alone),
    // after a space ("he TEXT") or directly ("h#TEXT", "h/NAME.BAT").
    enum class Text { None, AfterSpace, Directly } text;
    HostAction action;
    std::string_view meaning;  // for reports: "not executed"
};

inline constexpr AnswerOnlyLine kAnswerOnlyLines[] = {
    {u"hq", AnswerOnlyLine::Text::None, HostAction::NotExecuted,
     "not executed"},
    {u"hd", AnswerOnlyLine::Text::None, HostAction::DeleteSelection,
     "delete the selection"},
    {u"hr", AnswerOnlyLine::Text::None, HostAction::Repeat,
     "run the transformation again"},
    {u"he", AnswerOnlyLine::Text::AfterSpace, HostAction::ShowError,
     "show an error message"},
    {u"h#", AnswerOnlyLine::Text::Directly, HostAction::ShowNotice,
     "show a notice"},
    {u"h/", AnswerOnlyLine::Text::Directly, HostAction::Chain,
     "run another transformation next"},
    {u"b0", AnswerOnlyLine::Text::None, HostAction::DrawingUnits,
     "coordinates in drawing units again (after bz)"},
};

// The row a line (without its line end) belongs to, or nullptr. The text
// after the code, if any, is in text.
inline const AnswerOnlyLine* FindAnswerOnlyLine(
    std::u16string_view line, std::u16string_view* text = nullptr) {
    for (const AnswerOnlyLine& row : kAnswerOnlyLines) {
        if (line.substr(0, row.code.size()) != row.code) continue;
        std::u16string_view rest = line.substr(row.code.size());
        switch (row.text) {
            case AnswerOnlyLine::Text::None:
                if (!rest.empty()) continue;
                break;
            case AnswerOnlyLine::Text::AfterSpace:
                if (!rest.empty() && rest.front() != u' ') continue;
                if (!rest.empty()) rest.remove_prefix(1);
                break;
            case AnswerOnlyLine::Text::Directly:
                break;
        }
        if (text) *text = rest;
        return &row;
    }
    return nullptr;
}

}  // namespace jwg
