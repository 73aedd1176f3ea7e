#!/usr/bin/env bash
# A checkout of the current commit as Git for Windows makes it by default (core.autocrlf=true,
# CR LF line ends) holds the very bytes of one made without any conversion: no scan, expected
# output, script or source changes (.gitattributes). Exit 77 (skipped) where git or a Git
# checkout is missing.
#   crlf_checkout.sh SOURCE_DIR
set -euo pipefail
source="$1"
command -v git >/dev/null || { echo "SKIP: git is not installed"; exit 77; }
git -C "$source" rev-parse --verify -q HEAD >/dev/null || { echo "SKIP: $source is not a Git checkout"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

git -c safe.directory='*' clone -q --no-checkout "$source" "$work/plain"
git -c safe.directory='*' clone -q --no-checkout "$source" "$work/windows"
commit="$(git -c safe.directory='*' -C "$source" rev-parse HEAD)"
git -C "$work/plain" -c core.autocrlf=false checkout -q "$commit"
git -C "$work/windows" -c core.autocrlf=true -c core.eol=crlf checkout -q "$commit"

if ! diff -r -q --exclude=.git "$work/plain" "$work/windows" >"$work/changed"; then
    sed 's/^/  /' "$work/changed"
    echo "FAIL: a CR LF checkout changes $(wc -l <"$work/changed") files"
    exit 1
fi
echo "PASS: a CR LF checkout of $commit holds the same bytes as a plain one ($(git -C "$work/plain" ls-files | wc -l) files)"
