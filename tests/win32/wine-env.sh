# Sourced by the Windows GUI tests: the Wine prefix of the build tree (the
# one scripts/wine-run.sh uses), set up once for dialogs with Japanese
# text, and a Japanese locale so that Wine's ANSI code page is 932.
here_src=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$here_src/build/wineprefix}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

# The Japanese locale: the system's, or one compiled into the build tree
# (the same place scripts/wine-run.sh uses).
k327_locale() {
    locale -a 2>/dev/null | grep -qix 'ja_JP.utf8' && return 0
    local locales=$here_src/build/locale
    if [ ! -d "$locales/ja_JP.UTF-8" ]; then
        mkdir -p "$locales"
        localedef -i ja_JP -f UTF-8 "$locales/ja_JP.UTF-8" 2>/dev/null || true
    fi
    [ -d "$locales/ja_JP.UTF-8" ] && export LOCPATH=$locales
    return 0
}

k327_wine_setup() {
    k327_locale
    local stamp=$WINEPREFIX/k327-gui-setup-1
    [ -f "$stamp" ] && return 0
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w
    # Wine's own fonts (Tahoma among them) are not loaded from its data
    # folder; Japanese captions fall back to IPA P Gothic.
    local fonts=$WINEPREFIX/drive_c/windows/Fonts
    mkdir -p "$fonts"
    cp -f /usr/share/wine/fonts/*.ttf "$fonts"/ 2>/dev/null || true
    local reg=$WINEPREFIX/k327-gui.reg
    cat >"$reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"MS UI Gothic"="IPAPGothic"
"SimSun"="IPAPGothic"
"MS Gothic"="IPAGothic"
REG
    wine regedit /S "$reg" >/dev/null 2>&1
    wineserver -w
    touch "$stamp"
}

# The screen's resolution in dots per inch for the programs started next
# (the prefix keeps it). The tests that share the prefix run one at a
# time; each sets the resolution it needs.
k327_wine_dpi() {
    local dpi=$1 stamp=$WINEPREFIX/k327-dpi
    [ "$(cat "$stamp" 2>/dev/null)" = "$dpi" ] && return 0
    rm -f "$stamp"
    local reg=$WINEPREFIX/k327-dpi.reg
    printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"LogPixels"=dword:%08x\n' \
        "$dpi" >"$reg"
    wine regedit /S "$reg" >/dev/null 2>&1
    wineserver -w
    echo "$dpi" >"$stamp"
}
