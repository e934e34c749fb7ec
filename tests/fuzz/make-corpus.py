#!/usr/bin/env python3
"""Writes the seed corpus of the fixture reader fuzzer into corpus/.

The files are committed; run this only to change them. Each is a fixture file
in the layout the plug-ins write and read (little-endian values, archive
strings), or a deliberately damaged one.
"""
import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent


def wide(text: str) -> bytes:
    units = text.encode("utf-16-le")
    length = len(units) // 2
    if length < 0xFF:
        size = struct.pack("<B", length)
    elif length < 0xFFFE:
        size = b"\xff" + struct.pack("<H", length)
    else:
        size = b"\xff\xff\xff" + struct.pack("<I", length)
    return b"\xff\xfe\xff" + size + units


def narrow(raw: bytes) -> bytes:
    if len(raw) < 0xFF:
        return struct.pack("<B", len(raw)) + raw
    assert len(raw) < 0xFFFE
    return b"\xff" + struct.pack("<H", len(raw)) + raw


def component(name: bytes, placement=5, x=0.0, y=0.0, levels=()) -> bytes:
    out = name + struct.pack("<idd", placement, x, y) + struct.pack("<Q", len(levels))
    return out + b"".join(struct.pack("<i", level) for level in levels)


def fixture(name: bytes, part: bytes, components=(), version=1, reserved=0, z_offset=0.0, locked=0,
            range_min=0.0, range_max=0.0) -> bytes:
    out = struct.pack("<i", version) + name + part
    out += struct.pack("<idBdd", reserved, z_offset, locked, range_min, range_max)
    out += struct.pack("<Q", len(components))
    return out + b"".join(components)


def main() -> None:
    corpus = HERE / "corpus"
    corpus.mkdir(exist_ok=True)
    c_component = component(wide("C"), 5, 1.0, 2.0, (1, 2))
    assert len(c_component) == 42
    files = {
        # Name A, part name B, all numbers 0, no components.
        "empty-fixture.smk": fixture(wide("A"), wide("B")),
        # The same with one component C: placement 5, point (1, 2), levels 1 and 2.
        "one-component.smk": fixture(wide("A"), wide("B"), [c_component]),
        # Narrow strings: short ones with Windows-1252 bytes, a long one with
        # the FF + uint16 length form, and a narrow component name.
        "narrow-strings.smk": fixture(
            narrow(b"Vice \x80 \xe9"), narrow(b"P" * 300),
            [component(narrow(b"Jaw"), 0, -1.5, 3.25, (7,)), component(narrow(b""), 9, 0.0, 0.0, ())]),
        # A 255-character name takes the FF + uint16 length form.
        "long-name.smk": fixture(wide("N" * 255), wide("plate_1"), [component(wide("Clamp 1"), 3, 10.0, 20.0, (5, 6, 7))]),
        # Unusual values that must survive: version 7, reserved, locked byte 2,
        # a NaN offset, non-ASCII and a surrogate pair in the names.
        "odd-values.smk": fixture(
            wide("Spannfutter \u00e4\u00df"), wide("\U0001F527 vise"),
            [component(wide("Component 1"), -1, -0.0, 1e300, (2147483647, -2147483648, 0)),
             component(wide("Component 2"), 2147483647, 5.0, 6.0, (1,) * 4)],
            version=7, reserved=0x12345678, z_offset=float("nan"), locked=2, range_min=-10.0, range_max=10.0),
        # Cut inside the last component entry.
        "truncated.smk": fixture(wide("A"), wide("B"), [c_component, c_component])[:-3],
    }
    for name, data in files.items():
        (corpus / name).write_bytes(data)
        print(f"{name}: {len(data)} bytes")


if __name__ == "__main__":
    main()
