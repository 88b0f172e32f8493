// recolor: writes the selection back on another layer and in another
// colour. The user picks one of three choices in the host's menu (the
// launcher's `REM #hm`), and the host hands the number of the chosen item
// to the program as its argument (`%1` in the launcher).
#include <charconv>
#include <string_view>

#include "JwwGaibu/JwwGaibu.h"

namespace {

// The menu's items 1, 2, 3: host colour numbers (1-9 the pen colours,
// 101-356 the SXF colours) and layers 0-15 (shown by the host as 0-F).
struct Choice {
    int32_t colour, layer;
};
constexpr Choice kChoices[] = {{2, 0xF}, {6, 0xE}, {5, 0xD}};

// The item number 1-3 of the argument, or 0.
int Item(int argc, char** argv) {
    if (argc < 2) return 0;
    const std::string_view arg = argv[1];
    int item = 0;
    const auto [end, error] =
        std::from_chars(arg.data(), arg.data() + arg.size(), item);
    if (error != std::errc() || end != arg.data() + arg.size()) return 0;
    return item >= 1 && item <= 3 ? item : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::u16string file = jww::ExchangeFile();
    if (file.empty()) return 1;
    TJGdata jg;
    jg.OpenTempFile(file);
    jg.S_Init();
    const int item = Item(argc, argv);
    if (item != 0 && jg.EntBlkN > 0) {
        // Blocks are not written back: erased, they would be lost.
        jg.SendMem(u"he ブロック図形を含む選択は書き直せません");
    } else if (item != 0 && jg.EntN > 0) {
        const Choice c = kChoices[item - 1];
        jg.SendMem(u"hd");  // the host erases the selection ...
        // ... and draws it again from these lines: every entity with the
        // chosen layer and line colour (-1: the entity keeps its own
        // value; texts keep their text kind and colour); the lines of a
        // curve stay one curve.
        jg.S_EntAllp(/*layer group*/ -1, c.layer, c.colour, /*line type*/ -1,
                     /*width*/ -1, /*text colour*/ -1, /*text value*/ -1,
                     /*solid colour*/ -1);
    }
    jg.SaveTempFile(file);  // nothing sent: "hq", the host changes nothing
    return 0;
}
