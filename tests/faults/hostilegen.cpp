// hostilegen: writes an extreme exchange file for the hostile-input test.
//   hostilegen lines N FILE  N lines in the legacy code page, most of them
//                            attribute lines, empty lines and lines of
//                            spaces; every 100th a text at a base point of
//                            its own
//   hostilegen bytes M FILE  about M MiB of UTF-8 (with its mark): texts of
//                            4,000 bytes of Japanese each, at base points of
//                            their own
//   hostilegen texts N FILE  N short texts in UTF-8, at base points of their
//                            own
// Says on standard output how many texts the file holds.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

void AppendNumber(std::string& s, long long v) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    s.append(buf, r.ptr);
}

}  // namespace

int main(int argc, char** argv) {
    long long n = 0;
    const std::string_view mode = argc == 4 ? argv[1] : "";
    const std::string_view count = argc == 4 ? argv[2] : "";
    const auto r =
        std::from_chars(count.data(), count.data() + count.size(), n);
    if ((mode != "lines" && mode != "bytes" && mode != "texts") ||
        r.ec != std::errc() || n < 0) {
        std::fputs("usage: hostilegen (lines N | bytes MIB | texts N) FILE\n",
                   stderr);
        return 2;
    }
    std::FILE* out = std::fopen(argv[3], "wb");
    if (out == nullptr) return 1;
    std::string chunk;
    long long texts = 0;
    const auto flush = [&] {
        std::fwrite(chunk.data(), 1, chunk.size(), out);
        chunk.clear();
    };
    if (mode == "lines") {
        static const std::string_view kCycle[] = {
            "lg1", "ly2", "lc3", "lt1", "lw1", "", "   ", "z1", "hhp7ch", "#"};
        for (long long i = 0; i < n; ++i) {
            if (i % 100 == 99) {
                chunk += "ch ";
                AppendNumber(chunk, i);
                chunk += " 5 3 0 \"t\r\n";
                ++texts;
            } else {
                chunk += kCycle[i % 10];
                chunk += "\r\n";
            }
            if (chunk.size() > (1 << 20)) flush();
        }
    } else if (mode == "texts") {
        chunk = "\xEF\xBB\xBF";
        for (; texts < n; ++texts) {
            chunk += "ch ";
            AppendNumber(chunk, texts);
            chunk += " 5 3 0 \"\xE6\x96\x87\xE5\xAD\x97\r\n";  // 文字
            if (chunk.size() > (1 << 20)) flush();
        }
    } else {
        std::string text;
        while (text.size() < 4000) text += "\xE6\x96\x87\xE5\xAD\x97";  // 文字
        const long long target = n << 20;
        long long written = 3;
        chunk = "\xEF\xBB\xBF";
        while (written < target) {
            const size_t before = chunk.size();
            chunk += "ch ";
            AppendNumber(chunk, texts++);
            chunk += " 7 3 0 \"";
            chunk += text;
            chunk += "\r\n";
            written += static_cast<long long>(chunk.size() - before);
            if (chunk.size() > (1 << 20)) flush();
        }
    }
    flush();
    if (std::fclose(out) != 0) return 1;
    std::printf("%lld\n", texts);
    return 0;
}
