#!/usr/bin/python3
"""Writes the suite's folder icons (Windows .ico files, 16 and 32 pixels, 32-bit
colour with alpha) into this folder: one per folder kind of the explorer's
context table, each a folder in the kind's colour with the kind's letters.

Run it again after changing a row; the files it writes are kept in the tree.
"""
import os
import struct

# icon file, folder colour (red, green, blue), letters
ICONS = [
    ("folder_project.ico", (52, 101, 164), "P"),
    ("database.ico", (117, 80, 123), "DB"),
    ("folder_scenarios.ico", (78, 154, 6), "SS"),
    ("folder_enterpises.ico", (92, 53, 102), "E"),
    ("folder_scenario.ico", (115, 210, 22), "S"),
    ("output.ico", (245, 121, 0), "O"),
    ("folder_weather.ico", (114, 159, 207), "W"),
    ("folder_soil.ico", (143, 89, 2), "SL"),
    ("folder_rotation.ico", (196, 160, 0), "R"),
    ("folder_crop.ico", (138, 226, 52), "C"),
    ("folder_management.ico", (204, 0, 0), "M"),
    ("folder_biomatter.ico", (99, 69, 20), "B"),
    ("XXX.ico", (136, 138, 133), "I"),
]

# A 3 by 5 font of the letters used.
FONT = {
    "B": ["110", "101", "110", "101", "110"],
    "C": ["011", "100", "100", "100", "011"],
    "D": ["110", "101", "101", "101", "110"],
    "E": ["111", "100", "110", "100", "111"],
    "I": ["111", "010", "010", "010", "111"],
    "L": ["100", "100", "100", "100", "111"],
    "M": ["101", "111", "111", "101", "101"],
    "O": ["010", "101", "101", "101", "010"],
    "P": ["110", "101", "110", "100", "100"],
    "R": ["110", "101", "110", "101", "101"],
    "S": ["011", "100", "010", "001", "110"],
    "W": ["101", "101", "111", "111", "101"],
}


def pixels(size, colour, letters):
    """Rows of (r, g, b, a) from the top: a folder with a tab and the letters."""
    clear = (0, 0, 0, 0)
    dark = tuple(c * 2 // 3 for c in colour) + (255,)
    body = tuple(colour) + (255,)
    white = (255, 255, 255, 255)
    unit = size / 32.0
    rows = [[clear] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            fx, fy = x / unit, y / unit
            tab = 2 <= fx < 14 and 5 <= fy < 9
            front = 2 <= fx < 30 and 8 <= fy < 28
            if front:
                edge = fx < 3 or fx >= 29 or fy < 9 or fy >= 27
                rows[y][x] = dark if edge else body
            elif tab:
                rows[y][x] = dark
    scale = 2 if size >= 32 else 1
    width = len(letters) * 4 * scale - scale
    left = (size - width) // 2
    top = int(12 * unit)
    for n, letter in enumerate(letters):
        for gy, line in enumerate(FONT[letter]):
            for gx, bit in enumerate(line):
                if bit != "1":
                    continue
                for dy in range(scale):
                    for dx in range(scale):
                        x = left + (n * 4 + gx) * scale + dx
                        y = top + gy * scale + dy
                        if 0 <= x < size and 0 <= y < size:
                            rows[y][x] = white
    return rows


def bitmap(size, rows):
    """The image of one size as an .ico file holds it: a BMP header with twice
    the height, the colours bottom-up as BGRA, then the AND mask."""
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    colours = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    stride = (size + 31) // 32 * 4
    mask = b""
    for row in reversed(rows):
        bits = bytearray(stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    return header + colours + mask


def icon(colour, letters):
    images = [(size, bitmap(size, pixels(size, colour, letters))) for size in (16, 32)]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, data in images)


def main():
    folder = os.path.dirname(os.path.abspath(__file__))
    for name, colour, letters in ICONS:
        with open(os.path.join(folder, name), "wb") as out:
            out.write(icon(colour, letters))


if __name__ == "__main__":
    main()
