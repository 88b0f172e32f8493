// The command buffer and the answer file.
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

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

namespace {

#if defined(__SSE2__) || defined(_M_X64)
// Lines of ASCII are copied 32 units at a time, the last piece read and
// written whole: past a line's end it reads the units of the lines after
// it (which must be there) and writes bytes that the next line overwrites.
constexpr size_t kPiece = 32;
// The longest line copied so; the longer ones go one at a time.
constexpr size_t kLongest = 256;

// Copies the n units at s as bytes to out, in whole pieces; false when a
// unit read (of the line or past its end) is not ASCII.
bool CopyAscii(const char16_t* s, size_t n, char* out) {
    __m128i any = _mm_setzero_si128();
    for (size_t k = 0; k < n; k += kPiece) {
        const auto* q = reinterpret_cast<const __m128i*>(s + k);
        const __m128i a = _mm_loadu_si128(q);
        const __m128i b = _mm_loadu_si128(q + 1);
        const __m128i c = _mm_loadu_si128(q + 2);
        const __m128i d = _mm_loadu_si128(q + 3);
        // ASCII packs to itself.
        auto* o = reinterpret_cast<__m128i*>(out + k);
        _mm_storeu_si128(o, _mm_packus_epi16(a, b));
        _mm_storeu_si128(o + 1, _mm_packus_epi16(c, d));
        any = _mm_or_si128(any, _mm_or_si128(_mm_or_si128(a, b),
                                             _mm_or_si128(c, d)));
    }
    // A unit from 0x80 up, plus 0x7F80 with saturation, has its top bit
    // set: so has any of them or-ed with others.
    return (_mm_movemask_epi8(_mm_adds_epu16(any, _mm_set1_epi16(0x7F80))) &
            0xAAAA) == 0;
}
#endif

}  // namespace

#if defined(__SSE2__) || defined(_M_X64)
bool jww::AnswerEncoder::AsciiLines(const TJwwLines& lines, size_t& i,
                                    size_t held) {
    // The lines are held one after another: a line can be read a whole
    // piece at a time while the piece ends by the end of line held - 1.
    const char16_t* const first = lines[i].data();
    const std::u16string_view last = lines[held - 1];
    const char16_t* const end = last.data() + last.size();
    if (end - first < static_cast<ptrdiff_t>(kPiece)) return true;
    const char16_t* const readEnd = end - kPiece;
    constexpr size_t kRoom = kLongest + 2;
    size_t j = i;
    for (bool more = true; more;) {
        // Room for a line until the block is full or the room is nearly.
        char* const start = out_.Room(kRoom);
        const size_t full =
            blockBytes_ > out_.size() ? blockBytes_ - out_.size() : 0;
        char* const turn = start + std::min(full, out_.Spare() - kRoom);
        char* o = start;
        for (;;) {
            if (j == held) {
                more = false;
                break;
            }
            const std::u16string_view line = lines[j];
            const char16_t* const s = line.data();
            const size_t n = line.size();
            if (n > kLongest || static_cast<ptrdiff_t>(n) > readEnd - s ||
                !CopyAscii(s, n, o)) {
                more = false;
                break;
            }
            o[n] = '\r';
            o[n + 1] = '\n';
            o += n + 2;
            ++j;
            if (o >= turn) break;
        }
        // A block ends after a line, never before the first.
        out_.Commit(static_cast<size_t>(o - start));
        if (o != start && out_.size() >= blockBytes_) {
            if (!sink_(out_)) return false;
            out_.clear();
        }
    }
    i = j;
    return true;
}
#endif

bool jww::AnswerEncoder::Lines(const TJwwLines& lines, size_t count) {
    // The usual line is ASCII: copied as bytes with CR LF. The rest of a
    // line from its first other unit on goes through the encoder; no
    // encoding state or surrogate pair crosses a line end, so the lines'
    // bytes are those of the whole text.
    lines_ += count;
    // Runs of ASCII lines a piece at a time; where that stops, some lines
    // one at a time: 16, twice as many each time the run stops at once
    // (a text of other characters on every other line).
    constexpr size_t kFewest = 16;
    constexpr size_t kMost = 1024;
    size_t single = kFewest;
#if defined(__SSE2__) || defined(_M_X64)
    const size_t held = std::min(count, lines.size());
#endif
    for (size_t i = 0; i < count;) {
#if defined(__SSE2__) || defined(_M_X64)
        if (i < held) {
            const size_t from = i;
            if (!AsciiLines(lines, i, held)) return false;
            single = i != from ? kFewest : std::min(2 * single, kMost);
        }
#endif
        for (const size_t stop = std::min(count, i + single); i < stop; ++i) {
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
