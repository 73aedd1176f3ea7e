#!/usr/bin/env bash
# The documentation the package installs, checked as a distribution checks it: both manual pages
# render with man and no groff warning; marlovex-ratio's page has exactly the options and exit
# statuses its --help shows, and the environment variables its --help-all names; the AppStream
# metadata and the desktop entry validate; the newest Debian changelog entry is the project's
# version. Exit 77 (skipped) when a checking tool is missing; ./scripts/deps test installs them all.
#
#   docs_check.sh SOURCE_DIR METAINFO_FILE RATIO_PROGRAM PROJECT_VERSION
set -uo pipefail

source="$1"
metainfo="$2"
ratio="$3"
version="$4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

for tool in man appstreamcli desktop-file-validate; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (./scripts/deps test)"; exit 77; }
done
export LC_ALL=C.UTF-8 MANWIDTH=80

# Renders a page as man shows it; groff's warnings, if any, go to the file named by $2.
render() { man --warnings -E UTF-8 -l "$1" 2>"$2"; }

for page in marlovex marlovex-ratio; do
    file="$source/docs/man/$page.1"
    text="$(render "$file" "$work/warnings")"
    [[ -s $work/warnings ]] && fail "$page.1: man warns: $(cat "$work/warnings")"
    grep -qE "^ +$page +- " <<<"$text" || fail "$page.1: no NAME line '$page - ...'"
    for section in SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" "SEE ALSO"; do
        grep -qx "$section" <<<"$text" || fail "$page.1: no $section section"
    done
done

# The lines of one section of a rendered page.
section() { awk -v name="$2" '/^[A-Z]/ { inside = ($0 == name); next } inside' <<<"$1"; }
# Option names at the start of a list entry, "-h, --help" giving two; one per line, sorted.
option_names() { sed -E 's/^ +//; s/  .*//' | grep -oE '(^|, )-{1,2}[A-Za-z][A-Za-z-]*' | sed 's/^, //' | sort -u; }

help="$("$ratio" --help)" || fail "marlovex-ratio --help failed"
page="$(render "$source/docs/man/marlovex-ratio.1" /dev/null)"

documented="$(section "$page" OPTIONS | grep -E '^ {7}-' | option_names)"
offered="$(grep -E '^  -' <<<"$help" | option_names)"
[[ -n $offered ]] || fail "no options found in --help"
missing="$(comm -23 <(echo "$offered") <(echo "$documented"))"
stale="$(comm -13 <(echo "$offered") <(echo "$documented"))"
[[ -z $missing ]] || fail "marlovex-ratio.1 lacks options that --help shows: $(echo $missing)"
[[ -z $stale ]] || fail "marlovex-ratio.1 lists options that --help does not show: $(echo $stale)"

# --help-all: the same help, then Qt's own options, each with the environment variable that stands
# in for it; the page's ENVIRONMENT section describes every one of those variables.
all="$("$ratio" --help-all)" || fail "marlovex-ratio --help-all failed"
[[ $all == "$help"$'\n'* ]] || fail "marlovex-ratio --help-all does not begin with the --help text"
named="$(printf '%s\n' "${all#"$help"}" | grep -oE '\<[A-Z][A-Z0-9_]*=' | tr -d = | sort -u)"
grep -q '^QT_QPA_PLATFORM$' <<<"$named" || fail "--help-all names no QT_QPA_PLATFORM for -platform"
environment="$(section "$page" ENVIRONMENT | grep -oE '^ {7}[A-Z][A-Z0-9_]*' | sed -E 's/^ +//' | sort -u)"
undocumented="$(comm -23 <(echo "$named") <(echo "$environment"))"
[[ -z $undocumented ]] || fail "marlovex-ratio.1's ENVIRONMENT lacks what --help-all names: $(echo $undocumented)"

# "Exit status: 0 ...; 1 ...; 2 ..." in --help, one entry per status in the page.
statuses_help="$(tr '\n' ' ' <<<"$help" | sed -nE 's/.*Exit status: ([^.]*)\..*/\1/p' |
    grep -oE '(^|; )[0-9]+ ' | grep -oE '[0-9]+' | sort -u)"
statuses_page="$(section "$page" "EXIT STATUS" | grep -oE '^ {7}[0-9]+( |$)' | grep -oE '[0-9]+' | sort -u)"
[[ -n $statuses_help ]] || fail "no exit statuses found in --help"
[[ "$statuses_help" == "$statuses_page" ]] ||
    fail "exit statuses: --help shows $(echo $statuses_help), marlovex-ratio.1 lists $(echo $statuses_page)"

appstreamcli validate --no-net "$metainfo" >"$work/appstream" 2>&1 || fail "appstreamcli: $(cat "$work/appstream")"
out="$(desktop-file-validate "$source/packaging/marlovex.desktop" 2>&1)"
[[ -z $out ]] || fail "desktop-file-validate: $out"

newest="$(sed -nE '1s/^marlovex \(([^)-]+)-[^)]+\).*/\1/p' "$source/packaging/debian/changelog")"
[[ "$newest" == "$version" ]] ||
    fail "packaging/debian/changelog: newest entry is '$newest', the project is $version: add an entry"

[[ $failed -eq 0 ]] && echo "PASS: manual pages, AppStream metadata, desktop entry and changelog"
exit "$failed"
