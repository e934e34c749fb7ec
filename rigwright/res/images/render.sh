#!/bin/sh
# Renders Rigwright's resource images from their sources in src/ into this folder.
# The build does not run it: the PNGs are committed. Needs rsvg-convert (librsvg2-bin),
# ImageMagick's convert and python3.
# Usage: render.sh [--opaque]   --opaque puts the dialog face (#F0F0F0) behind the icons
set -eu
here=$(cd "$(dirname "$0")" && pwd)
src=$here/src
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

background=none
[ "${1:-}" = --opaque ] && background='#F0F0F0'

# icon NAME: renders src/NAME.svg to a 16x16 picture in the work folder.
icon() {
    rsvg-convert -w 16 -h 16 "$src/$1.svg" -o "$work/$1.png"
}

# save FROM TO: writes a 32-bit RGBA PNG without time stamps, so that a re-render
# of unchanged sources gives identical files.
save() {
    convert "$1" +repage -background "$background" -flatten -strip \
        -define png:exclude-chunks=date,time PNG32:"$2"
}

for name in new-fixture open-fixture save-fixture save-fixture-as add-component remove-component \
            save-thumbnail settings pick-point open-folder lock-closed lock-open; do
    icon "$name"
done

# The tool bar strip: eight 16x16 buttons in one row, in the tool bar resource's order.
convert "$work/new-fixture.png" "$work/open-fixture.png" "$work/save-fixture.png" "$work/save-fixture-as.png" \
    "$work/add-component.png" "$work/remove-component.png" "$work/save-thumbnail.png" "$work/settings.png" \
    +append "$work/toolbar.png"
save "$work/toolbar.png" "$here/toolbar.png"
for name in pick-point open-folder lock-closed lock-open; do
    save "$work/$name.png" "$here/$name.png"
done

# The placement picture is drawn by a script, which also prints its marker table.
python3 "$src/placement.py" "$src/placement.svg" >"$work/markers.md"
rsvg-convert "$src/placement.svg" -o "$work/placement.png"
convert "$work/placement.png" -background '#F0F0F0' -flatten -strip \
    -define png:exclude-chunks=date,time PNG24:"$here/placement.png"
cat "$work/markers.md"
