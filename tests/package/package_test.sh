#!/usr/bin/env bash
# The library as another project gets it, then an example transformation
# built on it and run end to end on the examples' fixture.
#   install: a library-only build of the repository (no GoogleTest, no Qt)
#     installed to a temporary prefix; hello built against it with
#     find_package and, separately, with pkg-config; the layer's internal
#     headers are not there.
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
    configure -S "$src" -B "$work/lib" -DJWWGAIBU_BUILD_TOOLS=OFF
    cmake --build "$work/lib"
    cmake --install "$work/lib" --prefix "$prefix" >/dev/null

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
    "$cxx" -std=c++20 -I"$src/examples" "$src/examples/hello/hello.cpp" \
        -o "$work/pc/$exe" $flags "${static[@]}"
    echo "pkg-config:"; run_hello "$work/pc/$exe" pkg-config

    # The internal headers stay in the repository.
    echo '#include "JwwGaibu/EntityKinds.h"' >"$work/internal.cpp"
    if "$cxx" -std=c++20 -fsyntax-only -I"$prefix/include" "$work/internal.cpp" 2>/dev/null; then
        echo "FAIL: an internal header of the layer was installed"; exit 1
    fi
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
