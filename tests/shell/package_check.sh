#!/usr/bin/env bash
# The Debian package checked as Debian would check it: lintian with no error and no warning (its
# infos are shown), then what it installs: both manual pages render, the AppStream metadata sits
# where software centres look and validates, the desktop entry validates, no MIME type is
# claimed, Qt's translations are a dependency, marlovex-ratio paints from the unpacked tree
# (its picture module found where the package puts it), and every file the installed README names
# is in the package. Exit 77 (skipped) when a checking tool is missing; ./scripts/deps test
# installs them all.
#
#   package_check.sh DEB             checks a built package (scripts/package does)
#   package_check.sh --pack BUILD    packs that build's programs with cpack first (the test suite)
set -uo pipefail

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

for tool in lintian dpkg-deb dpkg-shlibdeps man appstreamcli desktop-file-validate jq; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (./scripts/deps test)"; exit 77; }
done

if [[ $1 == --pack ]]; then
    # Into a folder of its own, so the build's own package files stay as they are.
    (cd "$2" && cpack -G DEB -B "$work/pack" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
    deb="$(ls "$work"/pack/marlovex_*.deb)"
else
    deb="$1"
fi
echo "checking $deb"

lintian --fail-on error,warning --display-info "$deb" 2>&1 | grep -v '^running with root privileges'
[[ ${PIPESTATUS[0]} -eq 0 ]] || fail "lintian reports errors or warnings"

tree="$work/tree"
dpkg-deb -x "$deb" "$tree" || fail "dpkg-deb cannot unpack $deb"
export LC_ALL=C.UTF-8 MANWIDTH=80
for page in marlovex marlovex-ratio; do
    file="$tree/usr/share/man/man1/$page.1.gz"
    [[ -f $file ]] || { fail "no $page(1) in the package"; continue; }
    man --warnings -E UTF-8 -l "$file" >"$work/page" 2>"$work/warnings" || fail "man -l $page.1.gz failed"
    [[ -s $work/warnings ]] && fail "$page.1.gz: man warns: $(cat "$work/warnings")"
    grep -qE "^ +$page +- " "$work/page" || fail "$page.1.gz renders no NAME line"
done

metainfo=("$tree"/usr/share/metainfo/*.metainfo.xml)
if [[ -f ${metainfo[0]} ]]; then
    appstreamcli validate --no-net "${metainfo[@]}" || fail "appstreamcli rejects the installed metadata"
else
    fail "no AppStream metadata in /usr/share/metainfo"
fi
desktop-file-validate "$tree/usr/share/applications/marlovex.desktop" || fail "desktop-file-validate"
[[ ! -e $tree/usr/share/mime ]] || fail "the package still installs a MIME type"
grep -q '^MimeType=' "$tree/usr/share/applications/marlovex.desktop" && fail "the desktop entry claims a MIME type"
dpkg-deb -f "$deb" Depends | grep -qwE 'qttranslations5-l10n|qt6-translations-l10n' || fail "Qt's translations are no dependency"

# The unpacked marlovex-ratio finds its picture module (where the build makes one) where the
# package puts it, relative to the program, and paints.
printf '1 2\n2 4\n3 3\n' >"$work/low.dat"
printf '1 1\n2 1\n3 2\n' >"$work/high.dat"
"$tree/usr/bin/marlovex-ratio" --png "$work/plot.png" "$work/low.dat" "$work/high.dat" >/dev/null 2>"$work/paint" &&
    [[ -s $work/plot.png ]] || fail "the packaged marlovex-ratio does not paint: $(cat "$work/paint")"

# The installed README names no file the package lacks. A file of the sources is named by its
# path from the top of the sources (examples/low_energy.dat, docs/screenshot.png, ./scripts/test)
# or of a build folder (./build/src/marlovex); every such path must lie under the README's folder.
# Its command lines run there as it says, with the package's marlovex-ratio.
sources="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
doc="$tree/usr/share/doc/marlovex"
if [[ -f $doc/README.md ]]; then
    folders="$(find "$sources" -mindepth 1 -maxdepth 1 -type d ! -name .git -printf '%f\n')"
    named=0
    while IFS= read -r name; do
        first="${name%%/*}"
        grep -qxF -- "$first" <<<"$folders" || [[ $first == build* ]] || continue
        named=$((named + 1))
        if [[ $name == *'*'* ]]; then
            compgen -G "$doc/$name" >/dev/null
        else
            [[ -e $doc/$name ]]
        fi || fail "the installed README names $name, which the package does not hold"
    done < <(grep -oE '(^|[^A-Za-z0-9_.$-])[A-Za-z0-9_.-]+/([A-Za-z0-9_.*-]+/?)*' "$doc/README.md" |
        sed -E 's|^[^A-Za-z0-9_.-]||; s|^\./||' | sort -u)
    [[ $named -ge 5 ]] || fail "the installed README names only $named files of the sources: is it the README?"
    bash "$sources/tests/shell/readme_check.sh" package "$sources" "$tree" ||
        fail "the installed README's command lines do not run as written"
else
    fail "no README in /usr/share/doc/marlovex"
fi

[[ $failed -eq 0 ]] && echo "PASS: lintian clean, installed documentation and metadata valid"
exit "$failed"
