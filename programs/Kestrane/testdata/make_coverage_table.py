#!/usr/bin/python3
"""Writes coverage.dbf, a polygon attribute table of three polygons made
independently of the library (plain struct packing), dBase III as GIS
programs write it. Fields: CELL_ID N 6.0, MUID C 8, SOIL C 12."""
import struct

FIELDS = [(b"CELL_ID", b"N", 6, 0), (b"MUID", b"C", 8, 0), (b"SOIL", b"C", 12, 0)]
ROWS = [[b"     1", b"WA001", b"deep.sil"], [b"     2", b"WA002", b"sandy.sil"], [b"     3", b"WA001", b"deep.sil"]]


def main():
    record_length = 1 + sum(f[2] for f in FIELDS)
    header_length = 32 + 32 * len(FIELDS) + 1
    out = bytearray(struct.pack("<BBBBIHH20x", 3, 124, 6, 30, len(ROWS), header_length, record_length))
    for name, kind, length, decimals in FIELDS:
        out += struct.pack("<11sc4xBB14x", name, kind, length, decimals)
    out += b"\x0d"
    for values in ROWS:
        out += b" "
        for (name, kind, length, decimals), value in zip(FIELDS, values):
            out += value.ljust(length)[:length]
    out += b"\x1a"
    with open("coverage.dbf", "wb") as table:
        table.write(out)


if __name__ == "__main__":
    main()
