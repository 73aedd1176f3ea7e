#!/usr/bin/env bash
# The README's command-line examples, run as written with the build's marlovex-ratio first on the
# PATH, as the README's PATH step sets it:
#   examples    every "$ command" of its console blocks, in a folder with the clone's examples
#               and test data, prints exactly the lines below it and nothing on standard error
#               (a command shows its warnings with 2>&1) and exits 0; the batch loop
#               gives one line per pair, and an empty table for an empty folder;
#   many-pairs  the one-machine block of "Many pairs" (xargs -P) over a few generated pairs
#               gives one JSON line per pair, each the pair's own run, and a table of them all.
#
#   readme_check.sh examples|many-pairs RATIO_PROGRAM SOURCE_DIR
set -uo pipefail

mode="$1"
export PATH="$(dirname "$2"):$PATH"
source="$3"
readme="$source/README.md"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

command -v jq >/dev/null || { echo "SKIP: jq is not installed (./scripts/deps test)"; exit 77; }

# The fenced blocks of one language under one "## " heading, each followed by a line "@@END@@".
blocks() {
    awk -v lang="$1" -v heading="$2" '
        /^## / { under = ($0 == "## " heading) }
        /^```/ { if (inside) { inside = 0; if (keep) print "@@END@@"; next }
                 inside = 1; keep = under && $0 == "```" lang; next }
        inside && keep' "$readme"
}
# The one block of a language under a heading that contains a word.
block_with() { blocks "$1" "$2" | awk -v word="$3" '
    /^@@END@@$/ { if (index(text, word)) { printf "%s", text; exit } text = ""; next }
    { text = text $0 "\n" }'; }

# Pairs in scans/: the example pair under a name with a space, the same pair with a changed
# high-energy scan, a scan without data (no ratio, status 1) and a pair whose high scan is missing
# (status 2).
make_pairs() {
    mkdir -p scans
    cp "$source/examples/low_energy.dat" "scans/example pair_low.dat"
    cp "$source/examples/high_energy.dat" "scans/example pair_high.dat"
    cp "$source/examples/low_energy.dat" scans/changed_low.dat
    awk '!/^#/ && NR % 7 == 0 { $2 = $2 / 3 } 1' "$source/examples/high_energy.dat" >scans/changed_high.dat
    printf '# energy counts\n' >scans/empty_low.dat
    cp "$source/examples/high_energy.dat" scans/empty_high.dat
    cp "$source/examples/low_energy.dat" scans/lonely_low.dat
}

cd "$work" || exit 1
case "$mode" in
examples)
    ln -s "$source/examples" examples
    mkdir tests && ln -s "$source/tests/data" tests/data
    commands=0
    # Each command with the lines it must print, as "$ command" then its output.
    blocks console "Command line: marlovex-ratio" >transcript
    while IFS= read -r line || [[ -n $line ]]; do
        if [[ $line == '$ '* || $line == @@END@@ ]]; then
            if [[ -n ${command:-} ]]; then
                bash -c "$command" >out 2>err
                status=$?
                [[ $status -eq 0 ]] || fail "'$command' exited with $status: $(cat err)"
                [[ ! -s err ]] && [[ "$(cat out)" == "${expected%$'\n'}" ]] ||
                    fail "'$command' printed '$(cat out)' and '$(cat err)', the README shows '${expected%$'\n'}'"
                commands=$((commands + 1))
            fi
            command="${line#\$ }"
            [[ $line == @@END@@ ]] && command=""
            expected=""
        else
            expected+="$line"$'\n'
        fi
    done <transcript
    [[ $commands -ge 4 ]] || fail "only $commands commands found in the README's console blocks"

    loop="$(block_with sh "Command line: marlovex-ratio" 'for low in')"
    [[ -n $loop ]] || fail "no batch loop in the README"
    mkdir empty && (cd empty && mkdir scans && bash -c "$loop") || fail "the batch loop failed on an empty folder"
    [[ -f empty/maxima.tsv && ! -s empty/maxima.tsv ]] || fail "an empty folder gave '$(cat empty/maxima.tsv)'"
    mkdir full && (cd full && make_pairs && bash -c "$loop" 2>/dev/null) || fail "the batch loop failed"
    [[ "$(wc -l <full/maxima.tsv)" -eq 4 ]] || fail "the batch loop gave '$(cat full/maxima.tsv)' for 4 pairs"
    grep -q $'^scans/example pair_low.dat\t62\t8981\t8981$' full/maxima.tsv || fail "no line for the example pair"
    [[ -f "full/scans/example pair.png" ]] || fail "the batch loop wrote no picture"
    ;;
many-pairs)
    script="$(block_with sh "Many pairs" 'xargs')"
    [[ -n $script ]] || { fail "no xargs block under 'Many pairs' in the README"; exit 1; }
    make_pairs
    bash -c "$script" 2>stderr || fail "the block failed: $(cat stderr)"
    [[ "$(wc -l <maxima.jsonl)" -eq 4 ]] || fail "expected 4 lines, got: $(cat maxima.jsonl)"
    while IFS= read -r line; do
        jq -e 'type == "object" and (.low | type) == "string" and (.high | type) == "string"' <<<"$line" >/dev/null ||
            { fail "not a JSON object with both file names: $line"; continue; }
        low="$(jq -r .low <<<"$line")"
        high="$(jq -r .high <<<"$line")"
        # The pair's own run gives the same values, or the same exit status.
        own="$(marlovex-ratio --json "$low" "$high" 2>/dev/null)"
        status=$?
        if [[ $status -eq 0 ]]; then
            [[ "$(jq -Sc 'del(.low, .high)' <<<"$line")" == "$(jq -Sc . <<<"$own")" ]] ||
                fail "$low: '$line' is not its own run '$own'"
        else
            [[ "$(jq -c 'del(.low, .high)' <<<"$line")" == "{\"status\":$status}" ]] ||
                fail "$low: '$line' does not give its run's exit status $status"
        fi
    done <maxima.jsonl
    # A header, then every pair sorted by name.
    [[ "$(cut -f1 maxima.tsv | tr '\n' '|')" == "low|scans/changed_low.dat|scans/empty_low.dat|scans/example pair_low.dat|scans/lonely_low.dat|" ]] ||
        fail "the table's rows: $(cat maxima.tsv)"
    grep -q $'^scans/example pair_low.dat\tscans/example pair_high.dat\t62\t8981\t8981\t' maxima.tsv ||
        fail "the example pair's row is wrong: $(cat maxima.tsv)"
    ;;
*)
    echo "unknown mode $mode"
    exit 2
    ;;
esac

[[ $failed -eq 0 ]] && echo "PASS: the README's $mode run as written"
exit "$failed"
