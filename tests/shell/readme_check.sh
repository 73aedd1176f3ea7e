#!/usr/bin/env bash
# The README's commands, run as written:
#   examples    every "$ command" of its console blocks, with the build's marlovex-ratio first on
#               the PATH as the README's PATH step sets it, in a folder with the clone's examples,
#               test data and build folder, prints exactly the lines below it and nothing on
#               standard error (a command shows its warnings with 2>&1) and exits 0; the batch
#               loop gives one line per pair, and an empty table for an empty folder. The other
#               command lines: the two at the top name executable scripts (.ci/run runs the second
#               and nothing else), every ./build/ path names what the build made, and every line
#               that starts the window (./build/src/marlovex, xvfb-run) shows it and keeps it open;
#   many-pairs  the one-machine blocks of "Many pairs" (the batch and its table, the batch with
#               pictures) over a few generated pairs give one JSON line per pair, each the pair's
#               own run, a table of them all that keeps the doubts, and a picture of each pair;
#   start       the top command that starts the window, ./scripts/start -e, in a copy of the
#               sources kept in the build folder (so that its build, made anew the first time and
#               only where sources changed after that, is never the build that runs this suite),
#               on the offscreen platform: it builds the window and shows it, and the window keeps
#               running. It installs nothing: where scripts/deps would, the test is skipped;
#   package     the README of an unpacked Debian package (TREE/usr/share/doc/marlovex): every
#               "$ command" of its console blocks, with the package's marlovex-ratio first on the
#               PATH, in a folder that holds a copy of the package's examples as that README says,
#               prints exactly the lines below it, as under examples.
#
#   readme_check.sh examples SOURCE_DIR BUILD_DIR RATIO_PROGRAM WINDOW_PROGRAM
#   readme_check.sh many-pairs SOURCE_DIR BUILD_DIR RATIO_PROGRAM
#   readme_check.sh start SOURCE_DIR BUILD_DIR
#   readme_check.sh package SOURCE_DIR TREE
set -uo pipefail

mode="$1"
source="$2"
build="$3"
[[ -n ${4:-} ]] && export PATH="$(dirname "$4"):$PATH"
window_program="${5:-}"
work="$(mktemp -d)"
# Every window started is ended with its session (xvfb-run's X server included).
sessions=()
end_sessions() {
    for session in "${sessions[@]}"; do
        kill -TERM -- "-$session" 2>/dev/null
    done
    sleep 0.5
    for session in "${sessions[@]}"; do
        kill -KILL -- "-$session" 2>/dev/null
    done
}
trap 'end_sessions; rm -rf "$work"' EXIT
trap 'exit 143' TERM INT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# The README as a clone shows it: without the comments that only the package's copy turns into
# text (packaging/readme.cmake); or the package's own.
if [[ $mode == package ]]; then
    readme="$build/usr/share/doc/marlovex/README.md"
    export PATH="$build/usr/bin:$PATH"
else
    readme="$work/clone-README.md"
    cmake -DIN="$source/README.md" -DOUT="$readme" -DFOR=clone -P "$source/packaging/readme.cmake" ||
        { echo "FAIL: packaging/readme.cmake cannot read the README"; exit 1; }
fi

[[ $mode == start ]] || command -v jq >/dev/null || { echo "SKIP: jq is not installed (./scripts/deps test)"; exit 77; }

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

# The command lines of the README's first block, the two at the top, without their comments.
top_commands() {
    awk '/^```/ { if (inside) exit; inside = 1; next } inside' "$readme" | sed -E 's/[[:space:]]*#.*$//' | grep .
}

