#!/usr/bin/env bash
# The release zip is the same, byte for byte, when the programs are linked
# again from the same objects: it is packaged once from the build tree,
# then once more from programs relinked (the build's own link commands,
# into a folder of their own, so that the build tree stays as it is), by
# another user where the test may choose one.
# Usage: reproducible-zip.sh BUILD_DIR WORK_DIR VERSION
set -euo pipefail
build=$1 work=$2 version=$3
src=$(cd "$(dirname "$0")/../.." && pwd)
rm -rf "$work" && mkdir -p "$work/first" "$work/again"
"$src/scripts/package-win.sh" "$build" "$work/first" "$version" >/dev/null

# A second build tree holding what the package takes, the programs
# relinked. The link must not depend on the moment: wait past a second.
sleep 1
tree=$work/tree
mkdir -p "$tree/Unit1" "$tree/jwg"
for exe in Unit1/k327.exe jwg/jwg.exe; do
    link=$(ninja -C "$build" -t commands "$exe" | tail -1)
    [[ "$link" == *" -o $exe "* ]] || { echo "FAIL: no link command for $exe"; exit 1; }
    (cd "$build" && eval "${link/ -o $exe / -o $tree/$exe }")
done
cp "$build/Unit1/k327.bat" "$tree/Unit1/"
cp "$build/readme_ja.txt" "$build/LICENSE.txt" "$tree/"
# Run as root, the second package is made by a normal user, to whom the
# checkout does not belong.
as_user=()
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
    chown -R nobody "$work/again" "$tree"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$work/again")
fi
"${as_user[@]}" "$src/scripts/package-win.sh" "$tree" "$work/again" "$version" >/dev/null

zip=k327-$version-win64.zip
if ! cmp "$work/first/$zip" "$work/again/$zip"; then
    echo "FAIL: the two packages differ"
    exit 1
fi
echo "same bytes: $zip ($(stat -c %s "$work/first/$zip") bytes)"
rm -rf "$work"
