#!/usr/bin/env bash
# Every text the window shows through tr() or translate() has its Japanese in the catalogue:
# Linguist's lupdate reads the sources and the forms into a copy of the catalogue, and no
# message may be left unfinished there. Texts of Qt's own contexts (QIODevice) are Qt's own
# catalogue's to translate, and are passed over.
#   catalogue_check.sh SOURCE_DIR LUPDATE
set -uo pipefail
src="$1"
lupdate="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$src/translations/Marlovex_ja_JP.ts" "$work/catalogue.ts" || exit 1
"$lupdate" -silent "$src/src" "$src/forms" -ts "$work/catalogue.ts" || { echo "FAIL: lupdate"; exit 1; }
missing="$(awk '
    /<name>/ { sub(/.*<name>/, ""); sub(/<\/name>.*/, ""); context = $0 }
    /<source>/ { source = $0; sub(/.*<source>/, "", source); sub(/<\/source>.*/, "", source) }
    /<translation type="unfinished"/ && context != "QIODevice" { print context ": " source }
' "$work/catalogue.ts")"
if [[ -n $missing ]]; then
    echo "FAIL: texts without their Japanese in translations/Marlovex_ja_JP.ts:"
    echo "$missing"
    exit 1
fi
echo "PASS: every text of the window has its Japanese"
