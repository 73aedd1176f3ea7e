#!/usr/bin/env bash
# Drives the installed Marlovex in a real X server as a user would, with the keyboard: Tab to a
# Load button, Space, type a scan's path into the file dialog, Enter; then the other button. Then
# checks, from outside, the per-point debug lines on standard error and a screenshot whose plot
# holds the black, blue and red curves. Exit 77 (skipped) only when no X server can be started.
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

source "$source/tests/e2e/window_driver.sh"

cmake --install "$build" --prefix "$work/prefix" >/dev/null || fail "cmake --install did not work"

command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
start_xvfb "$work/xvfb.log" || { echo "SKIP: the X server did not start"; exit 77; }
# The program's own defaults, whatever the caller's environment says: the per-point messages on.
unset QT_QPA_PLATFORM QT_LOGGING_RULES QT_LOGGING_CONF QT_MESSAGE_PATTERN

cd "$source/examples"
"$work/prefix/bin/marlovex" -e 2>"$work/stderr.log" &
app=$!
wait_for 200 shown '^MainWindow$' || fail "no window named MainWindow appeared"
window="$(visible_window '^MainWindow$')"

# The focus chain follows the panel form's order of creation, in which Load2 (high energy) comes
# before Load1 (low energy).
load_next_scan "$PWD/high_energy.dat"
load_next_scan "$PWD/low_energy.dat"

# The first load writes the high-energy scan's 121 points; the second the low-energy scan's.
points() { grep -cE '^-?[0-9.e+-]+ -?[0-9.e+-]+$' "$work/stderr.log"; }
all_points() { [[ "$(points)" -ge 242 ]]; }
wait_for 100 all_points || fail "expected 242 debug lines, got $(points)"
[[ "$(grep -m1 -E '^[0-9]' "$work/stderr.log")" == "8950 1000" ]] || fail "the high-energy scan's first point is not '8950 1000'"
[[ "$(grep -E '^[0-9]' "$work/stderr.log" | sed -n 122p)" == "8950 1200" ]] || fail "the low-energy scan's first point is not '8950 1200'"

# The plot area lies right of the controls; count the pixels of each curve's colour there.
count_colour() {
    convert "$work/window.png" -crop 560x520+220+40 +repage -alpha off \
        -fill white +opaque "$1" -fill black -opaque "$1" -format '%[fx:int((1-mean)*w*h+0.5)]' info:
}
# Screenshots until the last repaint has reached the screen: every curve's colour in the plot.
all_curves() {
    import -window "$window" "$work/window.png" || return 1
    for colour in 'rgb(0,0,0)' 'rgb(0,0,255)' 'rgb(255,0,0)'; do
        [[ "$(count_colour "$colour")" -ge 200 ]] || return 1
    done
}
wait_for 50 all_curves
[[ -f "$work/window.png" ]] || fail "no screenshot"
cp "$work/window.png" "$artifacts/window.png"
for colour in 'rgb(0,0,0)' 'rgb(0,0,255)' 'rgb(255,0,0)'; do
    n="$(count_colour "$colour")"
    [[ "$n" -ge 200 ]] || fail "only $n pixels of $colour in the plot"
    echo "$colour: $n pixels"
done
echo "PASS: both scans loaded through the dialogs and all three curves drawn"
