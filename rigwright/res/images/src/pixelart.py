#!/usr/bin/env python3
"""Turns a pixel-art icon (NAME.txt) into an SVG of 1-pixel squares, crisp at 1:1.

The text file holds '#' comment lines, then one "C=#RRGGBB" line per colour letter,
an empty line, and the grid: one row of letters per pixel row, '.' for transparent.

Usage: pixelart.py NAME.txt OUT.svg
"""
import sys


def main():
    lines = open(sys.argv[1], encoding="utf-8").read().splitlines()
    lines = [line for line in lines if not line.startswith("#")]
    blank = lines.index("")
    palette = dict(line.split("=") for line in lines[:blank])
    rows = [row for row in lines[blank + 1:] if row]
    width, height = max(len(row) for row in rows), len(rows)
    unknown = {c for row in rows for c in row} - set(palette) - {"."}
    if unknown:
        sys.exit(f"{sys.argv[1]}: letters without a colour: {''.join(sorted(unknown))}")
    paths = []
    for letter, colour in palette.items():
        runs = []
        for y, row in enumerate(rows):
            x = 0
            while x < len(row):
                if row[x] != letter:
                    x += 1
                    continue
                start = x
                while x < len(row) and row[x] == letter:
                    x += 1
                runs.append(f"M{start} {y}h{x - start}v1h-{x - start}z")
        if runs:
            paths.append(f'  <path fill="{colour}" d="{"".join(runs)}"/>')
    with open(sys.argv[2], "w", encoding="utf-8") as out:
        out.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
                  f'viewBox="0 0 {width} {height}">\n' + "\n".join(paths) + "\n</svg>\n")


if __name__ == "__main__":
    main()
