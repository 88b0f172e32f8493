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

// One bounded buffer, handed over and reused: a big answer is never held
// whole, and no fresh memory is touched for it. Its bytes are written,
// never zero-filled first.
jww::AnswerEncoder::AnswerEncoder(bool utf8, const plat::ByteSink& sink,
                                  size_t blockBytes)
    : utf8_(utf8), sink_(sink), blockBytes_(blockBytes) {
    constexpr size_t kLineRoom = 4096;  // most lines fit beyond a block
    out_.Room(blockBytes + kLineRoom);
    if (utf8_) Append("\xEF\xBB\xBF");
}

jww::AnswerEncoder::~AnswerEncoder() = default;

void jww::AnswerEncoder::Append(std::string_view bytes) {
    std::memcpy(out_.Room(bytes.size()), bytes.data(), bytes.size());
    out_.Commit(bytes.size());
}

bool jww::AnswerEncoder::Lines(const TJwwLines& lines, size_t count) {
    // The usual line is ASCII: copied as bytes with CR LF. The rest of a
    // line from its first other unit on goes through the encoder; no
    // encoding state or surrogate pair crosses a line end, so the lines'
    // bytes are those of the whole text.
    lines_ += count;
    for (size_t i = 0; i < count; ++i) {
        const std::u16string_view line = lines[i];
        const size_t n = line.size();
        char* const p = out_.Room(n + 2);
        const size_t ascii = jww::NarrowAscii(line.data(), n, p);
        if (ascii == n) {
            p[n] = '\r';
            p[n + 1] = '\n';
            out_.Commit(n + 2);
        } else {
            out_.Commit(ascii);
            const std::u16string_view rest = line.substr(ascii);
            if (utf8_) {
                encoded_.clear();
                jww::AppendUtf8(rest, U'?', encoded_);
                Append(encoded_);
            } else {
                if (!legacy_) legacy_.emplace();
                legacy_->Append(rest, out_);
            }
            Append("\r\n");
        }
        if (out_.size() >= blockBytes_) {
            if (!sink_(out_)) return false;
            out_.clear();
        }
    }
    return true;
}

bool jww::AnswerEncoder::Finish() {
    if (lines_ == 0) return sink_(plat::EncodeText(u"hq\r\n", utf8_));
    return out_.empty() || sink_(out_);
}

bool jww::WriteAnswer(const TJGdata& g, const plat::ByteSink& sink,
                      size_t blockBytes) {
    const size_t count = std::min(static_cast<size_t>(std::max(g.t_MemN, 0)),
                                  g.t_Mem.length());
    // Nothing to encode: the bare "hq", without a byte-order mark.
    if (count == 0) return sink(plat::EncodeText(u"hq\r\n", g.MojiCode));
    AnswerEncoder answer(g.MojiCode, sink, blockBytes);
    return answer.Lines(g.t_Mem, count) && answer.Finish();
}

bool jww::AnswerEncoder::Take(TJGdata& g) {
    const size_t count = std::min(static_cast<size_t>(std::max(g.t_MemN, 0)),
                                  g.t_Mem.length());
    const bool ok = Lines(g.t_Mem, count);
    g.t_Mem.set_length(0);  // the room stays, for the next lines
    g.t_MemN = 0;
    return ok;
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
