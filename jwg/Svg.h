// jwg svg: a picture of a selection as the host draws it, with an answer
// drawn over it.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

class TJGdata;

// The colour the answer is drawn in, packed r + g*256 + b*65536 (#406000,
// a dark olive green): none of the host's pen or SXF colours and far from
// each of them, so that what a transformation adds never passes for what
// was there; dark enough for a thin line on white.
inline constexpr int32_t kAnswerColour = 0x40 + 0x60 * 256;

// Texts smaller than this (px) at the picture's scale are drawn this high,
// grown about their base points, unless drawn to scale.
inline constexpr int kMinTextSize = 10;

namespace jwg {
class Progress;
}

struct SvgOptions {
    bool textToScale = false;  // every text at its true size, however small
    jwg::Progress* progress = nullptr;  // told how far the drawing has come
};

// utf8 appended to out as XML or HTML text: & < > " escaped.
void AppendXmlEscaped(std::string& out, std::string_view utf8);

// Writes the selection as an SVG 1.1 document (UTF-8): every entity in
// the host's colours, y up, with a margin and a scale bar. The answer's
// entities, when given, are drawn over it in kAnswerColour, every point
// of it as one mark.
void WriteSvg(const TJGdata& selection, const TJGdata* answer,
              std::ostream& out, const SvgOptions& options = {});
