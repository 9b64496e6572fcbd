#!/usr/bin/python3
"""Writes a small Canadian station catalogue as an outside dBase III writer
does (plain struct packing, an end-of-file byte 0x1A after the records), then
reads it back with dbfread to check the table it made.

make_station_catalogue.py <file>            two stations: 3012345 and 1018610
make_station_catalogue.py <file> truncated  the same table cut inside its first record
"""
import struct
import sys

FIELDS = [(b"STATIONID", b"C", 7, 0), (b"NAME", b"C", 80, 0), (b"PROVINCE", b"C", 4, 0),
          (b"LATDD", b"N", 9, 4), (b"LONGDD", b"N", 10, 4), (b"ELEV", b"N", 7, 1)]
ROWS = [
    ("1018610", "COWICHAN LAKE FORESTRY", "BC", 48.8167, -124.1333, 176.8),
    ("3012345", "LETHBRIDGE CDA", "AB", 49.6950, -112.8333, 910.0),
]


def table():
    record_length = 1 + sum(f[2] for f in FIELDS)
    header_length = 32 + 32 * len(FIELDS) + 1
    out = bytearray(struct.pack("<BBBBIHH20x", 3, 99, 10, 20, len(ROWS), header_length, record_length))
    for name, kind, length, decimals in FIELDS:
        out += struct.pack("<11sc4xBB14x", name, kind, length, decimals)
    out += b"\x0d"
    for row in ROWS:
        out += b" "
        for (name, kind, length, decimals), value in zip(FIELDS, row):
            text = f"{value:>{length}.{decimals}f}" if kind == b"N" else value.ljust(length)
            assert len(text) == length
            out += text.encode("ascii")
    return bytes(out + b"\x1a")


def main():
    path = sys.argv[1]
    data = table()
    if len(sys.argv) > 2 and sys.argv[2] == "truncated":
        with open(path, "wb") as f:
            f.write(data[:32 + 32 * len(FIELDS) + 1 + 20])
        return
    with open(path, "wb") as f:
        f.write(data)
    import dbfread
    read = [(r["STATIONID"], r["NAME"], r["PROVINCE"], r["LATDD"], r["LONGDD"], r["ELEV"])
            for r in dbfread.DBF(path)]
    assert read == ROWS, read


if __name__ == "__main__":
    main()
