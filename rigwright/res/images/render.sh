#!/bin/sh
# Renders Rigwright's resource images from their sources in src/ into this folder.
# The build does not run it: the PNGs are committed. Needs rsvg-convert (librsvg2-bin),
# ImageMagick's convert and python3.
# The tool bar strip keeps its transparency (the tool bar control honours alpha); the
# button pictures get the dialog face (#F0F0F0) behind them, because buttons draw
# transparent pixels black (see README.md).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
src=$here/src
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# icon NAME: renders the icon's source to a 16x16 picture in the work folder: either
# src/NAME.svg (drawn as vectors) or src/NAME.txt (drawn pixel by pixel, for the icons
# whose diagonals must stay crisp).
icon() {
    if [ -f "$src/$1.txt" ]; then
        python3 "$src/pixelart.py" "$src/$1.txt" "$work/$1.svg"
        rsvg-convert -w 16 -h 16 "$work/$1.svg" -o "$work/$1.png"
    else
        rsvg-convert -w 16 -h 16 "$src/$1.svg" -o "$work/$1.png"
    fi
}

# save FROM BACKGROUND TO: writes FROM over BACKGROUND ("none" keeps the transparency)
# as a 32-bit RGBA PNG without time stamps, so that re-rendering unchanged sources gives
# identical files.
save() {
    convert "$1" +repage -background "$2" -flatten -strip -define png:exclude-chunks=date,time PNG32:"$3"
}

for name in new-fixture open-fixture save-fixture save-fixture-as add-component remove-component \
            save-thumbnail settings pick-point open-folder lock-closed lock-open; do
    icon "$name"
done

# The tool bar strip: eight 16x16 buttons in one row, in the tool bar resource's order.
convert "$work/new-fixture.png" "$work/open-fixture.png" "$work/save-fixture.png" "$work/save-fixture-as.png" \
    "$work/add-component.png" "$work/remove-component.png" "$work/save-thumbnail.png" "$work/settings.png" \
    +append "$work/toolbar.png"
save "$work/toolbar.png" none "$here/toolbar.png"
for name in pick-point open-folder lock-closed lock-open; do
    save "$work/$name.png" '#F0F0F0' "$here/$name.png"
done

# The placement picture is drawn by a script, which also prints its marker table.
python3 "$src/placement.py" "$src/placement.svg" >"$work/markers.md"
rsvg-convert "$src/placement.svg" -o "$work/placement.png"
save "$work/placement.png" '#F0F0F0' "$here/placement.png"
cat "$work/markers.md"
