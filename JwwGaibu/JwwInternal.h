// Tables and helpers shared by the reader, the writer and the builder.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "JwwGaibu/JwwGaibu.h"

namespace jww {

// Line codes of texts; the position is the text code `no` (0-9).
inline constexpr std::array<std::u16string_view, 10> kTextCodes = {
    u"ch", u"cv", u"cs", u"cr", u"co", u"cp", u"ct", u"ck", u"cz", u"c2"};

// The text of a dimension whose own text is blank: the length of its line
// rounded to a multiple of 1e-10 (halves up) in extended precision.
std::u16string DimLengthText(double lx1, double ly1, double lx2, double ly2);

// The append procedure shared by the reader and the builder: the index
// gains (kind, old count), the count grows by one and the array grows in
// steps of 1000 zeroed elements. Returns the new element.
template <class T>
T& AppendEntity(TJGdata& g, int32_t kind, int32_t& count,
                std::vector<T>& array) {
    g.SetEntNo(kind, count);
    ++count;
    if (static_cast<size_t>(count) > array.size())  // at 1, 1001, 2001, ...
        array.resize((static_cast<size_t>(count) + 999) / 1000 * 1000);
    return array[static_cast<size_t>(count) - 1];
}

}  // namespace jww
