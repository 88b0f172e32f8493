#!/usr/bin/env bash
# The library as another project gets it, then an example transformation
# built on it and run end to end on the examples' fixture.
#   install: the repository built without its tests (no GoogleTest, no
#     Qt; a cross build: the library alone) and installed to a temporary
#     prefix; hello built against it with find_package and, separately,
#     with pkg-config; a transformation of its own (consumer.cpp) built
#     with pkg-config and a plain compiler command without -std, run on the
#     installed sample selection and its answer drawn by the installed jwg;
#     the layer's internal headers and test hooks are not there.
#   subdirectory: hello built by a project that adds the repository with
#     add_subdirectory, without GoogleTest and without Qt.
# Usage: package_test.sh MODE SOURCE WORK CXX [TOOLCHAIN RUNNER]
#   CXX: the compiler; TOOLCHAIN, RUNNER: a cross build's toolchain file
#   and the program that runs its .exe (scripts/wine-run.sh)
set -euo pipefail
mode=$1 src=$2 work=$3 cxx=$4 toolchain=${5:-} runner=${6:-}
rm -rf "$work" && mkdir -p "$work"
prefix=$work/prefix
examples=$src/tests/examples

cross=()
[ -z "$toolchain" ] || cross=(-DCMAKE_TOOLCHAIN_FILE="$toolchain")
# No GoogleTest, no Qt, no Google Benchmark: a find_package of any of them
# that is required fails the configure step.
without=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON
         -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)
configure() { cmake --no-warn-unused-cli -G Ninja -DCMAKE_CXX_COMPILER="$cxx" "${cross[@]}" "${without[@]}" "$@" >/dev/null; }
exe=hello
[ -z "$toolchain" ] || exe=hello.exe

run_hello() {  # PROGRAM NAME
    "$examples/run-example.sh" "$1" "$examples/selection.txt" \
        "$examples/hello.expected.txt" "$work/run-$2" $runner
}

case $mode in
install)
    if [ -z "$toolchain" ]; then
        configure -S "$src" -B "$work/lib" -DJWWGAIBU_BUILD_TESTS=OFF
    else
        configure -S "$src" -B "$work/lib" -DJWWGAIBU_BUILD_TOOLS=OFF
    fi
    cmake --build "$work/lib"
    cmake --install "$work/lib" --prefix "$prefix" >/dev/null
    grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$work/lib/CMakeCache.txt" ||
        { echo "FAIL: a build without a type is not a Release build"; exit 1; }
    for f in share/JwwGaibu/mingw-w64-x86_64.cmake \
             share/JwwGaibu/samples/JWC_TEMP_cp932.txt share/JwwGaibu/samples/JWC_TEMP_utf8.txt; do
        [ -s "$prefix/$f" ] || { echo "FAIL: $f not installed"; exit 1; }
    done
    if [ -z "$toolchain" ]; then
        for f in bin/jwg share/man/man1/jwg.1; do
            [ -s "$prefix/$f" ] || { echo "FAIL: $f not installed"; exit 1; }
        done
        if command -v doxygen >/dev/null; then
            [ -s "$prefix/share/doc/JwwGaibu/api/index.html" ] ||
                { echo "FAIL: the API reference is not installed"; exit 1; }
        fi
    fi

    # find_package; a cross build looks for packages only under its roots
    roots=()
    [ -z "$toolchain" ] || roots=(-DCMAKE_FIND_ROOT_PATH="$prefix")
    configure -S "$src/tests/package/consumer" -B "$work/cmake" "${roots[@]}" \
        -DCMAKE_PREFIX_PATH="$prefix" -DEXAMPLE="$src/examples/hello/hello.cpp"
    cmake --build "$work/cmake"
    echo "find_package:"; run_hello "$work/cmake/$exe" find_package

    # pkg-config, from the installed tree's own .pc file
    export PKG_CONFIG_PATH=$(dirname "$(find "$prefix" -name jwwgaibu.pc)")
    flags=$(pkg-config --cflags --libs jwwgaibu)
    static=()
    [ -z "$toolchain" ] || static=(-static)
    mkdir -p "$work/pc"
    # shellcheck disable=SC2086  # the flags are words
    "$cxx" "$src/examples/hello/hello.cpp" -o "$work/pc/$exe" $flags "${static[@]}"
    echo "pkg-config:"; run_hello "$work/pc/$exe" pkg-config

    # A transformation of its own, built the plainest way, on the sample.
    own=consumer
    [ -z "$toolchain" ] || own=consumer.exe
    # shellcheck disable=SC2086
    "$cxx" "$src/tests/package/consumer/consumer.cpp" -o "$work/pc/$own" $flags "${static[@]}"
    mkdir -p "$work/run-own"
    cp "$work/pc/$own" "$work/run-own/"
    for sample in cp932 utf8; do
        cp "$prefix/share/JwwGaibu/samples/JWC_TEMP_$sample.txt" "$work/run-own/JWC_TEMP.TXT"
        $runner "$work/run-own/$own"
        answer=$(tr -d '\r' <"$work/run-own/JWC_TEMP.TXT" | sed '1s/^\xef\xbb\xbf//' | tr '\n' ' ')
        expected='bz lg0 ly0 pt 10 60 pt 110 10 pt 50 70 pt 10 80 '
        [ "$answer" = "$expected" ] ||
            { echo "FAIL: consumer on the $sample sample answered '$answer'"; exit 1; }
    done
    echo "ok: a transformation of its own, pkg-config without -std"
    if [ -z "$toolchain" ]; then
        "$prefix/bin/jwg" svg "$prefix/share/JwwGaibu/samples/JWC_TEMP_utf8.txt" \
            --answer "$work/run-own/JWC_TEMP.TXT" -o "$work/run-own/answer.svg"
        grep -q '<svg' "$work/run-own/answer.svg" || { echo "FAIL: jwg svg from the prefix"; exit 1; }
        echo "ok: jwg runs from the prefix"
    fi

    # Without C++20 the header says so, once, instead of failing deep inside.
    echo '#include <JwwGaibu/JwwGaibu.h>' >"$work/old.cpp"
    errors=$("$cxx" -std=c++17 -fsyntax-only -I"$prefix/include" "$work/old.cpp" 2>&1 || true)
    [ "$(grep -c 'error:' <<<"$errors")" = 1 ] && grep -q 'needs C++20' <<<"$errors" ||
        { echo "FAIL: C++17 gives: $errors"; exit 1; }

    # The internal headers stay in the repository.
    echo '#include "JwwGaibu/EntityKinds.h"' >"$work/internal.cpp"
    if "$cxx" -std=c++20 -fsyntax-only -I"$prefix/include" "$work/internal.cpp" 2>/dev/null; then
        echo "FAIL: an internal header of the layer was installed"; exit 1
    fi
    hooks=$(grep -rlE 'SetEscProbe|SetExecutablePathProbe|TJGdataProbe|PrefaultAhead|#include <thread>' \
            "$prefix/include" || true)
    [ -z "$hooks" ] || { echo "FAIL: test hooks or internals in $hooks"; exit 1; }
    ;;
subdirectory)
    configure -S "$src/tests/package/consumer" -B "$work/sub" \
        -DJWWGAIBU_SOURCE="$src" -DEXAMPLE="$src/examples/hello/hello.cpp"
    cmake --build "$work/sub"
    echo "add_subdirectory:"; run_hello "$work/sub/$exe" add_subdirectory
    ;;
*) echo "unknown mode $mode"; exit 2 ;;
esac
rm -rf "$work"
