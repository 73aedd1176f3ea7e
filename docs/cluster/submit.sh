#!/usr/bin/env bash
# Submits a pair list to Slurm as an array of N chunks and the job that merges them once they all
# ran, and prints both job ids:
#   submit.sh LIST FOLDER N [marlovex-ratio options]
# FOLDER must be one that every node sees (the shared home or scratch); the merged lines end up in
# FOLDER/maxima.jsonl.
set -euo pipefail
list="$1"
folder="$2"
chunks="$3"
shift 3
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
array="$(sbatch --parsable --array=1-"$chunks" "$here/slurm-array.sh" "$list" "$folder" "$@")"
merge="$(sbatch --parsable --dependency=afterok:"$array" "$here/slurm-merge.sh" "$folder" "$folder/maxima.jsonl")"
echo "$array $merge"
