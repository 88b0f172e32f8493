// Leaks one block on purpose. Built with the sanitizers, it must fail with
// LeakSanitizer's report: proof that leak checking is on where the
// sanitized tests run (ASAN_OPTIONS could turn it off).
#include <cstdlib>

int main() {
    void* volatile block = std::malloc(327);
    block = nullptr;
    return block == nullptr ? 0 : 1;
}
