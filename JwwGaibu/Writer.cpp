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

void TJGdata::SendLine(std::u16string_view line) {
    SendWritten(jww::Line(line.size(),
                          [line](char16_t* p) { return jww::Put(p, line); }));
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
    // Only checked mode reports the mistake: the text is looked at then.
    if (w_Checked) CheckOneLine(u"SendMem", s);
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
    if (w_Checked) CheckOneLine(u"S_Comment", s);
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
            const std::u16string_view rest = line.substr(ascii);
            if (MojiCode) {
                encoded.clear();
                jww::AppendUtf8(rest, U'?', encoded);
                append(encoded);
            } else {
                if (!legacy) legacy.emplace();
                legacy->Append(rest, out);
            }
            append("\r\n");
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
