#!/usr/bin/env bash
# Installs the Debian packages the game needs (only those that are missing), then configures and
# builds the given CMake build presets (default: "default"); each configures its own configure
# preset first ("play" builds only the game and its pack in the "default" folder).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    build-essential cmake ninja-build pkg-config git
    clang clang-format libclang-rt-14-dev
    libsdl2-dev libgl-dev libgl1-mesa-dri
    libopenal-dev libfluidsynth-dev timgm6mb-soundfont
    zlib1g-dev libpng-dev libjpeg62-turbo-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth openbox x11-utils
    librsvg2-bin sox abcmidi libfreetype-dev fonts-dejavu-core python3
    fonts-leckerli-one fonts-comfortaa fonts-comic-neue
    desktop-file-utils appstream
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
fi

presets=("$@")
((${#presets[@]})) || presets=(default)
for preset in "${presets[@]}"; do
    configure=$(python3 -c '
import json, sys
presets = json.load(open("CMakePresets.json"))["buildPresets"]
print(*[p["configurePreset"] for p in presets if p["name"] == sys.argv[1]][:1])
' "$preset")
    if [ -z "$configure" ]; then
        echo "setup.sh: no build preset named '$preset' in CMakePresets.json" >&2
        exit 2
    fi
    # CI sets VORN_WERROR=ON to build every preset with warnings as errors.
    cmake --preset "$configure" ${VORN_WERROR:+"-DVORN_WERROR=$VORN_WERROR"} >/dev/null
    cmake --build --preset "$preset"
done
