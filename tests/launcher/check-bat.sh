#!/usr/bin/env bash
# Checks a launcher (.bat) as the host reads it: CP932 text, CR LF after
# every line, a first line that is a plain REM comment (the description
# the host shows), each expected directive on a "REM #..." line whose "#"
# lies within the first ten bytes (the host ignores one further right),
# "#hc" after an "#h" selection directive, no directive after "#e", and
# "start /w EXE" (with its arguments %1 ...) as the last line, so that the
# host waits for the program.
# Usage: check-bat.sh BAT EXE DIRECTIVE...   (DIRECTIVE like '#zc')
set -uo pipefail
bat=$1 exe=$2
shift 2
status=0
fail() { echo "FAIL: $bat: $*"; status=1; }

[ -s "$bat" ] || { fail "missing or empty"; exit 1; }
text=$(iconv -f CP932 -t UTF-8 "$bat" 2>/dev/null) || { fail "not CP932 text"; exit 1; }
[ "$(tail -c 2 "$bat" | od -An -tx1 | tr -d ' \n')" = "0d0a" ] ||
    fail "the last line does not end with CR LF"
crlf=$(grep -c $'\r$' "$bat")
lines=$(wc -l <"$bat")
[ "$crlf" -eq "$lines" ] || fail "$((lines - crlf)) of $lines lines end without CR LF"
[ "$(tr -cd '\r' <"$bat" | wc -c)" -eq "$lines" ] || fail "a CR that ends no line"

# The lines as text, without their CR.
mapfile -t rows < <(printf '%s\n' "$text" | tr -d '\r')
[ "${#rows[@]}" -gt 0 ] || { fail "no lines"; exit 1; }
shopt -s nocasematch
[[ ${rows[0]} =~ ^REM\ +[^#\ ] ]] ||
    fail "the first line is not a REM description: '${rows[0]}'"

# Directive lines: "REM #..." (any case), with the offset of the "#" in bytes.
declare -A at=()
seen_h=0 ended=0
for i in "${!rows[@]}"; do
    row=${rows[$i]}
    [[ $row =~ ^[[:space:]]*rem[[:space:]]+(#[^[:space:]]*) ]] || continue
    word=${BASH_REMATCH[1]}
    prefix=${row%%#*}
    offset=$(printf '%s' "$prefix" | iconv -f UTF-8 -t CP932 | wc -c)
    [ "$offset" -lt 10 ] || fail "line $((i + 1)): '$word' starts at byte $((offset + 1)), after the tenth"
    [ "$ended" = 0 ] || fail "line $((i + 1)): '$word' after #e"
    case $word in
        '#hc') [ "$seen_h" = 1 ] || fail "line $((i + 1)): #hc before an #h directive" ;;
        '#h'[0-4]) seen_h=1 ;;
        '#e') ended=1 ;;
    esac
    at[${word,,}]=$((i + 1))
done
for want in "$@"; do
    [ -n "${at[${want,,}]:-}" ] || fail "no 'REM $want' line"
done

last=${rows[-1]}
[[ $last =~ ^start\ +/w\ +\"?"$exe"\"?(\ +%[1-9])*$ ]] ||
    fail "the last line is '$last', not 'start /w $exe'"
shopt -u nocasematch
[ "$status" = 0 ] && echo "ok: $bat (${#rows[@]} lines; ${*})"
exit $status
