#!/usr/bin/env bash
# Drives the installed Marlovex in a real X server as a user would, with the keyboard: Tab to a
# Load button, Space, type a scan's path into the file dialog, Enter; then the other button. Then
# checks, from outside, the per-point debug lines on standard error and a screenshot whose plot
# holds the black, blue and red curves. Then a named pipe through the next dialog, and a second
# file typed into that dialog while the pipe's load waits: both load, in the order chosen. Then
# the program started with both scans named on its command line shows them, and the View menu
# switches its axes on and off from the keyboard, and the File menu replaces a scan, reloads both
# and follows a file another process writes. Last, the window manager's close of the window
# during a long load, under the progress dialog, ends the load and the program. Exit 77
# (skipped) only when no X server can be started. With "portable" (a build of the portable
# platform functions), the named pipe and the window manager's close, which only Unix's calls and
# X11's events meet, are skipped, saying so.
#
#   window_test.sh BUILD_DIR SOURCE_DIR [portable]
set -uo pipefail

build="$1"
source="$2"
portable="${3:-}"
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

if [[ "$portable" == portable ]]; then
    echo "SKIP: Unix only: a named pipe's load waiting under the progress dialog"
else
    # A named pipe chosen in the next dialog: its load waits for a writer under the progress dialog,
    # the window goes on, and a second file typed into the same dialog, still open, waits its turn.
    # Once the pipe's writer sent its two lines, both loads run in the order chosen, each writing the
    # whole set of that scan: its 121 points, the pipe's 2, then (second load) the file's 2.
    mkfifo "$work/scan.fifo" || fail "mkfifo did not work"
    printf '5 6\n7 8\n' >"$work/second.dat"
    open_next_file_dialog
    type_path "$work/scan.fifo"
    xdotool key Return
    wait_for 100 shown '^Loading a scan$' || fail "no progress dialog while the pipe waits for its writer"
    shown '^Open$' || fail "the file dialog closed before the pipe's load ended"
    xdotool windowfocus --sync "$dialog"
    xdotool key ctrl+a
    type_path "$work/second.dat"
    choose_typed_path
    shown '^Loading a scan$' || fail "the pipe's load ended before its writer came"
    printf '1 2\n3 4\n' >"$work/scan.fifo"
    more_points() { [[ "$(points)" -ge 490 ]]; }
    wait_for 100 more_points || fail "expected 490 debug lines after the pipe's, got $(points)"
    wait_for 50 gone '^Loading a scan$' || fail "the progress dialog stayed"
    mapfile -t tail < <(grep -E '^-?[0-9.e+-]+ -?[0-9.e+-]+$' "$work/stderr.log" | sed -n '243,$p')
    [[ "${#tail[@]}" -eq 248 ]] || fail "expected 248 debug lines of the two loads, got ${#tail[@]}"
    [[ "${tail[*]:121:2}" == "1 2 3 4" ]] || fail "the pipe's points do not follow the scan's in the first load"
    [[ "${tail[*]:0:121}" == "${tail[*]:123:121}" ]] || fail "the second load does not start with the same scan"
    [[ "${tail[*]:244:4}" == "1 2 3 4 5 6 7 8" ]] || fail "the second load does not end with the pipe's, then the file's points"
    echo "PASS: a file chosen while a pipe's load waited loaded after it"
fi

# Both scans named on the command line: they load once the window is up, low then high, as if
# chosen in the two dialogs, and the plot shows both and their ratio.
kill "$app" 2>/dev/null
wait "$app" 2>/dev/null
wait_for 100 gone '^MainWindow$' || fail "the first window did not go"
"$work/prefix/bin/marlovex" -e "$PWD/low_energy.dat" "$PWD/high_energy.dat" 2>"$work/stderr.log" &
app=$!
wait_for 200 shown '^MainWindow$' || fail "no window appeared for marlovex -e LOW HIGH"
window="$(visible_window '^MainWindow$')"
wait_for 100 all_points || fail "expected 242 debug lines of the two files named, got $(points)"
[[ "$(grep -m1 -E '^[0-9]' "$work/stderr.log")" == "8950 1200" ]] || fail "the low-energy scan did not load first"
[[ "$(grep -E '^[0-9]' "$work/stderr.log" | sed -n 122p)" == "8950 1000" ]] || fail "the high-energy scan did not load second"
rm -f "$work/window.png"
wait_for 50 all_curves || fail "marlovex -e LOW HIGH does not show both scans and their ratio"
cp "$work/window.png" "$artifacts/window-file-arguments.png"
echo "PASS: marlovex -e LOW HIGH shows both scans and their ratio"

# The View menu from the keyboard: Alt+V, then A, switches the axes on, and the plot becomes the
# figure with its frame, ticks and titles; the same keys switch them off again, and the window is
# again the one before, pixel for pixel.
cp "$work/window.png" "$work/plain.png"
differs_from_plain() {
    import -window "$window" "$work/now.png" || return 1
    [[ "$(compare -metric AE "$work/plain.png" "$work/now.png" null: 2>&1)" != 0 ]]
}
same_as_plain() {
    import -window "$window" "$work/now.png" || return 1
    [[ "$(compare -metric AE "$work/plain.png" "$work/now.png" null: 2>&1)" == 0 ]]
}
xdotool windowfocus --sync "$window"
xdotool key alt+v a
wait_for 50 differs_from_plain || fail "Alt+V, A did not switch the axes on"
cp "$work/now.png" "$artifacts/window-axes.png"
xdotool windowfocus --sync "$window"
xdotool key alt+v a
wait_for 50 same_as_plain || fail "Alt+V, A again did not bring the plain plot back"
echo "PASS: the View menu switches the axes on and off from the keyboard"

