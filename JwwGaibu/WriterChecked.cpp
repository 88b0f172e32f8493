// Checked mode: the mistakes the command writer reports, and the watch for
// an entity line sent after a read without S_Init.
#include <string>
#include <string_view>

#include "JwwGaibu/JwwGaibu.h"
#include "MyFunc/MyFunc.h"
#include "MyFunc/Platform.h"
#include "MyFunc/Utf.h"

namespace {

// What a command line does to the host's attributes, by its first word:
// the attribute commands set one, the notices and `bz`, `hd` leave them,
// every other line draws an entity.
enum class LineRole { Attribute, Neutral, Entity };

LineRole RoleOf(std::u16string_view line) {
    constexpr std::u16string_view kAttributes[] = {
        u"lg", u"ly", u"lc", u"lt", u"lw", u"cn", u"cc",
        u"pn", u"z1", u"z2", u"z3", u"z4", u"z5"};
    const std::u16string_view head = line.substr(0, 2);
    for (const std::u16string_view a : kAttributes)
        if (head == a) return LineRole::Attribute;
    if (line.starts_with(u'h') || line == u"bz" || line == u"#")
        return LineRole::Neutral;
    return LineRole::Entity;
}

// What checked mode says of each mistake, in the order of TJwwWriteMistake.
constexpr std::string_view kMistakeText[] = {
    "an entity command after reading, without S_Init and with no attribute "
    "sent: the host draws it on whatever layer and colour it has in force",
    "a layer group or layer outside 0-15: the host reads another layer",
    "a line break or NUL in a text: the host reads the rest as a command",
    "an empty font name, and the host's file named no current font: the "
    "answer holds cn\"$ and no font",
};

}  // namespace

void TJGdata::WatchReadNoInit(std::u16string_view line) {
    const LineRole role = RoleOf(line);
    if (role != LineRole::Neutral) w_ReadNoInit = false;
    if (role == LineRole::Entity)
        Mistake(TJwwWriteMistake::EntityWithoutInit, u"", 0, line);
}

void TJGdata::SetCheckedMode(bool on, TJwwWriteObserver* observer) {
    w_Checked = on;
    w_Observer = observer;
}

void TJGdata::Mistake(TJwwWriteMistake mistake, std::u16string_view command,
                      int32_t value, std::u16string_view text) {
    if (!w_Checked) return;
    TJwwWriteNote note;
    note.mistake = mistake;
    note.command = command;
    note.value = value;
    note.text = text;
    note.line = t_MemN + 1;
    if (w_Observer) {
        w_Observer->Mistake(note);
        return;
    }
    std::string message = "JwwGaibu checked mode: answer line ";
    message += jww::Utf16ToUtf8(IntToText(note.line));
    message += ": ";
    if (!command.empty()) {
        message += jww::Utf16ToUtf8(command);
        message += ": ";
    }
    message += kMistakeText[static_cast<size_t>(mistake)];
    message += '\n';
    plat::WriteText(plat::Stream::Err, message);
}

void TJGdata::CheckOneLine(std::u16string_view command,
                           std::u16string_view text) {
    if (text.find_first_of(std::u16string_view(u"\r\n\0", 3)) !=
        std::u16string_view::npos)
        Mistake(TJwwWriteMistake::BreakInText, command, 0, text);
}
