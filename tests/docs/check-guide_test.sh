#!/usr/bin/env bash
# The guide check against faulty guides: each case changes the guide's
# source, writes it as the build does (or not) and expects the check to
# pass or fail.
# Usage: check-guide_test.sh SOURCE_DIR
set -uo pipefail
src=$1
check=$src/tests/docs/check-guide.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# case_ NAME EXPECT(pass|fail) WRITE SED-SCRIPT; WRITE: built as the build
# does (UTF-8 with its mark, CR LF), lf with LF only, cp932 without the mark
# in CP932, nobom UTF-8 without the mark
case_() {
    local name=$1 expect=$2 write=$3 script=$4
    # The version of the build, also as the history's newest entry.
    local newest
    newest=$(sed -n '/^■ 更新履歴/,$p' "$src/docs/readme_ja.txt.in" | grep -m1 '^Ver ')
    sed "s/@PROJECT_VERSION@/9.8.7.6/g; s/^$newest\$/Ver 9.8.7.6/; $script" \
        "$src/docs/readme_ja.txt.in" >"$work/in.txt"
    case $write in
        built) sed 's/$/\r/' "$work/in.txt" >"$work/g.txt" ;;
        lf) cp "$work/in.txt" "$work/g.txt" ;;
        cp932) tail -c +4 "$work/in.txt" | sed 's/$/\r/' | iconv -f UTF-8 -t CP932 >"$work/g.txt" ;;
        nobom) tail -c +4 "$work/in.txt" | sed 's/$/\r/' >"$work/g.txt" ;;
    esac
    local got=pass
    "$check" "$work/g.txt" 9.8.7.6 >"$work/out.txt" 2>&1 || got=fail
    if [ "$got" = "$expect" ]; then
        echo "ok   $name ($got)"
    else
        echo "FAIL $name: expected $expect, got $got"; sed 's/^/     /' "$work/out.txt"
        failures=$((failures + 1))
    fi
}

case_ as_built              pass built ''
case_ in_cp932              pass cp932 ''
case_ utf8_without_mark     fail nobom ''
case_ lf_line_ends          fail lf    ''
case_ other_version         fail built 's/Ver 9\.8\.7\.6/Ver 1.0.0.0/'
case_ history_not_updated  fail built 's/^Ver 9\.8\.7\.6$/Ver 1.0.0.0/'
case_ section_missing       fail built '/^■ トラブルシューティング/d'
case_ trouble_entry_missing fail built 's/^「未実行」/「未実行」のとき/; s/^フォルダに書き込めない/書き込めない/'
case_ markdown_heading      fail built 's/^■ 概要/## 概要/'
case_ markdown_table        fail built 's/^  k327.exe   /| k327.exe |/'
case_ markdown_bold         fail built 's/k327.dat に保存/**k327.dat** に保存/'
case_ markdown_link         fail built 's/k327-dialog.png の/[画面](k327-dialog.png) の/'
case_ markdown_code         fail built 's/「jwg --help」/`jwg --help`/'
case_ short_spelling        fail built '0,/点マーカー/s//点マーカ/'
[ "$failures" = 0 ] || { echo "$failures case(s) failed"; exit 1; }
