// frame: draws a rectangle around the selection, a tenth of its size away
// from it. The rectangle is built in memory with the A_ functions in a
// container of its own, and that container is then written as the answer.
#include <algorithm>

#include "JwwGaibu/JwwGaibu.h"

int main() {
    const std::u16string file = jww::ExchangeFile();
    if (file.empty()) return 1;
    TJGdata jg;
    jg.OpenTempFile(file);

    // The extent of the selected lines, circles and texts' start points.
    double left = 1e300, right = -1e300, bottom = 1e300, top = -1e300;
    auto take = [&](double x, double y) {
        left = std::min(left, x), right = std::max(right, x);
        bottom = std::min(bottom, y), top = std::max(top, y);
    };
    for (int32_t i = 0; i < jg.EntLineN; ++i)
        take(jg.EntLine[i].x1, jg.EntLine[i].y1),
            take(jg.EntLine[i].x2, jg.EntLine[i].y2);
    for (int32_t i = 0; i < jg.EntCircN; ++i) {
        const TJwwEntCircle& c = jg.EntCirc[i];
        take(c.cx - c.cr, c.cy - c.cr), take(c.cx + c.cr, c.cy + c.cr);
    }
    for (int32_t i = 0; i < jg.EntTextN; ++i)
        take(jg.EntText[i].x1, jg.EntText[i].y1);

    // The answer holds only what this container holds: the frame. It is
    // written in the host's encoding and units, and ends, as every answer
    // of S_EntAll does, on the host's current layer.
    TJGdata answer;
    answer.MojiCode = jg.MojiCode;
    answer.Zusun = jg.Zusun;
    answer.WidF = jg.WidF;
    answer.CurLGrp = jg.CurLGrp;
    answer.CurLay = jg.CurLay;
    answer.S_Init();
    if (left <= right) {
        const double margin = std::max({right - left, top - bottom, 1.0}) / 10;
        left -= margin, right += margin, bottom -= margin, top += margin;
        // Explicit attributes: the host's current layer, colour, line type
        // and width. (The setters A_Lay and the like also set what the
        // writer believes it has last sent: once a layer line has gone
        // out, A_Lay(5) would make a later S_Lay(5) send nothing.)
        TJwwEntAttr at;
        at.LGrp = jg.CurLGrp;
        at.Lay = jg.CurLay;
        at.Col = jg.CurCol;
        at.Ltp = jg.CurLtp;
        at.Wid = jg.CurWid;
        answer.A_Line(at, left, bottom, right, bottom);
        answer.A_Line(at, right, bottom, right, top);
        answer.A_Line(at, right, top, left, top);
        answer.A_Line(at, left, top, left, bottom);
        answer.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    }
    answer.SaveTempFile(file);
    return 0;
}
