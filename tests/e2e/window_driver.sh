# Shell functions that drive the Marlovex window in an X server from outside, with the keyboard,
# as a user would: sourced by the real-window test and by the window benchmark.
#
# The caller defines fail() (report and exit) and sets `window` to the main window's id once it
# is shown.

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
    local tries="$1" i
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

# Starts Xvfb on a free display and exports DISPLAY; sets xvfb to its process id. Returns 1 with
# the server's log on standard output when it does not start.
start_xvfb() {
    local log="$1" fd display
    exec {fd}<> <(:)
    Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp >"$log" 2>&1 &
    xvfb=$!
    if ! read -r -t 10 -u "$fd" display; then
        cat "$log"
        return 1
    fi
    export DISPLAY=":$display"
}

# Moves the keyboard focus along the window's focus chain until Space on the focused widget
# opens a file dialog: a Load button. Space does nothing on the other stops (tab bar, spin boxes,
# read-only name fields). Sets dialog to the file dialog's id.
open_next_file_dialog() {
    local stop
    for ((stop = 0; stop < 40; ++stop)); do
        xdotool windowfocus --sync "$window"
        xdotool key Tab space
        if wait_for 5 shown '^Open$'; then
            dialog="$(visible_window '^Open$')"
            xdotool windowfocus --sync "$dialog"
            return 0
        fi
    done
    fail "no Load button along the focus chain"
}

# Types a path into the open file dialog; Enter then chooses it.
type_path() {
    xdotool type --delay 2 "$1"
}

choose_typed_path() {
    xdotool key Return
    wait_for 300 gone '^Open$' || fail "the file dialog did not close"
}

# The next Load button's dialog, the path typed, Enter.
load_next_scan() {
    open_next_file_dialog
    type_path "$1"
    choose_typed_path
}
