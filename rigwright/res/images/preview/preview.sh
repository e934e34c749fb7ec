#!/bin/sh
# Shows the rendered images in the native controls that carry them (tool bar, bitmap
# buttons, push-like check boxes, the placement picture with its ten radio buttons) under
# Wine, and saves a copy of that window as a PNG to look at. It also prints the dialog base
# units that the radio positions in README.md depend on. Not part of the build.
# Needs mingw-w64, wine, xvfb-run and python3.
# Usage: preview.sh OUT.png   (WINEPREFIX may name an existing prefix; else a new one is made)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

x86_64-w64-mingw32-g++ -std=c++20 -municode -O1 -static -o "$work/preview.exe" "$here/preview.cpp" \
    -lgdiplus -lcomctl32 -lgdi32
# The radio buttons where README.md puts them: the Wine column of the marker table.
python3 "$here/../src/placement.py" "$work/placement.svg" \
    | awk -F'|' 'NR > 2 { split($5, at, ","); print at[1] + 0, at[2] + 0, 8, 8 }' >"$work/radios.txt"

# windows_path PATH: the path as Wine's Z: drive shows it.
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }

export WINEPREFIX="${WINEPREFIX:-$work/prefix}" WINEARCH=win64 WINEDEBUG=-all
xvfb-run -a -s "-screen 0 1280x1024x24" wine "$work/preview.exe" "$(windows_path "$here/..")" \
    "$(windows_path "$out")" "$(windows_path "$work/radios.txt")"
