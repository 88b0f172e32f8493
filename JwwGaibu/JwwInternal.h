// Tables and helpers shared by the reader, the writer and the builder.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "JwwGaibu/JwwGaibu.h"
#include "MyFunc/PlatformInternal.h"

namespace jww {

// Line codes of texts; the position is the text code `no` (0-9).
inline constexpr std::array<std::u16string_view, 10> kTextCodes = {
    u"ch", u"cv", u"cs", u"cr", u"co", u"cp", u"ct", u"ck", u"cz", u"c2"};

// The text of a dimension whose own text is blank: the length of its line
// rounded to a multiple of 1e-10 (halves up) in extended precision.
std::u16string DimLengthText(double lx1, double ly1, double lx2, double ly2);

// The entity arrays, the index and the command buffer grow in steps of
// 1000 elements: the length that holds `count` of them.
constexpr size_t GrowthStep(size_t count) {
    return (count + 999) / 1000 * 1000;
}

// The growth itself, once in 1000 appends: out of line, so that an
// append's common path keeps its registers (not marked cold: a cold
// function is built for size, and clears each new element unit by unit).
template <class T>
[[gnu::noinline]] void GrowStep(std::vector<T>& array, size_t count) {
    array.resize(GrowthStep(count));
}

// Grows `array` to hold element `count` (1-based) when it does not yet:
// at 1, 1001, 2001, ... while the array keeps its steps. Testing the length
// rather than the count also keeps an append after DataFree inside it.
template <class T>
void GrowFor(std::vector<T>& array, size_t count) {
    if (count > array.size()) [[unlikely]]
        GrowStep(array, count);
}

// SetEntNo's work, in line for the appends: the index gains (kind, no).
inline void AppendIndex(TJGdata& g, int32_t kind, int32_t no) {
    const auto n = static_cast<size_t>(++g.EntN);
    GrowFor(g.EntNo, n);
    g.EntNo[n - 1] = TJwwEntNo{kind, no};
}

// Room for `more` further elements beyond `count`, rounded up to the
// growth step, reserved at once. Only a hint: where the system refuses
// that much room, the array grows step by step as before. Returns the
// fresh room, not yet touched, or an empty range when none was reserved.
template <class T>
plat::MemoryRange Reserve(std::vector<T>& array, int32_t count, size_t more) {
    if (more == 0) return {};
    const size_t want =
        GrowthStep(static_cast<size_t>(std::max(count, 0)) + more);
    if (want <= array.capacity()) return {};
    try {
        array.reserve(want);
    } catch (const std::exception&) {
        return {};  // std::bad_alloc or std::length_error: no room reserved
    }
    plat::AdviseLargePages(array.data(), array.capacity() * sizeof(T));
    return {array.data() + array.size(),
            (array.capacity() - array.size()) * sizeof(T)};
}

// The append procedure shared by the reader and the builder: the index
// gains (kind, old count), the count grows by one and the array grows in
// steps of 1000 zeroed elements. Returns the new element.
template <class T>
T& AppendEntity(TJGdata& g, int32_t kind, int32_t& count,
                std::vector<T>& array) {
    AppendIndex(g, kind, count);
    const auto n = static_cast<size_t>(++count);
    GrowFor(array, n);
    return array[n - 1];
}

// Reads the bytes as TJGdata::ReadTempBytes does, using them up: the
// memory of the bytes read goes back to the system while the rest is read,
// so that a big file and the container it fills are not held whole at
// once. `bytes` is empty afterwards.
void ReadTempBytesUsingUp(TJGdata& g, plat::Bytes& bytes);

// The answer file's bytes, exactly as SaveTempFile writes them: the
// command lines with CR LF in the encoding the host's file was read in, or
// "hq" when there are none. Handed to sink in blocks of about blockBytes
// (more when a line is longer), each ending at a line end; false when the
// sink refused one.
inline constexpr size_t kAnswerBlockBytes = size_t{1} << 18;
bool WriteAnswer(const TJGdata& g, const plat::ByteSink& sink,
                 size_t blockBytes = kAnswerBlockBytes);
// The same as a producer for a whole-or-nothing write; g must outlive it.
plat::ByteProducer AnswerProducer(const TJGdata& g);

// The answer's bytes made as WriteAnswer makes them, from lines handed
// over in turns: a long run hands its command lines on as it sends them
// (Take), so that the buffer never holds them all.
class AnswerEncoder {
public:
    // `utf8`: the host's file was UTF-8 (TJGdata::MojiCode).
    AnswerEncoder(bool utf8, const plat::ByteSink& sink,
                  size_t blockBytes = kAnswerBlockBytes);
    ~AnswerEncoder();
    AnswerEncoder(const AnswerEncoder&) = delete;
    AnswerEncoder& operator=(const AnswerEncoder&) = delete;
    // Encodes the first `count` lines, handing on every full block; false
    // when the sink refused one.
    bool Lines(const TJwwLines& lines, size_t count);
    // Encodes g's command lines and drops them from its buffer (t_MemN
    // becomes 0, the buffer's memory stays for the next); false as Lines.
    bool Take(TJGdata& g);
    // Hands on what is left; "hq" when no line came at all (without a
    // byte-order mark, as WriteAnswer). False when the sink refused it.
    bool Finish();

private:
    void Append(std::string_view bytes);
    // Copies the ASCII lines from line i on, up to one that is not (or is
    // long, or ends too near the end of line held - 1); i becomes the
    // first line not copied. False when the sink refused a block.
    bool AsciiLines(const TJwwLines& lines, size_t& i, size_t held);

    bool utf8_;
    const plat::ByteSink& sink_;
    size_t blockBytes_;
    size_t lines_ = 0;
    plat::Bytes out_;
    std::optional<plat::LegacyEncoder> legacy_;  // looked up when needed
    std::string encoded_;
};

// Whether the reader knows the line: a rule takes it (a blank line is
// not known). For tools that ask whether a file is an exchange file.
bool KnowsLine(std::u16string_view line);
// What a line is as the host writes it: the role of the rule that takes it,
// Ignored for a blank line, for a line no rule takes and for a line of four
// tokens that are not all numbers (a line of words the reader would take
// for a line entity).
TJwwLineRole HostLineRole(std::u16string_view line);

// What a line is to the reader, for tools that take a file apart line by
// line (jwg apply): the part of the file it belongs to, and the code of the
// rule that takes it ("lg", "cn$", "ci"; empty for four numbers).
enum class LineRole : uint8_t {
    Blank,      // empty, or spaces only
    Unknown,    // no rule takes it
    Header,     // the drawing as a whole: hk, hcw, bz, layer names, ...
    Point,      // an indicated point (hp1 ...)
    Attribute,  // in force for the entities after it: lg, ly, lc, cn, ...
    Structure,  // joins lines into one entity: z1-z5, pl, msg, #, hhp
    Entity,     // adds an entity, or the dimension line of one
};
struct LineKind {
    LineRole role = LineRole::Unknown;
    std::u16string_view code;
};
LineKind KindOfLine(std::u16string_view line);

}  // namespace jww