# The File menu's corrections from the keyboard, in the window started with both scans: Replace
# low-energy scan (Alt+F, W) loads a file chosen in its dialog into the emptied scan, whose
# messages are that file's points alone; Reload scans (F5) reads both scans' files again, as they
# are now, the low-energy scan first; Follow growing files (Alt+F, F) adds what another process
# writes to the file, line by line, the last point's message being the file's last line.
debug_lines() { grep -E '^-?[0-9.e+-]+ -?[0-9.e+-]+$' "$work/stderr.log"; }
awk 'BEGIN { for (i = 0; i < 30; ++i) printf "%d %d\n", 8950 + i, 1000 + 3 * i }' >"$work/replacement.dat"
before=$(points)
xdotool windowfocus --sync "$window"
xdotool key alt+f w
wait_for 100 shown '^Replace the low-energy scan$' || fail "Alt+F, W showed no Replace dialog"
xdotool windowfocus --sync "$(visible_window '^Replace the low-energy scan$')"
type_path "$work/replacement.dat"
xdotool key Return
wait_for 300 gone '^Replace the low-energy scan$' || fail "the Replace dialog did not close"
replaced() { [[ "$(points)" -ge $((before + 30)) ]]; }
wait_for 100 replaced || fail "Replace wrote $(($(points) - before)) debug lines, not the file's 30"
[[ "$(points)" -eq $((before + 30)) ]] || fail "Replace wrote $(($(points) - before)) debug lines, not 30"
[[ "$(debug_lines | tail -n 30)" == "$(cat "$work/replacement.dat")" ]] ||
    fail "the replaced scan's messages are not the replacement file's points"
echo "PASS: Replace low-energy scan loads the file chosen into the emptied scan"

awk 'BEGIN { for (i = 30; i < 40; ++i) printf "%d %d\n", 8950 + i, 1000 + 3 * i }' >>"$work/replacement.dat"
before=$(points)
xdotool windowfocus --sync "$window"
xdotool key F5
reloaded() { [[ "$(points)" -ge $((before + 40 + 121)) ]]; }
wait_for 100 reloaded || fail "Reload wrote $(($(points) - before)) debug lines, not 40 and 121"
[[ "$(debug_lines | tail -n 161 | head -n 40)" == "$(cat "$work/replacement.dat")" ]] ||
    fail "Reload did not read the low-energy scan's file as it is now"
[[ "$(debug_lines | tail -n 121 | head -n 1)" == "8950 1000" ]] || fail "Reload did not read the high-energy scan second"
echo "PASS: F5 reads both scans' files again"

[[ -x "$build/tests/scan_writer" ]] || fail "no $build/tests/scan_writer"
xdotool windowfocus --sync "$window"
xdotool key alt+f f
"$build/tests/scan_writer" "$work/replacement.dat" 800 lines 1000 9000 || fail "the scan writer failed"
last="$(tail -n 1 "$work/replacement.dat")"
[[ "$last" == "9799 593" ]] || fail "the writer's last line is '$last'"
followed() { [[ "$(debug_lines | tail -n 1)" == "$last" ]]; }
wait_for 100 followed || fail "the last point shown is '$(debug_lines | tail -n 1)', not the file's last line '$last'"
[[ "$(debug_lines | tail -n 800)" == "$(tail -n 800 "$work/replacement.dat")" ]] ||
    fail "the points followed are not the lines written"
echo "PASS: Follow growing files adds the lines another process writes"

if [[ "$portable" == portable ]]; then
    echo "SKIP: Unix only: the window manager's close on X11 during a load"
    exit 0
fi
# The window manager's close of the window during a 4M-line load, while the window-modal progress
# dialog blocks the window: the load ends as Cancel ends it and the program with it, status 0, as
# File > Quit. Xvfb runs no window manager; close_request sends what one sends for its close
# button.
kill "$app" 2>/dev/null
wait "$app" 2>/dev/null
wait_for 100 gone '^MainWindow$' || fail "the window started with two scans did not go"
[[ -x "$build/tests/close_request" ]] || fail "no $build/tests/close_request (built where xcb's headers are installed)"
awk 'BEGIN { for (i = 0; i < 4000000; ++i) printf "%d %d\n", i, i % 1000 }' >"$work/long.dat"
# Without OpenGL, which the window does not paint with: Mesa's software driver, which the X11
# platform loads otherwise and unloads at the end, leaves a block behind that the sanitizer
# build's leak check reports as the process ends, with status 1. On one thread, so that the load
# lasts until the progress dialog shows, as on a slower machine.
MARLOVEX_THREADS=1 QT_XCB_GL_INTEGRATION=none "$work/prefix/bin/marlovex" -e "$work/long.dat" 2>"$work/stderr.log" &
app=$!
wait_for 200 shown '^MainWindow$' || fail "no window appeared for marlovex -e LONG"
window="$(visible_window '^MainWindow$')"
wait_for 100 shown '^Loading a scan$' || fail "no progress dialog during the 4M-line load"
"$build/tests/close_request" "$window" || fail "close_request could not send the window manager's close"
ended() { ! kill -0 "$app" 2>/dev/null; }
wait_for 100 ended || fail "the window manager's close during the load did not end the program"
wait "$app"
status=$?
[[ $status -eq 0 ]] || fail "the program ended with status $status after the window manager's close"
[[ "$(points)" -lt 4000000 ]] || fail "the load ran to its end: the close did not end it"
echo "PASS: the window manager's close during a load ended it and the program, status 0"