# Command lines outside the console blocks: those of the sh blocks (comment lines aside) and the
# code spans of the text, one per line.
other_commands() {
    awk '/^```/ { inside = !inside; sh = ($0 == "```sh"); next }
         inside && sh && !/^[[:space:]]*#/ { print; next }
         !inside { while (match($0, /`[^`]+`/)) { print substr($0, RSTART + 1, RLENGTH - 2); $0 = substr($0, RSTART + RLENGTH) } }' "$readme"
}

# The logging configuration a started window gets: the time mark of its first painting on.
cat >"$work/timing.ini" <<'RULES'
[Rules]
marlovex.timing.debug=true
RULES

# Runs a command line that starts the window, as written, in a session of its own, on the
# platform $4 (none: the one its display gives, as under xvfb-run) and with nothing of the
# caller's that would change the window's messages; standard error goes to $2, standard output
# to $2.out. Within $1 seconds the window must show (its first painting's time mark) and 3 s later
# still run. The session is ended either way. On success window_exe names the program that the
# session's first process runs by then; on failure why says what happened.
window_stays_up() {
    local limit="$1" log="$2" line="$3" platform="$4" ticks=0 shown="" result=1
    local unset=(-u QT_LOGGING_RULES -u QT_MESSAGE_PATTERN -u QT_QPA_PLATFORM) set=(QT_LOGGING_CONF="$work/timing.ini")
    [[ -n $platform ]] && unset+=(-u DISPLAY -u WAYLAND_DISPLAY) && set+=(QT_QPA_PLATFORM="$platform")
    setsid env "${unset[@]}" "${set[@]}" bash -c "$line" >"$log.out" 2>"$log" &
    local pid=$!
    sessions+=("$pid")
    window_exe=""
    while ((ticks < limit * 2)); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            why="'$line' ended with status $? ${shown:+after the window showed }(standard error: $(tail -n 5 "$log"))"
            return 1
        fi
        [[ -z $shown ]] && grep -q '^marlovex.timing: painted ' "$log" && shown=$ticks
        if [[ -n $shown ]] && ((ticks - shown >= 6)); then
            window_exe="$(readlink "/proc/$pid/exe" 2>/dev/null)"
            result=0
            break
        fi
        sleep 0.5
        ticks=$((ticks + 1))
    done
    why="'$line' showed no window within $limit s (standard error: $(tail -n 5 "$log"))"
    kill -TERM -- "-$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return "$result"
}

# The sources a clone of the repository holds (with their changes not yet committed), one per
# NUL-terminated line: from git where the sources are a git work tree, else every file outside the
# build folders.
source_files() {
    if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git -C "$source" ls-files -z --cached --others --exclude-standard
    else
        (cd "$source" && find . \( -path './build*' -o -path ./.git \) -prune -o -type f -print0 | sed -z 's|^\./||')
    fi
}

# Makes folder $1 a copy of the sources, its own build folders aside. Only files that differ are
# copied (new, so that their build is made anew), and files the sources no longer hold removed:
# the copy's build stays valid where nothing changed.
copy_sources() {
    local copy="$1" file
    local -A wanted=()
    mkdir -p "$copy" || return 1
    while IFS= read -r -d '' file; do
        [[ -f "$source/$file" ]] || continue # deleted, not yet committed
        wanted[$file]=1
        cmp -s "$source/$file" "$copy/$file" && continue
        mkdir -p "$(dirname "$copy/$file")" && cp --preserve=mode "$source/$file" "$copy/$file" || return 1
    done < <(source_files)
    while IFS= read -r -d '' file; do
        [[ -n ${wanted[${file#./}]:-} ]] || rm -f "$copy/$file"
    done < <(cd "$copy" && find . -path './build*' -prune -o -type f -print0)
}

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

# Runs every "$ command" of the console blocks of "Command line: marlovex-ratio" in the current
# folder: each exits 0 and prints exactly the lines below it, and nothing on standard error.
run_console_blocks() {
    local line command="" expected="" commands=0 status
    # Each command with the lines it must print, as "$ command" then its output.
    blocks console "Command line: marlovex-ratio" >transcript
    while IFS= read -r line || [[ -n $line ]]; do
        if [[ $line == '$ '* || $line == @@END@@ ]]; then
            if [[ -n $command ]]; then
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
}

cd "$work" || exit 1
case "$mode" in
examples)
    ln -s "$source/examples" examples
    mkdir tests && ln -s "$source/tests/data" tests/data
    run_console_blocks

    loop="$(block_with sh "Command line: marlovex-ratio" 'for low in')"
    [[ -n $loop ]] || fail "no batch loop in the README"
    mkdir empty && (cd empty && mkdir scans && bash -c "$loop") || fail "the batch loop failed on an empty folder"
    [[ -f empty/maxima.tsv && ! -s empty/maxima.tsv ]] || fail "an empty folder gave '$(cat empty/maxima.tsv)'"
    mkdir full && (cd full && make_pairs && bash -c "$loop" 2>/dev/null) || fail "the batch loop failed"
    [[ "$(wc -l <full/maxima.tsv)" -eq 4 ]] || fail "the batch loop gave '$(cat full/maxima.tsv)' for 4 pairs"
    grep -q $'^scans/example pair_low.dat\t62\t8981\t8981$' full/maxima.tsv || fail "no line for the example pair"
    [[ -f "full/scans/example pair.png" ]] || fail "the batch loop wrote no picture"

    # The two commands at the top: scripts of the clone (the start test runs the first), and
    # .ci/run runs the second and nothing else.
    top="$(top_commands)"
    [[ "$(wc -l <<<"$top")" -eq 2 ]] || fail "the README does not start with two commands: '$top'"
    while read -r script _; do
        [[ $script == ./scripts/* && -x "$source/$script" ]] || fail "the top command '$script' is no script of the clone"
        bash -n "$source/$script" || fail "$script does not parse"
    done <<<"$top"
    [[ "$(sed -n 2p <<<"$top")" == ./scripts/test ]] || fail "the second top command is not ./scripts/test"
    [[ "$(grep -vE '^[[:space:]]*(#|$)' "$source/.ci/run")" == 'exec "$(dirname "$0")/../scripts/test"' ]] ||
        fail ".ci/run does more than run scripts/test"

    # Every ./build/ path names what the build made; every line that starts the window (or
    # starts it under xvfb-run) shows it and keeps it open, from the clone's folder.
    ln -s "$build" build
    other="$(other_commands)"
    paths="$(grep -oE '(\./|\$PWD/)build/[A-Za-z0-9_./-]*' <<<"$other" | sed -E 's|^(\./\|\$PWD/)build/||' | sort -u)"
    [[ -n $paths ]] || fail "no ./build/ path found in the README"
    for path in $paths; do
        [[ -e "$build/$path" ]] || fail "the README names ./build/$path, which the build did not make"
    done
    windows=0
    while IFS= read -r line; do
        starts_window=""
        for path in $(grep -oE '\./build/[A-Za-z0-9_./-]*' <<<"$line"); do
            [[ "$(realpath "$path" 2>/dev/null)" == "$(realpath "$window_program")" ]] && starts_window=1
        done
        [[ $line == xvfb-run* ]] && starts_window=1
        [[ -n $starts_window ]] || continue
        windows=$((windows + 1))
        if [[ $line == xvfb-run* ]] && ! command -v xvfb-run >/dev/null; then
            echo "NOTE: xvfb-run is not installed (./scripts/deps test): '$line' not run"
            continue
        fi
        # A line run under xvfb-run gets its display from it, any other the offscreen platform.
        platform=offscreen
        [[ $line == xvfb-run* ]] && platform=""
        window_stays_up 60 "$work/window.log" "$line" "$platform" || fail "$why"
    done < <(grep -E '(^|[^A-Za-z0-9_$])\./build/|^xvfb-run' <<<"$other" | sort -u)
    [[ $windows -ge 2 ]] || fail "only $windows lines that start the window found in the README"
    ;;
many-pairs)
    script="$(block_with sh "Many pairs" 'maxima.tsv')"
    [[ -n $script ]] || { fail "no block under 'Many pairs' in the README that makes maxima.tsv"; exit 1; }
    make_pairs
    bash -c "$script" 2>stderr || fail "the block failed: $(cat stderr)"
    [[ "$(wc -l <maxima.jsonl)" -eq 4 ]] || fail "expected 4 lines, got: $(cat maxima.jsonl)"
    while IFS= read -r line; do
        jq -e 'type == "object" and (.low | type) == "string" and (.high | type) == "string"' <<<"$line" >/dev/null ||
            { fail "not a JSON object with both file names: $line"; continue; }
        low="$(jq -r .low <<<"$line")"
        high="$(jq -r .high <<<"$line")"
        # The pair's own run gives the same values, or the same exit status and reason.
        own="$(marlovex-ratio --json "$low" "$high" 2>ownerr)"
        status=$?
        if [[ $status -eq 0 ]]; then
            [[ "$(jq -Sc 'del(.low, .high)' <<<"$line")" == "$(jq -Sc '. + {status: 0}' <<<"$own")" ]] ||
                fail "$low: '$line' is not its own run '$own'"
        else
            [[ "$(jq -c 'del(.low, .high, .error)' <<<"$line")" == "{\"status\":$status}" ]] ||
                fail "$low: '$line' does not give its run's exit status $status"
            [[ "marlovex-ratio: $(jq -r .error <<<"$line")" == "$(cat ownerr)" ]] ||
                fail "$low: '$line' does not give its run's reason '$(cat ownerr)'"
        fi
    done <maxima.jsonl
    # A header, then every pair sorted by name, with the doubts.
    [[ "$(cut -f1 maxima.tsv | tr '\n' '|')" == "low|scans/changed_low.dat|scans/empty_low.dat|scans/example pair_low.dat|scans/lonely_low.dat|" ]] ||
        fail "the table's rows: $(cat maxima.tsv)"
    grep -q $'^scans/example pair_low.dat\tscans/example pair_high.dat\t62\t8981\t8981\t' maxima.tsv ||
        fail "the example pair's row is wrong: $(cat maxima.tsv)"
    for doubt in smallDenominator xGap maxXGap nonNumeric shortLines nonFinite error; do
        head -n 1 maxima.tsv | tr '\t' '\n' | grep -qx "$doubt" || fail "the table has no $doubt column: $(head -n 1 maxima.tsv)"
    done
    grep -q $'^scans/example pair_low.dat\t.*\tfalse\t0\t0\t121\t121\t0\t0\t0\t$' maxima.tsv ||
        fail "the example pair's doubts are wrong: $(grep '^scans/example' maxima.tsv)"

    # With a picture of each pair that has a result, beside its scans.
    script="$(block_with sh "Many pairs" "--png")"
    [[ -n $script ]] || { fail "no block under 'Many pairs' in the README that writes pictures"; exit 1; }
    rm -f maxima.jsonl
    # The batch ends with the highest status of its pairs: the lonely pair's 2.
    bash -c "$script" 2>stderr
    status=$?
    [[ $status -eq 2 ]] || fail "the pictures block ended with $status, not the lonely pair's 2: $(cat stderr)"
    [[ "$(wc -l <maxima.jsonl)" -eq 4 ]] || fail "expected 4 lines with pictures, got: $(cat maxima.jsonl)"
    for name in "example pair" changed; do
        [[ -s "scans/$name.png" ]] || fail "no picture scans/$name.png"
    done
    [[ ! -e scans/lonely.png && ! -e scans/empty.png ]] || fail "a pair without a result left a picture"
    ;;
start)
    line="$(top_commands | grep -E '^\./scripts/start( |$)')"
    [[ -n $line ]] || { fail "no ./scripts/start command at the top of the README"; exit 1; }
    clone="$build/tests/readme-start/clone"
    copy_sources "$clone" || { fail "cannot copy the sources to $clone"; exit 1; }
    # scripts/deps finds every package there or asks apt for it; here nothing is installed.
    mkdir bin
    for tool in apt-get sudo; do
        printf '#!/bin/sh\necho "readme_check: %s was called: scripts/deps misses a package" >&2\nexit 100\n' "$tool" >"bin/$tool"
        chmod +x "bin/$tool"
    done
    # The build takes at most two jobs, as every build on a shared machine should.
    export PATH="$work/bin:$PATH" CMAKE_BUILD_PARALLEL_LEVEL=2
    cd "$clone" || exit 1
    # The first run builds the window from nothing.
    if ! window_stays_up 1200 "$work/start.log" "$line" offscreen; then
        if grep -q '^readme_check: .* was called' "$work/start.log"; then
            echo "SKIP: scripts/deps would install packages first: $(grep -m1 '^Installing' "$work/start.log.out")"
            exit 77
        fi
        fail "$why"
    elif [[ -e /proc/self/exe ]]; then
        built="$(cat "$clone/build/window-program")"
        [[ $window_exe == "$(realpath "$built")" ]] ||
            fail "'$line' runs '$window_exe', not the window it built, $built"
    fi
    ;;
package)
    cp -r "$build/usr/share/doc/marlovex/examples" . || { fail "the package holds no examples folder"; exit 1; }
    run_console_blocks
    ;;
*)
    echo "unknown mode $mode"
    exit 2
    ;;
esac

[[ $failed -eq 0 ]] && echo "PASS: the README's $mode run as written"
exit "$failed"
