#!/usr/bin/python3
"""Writes stations.dbf, a dBase III table made independently of the library
(plain struct packing), as an outside writer would: with an end-of-file byte
0x1A after the last record, a deleted record and a field name holding ",".

Fields: NAME C 12, LAT N 8.3, ELEV N 5.0, ACTIVE L, SINCE D, "LON,X" N 9.3.
"""
import struct

FIELDS = [(b"NAME", b"C", 12, 0), (b"LAT", b"N", 8, 3), (b"ELEV", b"N", 5, 0),
          (b"ACTIVE", b"L", 1, 0), (b"SINCE", b"D", 8, 0), (b"LON,X", b"N", 9, 3)]
ROWS = [
    (b" ", [b"Pullman", b"  46.730", b"  766", b"T", b"19980415", b"-117.180"]),
    (b"*", [b"Removed", b"   1.000", b"    1", b"F", b"20000101", b"    1.000"]),
    (b" ", [b"Tromso", b"  69.650", b"  100", b"f", b"20240229", b"   18.960"]),
]


def main():
    record_length = 1 + sum(f[2] for f in FIELDS)
    header_length = 32 + 32 * len(FIELDS) + 1
    out = bytearray()
    out += struct.pack("<BBBBIHH20x", 3, 124, 6, 30, len(ROWS), header_length, record_length)
    for name, kind, length, decimals in FIELDS:
        out += struct.pack("<11sc4xBB14x", name, kind, length, decimals)
    out += b"\x0d"
    for flag, values in ROWS:
        out += flag
        for (name, kind, length, decimals), value in zip(FIELDS, values):
            out += value.ljust(length)[:length]
    out += b"\x1a"
    with open("stations.dbf", "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
