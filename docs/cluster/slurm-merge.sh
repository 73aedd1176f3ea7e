#!/usr/bin/env bash
# The merge job of slurm-array.sh, run once every task of the array has ended well
# (sbatch --dependency=afterok:JOB): the chunks' lines one after the other are the lines one batch
# of the whole list prints, byte for byte, written to OUTPUT (replaced only once it is whole).
#   sbatch --dependency=afterok:JOB slurm-merge.sh FOLDER OUTPUT
# It ends with the highest status of the pairs, as one batch would, and prints how many pairs
# ended with each status.
#SBATCH --job-name=marlovex-merge
#SBATCH --output=marlovex-merge-%j.log
set -euo pipefail
folder="$1"
output="$2"
shopt -s nullglob
chunks=("$folder"/chunk-*.jsonl)
cat "${chunks[@]}" >"$output.part"
mv "$output.part" "$output"
# A pair's status is the only "status" key of its line.
grep -o '"status":[0-9]*' "$output" | cut -d: -f2 | sort | uniq -c | awk '{ print "status " $2 ": " $1 " pairs" }' >&2 || true
highest="$(grep -o '"status":[0-9]*' "$output" | cut -d: -f2 | sort -n | tail -n 1)"
exit "${highest:-0}"
