// jwgen: writes a generated exchange file, for benchmarks and tests.
//   jwgen [--seed S] [--count N] [--mix texts|mixed]
//         [--encoding cp932|utf8] [--distinct K] [--dup P] [--near P]
//         [--no-bz] [-o FILE]
// Without -o the file goes to standard output. A summary of what the file
// holds goes to standard error.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "Generator.h"

namespace {

// Exit code 2 means a bad command line; failures to open or write the file return 1.
int Usage() {
    std::fputs(
        "usage: jwgen [--seed S] [--count N] [--mix texts|mixed]\n"
        "             [--encoding cp932|utf8] [--distinct K] [--dup P]\n"
        "             [--near P] [--no-bz] [-o FILE]\n",
        stderr);
    return 2;
}

// The whole string must be the number: "12x" stops before the end and fails, as do an empty string
// and a value out of T's range. v may already be changed when this returns false, as with "12x",
// so callers must not go on with it.
template <class T>
bool ParseNumber(std::string_view s, T& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}

// from_chars also accepts "nan" and "inf" for a double; the range test turns both down, since
// every comparison with NaN is false.
bool ParseShare(std::string_view s, double& v) {
    return ParseNumber(s, v) && v >= 0.0 && v <= 1.0;
}

}  // namespace

int main(int argc, char** argv) {
    jwgen::Options options;
    const char* outName = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        const std::string_view value = hasValue ? argv[i + 1] : "";
        bool ok = true;
        // The one option without a value, so it is handled before the test for a following
        // argument and does not skip one.
        if (arg == "--no-bz") {
            options.zusun = false;
            continue;
        }
        // An unknown word in last place also ends here.
        if (!hasValue) return Usage();
        // From here i stands on the value, whatever it looks like: in "--seed --count 5" the seed
        // is "--count", which fails to parse.
        ++i;
        if (arg == "--seed") {
            ok = ParseNumber(value, options.seed);
        } else if (arg == "--count") {
            ok = ParseNumber(value, options.entities) && options.entities >= 0;
        } else if (arg == "--distinct") {
            ok = ParseNumber(value, options.distinct) && options.distinct >= 0;
        } else if (arg == "--dup") {
            ok = ParseShare(value, options.dupShare);
        } else if (arg == "--near") {
            ok = ParseShare(value, options.nearShare);
        } else if (arg == "--mix") {
            ok = value == "texts" || value == "mixed";
            // An unknown word picks Texts here, but ok is already false and the program ends
            // below.
            options.mix =
                value == "mixed" ? jwgen::Mix::Mixed : jwgen::Mix::Texts;
        } else if (arg == "--encoding") {
            ok = value == "cp932" || value == "utf8";
            options.encoding = value == "utf8" ? jwgen::Encoding::Utf8Bom
                                               : jwgen::Encoding::Cp932;
        } else if (arg == "-o") {
            // Keeps the argv pointer itself, because fopen needs a NUL-terminated string and argv
            // lasts as long as main.
            outName = argv[i];
        } else {
            ok = false;
        }
        if (!ok) return Usage();
    }
    // Checked after the loop, since the options may come in any order. 0.7 and 0.6 each pass
    // ParseShare but add up to 1.3.
    if (options.dupShare + options.nearShare > 1.0) return Usage();

    std::string bytes;
    const jwgen::Stats stats = jwgen::Generate(options, bytes);

    // The file is opened only once all bytes are ready, so a bad command line leaves an existing
    // file untouched. "wb" keeps the CR LF pairs as generated.
    FILE* out = outName ? std::fopen(outName, "wb") : stdout;
    if (!out) {
        std::fprintf(stderr, "jwgen: cannot write %s\n", outName);
        return 1;
    }
    const bool written =
        std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // Buffered bytes may reach the disk only now, so a full disk can show up here after fwrite
    // succeeded. Standard output is flushed but not closed.
    const bool closed = outName ? std::fclose(out) == 0 : std::fflush(out) == 0;
    if (!written || !closed) {
        std::fprintf(stderr, "jwgen: write failed\n");
        // The file is closed by now; removing it keeps a partial file from being taken for a
        // complete one.
        if (outName) std::remove(outName);
        return 1;
    }
    // Goes to standard error so that it does not mix with the file's bytes on standard output. The
    // casts match %lld whatever type int64_t is on the platform.
    std::fprintf(stderr,
                 "bytes %zu entities %lld texts %lld dims %lld lines %lld "
                 "curves %lld distinct_base_points %lld\n",
                 bytes.size(), static_cast<long long>(stats.entities()),
                 static_cast<long long>(stats.texts),
                 static_cast<long long>(stats.dims),
                 static_cast<long long>(stats.lines),
                 static_cast<long long>(stats.curves),
                 static_cast<long long>(stats.distinctBasePoints));
    return 0;
}
