// jwg svg: a picture of a selection as the host draws it, with an answer
// drawn over it.
#pragma once

#include <ostream>

class TJGdata;

// Writes the selection as an SVG 1.1 document (UTF-8): every entity in
// the host's colours, y up, with a margin and a scale bar. The answer's
// entities, when given, are drawn over it in one highlight colour, every
// point of it as one mark.
void WriteSvg(const TJGdata& selection, const TJGdata* answer,
              std::ostream& out);
