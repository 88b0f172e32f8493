#!/usr/bin/env bash
# Checks the Japanese guide as users get it: plain text that Notepad shows
# as it is (UTF-8 with a byte-order mark, or CP932), CR LF after every
# line, its sections present, no Markdown markup, "点マーカー" spelt as in
# the dialog, and the version VERSION in its title and as the newest entry
# of its history.
# Usage: check-guide.sh GUIDE VERSION
set -uo pipefail
guide=$1 version=$2
status=0
fail() { echo "FAIL: $guide: $*"; status=1; }

[ -s "$guide" ] || { fail "missing or empty"; exit 1; }
if [ "$(head -c 3 "$guide" | od -An -tx1 | tr -d ' \n')" = "efbbbf" ]; then
    text=$(tail -c +4 "$guide" | iconv -f UTF-8 -t UTF-8 2>/dev/null) ||
        { fail "a byte-order mark but not UTF-8"; exit 1; }
else
    text=$(iconv -f CP932 -t UTF-8 "$guide" 2>/dev/null) ||
        { fail "neither UTF-8 with a byte-order mark nor CP932"; exit 1; }
fi
lines=$(wc -l <"$guide")
[ "$(grep -c $'\r$' "$guide")" -eq "$lines" ] && [ "$(tail -c 1 "$guide" | od -An -tx1 | tr -d ' \n')" = "0a" ] ||
    fail "not every line ends with CR LF"
[ "$(tr -cd '\r' <"$guide" | wc -c)" -eq "$lines" ] || fail "a CR that ends no line"
text=$(printf '%s\n' "$text" | tr -d '\r')

title=$(grep -m1 'k327' <<<"$text")
[[ $title == *"Ver $version" ]] || fail "the title '$title' does not name Ver $version"
# The newest entry of the history is this version.
newest=$(sed -n '/^■ 更新履歴/,$p' <<<"$text" | grep -m1 '^Ver ')
[ "$newest" = "Ver $version" ] || fail "the newest history entry is '$newest', not 'Ver $version'"

for section in 概要 動作環境 同梱ファイル インストール 'ブロックの解除と SmartScreen' \
               'アップデート（1.0 からの更新）' 'Jw_cad への登録と使い方' 設定の保存 トラブルシューティング 'jwg.exe について' \
               著作権 免責 連絡先 更新履歴; do
    grep -q "^■ $section" <<<"$text" || fail "no section '■ $section'"
done
for trouble in 「未実行」 点が文字の左下に付く 何も作図されない フォルダに書き込めない セキュリティソフト; do
    grep -q "^$trouble" <<<"$text" || fail "no troubleshooting entry '$trouble'"
done

# Markdown markup shows as it is in Notepad.
markup=$(printf '%s\n' "$text" | grep -n -E '^ {0,3}#|\||```|\*\*|\]\(|^ {0,3}[-*] |^ {0,3}>|`' | head -3)
[ -z "$markup" ] || fail "Markdown markup: $markup"
# One spelling, the dialog's.
odd=$(printf '%s\n' "$text" | grep -n '点マーカ' | grep -v '点マーカー' | head -3)
[ -z "$odd" ] || fail "'点マーカ' not spelt '点マーカー': $odd"
[ "$status" = 0 ] && echo "ok: $guide (Ver $version, $lines lines)"
exit $status
