#!/usr/bin/env bash
# marlovex-ratio built on Qt 5 and on Qt 6 gives the same bytes: results, JSON lines, tables,
# messages (byte file names among them), column listings, and pictures, PNG and SVG, plain and
# decorated, the decorated PNG apart: its text is drawn by each toolkit's own glyph rasterizer,
# whose antialiasing differs by a shade here and there. A PDF is compared as comparable_pdf.pl
# prints it: the same pages, whatever the writer's name, its font subsets and its colour digits.
#
#   same_outputs.sh SOURCE_DIR QT5_BUILD QT6_BUILD   (builds relative to SOURCE_DIR or absolute)
set -uo pipefail

src="$(cd "$1" && pwd)"
builds=("$2" "$3")
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 FONTCONFIG_FILE="$src/tests/fonts/fonts.conf"
unset QT_LOGGING_RULES QT_MESSAGE_PATTERN

low="$src/examples/low_energy.dat"
high="$src/examples/high_energy.dat"
cold="$src/tests/data/cu_metal_10K.xdi"
warm="$src/tests/data/cu_metal_rt.xdi"

# One folder of outputs per build, every run numbered: its standard output, error and status.
run_all() {
    local ratio="$1" out="$2"
    mkdir -p "$out"
    cd "$out" || exit 1
    cp "$high" $'high\xff.dat'
    printf '%s\t%s\n%s\t%s\n' "$low" "$high" "$low" $'high\xff.dat' >pairs.txt
    printf '1 2\n3 4\n' >whole.dat
    printf '1 -7.06104e16\n3 4e300\n5 2\n' >large.dat
    printf '# \xff\xfe name\n# energy counts\n1 2\n2 3\n' >named.dat
    local n=0
    while IFS= read -r line; do
        n=$((n + 1))
        eval "set -- $line"
        "$ratio" "$@" >"out$n" 2>"err$n"
        echo $? >"status$n"
    done <<LIST
"$low" "$high"
--json "$low" "$high"
--table table.tsv "$low" "$high"
--png plain.png "$low" "$high"
--plot plain.svg "$low" "$high"
--plot plain.pdf "$low" "$high"
--plot decorated.svg --decorate "$low" "$high"
--plot decorated.pdf --decorate "$low" "$high"
--plot print.svg --decorate --dpi 300 --size 1050x788 --style grey --legend inside --line-width 1.5 "$cold" "$warm"
--plot print.pdf --decorate --dpi 300 --size 1050x788 --style grey --legend inside --line-width 1.5 "$cold" "$warm"
--plot titled.pdf --decorate --title 'Cu 銅' --low-name '低温' "$cold" "$warm"
--plot names.svg --decorate --font-size 11 --low-name 'ロー' --tick-format plain --marker-label '{x}: {ratio}' "$cold" "$warm"
--plot bounded.svg --decorate --log-ratio --min-denominator 5% --pair-by x --high-y mutrans "$cold" "$warm"
--pair-by x --json --high-y mutrans "$cold" "$warm"
--high-y mutrans "$cold" "$warm"
--columns "$cold"
--version
missing.dat "$high"
--json "$low" $'high\xff.dat'
$'missing\xff.dat' "$high"
--pairs pairs.txt --json
--json large.dat whole.dat
--table - large.dat whole.dat
--columns named.dat
--plot named.svg --decorate named.dat "$high"
LIST
    local pdf
    for pdf in *.pdf; do
        perl "$src/tests/shell/comparable_pdf.pl" "$pdf" >"$pdf.text" && rm "$pdf" || exit 1
    done
    cd - >/dev/null || exit 1
}

for i in 0 1; do
    build="${builds[$i]}"
    [[ $build == /* ]] || build="$src/$build"
    ratio="$build/src/cli/marlovex-ratio"
    [[ -x $ratio ]] || { echo "FAIL: no $ratio"; exit 1; }
    run_all "$ratio" "$work/$i"
done

if diff -r "$work/0" "$work/1"; then
    echo "PASS: marlovex-ratio on Qt 5 and on Qt 6 wrote the same bytes"
    exit 0
fi
echo "FAIL: the outputs above differ between the builds"
exit 1
