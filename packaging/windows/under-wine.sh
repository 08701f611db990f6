# shellcheck shell=bash
# Shared by the Windows release scripts (sourced, not run): Wine prefixes made one way, and the
# packaged Blumdrift.exe checked on a virtual X display the way a user would see it.

export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# winpath UNIX_PATH: the same path as a Windows program sees it through drive Z:.
winpath() { echo "Z:${1//\//\\}"; }

# The Windows user-interface fonts are not on Debian, and Wine's stand-ins lose letters: they
# are drawn with the fonts the Linux package depends on (fonts-liberation).
ui_fonts=("MS Shell Dlg" "MS Shell Dlg 2" "Segoe UI" "Tahoma" "Arial" "MS Sans Serif"
    "Microsoft Sans Serif")
ui_font_replacement="Liberation Sans"

# use_ui_fonts: the replacements in WINEPREFIX, in one registry import.
use_ui_fonts() {
    local reg font
    reg=$(mktemp --suffix=.reg)
    {
        printf 'Windows Registry Editor Version 5.00\r\n\r\n'
        printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
        for font in "${ui_fonts[@]}"; do
            printf '"%s"="%s"\r\n' "$font" "$ui_font_replacement"
        done
    } >"$reg"
    wine reg import "$(winpath "$reg")" >/dev/null 2>&1
    rm -f "$reg"
}

# make_wine_prefix: a new prefix in WINEPREFIX, with the fonts above.
make_wine_prefix() {
    # wineboot reports the 32-bit helpers a 64-bit-only Wine lacks; the prefix is made all the same.
    wineboot --init >/dev/null 2>&1 || true
    wineserver -w
    [ -f "$WINEPREFIX/system.reg" ] || { echo "no Wine prefix in $WINEPREFIX" >&2; return 1; }
    use_ui_fonts
    wineserver -w
}

# start_display: a virtual X display of its own for the programs started after it, ended by
# stop_display.
start_display() {
    local number_file
    number_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$number_file" &
    xserver=$!
    # Xvfb writes the display's number once it accepts clients.
    while [ ! -s "$number_file" ]; do
        kill -0 "$xserver" 2>/dev/null || { echo "Xvfb did not start" >&2; return 1; }
        sleep 0.1
    done
    DISPLAY=:$(cat "$number_file")
    export DISPLAY
    rm -f "$number_file"
}

stop_display() {
    [ -z "${xserver:-}" ] || kill "$xserver" 2>/dev/null || true
    xserver=
}

# find_window NAME_PATTERN: the first window whose name matches, once it appears within a
# minute; nothing if none does.
find_window() {
    timeout 60 xdotool search --sync --name "$1" 2>/dev/null | head -n1 || true
}

# press_key WINDOW KEY: KEY typed into WINDOW, as a user would.
press_key() {
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
    xdotool key --window "$1" "$2" 2>/dev/null
}

# What the simulated tool's default device reports, as the status bar shows it.
expected_os_version="OS Version: 4.5.1.18"

# window_text PICTURE [CROP]: the text in a window's picture, or in its part CROP (ImageMagick
# geometry from the bottom-left corner) as one line, read by OCR at three times the size.
window_text() {
    local crop=(+repage) mode=()
    [ -z "${2:-}" ] || { crop=(-gravity SouthWest -crop "$2" +repage); mode=(--psm 7); }
    convert "$1" "${crop[@]}" -resize 300% png:- | tesseract stdin stdout "${mode[@]}" 2>/dev/null |
        tr -d '\f' | sed '/^$/d'
}

# The status bar's first panel: 150 by 19 pixels at the main window's bottom-left corner.
first_panel=150x19+0+0

# check_program_window FOLDER PICTURE: Blumdrift, just started on the display with FOLDER as its
# working folder beside the simulated tool, gets its password prompt answered; then the device
# query must reach the tool, and the main window must show the device's OS version (a failed
# query ends the program). The main window's picture is written to PICTURE. The caller defines
# fail MESSAGE.
check_program_window() {
    local folder=$1 picture=$2 prompt window text='' _
    prompt=$(find_window '^Enter Password$')
    [ -n "$prompt" ] || fail "the password prompt did not appear"
    press_key "$prompt" Return
    for _ in $(seq 60); do
        grep -q deviceinfo "$folder/JavaLoaderSim.log" 2>/dev/null && break
        sleep 1
    done
    grep -q deviceinfo "$folder/JavaLoaderSim.log" 2>/dev/null ||
        fail "the device query never reached the tool"
    for _ in $(seq 30); do
        window=$(xdotool search --name '^Blumdrift$' | head -n1) || fail "no main window"
        import -window "$window" "$picture"
        text=$(window_text "$picture" "$first_panel")
        [ "$text" = "$expected_os_version" ] && break
        sleep 1
    done
    [ "$text" = "$expected_os_version" ] ||
        fail "the status bar shows \"$text\", not \"$expected_os_version\" (see $picture)"
    [ ! -e "$folder/dvinfo.tmp" ] || fail "the device query left dvinfo.tmp behind"
}
