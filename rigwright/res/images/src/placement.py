#!/usr/bin/env python3
"""Draws the placement picture (placement.svg) and prints where its ten markers lie.

The picture shows a stock block in cabinet-oblique view: the front face is drawn true
(its edges horizontal and vertical, so they stay crisp), the depth recedes up and to the
right at about 34 degrees. The dialog lays ten radio buttons over the markers; the marker
order is the placement code order:
  0 top face centre, 1 top edge front, 2 top edge right, 3 top edge back, 4 top edge left,
  5 bottom face centre, 6 bottom edge front, 7 bottom edge right, 8 bottom edge back,
  9 bottom edge left.
"front" is the face towards the viewer (-Y), "right" the +X face, "back" +Y, "left" -X.

Usage: placement.py OUT.svg  (prints the marker table as Markdown rows on stdout)
"""
import sys

WIDTH, HEIGHT = 200, 150
# A light panel with a thin frame rather than the dialog face: the face is #F0F0F0 on
# Windows but #F5F5F5 under Wine, and a picture must be opaque (a static control shows
# transparent pixels black), so any flat face colour would show as a faint rectangle on
# one of them. The radio buttons are drawn transparent over the panel.
PANEL, FRAME = "#FAFBFC", "#C3CAD3"

# The block: front face A x H pixels, depth vector (DX, DY) on screen. All even, so that
# every edge midpoint lands on a pixel centre.
A, H, DX, DY = 118, 70, 44, -30
LEFT = (WIDTH - (A + DX)) // 2 + 0.5   # +0.5: 1-pixel lines on pixel centres
TOP = (HEIGHT - (H - DY)) // 2 - DY + 0.5

EDGE, HIDDEN = "#2F5E93", "#7F9CC0"
FACE_TOP, FACE_FRONT, FACE_RIGHT = "#D9E6F4", "#AFC8E6", "#8FB1DA"
MARKER = "#1D4A80"


def project(x, y, z):
    """Screen point of block point (x, y, z), each 0..1 across the block's width, depth, height."""
    return (LEFT + A * x + DX * y, TOP + H * (1 - z) + DY * y)


def polygon(points, fill):
    coords = " ".join(f"{px:g},{py:g}" for px, py in (project(*p) for p in points))
    return f'<polygon points="{coords}" fill="{fill}"/>'


def line(p, q, colour, dashed=False):
    (x1, y1), (x2, y2) = project(*p), project(*q)
    dash = ' stroke-dasharray="3 2"' if dashed else ""
    return f'<line x1="{x1:g}" y1="{y1:g}" x2="{x2:g}" y2="{y2:g}" stroke="{colour}"{dash}/>'


# (x, y, z) of the ten markers, in placement code order.
MARKERS = [
    (0.5, 0.5, 1), (0.5, 0, 1), (1, 0.5, 1), (0.5, 1, 1), (0, 0.5, 1),
    (0.5, 0.5, 0), (0.5, 0, 0), (1, 0.5, 0), (0.5, 1, 0), (0, 0.5, 0),
]
NAMES = [
    "top face centre", "top edge, front", "top edge, right", "top edge, back", "top edge, left",
    "bottom face centre", "bottom edge, front", "bottom edge, right", "bottom edge, back", "bottom edge, left",
]


def axis_hint():
    """Small X / Y / Z arrows in the free bottom-right corner, along the block's own directions."""
    ox, oy = 164.5, 141.5
    parts = []
    for (ex, ey), letter in (((18, 0), "X"), ((11, -7.5), "Y"), ((0, -18), "Z")):
        tip = (ox + ex, oy + ey)
        length = (ex * ex + ey * ey) ** 0.5
        ux, uy = ex / length, ey / length
        head = [(tip[0] + 1.5 * ux, tip[1] + 1.5 * uy),
                (tip[0] - 4 * ux - 2.5 * uy, tip[1] - 4 * uy + 2.5 * ux),
                (tip[0] - 4 * ux + 2.5 * uy, tip[1] - 4 * uy - 2.5 * ux)]
        parts.append(f'<line x1="{ox}" y1="{oy}" x2="{tip[0]:g}" y2="{tip[1]:g}" stroke="#5F6B7A"/>')
        parts.append('<polygon points="' + " ".join(f"{hx:.2f},{hy:.2f}" for hx, hy in head)
                     + '" fill="#5F6B7A"/>')
        parts.append(letter_path(letter, *LETTER_AT[letter]))
    return parts


# Top-left pixel of each 5x7 axis letter.
LETTER_AT = {"X": (186, 138), "Y": (178, 125), "Z": (156, 121)}


