#!/usr/bin/env bash
# A pair list in N chunks over machines that share the current folder, with GNU parallel: each
# chunk is one batch on all of its machine's cores, and the chunks' lines one after the other are
# the lines one batch of the whole list prints.
#   parallel.sh LIST FOLDER N [SSHLOGIN...]
# Without SSHLOGIN the chunks run on this machine (--sshlogin :); name further machines as
# parallel does (1/node1: one chunk at a time there). A chunk run again skips the pairs its file
# holds, so that the same command finishes what a stopped run left. The merged lines go to
# FOLDER/maxima.jsonl.
set -euo pipefail
list="$1"
folder="$2"
chunks="$3"
shift 3
logins=(--sshlogin :)
for login in "$@"; do
    logins+=(--sshlogin "$login")
done
mkdir -p "$folder"
seq -w 1 "$chunks" |
    parallel "${logins[@]}" --wd "$PWD" --halt now,fail=1 \
        marlovex-ratio --pairs "$list" --chunk "{}/$chunks" --pairs-status ran --no-progress \
        --resume "$folder/chunk-{}.jsonl" '>>' "$folder/chunk-{}.jsonl"
cat "$folder"/chunk-*.jsonl >"$folder/maxima.jsonl"
