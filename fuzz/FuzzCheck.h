// Checks for the fuzz targets: a failed check prints what failed and
// aborts, which libFuzzer reports as a crash with the input that caused it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    std::abort();
}

}  // namespace fuzz

// An expression, so that a void function may `return FUZZ_CHECK(...)`.
#define FUZZ_CHECK(cond) \
    ((cond) ? static_cast<void>(0) : fuzz::Fail(#cond, __FILE__, __LINE__))

namespace fuzz {

inline std::string_view Bytes(const unsigned char* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Each byte as one code unit: the number grammars look at ASCII only, so
// this reaches every path with the fewest bytes.
inline std::u16string Widen(std::string_view bytes) {
    std::u16string s;
    s.reserve(bytes.size());
    for (char c : bytes) s.push_back(static_cast<unsigned char>(c));
    return s;
}

}  // namespace fuzz
