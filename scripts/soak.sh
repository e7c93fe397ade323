#!/usr/bin/env bash
# Lets the monkey play the sanitizer build for MINUTES: run after run, each with a new seed, in
# every render mode, half of them in a fresh folder and half in the folder of the run before
# (with the saved.dat, system.cfg and vorn.cfg that run left). Fails at the first crash,
# sanitizer report or leak, and at the first of those files that no longer loads as it was
# written (the game reads it and writes it back changed). Prints the runs, steps, modes and seeds
# played.
#   scripts/soak.sh MINUTES [STEPS_PER_RUN]
set -euo pipefail
cd "$(dirname "$0")/.."
minutes="${1:?usage: scripts/soak.sh MINUTES [STEPS_PER_RUN]}"
steps="${2:-30000}"
root="$PWD"
game="$root/build/asan/app/vorn"
pack="$root/build/default/data/Datos.ppk"
[ -x "$game" ] || scripts/setup.sh asan >/dev/null
[ -f "$pack" ] || scripts/setup.sh default >/dev/null

# The GL modes need an X server: a virtual one on a free display when there is none.
if [ -z "${DISPLAY:-}" ]; then
    displayfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$displayfile"' EXIT
    for _ in $(seq 100); do
        [ -s "$displayfile" ] && break
        sleep 0.1
    done
    export DISPLAY=":$(head -n 1 "$displayfile")"
fi
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1
# What libraries keep for the life of the process (SDL's D-Bus buffer) is not ours to free.
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0"

work=$(mktemp -d)
folder="$work/run"
modes=(software ddraw d3d opengl)
end=$((SECONDS + minutes * 60))
runs=0
total=0
seed=$((RANDOM * 32768 + RANDOM))
declare -A played
seeds=""

fail() {
    echo "soak: $1 (seed $seed, mode $mode, folder $folder)" >&2
    echo "soak: replay with: (cd $folder && $game --render $mode --window --monkey $seed" \
         "--steps $steps)" >&2
    exit 1
}

while ((SECONDS < end)); do
    mode=${modes[$((runs % ${#modes[@]}))]}
    if ((runs % 2 == 0)); then
        rm -rf "$folder"
        mkdir -p "$folder"
        ln -s "$pack" "$folder/Datos.ppk"
    fi
    # The dummy video has no GL; the GL modes draw on the X server. The GL driver keeps a few
    # bytes it never frees, beyond the sanitizer's stack walk: leaks are checked in the others.
    leaks=1
    if [ "$mode" = opengl ]; then video=x11 leaks=0; else video=dummy; fi
    set +e
    (cd "$folder" && ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=$leaks SDL_VIDEODRIVER=$video \
        "$game" --render "$mode" --window --monkey "$seed" \
        --steps "$steps" --trace "$steps") >"$work/out" 2>"$work/err"
    status=$?
    set -e
    if grep -q "Sanitizer\|runtime error" "$work/err"; then
        cat "$work/err" >&2
        fail "a sanitizer report"
    fi
    # A run may end early: the monkey chose Exit, or the game said an error and ended (1).
    if ((status != 0)); then
        cat "$work/err" >&2
        fail "the game ended with status $status"
    fi
    ran=$(sed -n 's/^step \([0-9]*\):.*/\1/p' "$work/out" | tail -n 1)
    total=$((total + ${ran:-0}))
    # The files the run left must load as written: a short run of the game reads them and
    # writes them back unchanged.
    for file in saved.dat system.cfg vorn.cfg; do
        [ -f "$folder/$file" ] && cp "$folder/$file" "$work/$file.before"
    done
    (cd "$folder" && ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=$leaks SDL_VIDEODRIVER=$video \
        "$game" --no-launcher --fast --steps 5) >/dev/null \
        2>"$work/err" || fail "the files left no longer load"
    for file in saved.dat system.cfg vorn.cfg; do
        if [ -f "$work/$file.before" ] && ! cmp -s "$work/$file.before" "$folder/$file"; then
            fail "$file did not load as it was written"
        fi
        rm -f "$work/$file.before"
    done
    played[$mode]=$((${played[$mode]:-0} + 1))
    seeds="$seeds $seed"
    runs=$((runs + 1))
    seed=$(((seed * 1103515245 + 12345) % 4294967296))
done
rm -rf "$work"
summary=""
for mode in "${modes[@]}"; do
    summary="$summary $mode ${played[$mode]:-0}"
done
echo "soak: $runs runs, $total steps in $minutes minutes; runs per mode:$summary"
echo "soak: seeds played:$seeds"
