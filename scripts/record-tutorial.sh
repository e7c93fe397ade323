#!/usr/bin/env bash
# Re-records the tutorial playthrough that the end-to-end test replays: turns the play plan
# tests/e2e/tutorial.plan into the replay tests/e2e/tutorial.rep, then plays it in the built
# game (headless, software mode) and keeps the frame at the golden step and the run's digest
# as the test's expected results. The run is played by the user of tests/e2e/saved.dat. Run it after a deliberate change of play (the map, the hero's
# physics, the art), look at the new golden frame, and commit the three files together.
#   --keep-replay   keep tests/e2e/tutorial.rep (one recorded by hand with
#                   ./play --map "Mapas\Tutorial.txt" --record "$PWD/tests/e2e/tutorial.rep")
set -euo pipefail
cd "$(dirname "$0")/.."
e2e=tests/e2e
golden_step=$(cat $e2e/golden_step)

if [ "${1:-}" != "--keep-replay" ]; then
    python3 $e2e/plan_to_replay.py $e2e/tutorial.plan $e2e/tutorial.rep --seed 1 \
        --map 'Mapas\Tutorial.txt'
fi
cmake --build build/default -j2 --target vorn content_pack >/dev/null

run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
(cd "$run" && "$OLDPWD/scripts/play-replay.sh" "$OLDPWD/$e2e/tutorial.rep" --digest \
    --dump-frame "$golden_step:golden.png") >"$run/out.txt"
cp "$run/golden.png" $e2e/tutorial_golden.png
sed -n 's/^digest: //p' "$run/out.txt" >$e2e/tutorial.digest
echo "recorded: $e2e/tutorial.rep ($(grep -c . $e2e/tutorial.rep) lines), golden frame at step" \
     "$golden_step, digest $(cat $e2e/tutorial.digest)"
