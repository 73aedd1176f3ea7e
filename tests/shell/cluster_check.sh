#!/usr/bin/env bash
# The recipes of docs/cluster run as written over a list of pairs, each giving the lines one batch
# of the whole list gives, byte for byte:
#   - the Slurm array and its merge: submitted for real (submit.sh) where a Slurm cluster answers,
#     else each task run as Slurm would run it, with its array variables, and the merge after
#     them, for 1, 4 and 16 tasks;
#   - GNU parallel with --sshlogin : and the folder shared (skipped where parallel is missing;
#     ./scripts/deps test installs it).
#   cluster_check.sh SOURCE_DIR RATIO_PROGRAM
set -uo pipefail

source="$1"
export PATH="$(dirname "$2"):$PATH"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }
cd "$work" || exit 1

# 37 pairs: the example pair, the copper pair with a column of its own, pairs without a ratio
# and with a scan missing, so that every status is among them.
mkdir scans
cp "$source/examples/low_energy.dat" "$source/examples/high_energy.dat" scans/
cp "$source/tests/data/cu_metal_10K.xdi" "$source/tests/data/cu_metal_rt.xdi" scans/
printf '# energy counts\n' >scans/empty.dat
for i in $(seq 1 37); do
    case $((i % 4)) in
    0) printf 'scans/low_energy.dat\tscans/high_energy.dat\n' ;;
    1) printf 'scans/cu_metal_10K.xdi\tscans/cu_metal_rt.xdi\t--high-y ln(i0/itrans)\t--pair-by x\n' ;;
    2) printf 'scans/empty.dat\tscans/high_energy.dat\n' ;;
    3) printf 'scans/missing-%d.dat\tscans/high_energy.dat\n' "$i" ;;
    esac
done >pairs.tsv
marlovex-ratio --pairs pairs.tsv --quiet >one.jsonl
[[ $? -eq 2 && $(wc -l <one.jsonl) -eq 37 ]] || fail "the batch of the whole list: $(head -c 300 one.jsonl)"

if command -v sbatch >/dev/null && sinfo -h >/dev/null 2>&1; then
    read -r array merge < <(bash "$source/docs/cluster/submit.sh" pairs.tsv slurm 4 --quiet) ||
        fail "submit.sh could not submit"
    for _ in $(seq 1 600); do
        squeue -h -j "$array,$merge" 2>/dev/null | grep -q . || break
        sleep 0.5
    done
    cmp -s slurm/maxima.jsonl one.jsonl || fail "Slurm's merged chunks are not the batch's lines"
else
    echo "NOTE: no Slurm cluster answers: the array's tasks run as Slurm would run them"
    for n in 1 4 16; do
        for k in $(seq 1 "$n"); do
            SLURM_ARRAY_TASK_ID=$k SLURM_ARRAY_TASK_MIN=1 SLURM_ARRAY_TASK_COUNT=$n SLURM_CPUS_PER_TASK=2 \
                bash "$source/docs/cluster/slurm-array.sh" pairs.tsv "array$n" --quiet ||
                fail "task $k of $n ended with $?"
        done
        bash "$source/docs/cluster/slurm-merge.sh" "array$n" "array$n/maxima.jsonl" 2>merge.log
        status=$?
        [[ $status -eq 2 ]] || fail "the merge of $n chunks ended with $status, not the pairs' highest 2: $(cat merge.log)"
        cmp -s "array$n/maxima.jsonl" one.jsonl || fail "$n chunks merged are not the batch's lines"
    done
fi

if command -v parallel >/dev/null; then
    bash "$source/docs/cluster/parallel.sh" pairs.tsv parallel 5 >parallel.log 2>&1 ||
        fail "parallel.sh failed: $(tail -n 3 parallel.log)"
    cmp -s parallel/maxima.jsonl one.jsonl || fail "GNU parallel's merged chunks are not the batch's lines"
else
    echo "SKIP: GNU parallel is not installed (./scripts/deps test)"
    [[ $failed -eq 0 ]] && exit 77
fi

[[ $failed -eq 0 ]] && echo "PASS: docs/cluster's recipes give one batch's lines"
exit "$failed"
