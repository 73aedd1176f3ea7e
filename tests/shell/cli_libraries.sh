#!/usr/bin/env bash
# marlovex-ratio's runs that only print (the result line, JSON, a table, the column listing,
# --version) map Qt Core and none of the painting libraries, nor the program's picture module;
# a run that paints loads the module and paints. What the dynamic loader maps is what glibc's
# LD_DEBUG=files lists. Exit 77 (skipped) where the loader lists nothing.
#
#   cli_libraries.sh RATIO_PROGRAM SOURCE_DIR
set -uo pipefail

ratio="$1"
low="$2/examples/low_energy.dat"
high="$2/examples/high_energy.dat"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# The base names of the shared objects one run maps, one a line.
mapped() {
    LD_DEBUG=files "$ratio" "$@" 2>&1 >/dev/null | sed -n 's/.*file=\([^ ]*\) *\[0\]; *generating link map.*/\1/p' |
        xargs -r -n1 basename | sort -u
}

mapped --version >"$work/version"
grep -qE 'libQt[56]Core' "$work/version" || { echo "SKIP: the dynamic loader lists nothing here"; exit 77; }

painting='libQt[56]Gui|libQt[56]Svg|libQt[56]Widgets|libQt[56]PrintSupport|libX11|libxcb|libGL|libfreetype|libfontconfig|libharfbuzz|libpng|marlovex-ratio-picture'
while IFS= read -r args; do
    # shellcheck disable=SC2086 # the options are split on purpose
    mapped $args >"$work/text"
    loaded="$(grep -E "$painting" "$work/text" | tr '\n' ' ')"
    [[ -z $loaded ]] || fail "'$args' maps $loaded"
done <<LIST
--version
$low $high
--json $low $high
--table - $low $high
--pair-by x --json $low $high
--columns $low
LIST

mapped --png "$work/plot.png" "$low" "$high" >"$work/painting"
grep -q 'marlovex-ratio-picture' "$work/painting" || fail "a run with --png did not load the picture module"
[[ -s $work/plot.png ]] || fail "a run with --png wrote no picture"

[[ $failed -eq 0 ]] && echo "PASS: text runs map no painting library; a painting run loads its module"
exit "$failed"
