#!/usr/bin/env bash
# Seeds every fuzz target's corpus from the real content and minimises it: the files of the
# built pack (maps, shows, animations, fonts, resource lists, pictures, sounds, music), the pack
# itself in small, and the users, settings and replay files the game writes. libFuzzer's merge
# keeps, of the committed corpus and the new seeds together, only the inputs that add coverage;
# the result replaces fuzz/corpus/<target>/. Needs the default build (pack, game, ppk) and the
# fuzz build: scripts/setup.sh default fuzz. Arguments: target names (default: every target).
# VORN_FUZZ_FOUND=DIR adds DIR/<target>/, the inputs a longer fuzzing run found, to the merge.
set -euo pipefail
cd "$(dirname "$0")/.."

stage=build/default/data/stage
vorn=build/default/app/vorn
ppk=build/default/tools/ppk/ppk
for needed in "$stage" "$vorn" "$ppk" build/fuzz/fuzz; do
    if [ ! -e "$needed" ]; then
        echo "fuzz-corpus: $needed is missing (scripts/setup.sh default fuzz)" >&2
        exit 1
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Files the game writes: settings, users with progress, a recorded run.
made=$work/made
mkdir -p "$made"
(
    cd "$made"
    cp "$OLDPWD/build/default/data/Datos.ppk" .
    cp "$OLDPWD/tests/e2e/saved.dat" saved.dat
    SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null "$OLDPWD/$vorn" --no-launcher --render software \
        --map 'Mapas\Tutorial.txt' --steps 300 --fast --seed 3 --record run.rep >/dev/null 2>&1 ||
        true
    rm -f Datos.ppk
)

# Seeds of one kind, no larger than a limit: copies into a folder of their own.
seeds() {
    local into=$1 limit=$2
    shift 2
    mkdir -p "$into"
    for file in "$@"; do
        [ -f "$file" ] || continue
        [ "$(stat -c %s "$file")" -le "$limit" ] || continue
        cp "$file" "$into/$(echo "$file" | tr '/ ' '__')"
    done
}

shopt -s nullglob globstar
small=$((64 * 1024))
large=$((512 * 1024))
seed_target() {
    local target=$1 into=$work/seeds/$1
    case $target in
    fuzz_animation) seeds "$into" $small "$stage"/**/*.ani ;;
    fuzz_font) seeds "$into" $small "$stage"/Fuentes/*.txt ;;
    fuzz_map) seeds "$into" $large "$stage"/Mapas/*.txt ;;
    fuzz_presentation) seeds "$into" $small "$stage"/**/*.pre ;;
    fuzz_resource_list) seeds "$into" $large "$stage"/*.txt "$stage"/Graficos/**/*.txt ;;
    fuzz_script_reader)
        seeds "$into" $small "$stage"/**/*.ani "$stage"/**/*.pre "$stage"/Mapas/*.txt \
            "$stage"/Fuentes/*.txt "$stage"/*.txt
        ;;
    fuzz_image_png) seeds "$into" $small "$stage"/**/*.png ;;
    fuzz_image_jpeg) seeds "$into" $large "$stage"/**/*.jpg "$stage"/**/*.jpeg ;;
    fuzz_image_tga) seeds "$into" $large "$stage"/**/*.tga ;;
    fuzz_image_pcx) seeds "$into" $large "$stage"/**/*.pcx ;;
    fuzz_wav) seeds "$into" $small "$stage"/**/*.wav ;;
    fuzz_midi) seeds "$into" $small "$stage"/**/*.mid ;;
    fuzz_users) seeds "$into" $small "$made"/saved.dat tests/e2e/saved.dat ;;
    fuzz_config) seeds "$into" $small "$made"/system.cfg ;;
    fuzz_game_settings) seeds "$into" $small "$made"/vorn.cfg ;;
    fuzz_replay) seeds "$into" $large "$made"/run.rep tests/e2e/tutorial.rep ;;
    fuzz_pack)
        # Small packs of real entries: a text, a picture, a sound; and all three together.
        mkdir -p "$into"
        local i=0 files=()
        for file in "$stage"/Mapas/Tutorial.txt "$stage"/Graficos/Guis/*.png "$stage"/Sonidos/*.wav; do
            [ -f "$file" ] && [ "$(stat -c %s "$file")" -le $small ] && files+=("$file")
            ((${#files[@]} < 3)) || break
        done
        for file in "${files[@]}"; do
            local folder=$work/pack$i
            mkdir -p "$folder"
            cp "$file" "$folder/"
            "$ppk" build "$into/pack$i.ppk" "$folder" >/dev/null
            i=$((i + 1))
        done
        mkdir -p "$work/packall"
        cp "${files[@]}" "$work/packall/"
        "$ppk" build "$into/all.ppk" "$work/packall" >/dev/null
        ;;
    *) mkdir -p "$into" ;;
    esac
}

targets=("$@")
if ((${#targets[@]} == 0)); then
    for binary in build/fuzz/fuzz/fuzz_*; do
        [ -x "$binary" ] && targets+=("$(basename "$binary")")
    done
fi
for target in "${targets[@]}"; do
    seed_target "$target"
    corpus=fuzz/corpus/$target
    mkdir -p "$corpus"
    merged=$work/merged/$target
    mkdir -p "$merged"
    echo "$target: $(ls "$corpus" | wc -l) committed, $(ls "$work/seeds/$target" | wc -l) seeds"
    found=()
    [ -n "${VORN_FUZZ_FOUND:-}" ] && [ -d "$VORN_FUZZ_FOUND/$target" ] && found=("$VORN_FUZZ_FOUND/$target")
    "build/fuzz/fuzz/$target" -merge=1 -rss_limit_mb=4096 "$merged" "$corpus" \
        "$work/seeds/$target" "${found[@]}" >"$work/$target.log" 2>&1 || {
        tail -n 30 "$work/$target.log"
        echo "fuzz-corpus: merging $target failed" >&2
        exit 1
    }
    # Named by content, as libFuzzer names them, but with a prefix: files named by the hash
    # alone are what a fuzzing run leaves behind, which git ignores.
    for file in "$merged"/*; do
        name=$(basename "$file")
        [[ $name == seed-* ]] || mv "$file" "$merged/seed-$name"
    done
    # Inputs named by hand (a fault found once, a finding) stay under their names, whatever the
    # merge kept of them.
    for file in "$corpus"/*; do
        name=$(basename "$file")
        [[ $name == seed-* ]] && continue
        rm -f "$merged/seed-$(sha1sum "$file" | cut -c1-40)"
        cp "$file" "$merged/$name"
    done
    rm -rf "$corpus"
    mv "$merged" "$corpus"
    echo "$target: $(ls "$corpus" | wc -l) kept ($(du -sk "$corpus" | cut -f1) KB)"
done
