#!/usr/bin/env bash
# Re-records the run through one map of the campaign that the end-to-end tests replay: turns
# the play plan tests/e2e/campaign/NAME.plan into NAME.rep, plays it in the built game and keeps
# the digest of the state it reaches in NAME.digest. Run it after a deliberate change of play
# (the map's floor or creatures, the hero, a creature's behaviour) and commit the files together.
#   scripts/record-map.sh NAME [--keep-replay]
#     NAME           the map's name, as in data/Mapas/NAME.txt
#     --keep-replay  keep NAME.rep (one recorded by hand with
#                    ./play --map "Mapas\NAME.txt" --record "$PWD/tests/e2e/campaign/NAME.rep")
set -euo pipefail
cd "$(dirname "$0")/.."
name="${1:?usage: scripts/record-map.sh NAME [--keep-replay]}"
dir=tests/e2e/campaign
[ -f "data/Mapas/$name.txt" ] || { echo "no map data/Mapas/$name.txt" >&2; exit 1; }

if [ "${2:-}" != "--keep-replay" ]; then
    python3 tests/e2e/plan_to_replay.py "$dir/$name.plan" "$dir/$name.rep" --seed 1 \
        --map "Mapas\\$name.txt"
fi
cmake --build build/default -j2 --target vorn content_pack >/dev/null

out=$(scripts/play-replay.sh "$dir/$name.rep" --trace 100 --digest)
digest=$(sed -n 's/^digest: //p' <<<"$out")
# The level's sub-state follows the game's mode; the hero's own state 5 (a jump's take-off) is not the tally.
tally=$(grep -m1 "mode [0-9]* state 5 .*map Mapas\\\\$name.txt" <<<"$out" || true)
if [ -z "$tally" ]; then
    echo "$out" | tail -n 15
    echo "the run never reached the tally of $name: the plan needs work (the trace above)" >&2
    exit 1
fi
echo "$digest" >"$dir/$name.digest"
echo "recorded: $dir/$name.rep ($(grep -c . "$dir/$name.rep") lines), tally at" \
     "${tally%%:*}, digest $digest"
