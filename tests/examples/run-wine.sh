#!/usr/bin/env bash
# An example's Windows program through its real launcher with jwg run, as
# its users' CI would on Linux: only the launcher and X.exe in the folder,
# so that jwg run takes Wine (the build's prefix and code page 932, through
# scripts/wine-run.sh). AFTER must equal the native run's expectation.
# Skipped (77) when the Windows build has not made X.exe.
#   run-wine.sh JWG WINDOWS_EXAMPLES_DIR NAME SELECTION EXPECTED WORK [OPTION...]
set -euo pipefail
jwg=$1 dir=$2 name=$3 sel=$4 expected=$5 work=$6
shift 6
here=$(cd "$(dirname "$0")/../.." && pwd)
[ -f "$dir/$name.exe" ] || { echo "no $dir/$name.exe: build the windows preset"; exit 77; }
rm -rf "$work" && mkdir -p "$work/tool" "$work/bin"
cp "$dir/$name.bat" "$dir/$name.exe" "$work/tool/"
# jwg run starts "wine" from the search path: this one sets the prefix
# and the locale, then starts the real one.
cat > "$work/bin/wine" <<WRAP
#!/usr/bin/env bash
export PATH=\${PATH#$work/bin:}
exec bash "$here/scripts/wine-run.sh" "\$@"
WRAP
chmod +x "$work/bin/wine"
PATH=$work/bin:$PATH "$jwg" run --timeout 120 "$@" "$work/tool/$name.bat" "$sel" \
  -o "$work/after.txt" > "$work/run.out" || { cat "$work/run.out"; exit 1; }
grep -q "(under Wine)" "$work/run.out" || { cat "$work/run.out"; exit 1; }
cmp "$work/after.txt" "$expected"
echo "ok: $name.exe under Wine gives the expected AFTER"
