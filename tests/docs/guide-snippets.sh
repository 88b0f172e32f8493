#!/usr/bin/env bash
# Compiles every C++ snippet of the guides against the library's public
# headers only, so that a guide cannot drift from the library. A snippet
# with its own main or includes is a whole program; any other is a
# fragment, compiled as the body of a function that has the guides' `jg`
# (a read container) and `file` (the exchange file's name).
# Usage: guide-snippets.sh CXX WORK GUIDE... -- INCLUDE_DIR...
set -uo pipefail
cxx=$1 work=$2
shift 2
guides=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do guides+=("$1"); shift; done
shift
includes=()
for dir in "$@"; do includes+=(-I"$dir"); done
rm -rf "$work" && mkdir -p "$work"
status=0
for guide in "${guides[@]}"; do
    name=$(basename "$guide" .md)
    # One file per ```cpp block, numbered in order.
    awk -v out="$work/$name" '
        /^```cpp[[:space:]]*$/ { n++; file = sprintf("%s-%02d.snippet", out, n); on = 1; next }
        /^```/ { on = 0; next }
        on { print > file }
    ' "$guide"
    count=$(find "$work" -name "$name-*.snippet" | wc -l)
    [ "$count" -gt 0 ] || { echo "FAIL: $guide: no C++ snippet found"; status=1; }
    for snippet in "$work/$name"-*.snippet; do
        [ -e "$snippet" ] || continue
        source=${snippet%.snippet}.cpp
        if grep -qE '^#include|int main' "$snippet"; then
            cp "$snippet" "$source"
        else
            { echo '#include <JwwGaibu/JwwGaibu.h>'
              echo 'void Snippet([[maybe_unused]] TJGdata& jg, [[maybe_unused]] const std::u16string& file) {'
              cat "$snippet"
              echo '}'; } >"$source"
        fi
        if ! errors=$("$cxx" -std=c++20 -fsyntax-only -Wall -Wextra -Werror "${includes[@]}" "$source" 2>&1); then
            echo "FAIL: $guide, snippet $(basename "$snippet" .snippet):"
            echo "$errors" | head -20
            status=1
        fi
    done
    [ "$status" = 0 ] && echo "ok: $guide ($count snippets)"
done
[ "$status" = 0 ] && rm -rf "$work"
exit $status
