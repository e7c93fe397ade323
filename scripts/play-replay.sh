#!/usr/bin/env bash
# Plays a replay in the built game, headless and in software mode, from a scratch folder that
# holds the built pack and the users file tests/e2e/saved.dat (the player "Vorn", Normal
# difficulty), and prints the game's output (its trace and digest). Extra arguments go to the
# game; a "--dump-frame STEP:NAME.png" writes NAME.png into the current folder.
#   scripts/play-replay.sh REPLAY [GAME ARGUMENTS...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
replay="$(realpath "$1")"
shift
game="$root/build/default/app/vorn"
pack="$root/build/default/data/Datos.ppk"
[ -x "$game" ] && [ -f "$pack" ] || { echo "build the game and its pack first:" \
    "cmake --build build/default --target vorn content_pack" >&2; exit 1; }

run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
ln -s "$pack" "$run/Datos.ppk"
cp "$root/tests/e2e/saved.dat" "$run/saved.dat"
(cd "$run" && SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null "$game" --no-launcher --render software \
    --window --fast --replay "$replay" "$@")
for frame in "$run"/*.png; do
    [ -e "$frame" ] && cp "$frame" .
done
exit 0
