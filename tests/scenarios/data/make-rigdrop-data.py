#!/usr/bin/env python3
"""Writes the small fixture libraries of the Rigdrop scenarios (rigdrop-*.scn).

Each library is a Common Documents folder for the scenario's library-folder
command: the fixtures lie in Korvo/fixtures below it. Run it from anywhere;
it rewrites the .smk files next to itself. The thumbnails are copies of a
sample thumbnail.
"""
import os
import shutil
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLE_PNG = os.path.join(HERE, "..", "..", "..", "samples", "library", "Vice 150.png")


def archive_string(text):
    units = text.encode("utf-16-le")
    length = len(units) // 2
    assert length < 255
    return b"\xff\xfe\xff" + bytes([length]) + units


def component(name, placement, x, y, levels):
    data = archive_string(name) + struct.pack("<idd", placement, x, y)
    data += struct.pack("<Q", len(levels)) + b"".join(struct.pack("<i", level) for level in levels)
    return data


def fixture(name, part_name, z_offset, locked, range_min, range_max, components):
    data = struct.pack("<i", 1) + archive_string(name) + archive_string(part_name)
    data += struct.pack("<idBdd", 0, z_offset, 1 if locked else 0, range_min, range_max)
    data += struct.pack("<Q", len(components)) + b"".join(components)
    return data


