// hello: the smallest transformation. It writes the text "こんにちは" at
// the centre of the selected lines and texts, on the current layer.
#include <algorithm>

#include "JwwGaibu/JwwGaibu.h"

int main() {
    const std::u16string file = jww::ExchangeFile();
    if (file.empty()) return 1;
    TJGdata jg;
    jg.OpenTempFile(file);  // the selection; its result is always false
    jg.S_Init();            // the writer starts afresh after reading

    // The extent of the lines' end points and the texts' start points.
    double left = 1e300, right = -1e300, bottom = 1e300, top = -1e300;
    auto take = [&](double x, double y) {
        left = std::min(left, x), right = std::max(right, x);
        bottom = std::min(bottom, y), top = std::max(top, y);
    };
    for (int32_t i = 0; i < jg.EntLineN; ++i)
        take(jg.EntLine[i].x1, jg.EntLine[i].y1),
            take(jg.EntLine[i].x2, jg.EntLine[i].y2);
    for (int32_t i = 0; i < jg.EntTextN; ++i)
        take(jg.EntText[i].x1, jg.EntText[i].y1);

    if (left <= right) {  // something was selected
        if (jg.Zusun) jg.SendMem(u"bz");  // the host's units: paper mm
        jg.S_LGrp(jg.CurLGrp);
        jg.S_Lay(jg.CurLay);
        // Where the text starts, then the direction along it (to the right).
        jg.S_Text(0, (left + right) / 2, (bottom + top) / 2, 1, 0,
                  u"こんにちは");
    }
    // With nothing sent this writes "hq": the host draws nothing.
    jg.SaveTempFile(file);
    return 0;
}
