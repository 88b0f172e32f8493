#!/usr/bin/env bash
# The Windows programs import no DLL beyond Windows' own: no runtime of
# the compiler beside them. Prints each program's size.
# Usage: check-imports.sh EXE...
set -euo pipefail
allowed=" kernel32.dll user32.dll gdi32.dll msvcrt.dll comctl32.dll imm32.dll advapi32.dll shell32.dll version.dll ntdll.dll "
status=0
for exe in "$@"; do
    echo "$(basename "$exe"): $(stat -c %s "$exe") bytes"
    dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
    [ -n "$dlls" ] || { echo "  FAIL: no import table found"; status=1; }
    for dll in $dlls; do
        lower=$(echo "$dll" | tr 'A-Z' 'a-z')
        if [[ "$allowed" == *" $lower "* ]]; then
            echo "  imports $dll"
        else
            echo "  FAIL: imports $dll"
            status=1
        fi
    done
done
exit $status
