#!/usr/bin/env bash
# The launcher check against faulty launchers: each case changes the
# launcher's UTF-8 source, converts it as the build does (or not) and
# expects the check to pass or fail.
# Usage: check-bat_test.sh SOURCE_DIR
set -uo pipefail
src=$1
check=$src/tests/launcher/check-bat.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
directives=('#jww' '#cd' '#zc' '#h1' '#hc' '#e')
failures=0

# case_ NAME EXPECT(pass|fail) CONVERT SED-SCRIPT; CONVERT: bat as the build
# does, lf CP932 with LF only, utf8 UTF-8 with CR LF, cut bat without the
# last CR LF
case_() {
    local name=$1 expect=$2 convert=$3 script=$4
    sed "$script" "$src/scripts/k327.bat.in" >"$work/in.txt"
    case $convert in
        bat) bash "$src/scripts/make-bat.sh" "$work/in.txt" "$work/k.bat" ;;
        lf) iconv -f UTF-8 -t CP932 "$work/in.txt" >"$work/k.bat" ;;
        utf8) sed 's/$/\r/' "$work/in.txt" >"$work/k.bat" ;;
        cut) bash "$src/scripts/make-bat.sh" "$work/in.txt" "$work/k.bat"
             truncate -s -2 "$work/k.bat" ;;
    esac
    local got=pass
    "$check" "$work/k.bat" k327.exe "${directives[@]}" >"$work/out.txt" 2>&1 || got=fail
    if [ "$got" = "$expect" ]; then
        echo "ok   $name ($got)"
    else
        echo "FAIL $name: expected $expect, got $got"; sed 's/^/     /' "$work/out.txt"
        failures=$((failures + 1))
    fi
}

case_ as_shipped                 pass bat  ''
case_ lower_case_rem             pass bat  's/^REM #zc/rem #zc/'
# Bytes count in CP932: two ideographic spaces are 4 bytes there (6 in UTF-8).
case_ directive_at_byte_nine     pass bat  's/^REM #zc/REM 　　#zc/'
case_ directive_at_byte_eleven   fail bat  's/^REM #zc/REM 　　　#zc/'
case_ without_zc                 fail bat  '/^REM #zc/d'
case_ without_cd                 fail bat  '/^REM #cd/d'
case_ zc_after_end               fail bat  '/^REM #zc/d; /^REM #e/a REM #zc'
case_ hc_before_selection        fail bat  '/^REM #h1/d; /^REM #hc/a REM #h1'
case_ directive_first            fail bat  '1d'
case_ start_without_wait         fail bat  's|^start /w|start|'
case_ other_program_last         fail bat  's|k327\.exe|k328.exe|'
case_ line_after_start           fail bat  '$a exit'
case_ lf_line_ends               fail lf   ''
case_ last_line_without_crlf     fail cut  ''
case_ utf8_not_cp932             fail utf8 ''
[ "$failures" = 0 ] || { echo "$failures case(s) failed"; exit 1; }
