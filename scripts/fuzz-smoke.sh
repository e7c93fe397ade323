#!/usr/bin/env bash
# Runs every fuzz target of the fuzz build for a few seconds (argument: seconds, default 5),
# starting from its seed corpus in fuzz/corpus/<target>/ when there is one, and prints how many
# inputs each ran. What a run finds stays out of the corpus: scripts/fuzz-corpus.sh grows it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-5}
status=0
shopt -s nullglob
for target in build/fuzz/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    work=$(mktemp -d)
    seeds=()
    [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
    echo "fuzzing $name for ${seconds}s"
    # A picture may take 256 MB, and the sanitizer holds freed memory back for a while, so the
    # process may grow past libFuzzer's 2 GB; one allocation above 1 GB is still a fault.
    if ! "$target" -max_total_time="$seconds" -print_final_stats=1 -rss_limit_mb=4096 \
        -malloc_limit_mb=1024 "$work" "${seeds[@]}" \
        >"$work.log" 2>&1; then
        tail -n 40 "$work.log"
        echo "FAILED: $name"
        status=1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work.log")
    echo "  $name: ${runs:-?} inputs run"
    rm -rf "$work" "$work.log"
done
exit $status
