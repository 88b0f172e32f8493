// A transformation written outside the repository, against the installed
// headers only: a point at every text's base point, on the current layer.
// It keeps names of its own that the library must not take.
#include <JwwGaibu/JwwGaibu.h>

// A program's own global names, beside the library's.
struct ByteOrderMark {
    int bytes = 0;
};
enum class TextEncoding { Mine };

namespace {

// The selection, read by a function that hands the container back.
TJGdata ReadSelection(const std::u16string& file) {
    TJGdata jg;
    jg.OpenTempFile(file);
    return jg;
}

}  // namespace

int main() {
    const std::u16string file = jww::ExchangeFile();
    if (file.empty()) return 1;
    TJGdata jg = ReadSelection(file);
    jg.S_Init();
    if (jg.Zusun) jg.SendMem(u"bz");
    jg.S_LGrp(jg.CurLGrp);
    jg.S_Lay(jg.CurLay);
    for (int32_t i = 0; i < jg.EntTextN; ++i)
        jg.S_Ten(jg.EntText[i].x1, jg.EntText[i].y1);
    jg.SaveTempFile(file);
    const ByteOrderMark mine;
    return mine.bytes + static_cast<int>(TextEncoding::Mine);
}
