#!/usr/bin/env bash
# One chunk of a pair list per task of a Slurm array, each task a batch on the cores Slurm gives
# it (submit.sh submits it with its merge job):
#   sbatch --array=1-16 slurm-array.sh LIST FOLDER [marlovex-ratio options]
# Task K of N writes the lines of the K-th of N chunks of LIST to FOLDER/chunk-K.jsonl (K written
# with five digits, so that the files sort in the list's order). A task run again (requeued, or
# the array submitted anew after a node failed) skips the pairs its file already gives a result
# for; a pair that failed runs again, and its new line follows the old one. The task
# ends with 0 once every pair of its chunk ran, whatever the pairs' results, which their lines
# give, and with 3 only when the batch itself failed: afterok then means "every pair ran".
#SBATCH --job-name=marlovex-chunks
#SBATCH --cpus-per-task=8
#SBATCH --output=marlovex-chunks-%A_%a.log
set -euo pipefail
list="$1"
folder="$2"
shift 2
: "${SLURM_ARRAY_TASK_ID:?run it as a task of a Slurm array (sbatch --array=1-N)}"
chunk=$((SLURM_ARRAY_TASK_ID - ${SLURM_ARRAY_TASK_MIN:-1} + 1))
count="${SLURM_ARRAY_TASK_COUNT:?run it as a task of a Slurm array (sbatch --array=1-N)}"
jobs="${SLURM_CPUS_PER_TASK:-$(nproc)}"
mkdir -p "$folder"
out="$folder/chunk-$(printf %05d "$chunk").jsonl"
exec marlovex-ratio --pairs "$list" --chunk "$chunk/$count" -j "$jobs" --pairs-status ran --no-progress \
    --resume "$out" "$@" >>"$out"