def letter_path(letter, x, y):
    """A 5x7-pixel capital drawn with 1-pixel strokes (no font needed)."""
    strokes = {
        "X": f"M{x} {y}l5 7M{x + 5} {y}l-5 7",
        "Y": f"M{x} {y}l2.5 3.5l2.5-3.5M{x + 2.5} {y + 3.5}v3.5",
        "Z": f"M{x} {y + 0.5}h5l-5 6h5",
    }[letter]
    return f'<path d="{strokes}" fill="none" stroke="#3C4A5C" stroke-width="1.1"/>'


def svg():
    body = [f'<rect x="0.5" y="0.5" width="{WIDTH - 1}" height="{HEIGHT - 1}" fill="{PANEL}" stroke="{FRAME}"/>']
    # Faces, lightly tinted so that the hidden edges and markers read through them.
    body.append(polygon([(0, 0, 1), (1, 0, 1), (1, 1, 1), (0, 1, 1)], FACE_TOP))
    body.append(polygon([(0, 0, 0), (1, 0, 0), (1, 0, 1), (0, 0, 1)], FACE_FRONT))
    body.append(polygon([(1, 0, 0), (1, 1, 0), (1, 1, 1), (1, 0, 1)], FACE_RIGHT))
    # Hidden edges: the three that meet at the back bottom left corner.
    hidden = (0, 1, 0)
    for end in ((1, 1, 0), (0, 0, 0), (0, 1, 1)):
        body.append(line(hidden, end, HIDDEN, dashed=True))
    # Visible edges.
    visible = [((0, 0, 0), (1, 0, 0)), ((1, 0, 0), (1, 0, 1)), ((1, 0, 1), (0, 0, 1)), ((0, 0, 1), (0, 0, 0)),
               ((1, 0, 0), (1, 1, 0)), ((1, 1, 0), (1, 1, 1)), ((1, 0, 1), (1, 1, 1)),
               ((1, 1, 1), (0, 1, 1)), ((0, 1, 1), (0, 0, 1))]
    for p, q in visible:
        body.append(line(p, q, EDGE))
    # Hidden face centre: dashed diagonals of the bottom face lead the eye to it; the top
    # face gets the same diagonals, faintly, for symmetry.
    for z, colour in ((0, HIDDEN), (1, "#9DB6D6")):
        body.append(line((0, 0, z), (1, 1, z), colour, dashed=True))
        body.append(line((1, 0, z), (0, 1, z), colour, dashed=True))
    for m in MARKERS:
        px, py = project(*m)
        body.append(f'<circle cx="{px:g}" cy="{py:g}" r="2.5" fill="{MARKER}"/>')
    body.extend(axis_hint())
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" '
            f'viewBox="0 0 {WIDTH} {HEIGHT}">\n  <!-- Generated by placement.py: edit that, not this. -->\n  '
            + "\n  ".join(body) + "\n</svg>\n")


def mul_div(value, numerator, denominator):
    """MapDialogRect's rounding: MulDiv, halves away from zero (values here are positive)."""
    return (value * numerator * 2 + denominator) // (denominator * 2)


def radio_origin(pixel, base_unit, per_unit, centre_offset):
    """Dialog units of a radio button's left (or top) edge, relative to the picture's, that
    put the centre of its circle, centre_offset pixels in from that edge, nearest to the
    centre of pixel."""
    return min(range(200), key=lambda units: abs(mul_div(units, base_unit, per_unit) + centre_offset
                                                - (pixel + 0.5)))


# Per platform: the horizontal base unit in pixels (the vertical one is 13 on both) and
# where the circle's centre lies in an 8 DLU high control. Wine (measured): a 12-pixel
# circle from the control's pixel 1, so its centre is 7 pixels in both ways. Windows
# (Tahoma 8 pt at 96 dpi, assumed): a 13-pixel circle from pixel 0, centre 6.5 pixels in.
PLATFORMS = ((7, 7), (6, 6.5))


def main():
    with open(sys.argv[1], "w", encoding="utf-8") as out:
        out.write(svg())
    print("| Code | Position | Centre (px) | Wine: radio x, y (DLU) | Windows: radio x, y (DLU) |")
    print("|---|---|---|---|---|")
    for code, (m, name) in enumerate(zip(MARKERS, NAMES)):
        px, py = (int(c) for c in project(*m))
        cells = [f"{radio_origin(px, base_x, 4, centre)}, {radio_origin(py, 13, 8, centre)}"
                 for base_x, centre in PLATFORMS]
        print(f"| {code} | {name} | {px}, {py} | {cells[0]} | {cells[1]} |")


if __name__ == "__main__":
    main()
