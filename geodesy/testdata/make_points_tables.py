#!/usr/bin/python3
"""Writes the dBase III points tables of the geodesy tests with plain struct
packing (independent of the library), and checks that python3-dbfread
(Debian package) reads them back.

points_lat_y.dbf: ID C 6, LAT_Y N 9.4, LONG_X N 10.4, ELEV N 6.0; four rows,
the third repeating the position of the first, the fourth without a position.
points_iso.dbf: ID C 4, ISO6709 C 20; two rows.
"""
import struct

import dbfread


def write(path, fields, rows):
    record_length = 1 + sum(f[2] for f in fields)
    header_length = 32 + 32 * len(fields) + 1
    out = bytearray()
    out += struct.pack("<BBBBIHH20x", 3, 124, 6, 30, len(rows), header_length, record_length)
    for name, kind, length, decimals in fields:
        out += struct.pack("<11sc4xBB14x", name, kind, length, decimals)
    out += b"\x0d"
    for values in rows:
        out += b" "
        for (name, kind, length, decimals), value in zip(fields, values):
            text = value.rjust(length) if kind == b"N" else value.ljust(length)
            out += text[:length]
    out += b"\x1a"
    with open(path, "wb") as f:
        f.write(out)


write("points_lat_y.dbf",
      [(b"ID", b"C", 6, 0), (b"LAT_Y", b"N", 9, 4), (b"LONG_X", b"N", 10, 4), (b"ELEV", b"N", 6, 0)],
      [[b"A1", b"46.7300", b"-117.1700", b"766"],
       [b"B2", b"47.2500", b"-116.7500", b"800"],
       [b"C3", b"46.7300", b"-117.1700", b"770"],
       [b"D4", b"", b"", b""]])
write("points_iso.dbf", [(b"ID", b"C", 4, 0), (b"ISO6709", b"C", 20, 0)],
      [[b"P1", b"+46.73-117.17/"], [b"P2", b"+47.25-116.75/"]])

rows = list(dbfread.DBF("points_lat_y.dbf"))
assert [r["ID"] for r in rows] == ["A1", "B2", "C3", "D4"], rows
assert rows[1]["LAT_Y"] == 47.25 and rows[1]["LONG_X"] == -116.75, rows
assert rows[3]["LAT_Y"] is None, rows
rows = list(dbfread.DBF("points_iso.dbf"))
assert [r["ISO6709"] for r in rows] == ["+46.73-117.17/", "+47.25-116.75/"], rows
