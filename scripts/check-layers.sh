#!/usr/bin/env bash
# Checks that every source file includes only headers of its own layer or of the layers below
# it, so that the engine never grows a dependency on the game. The layers, lowest first:
#   engine/core < engine/res, engine/input < engine/platform, engine/audio < engine/display
#   < each display backend (software, gl, d3d: none sees another) < the display factory
#   < app/, game/ (which never include SDL, OpenAL, GL or FluidSynth headers themselves).
# The build enforces the first rule too: engine code sees no folder but engine/.
set -euo pipefail
cd "$(dirname "$0")/.."

git grep --untracked -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' -- \
    'engine/*.cpp' 'engine/*.h' 'app/*.cpp' 'app/*.h' 'game/*.cpp' 'game/*.h' |
    awk '
    # The layers a folder may include from (besides its own).
    function allowed(folder, layer,    lower) {
        lower["engine/core"] = ""
        lower["engine/res"] = "engine/core"
        lower["engine/input"] = "engine/core"
        lower["engine/platform"] = "engine/core engine/res engine/input"
        lower["engine/audio"] = "engine/core engine/res"
        lower["engine/display"] = "engine/core engine/res engine/input engine/platform engine/audio"
        if (layer == folder) return 1
        if (folder ~ /^engine\/display\//) folder = "engine/display" # a backend: its own and below
        if (layer == folder) return 1
        return index(" " lower[folder] " ", " " layer " ") > 0
    }
    {
        colon = index($0, ":")
        file = substr($0, 1, colon - 1)
        included = substr($0, colon + 1)
        sub(/^[^"<]*["<]/, "", included)
        sub(/[">].*$/, "", included)
        folder = file; sub(/\/[^\/]*$/, "", folder)
        layer = included; sub(/\/[^\/]*$/, "", layer)
        if (file ~ /^engine\//) {
            if (included ~ /^(app|game|tools|tests|fuzz|bench)\//) {
                print "check-layers: " file " includes " included ": engine code includes only engine headers"
                bad = 1
            } else if (included ~ /^engine\// && file !~ /^engine\/display\/display_factory\./ &&
                       !allowed(folder, layer)) {
                print "check-layers: " file " includes " included ", a header of a layer above or beside its own"
                bad = 1
            }
        } else if (included ~ /^(SDL|AL\/|GL\/|fluidsynth)/) {
            print "check-layers: " file " includes " included ": only the engine talks to SDL, OpenAL, GL and FluidSynth"
            bad = 1
        }
    }
    END { exit bad }' >&2
