#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks one part of the result:
#   layout      the program, its data, desktop entry, metadata, icons and manual page
#   validators  desktop-file-validate and appstreamcli on the installed files (77: absent)
#   folders     where the installed game keeps the player's files, and the portable folder
set -euo pipefail
part=$1
build=$2
id=org.vornsvidazuvad.Vorn

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Width and height of a PNG file, from its header.
png_size() {
    python3 -c 'import struct,sys
d=open(sys.argv[1],"rb").read(24)
assert d[:8]==b"\x89PNG\r\n\x1a\n", "not a PNG"
print("%dx%d" % struct.unpack(">II", d[16:24]))' "$1"
}

case $part in
layout)
    [ -x "$prefix/games/vorn" ] || fail "no program in games/"
    [ -s "$prefix/share/games/vorn/Datos.ppk" ] || fail "no pack in share/games/vorn"
    [ -s "$prefix/share/games/vorn/docs/index.html" ] || fail "no web page beside the pack"
    [ -f "$prefix/share/applications/$id.desktop" ] || fail "no desktop entry"
    [ -f "$prefix/share/metainfo/$id.metainfo.xml" ] || fail "no metainfo"
    grep -q "<id>$id</id>" "$prefix/share/metainfo/$id.metainfo.xml" || fail "metainfo id"
    grep -q '^Icon='"$id"'$' "$prefix/share/applications/$id.desktop" || fail "desktop icon name"
    for size in 16 32 48 64 128 256; do
        png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
        [ -f "$png" ] || fail "no ${size}px icon"
        [ "$(png_size "$png")" = "${size}x${size}" ] || fail "${size}px icon is $(png_size "$png")"
    done
    grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/$id.svg" || fail "no scalable icon"
    man=$prefix/share/man/man6/vorn.6
    [ -f "$man" ] || fail "no manual page"
    grep -q '^\.TH VORN 6' "$man" || fail "manual page header"

    version=$("$prefix/games/vorn" --version)
    [[ $version =~ ^vorn\ [0-9]+(\.[0-9]+)+$ ]] || fail "--version said: $version"
    grep -q "${version#vorn }" "$man" || fail "manual page is not of version ${version#vorn }"
    # Every option of --help is in the manual page (written there with escaped hyphens).
    options=$("$prefix/games/vorn" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
    [ -n "$options" ] || fail "--help lists no options"
    for option in $options; do
        grep -qF -- "${option//-/\\-}" "$man" || fail "$option missing from the manual page"
    done
    ;;
validators)
    command -v desktop-file-validate >/dev/null && command -v appstreamcli >/dev/null || exit 77
    desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop entry"
    appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail "metainfo"
    ;;
folders)
    home=$scratch/home
    work=$scratch/work
    mkdir -p "$home" "$work"
    run() {
        (cd "$work" && env "$@" SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null HOME="$home" \
            "$prefix/games/vorn" --no-launcher --render software --window --steps 20 --fast) \
            >/dev/null || fail "the game failed ($*)"
    }
    # Installed, XDG variables unset: the defaults under HOME, nothing in the working folder.
    run -u XDG_CONFIG_HOME -u XDG_DATA_HOME
    [ -f "$home/.config/vorn/system.cfg" ] || fail "no system.cfg in ~/.config/vorn"
    [ -f "$home/.local/share/vorn/saved.dat" ] || fail "no saved.dat in ~/.local/share/vorn"
    [ -z "$(ls -A "$work")" ] || fail "wrote into the working folder: $(ls -A "$work")"
    # XDG variables set: those folders.
    run XDG_CONFIG_HOME="$scratch/cfg" XDG_DATA_HOME="$scratch/data"
    [ -f "$scratch/cfg/vorn/system.cfg" ] || fail "no system.cfg in XDG_CONFIG_HOME"
    [ -f "$scratch/data/vorn/saved.dat" ] || fail "no saved.dat in XDG_DATA_HOME"
    [ -z "$(ls -A "$work")" ] || fail "wrote into the working folder: $(ls -A "$work")"
    # The settings written are read back: a window stays a window without being asked again.
    grep -q '^Mode Window$' "$home/.config/vorn/system.cfg" || fail "system.cfg lost the mode"
    # A folder holding the pack keeps everything, and HOME stays untouched.
    rm -rf "$home" "$scratch/cfg" "$scratch/data"
    mkdir -p "$home"
    cp "$prefix/share/games/vorn/Datos.ppk" "$work/"
    run
    [ -f "$work/system.cfg" ] || fail "portable: no system.cfg beside the pack"
    [ -f "$work/saved.dat" ] || fail "portable: no saved.dat beside the pack"
    [ -z "$(ls -A "$home")" ] || fail "portable: wrote into HOME: $(ls -A "$home")"
    ;;
*)
    fail "unknown part $part"
    ;;
esac
