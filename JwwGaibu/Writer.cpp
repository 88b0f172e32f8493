// The command buffer and the answer file.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "JwwGaibu/JwwGaibu.h"
#include "JwwGaibu/JwwInternal.h"
#include "JwwGaibu/WriterLine.h"
#include "MyFunc/MyFunc.h"
#include "MyFunc/Platform.h"
#include "MyFunc/PlatformInternal.h"
#include "MyFunc/TextFile.h"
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

void TJGdata::SendLine(std::u16string_view line) {
    SendWritten([line](std::u16string& units) { units.append(line); });
}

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

void TJGdata::ReserveMem(size_t more) {
    if (more == 0) return;
    // Lines of a point or an attribute, about 24 units each: a guess that
    // only saves copies while the buffer grows.
    constexpr size_t kTypicalUnits = 24;
    const size_t lines =
        jww::GrowthStep(static_cast<size_t>(std::max(t_MemN, 0)) + more);
    t_Mem.reserve(lines, lines * kTypicalUnits);
}

void TJGdata::SendMem(std::u16string_view s) {
    CheckOneLine(u"SendMem", s);
    SendLine(s);
}

void TJGdata::S_Init() {
    w_FlgLGrp = w_FlgLay = w_FlgCol = w_FlgLtp = w_FlgWid = true;
    w_FlgMjs = w_FlgMbs = w_FlgFont = w_FlgPCol = w_FlgSCol = true;
    const jww::WriterDefaults& d = jww::kWriterDefaults;
    w_LGrp = d.LGrp;
    w_Lay = d.Lay;
    w_Col = d.Col;
    w_Ltp = d.Ltp;
    w_Wid = d.Wid;
    w_Mjs = d.Mjs;
    w_MjsW = d.MjsW;
    w_MjsH = d.MjsH;
    w_MjsD = d.MjsD;
    w_MjsC = d.MjsC;
    w_Mbs = d.Mbs;
    w_Font = d.Font;
    w_PtCol = d.PtCol;
    w_SlCol = d.SlCol;
    // w_IPNo, w_Attr, w_CrvNo, w_CrvFl, w_DimFl and the polyline buffer
    // belong to the reader and the builder.
    w_ReadNoInit = false;
}

void TJGdata::S_Comment(std::u16string_view s) {
    CheckOneLine(u"S_Comment", s);
    std::u16string line = u"h#";
    SendLine(line.append(s));
}

void TJGdata::S_Area() {
    SendWritten(jww::Numbers(u"hn", AreaX1, AreaY1, AreaX2, AreaY2));
}

bool jww::WriteAnswer(const TJGdata& g, const plat::ByteSink& sink,
                      size_t blockBytes) {
    const TJwwLines& t_Mem = g.t_Mem;
    const bool MojiCode = g.MojiCode;
    const size_t count =
        std::min(static_cast<size_t>(std::max(g.t_MemN, 0)), t_Mem.length());
    if (count == 0) return sink(plat::EncodeText(u"hq\r\n", MojiCode));
    // One bounded buffer, handed over and reused: a big answer is never
    // held whole, and no fresh memory is touched for it. Its bytes are
    // written, never zero-filled first.
    constexpr size_t kLineRoom = 4096;  // most lines fit beyond a block
    plat::Bytes out;
    out.Room(blockBytes + kLineRoom);
    const auto append = [&out](std::string_view bytes) {
        std::memcpy(out.Room(bytes.size()), bytes.data(), bytes.size());
        out.Commit(bytes.size());
    };
    if (MojiCode) append("\xEF\xBB\xBF");
    // The usual line is ASCII: copied as bytes with CR LF. The rest of a
    // line from its first other unit on goes through the encoder; no
    // encoding state or surrogate pair crosses a line end, so the lines'
    // bytes are those of the whole text.
    std::optional<plat::LegacyEncoder> legacy;  // looked up when needed
    std::string encoded;
    for (size_t i = 0; i < count; ++i) {
        const std::u16string_view line = t_Mem[i];
        const size_t n = line.size();
        char* const p = out.Room(n + 2);
        const size_t ascii = jww::NarrowAscii(line.data(), n, p);
        if (ascii == n) {
            p[n] = '\r';
            p[n + 1] = '\n';
            out.Commit(n + 2);
        } else {
            out.Commit(ascii);
            encoded.clear();
            const std::u16string_view rest = line.substr(ascii);
            if (MojiCode) {
                jww::AppendUtf8(rest, U'?', encoded);
            } else {
                if (!legacy) legacy.emplace();
                legacy->Append(rest, encoded);
            }
            encoded += "\r\n";
            append(encoded);
        }
        if (out.size() >= blockBytes) {
            if (!sink(out)) return false;
            out.clear();
        }
    }
    return out.empty() || sink(out);
}

plat::ByteProducer jww::AnswerProducer(const TJGdata& g) {
    return [&g](const plat::ByteSink& sink) { return WriteAnswer(g, sink); };
}

bool TJGdata::SaveTempFile(const std::u16string& fn) {
    // The answer appears whole or not at all. Where no file can be made
    // beside the host's (a folder that takes no new files, a name at the
    // length limit), the host's file itself is overwritten. When it cannot
    // be written, the host's own file must not stay behind either: the host
    // would carry out its entity lines as commands.
    jww::SaveFileWhole(fn, jww::AnswerProducer(*this));
    return false;
}
