#!/usr/bin/env bash
# Builds the release zip of the Windows build and checks what it holds, in
# one folder k327: k327.exe, the launcher k327.bat (CP932, CR LF), jwg.exe,
# the Japanese guide readme_ja.txt (UTF-8 with byte-order mark, CR LF, the
# version in its title), the dialog's picture k327-dialog.png and the
# licence LICENSE.txt (CR LF). The build made the guide and the licence.
# Usage: package-win.sh BUILD_DIR OUT_DIR VERSION
set -euo pipefail
build=$1 out=$2 version=$3
src=$(cd "$(dirname "$0")/.." && pwd)
name=k327-$version-win64
stage=$out/package/k327
zipfile=$out/$name.zip

rm -rf "$out/package" "$zipfile"
mkdir -p "$stage"
cp "$build/Unit1/k327.exe" "$build/Unit1/k327.bat" "$build/jwg/jwg.exe" \
   "$build/readme_ja.txt" "$build/LICENSE.txt" "$src/docs/images/k327-dialog.png" \
   "$stage/"
# Same bytes for the same inputs: one time, SOURCE_DATE_EPOCH or else the
# last commit's, for the programs' time stamp (strip writes it; the link
# leaves none), the folder and every file, read in UTC; fixed
# permissions; the entries in a fixed order; no extra attributes.
# (A checkout owned by another user is read all the same; outside one,
# 1980-01-01.)
epoch=${SOURCE_DATE_EPOCH:-$(git -c safe.directory="$src" -C "$src" log -1 --format=%ct 2>/dev/null || echo 315532800)}
# No symbols in what users get.
SOURCE_DATE_EPOCH=$epoch x86_64-w64-mingw32-strip "$stage/k327.exe" "$stage/jwg.exe"
chmod 0644 "$stage"/*
chmod 0755 "$stage"
touch -d "@$epoch" "$stage"/* "$stage"
(cd "$out/package" &&
    { echo k327/; LC_ALL=C ls k327 | sed 's|^|k327/|'; } |
    TZ=UTC zip -q -X -@ "$zipfile")

# Check the package as a user would unpack it.
check=$out/package/check
mkdir -p "$check"
(cd "$check" && unzip -q "$zipfile")
listed=$(cd "$check/k327" && ls | LC_ALL=C sort | tr '\n' ' ')
[ "$listed" = "LICENSE.txt jwg.exe k327-dialog.png k327.bat k327.exe readme_ja.txt " ] ||
    { echo "FAIL: package holds: $listed"; exit 1; }
for exe in k327.exe jwg.exe; do
    [ "$(head -c 2 "$check/k327/$exe")" = "MZ" ] ||
        { echo "FAIL: $exe is no Windows program"; exit 1; }
done
"$src/tests/launcher/check-bat.sh" "$check/k327/k327.bat" k327.exe \
    '#jww' '#cd' '#zc' '#h1' '#hc' '#e' || exit 1
"$src/tests/docs/check-guide.sh" "$check/k327/readme_ja.txt" "$version" || exit 1
lic=$check/k327/LICENSE.txt
grep -q '^MIT License' "$lic" && [ "$(grep -c $'\r$' "$lic")" -eq "$(wc -l <"$lic")" ] ||
    { echo "FAIL: LICENSE.txt is not the MIT licence with CR LF"; exit 1; }
[ "$(head -c 8 "$check/k327/k327-dialog.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] ||
    { echo "FAIL: k327-dialog.png is no PNG picture"; exit 1; }
rm -rf "$check"
echo "package: $zipfile ($(stat -c %s "$zipfile") bytes)"
unzip -l "$zipfile"
