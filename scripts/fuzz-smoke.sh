#!/usr/bin/env bash
# Runs fuzz targets of the fuzz build for a few seconds each, starting from their seed corpora
# in fuzz/corpus/<target>/, and prints how many inputs each ran. The targets run as many at a
# time as there are processors (VORN_FUZZ_JOBS sets another number); the reports come in order.
#   scripts/fuzz-smoke.sh [SECONDS [TARGET...]]      (default: 5 seconds, every target)
# What a run finds stays out of the corpus unless VORN_FUZZ_KEEP=DIR is set: then the inputs a
# target's run added are kept in DIR/<target>/ (for VORN_FUZZ_FOUND of scripts/fuzz-corpus.sh)
# and the inputs that failed in DIR/failed/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-5}
shift || true
keep=${VORN_FUZZ_KEEP:-}
jobs=${VORN_FUZZ_JOBS:-$(nproc)}
shopt -s nullglob
targets=()
for name in "$@"; do
    targets+=("build/fuzz/fuzz/$name")
done
((${#targets[@]})) || targets=(build/fuzz/fuzz/fuzz_*)
reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT

# Fuzzes one target; its report goes to $reports/INDEX.txt, and INDEX.failed marks a failure.
fuzz_one() {
    local target=$1 report=$reports/$2
    local name work artifacts runs
    name=$(basename "$target")
    if [ ! -x "$target" ]; then
        echo "fuzz-smoke: no fuzz target $target (scripts/setup.sh fuzz)" >"$report.txt"
        touch "$report.failed"
        return
    fi
    work=$(mktemp -d)
    artifacts=$work/
    if [ -n "$keep" ]; then
        work="$keep/$name"
        artifacts="$keep/failed/$name-"
        mkdir -p "$work" "$keep/failed"
    fi
    local seeds=()
    [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
    echo "fuzzing $name for ${seconds}s" >"$report.txt"
    # A picture may take 256 MB, and the sanitizer holds freed memory back for a while, so the
    # process may grow past libFuzzer's 2 GB; one allocation above 1 GB is still a fault.
    if ! "$target" -max_total_time="$seconds" -print_final_stats=1 -rss_limit_mb=4096 \
        -malloc_limit_mb=1024 -artifact_prefix="$artifacts" "$work" "${seeds[@]}" \
        >"$work.log" 2>&1; then
        {
            tail -n 40 "$work.log"
            echo "FAILED: $name"
        } >>"$report.txt"
        touch "$report.failed"
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work.log")
    echo "  $name: ${runs:-?} inputs run" >>"$report.txt"
    # Kept, the log stays beside the inputs as DIR/<target>.log.
    [ -n "$keep" ] || rm -rf "$work" "$work.log"
}

count=0
for target in "${targets[@]}"; do
    while (($(jobs -rp | wc -l) >= jobs)); do
        wait -n || true
    done
    fuzz_one "$target" "$count" &
    count=$((count + 1))
done
wait
status=0
for ((i = 0; i < count; i++)); do
    cat "$reports/$i.txt"
    [ ! -e "$reports/$i.failed" ] || status=1
done
exit $status