def write(library, relative, data):
    path = os.path.join(HERE, library, "Korvo", "fixtures", relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    return path


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def single_colour_png(library, name, width, height):
    """A black-and-white PNG of one colour: huge in pixels, tiny on disk."""
    header = struct.pack(">IIBBBBB", width, height, 1, 0, 0, 0, 0)  # 1 bit grey
    row = b"\0" * (1 + (width + 7) // 8)  # filter byte, then the pixels
    packer = zlib.compressobj(9)
    pixels = b"".join(packer.compress(row) for _ in range(height)) + packer.flush()
    data = b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + png_chunk(b"IDAT", pixels) + png_chunk(b"IEND", b"")
    path = os.path.join(HERE, library, "Korvo", "fixtures", name + ".png")
    with open(path, "wb") as f:
        f.write(data)


def thumbnail(library, name):
    path = os.path.join(HERE, library, "Korvo", "fixtures", name + ".png")
    shutil.copyfile(SAMPLE_PNG, path)


jaw = component("Jaw", 1, 10.0, 0.0, [1, 2])
base = component("Base", 5, 0.0, 0.0, [3])

# a and b are fixtures, c.smk is a folder, readme.txt is no fixture file.
write("rigdrop-basic", "a.smk", fixture("a", "vice-a", 12.5, False, 1.5, 100.0, [jaw, base]))
thumbnail("rigdrop-basic", "a")
write("rigdrop-basic", "b.smk", fixture("b", "clamp-b", 7.25, True, 0.0, 40.0, [base]))
write("rigdrop-basic", "c.smk/readme.txt", b"A folder whose name ends in .smk.\n")
write("rigdrop-basic", "readme.txt", b"Not a fixture file.\n")

# damaged: cut inside its second component, after a whole first one. Its part
# name reaches outside the parts folder, so that placing the half-read record
# would show the refusal. good: a fixture that reads.
whole = fixture("damaged", "..\\outside", 3.0, False, 2.0, 20.0, [jaw, base])
write("rigdrop-damaged", "damaged.smk", whole[: len(whole) - 6])
write("rigdrop-damaged", "good.smk", fixture("good", "good-part", 4.0, False, 5.0, 50.0, [base]))

# Part names that leave the parts folder; one fixture without components.
write("rigdrop-unsafe", "drive.smk", fixture("drive", "C:\\parts\\vice", 0.0, False, 0.0, 10.0, [base]))
write("rigdrop-unsafe", "parent.smk", fixture("parent", "..\\vice", 0.0, False, 0.0, 10.0, [jaw]))
write("rigdrop-unsafe", "share.smk", fixture("share", "\\\\server\\share\\vice", 0.0, False, 0.0, 10.0, [jaw]))
write("rigdrop-unsafe", "unplaceable.smk", fixture("unplaceable", "..\\vice", 0.0, False, 0.0, 10.0, []))

# Copied into the build tree before its scenario, which deletes second.smk
# while the dialog is open. first's part name is refused when placed, which
# shows which fixture Apply places.
write("rigdrop-deleted", "first.smk", fixture("first", "..\\first-part", 1.0, True, 1.0, 2.0, [base]))
write("rigdrop-deleted", "second.smk", fixture("second", "second-part", 9.0, False, 3.0, 4.0, [base]))
thumbnail("rigdrop-deleted", "second")

# No fixture file at all.
write("rigdrop-empty", "readme.txt", b"No fixture files here.\n")

# Hostile entries, copied into the build tree before their scenarios, where
# the copy gains aux.smk, a fixture file whose base name is a Windows device
# name (never opened; such a file cannot be checked out on Windows, so it is
# not kept here). serial names the device COM1 as its part.
# nan, inf and far carry Z offsets that are not numbers, infinite and out of
# range. good has a thumbnail, to show that the preview is cleared after it.
write("rigdrop-hostile", "serial.smk", fixture("serial", "COM1", 0.0, False, 0.0, 10.0, [base]))
write("rigdrop-hostile", "nan.smk", fixture("nan", "good-part", float("nan"), False, 0.0, 10.0, [base]))
write("rigdrop-hostile", "inf.smk", fixture("inf", "good-part", float("-inf"), True, 0.0, 10.0, [base]))
write("rigdrop-hostile", "far.smk", fixture("far", "good-part", 5000.0, False, 0.0, 10.0, [base]))
write("rigdrop-hostile", "good.smk", fixture("good", "good-part", 4.0, False, 5.0, 50.0, [base]))
thumbnail("rigdrop-hostile", "good")

# huge's thumbnail is 20000 x 20000 pixels (1.6 GB decoded, 48 KB on
# disk), which the preview does not decode; normal's is the sample's.
write("rigdrop-huge", "huge.smk", fixture("huge", "huge-part", 1.0, False, 0.0, 10.0, [base]))
single_colour_png("rigdrop-huge", "huge", 20000, 20000)
write("rigdrop-huge", "normal.smk", fixture("normal", "normal-part", 2.0, False, 0.0, 20.0, [base]))
thumbnail("rigdrop-huge", "normal")

# Names for the list's width: one of 40 characters fits, a longer one scrolls.
FORTY = "Strap clamps M12 for pallet 2, station 4"
LONG = "Vice 150 with soft jaws and a parallel set for thin plates on the second machine"
assert len(FORTY) == 40 and len(LONG) > 60
write("rigdrop-forty", FORTY + ".smk", fixture("forty", "clamp", 0.0, False, 0.0, 10.0, [base]))
write("rigdrop-long", LONG + ".smk", fixture("long", "vice", 0.0, False, 0.0, 10.0, [base]))
write("rigdrop-long", "short.smk", fixture("short", "vice", 0.0, False, 0.0, 10.0, [base]))

# Finding the fixture that fits a 100 x 60 block stock (60 across at 0
# degrees, 100 at 90) or a round stock of diameter 40: Vice 100 holds the
# block either way, Vise long only quarter-turned, Jaw 70 and Tiny vice never;
# Clamp M12 has no range; damaged and the folder Old jaws.smk cannot be read.
write("rigdrop-finder", "Vice 100.smk", fixture("Vice 100", "vice-100", 10.0, False, 40.0, 100.0, [jaw, base]))
write("rigdrop-finder", "Vice 150.smk", fixture("Vice 150", "vice-150", 15.0, False, 10.0, 150.0, [jaw, base]))
write("rigdrop-finder", "Vise long.smk", fixture("Vise long", "vise-long", 20.0, False, 90.0, 200.0, [jaw]))
write("rigdrop-finder", "Jaw 70.smk", fixture("Jaw 70", "jaw-70", 0.0, False, 70.0, 90.0, [jaw]))
write("rigdrop-finder", "Tiny vice.smk", fixture("Tiny vice", "tiny-vice", 0.0, False, 5.0, 30.0, [jaw]))
write("rigdrop-finder", "Clamp M12.smk", fixture("Clamp M12", "clamp-m12", 0.0, False, 0.0, 0.0, [base]))
write("rigdrop-finder", "damaged.smk", whole[: len(whole) - 6])
write("rigdrop-finder", "Old jaws.smk/readme.txt", b"A folder whose name ends in .smk.\n")

# A library as a shop might have it, for the screenshot of the filter and the
# stock check (rigdrop-finder-screenshot.scn). Vice 150.png, the thumbnail
# Rigwright captured in the demonstration, is kept there as it is.
SHOWCASE = [
    ("Angle plate 90", 0.0, 0.0), ("Clamp M12 strap", 0.0, 40.0), ("Clamp M16 strap", 0.0, 60.0),
    ("Machine vice 125", 0.0, 125.0), ("Self-centring vice 80", 5.0, 80.0), ("Sub plate 400x300", 0.0, 0.0),
    ("Toe clamp set", 0.0, 30.0), ("Vice 100 soft jaws", 20.0, 100.0), ("Vice 150", 10.0, 150.0),
    ("Vice 150 long jaws", 80.0, 220.0), ("Vice 200", 110.0, 200.0), ("Vice 50 precision", 0.0, 50.0),
    ("Zero-point vice 125", 40.0, 125.0),
]
for name, low, high in SHOWCASE:
    write("rigdrop-showcase", name + ".smk", fixture(name, name, 55.0, False, low, high, [jaw, base]))
write("rigdrop-showcase", "Vice 75 old.smk", whole[: len(whole) - 6])
