#!/usr/bin/env bash
# marlovex-ratio as cron or a container runs it: an empty environment, so no login session, no
# display and no platform chosen. A clean run prints its result and nothing on standard error,
# and leaves nothing behind in the temporary folder; a runtime folder that is set but wrong is
# still reported.
#
#   cli_quiet.sh RATIO_PROGRAM SOURCE_DIR
set -uo pipefail

ratio="$1"
examples="$2/examples"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# The tests' font configuration stays, so that the picture's text is drawn as in every other test.
bare() {
    env -i PATH=/usr/bin:/bin HOME="$work/home" TMPDIR="$work/tmp" LC_ALL=C.UTF-8 \
        ${FONTCONFIG_FILE:+FONTCONFIG_FILE="$FONTCONFIG_FILE"} "$@"
}
mkdir -p "$work/home" "$work/tmp"

for args in "" "--png $work/plot.png --decorate"; do
    # shellcheck disable=SC2086 # the options are split on purpose
    bare "$ratio" $args "$examples/low_energy.dat" "$examples/high_energy.dat" >"$work/out" 2>"$work/err"
    status=$?
    [[ $status -eq 0 ]] || fail "${args:-plain run}: exit status $status"
    [[ "$(cat "$work/out")" == $'62\t8981\t8981' ]] || fail "${args:-plain run}: printed '$(cat "$work/out")'"
    [[ ! -s "$work/err" ]] || fail "${args:-plain run}: wrote to standard error: $(cat "$work/err")"
    leftover="$(ls -A "$work/tmp")"
    [[ -z "$leftover" ]] || fail "${args:-plain run}: left in the temporary folder: $leftover"
done

# A folder the caller set is used as it is: its wrong mode is a real problem and stays reported
# by a run that paints (a run that only prints starts no platform, which asks for no folder).
mkdir -m 0755 "$work/shared-runtime"
bare env XDG_RUNTIME_DIR="$work/shared-runtime" "$ratio" --png "$work/plot.png" "$examples/low_energy.dat" \
    "$examples/high_energy.dat" >/dev/null 2>"$work/err"
grep -q "XDG_RUNTIME_DIR\|runtime directory" "$work/err" ||
    fail "a runtime folder with mode 0755 was not reported: '$(cat "$work/err")'"

[[ $failed -eq 0 ]] && echo "PASS: quiet without a session, and a wrong runtime folder still reported"
exit "$failed"
