#!/usr/bin/env bash
# Drives the installed Marlovex in a real X server as a user would: Load1, type the low-energy
# example's path into the file dialog, Enter; the same with Load2. Then checks, from outside, the
# per-point debug lines on standard error and a screenshot whose plot holds the black, blue and
# red curves. Exit 77 (skipped) only when no X server can be started.
#
#   window_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail

build="$1"
source="$2"
work="$(mktemp -d)"
artifacts="$build/tests/window_test"
mkdir -p "$artifacts"
trap 'kill "${app:-}" "${xvfb:-}" 2>/dev/null; rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*"
    [[ -n "${DISPLAY:-}" ]] && import -window root "$artifacts/failure.png" 2>/dev/null
    cp "$work/stderr.log" "$artifacts/marlovex-stderr.log" 2>/dev/null
    echo "screenshot and program output saved in $artifacts"
    exit 1
}

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
    local tries="$1"
    shift
    for ((i = 0; i < tries; ++i)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

visible_window() { xdotool search --onlyvisible --name "$1" | head -1; }
shown() { [[ -n "$(visible_window "$1")" ]]; }
gone() { [[ -z "$(visible_window "$1")" ]]; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null || fail "cmake --install did not work"

command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
read -r -t 10 -u "$fd" display || { echo "SKIP: the X server did not start: $(cat "$work/xvfb.log")"; exit 77; }
export DISPLAY=":$display"
unset QT_QPA_PLATFORM

cd "$source/examples"
"$work/prefix/bin/marlovex" -e 2>"$work/stderr.log" &
app=$!
wait_for 200 shown '^MainWindow$' || fail "no window named MainWindow appeared"
window="$(visible_window '^MainWindow$')"

# The Load buttons' places in the 800 x 600 window, from the panel's fixed layout.
load_scan() {
    local button_y="$1" path="$2"
    xdotool mousemove --window "$window" 192 "$button_y" click 1
    wait_for 100 shown '^Open$' || fail "no file dialog after clicking Load at y $button_y"
    local dialog
    dialog="$(visible_window '^Open$')"
    xdotool windowfocus --sync "$dialog"
    xdotool type --delay 2 "$path"
    xdotool key Return
    wait_for 100 gone '^Open$' || fail "the file dialog did not close for $path"
}
load_scan 83 "$PWD/low_energy.dat"
load_scan 201 "$PWD/high_energy.dat"

# The first load writes the low-energy scan's 121 points; the second the high-energy scan's.
points() { grep -cE '^-?[0-9.e+-]+ -?[0-9.e+-]+$' "$work/stderr.log"; }
all_points() { [[ "$(points)" -ge 242 ]]; }
wait_for 100 all_points || fail "expected 242 debug lines, got $(points)"
[[ "$(grep -m1 -E '^[0-9]' "$work/stderr.log")" == "8950 1200" ]] || fail "the first point is not '8950 1200'"
[[ "$(grep -E '^[0-9]' "$work/stderr.log" | sed -n 122p)" == "8950 1000" ]] || fail "the high-energy scan's first point is not '8950 1000'"

# The plot area lies right of the controls; count the pixels of each curve's colour there.
count_colour() {
    convert "$work/window.png" -crop 560x520+220+40 +repage -alpha off \
        -fill white +opaque "$1" -fill black -opaque "$1" -format '%[fx:int((1-mean)*w*h+0.5)]' info:
}
sleep 0.3 # let the last repaint reach the screen before the screenshot
import -window "$window" "$work/window.png" || fail "no screenshot"
cp "$work/window.png" "$artifacts/window.png"
for colour in 'rgb(0,0,0)' 'rgb(0,0,255)' 'rgb(255,0,0)'; do
    n="$(count_colour "$colour")"
    [[ "$n" -ge 200 ]] || fail "only $n pixels of $colour in the plot"
    echo "$colour: $n pixels"
done
echo "PASS: both scans loaded through the dialogs and all three curves drawn"
