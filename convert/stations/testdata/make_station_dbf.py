"""Writes a small dBase III station catalogue (STATIONID, NAME, PROVINCE,
LATDD, LONGDD, ELEV) with the struct module, then reads it back with dbfread
as an independent check. Usage: make_station_dbf.py <output.dbf> [name field]
(the name field's stored name, by default NAME)"""
import struct
import sys

FIELDS = [("STATIONID", "C", 7, 0), ("NAME", "C", 80, 0), ("PROVINCE", "C", 4, 0),
          ("LATDD", "N", 10, 4), ("LONGDD", "N", 10, 4), ("ELEV", "N", 8, 1)]
ROWS = [("1012010", "ABBOTSFORD A", "BC", 49.0250, -122.3600, 58.8),
        ("5010480", "BRANDON A", "MB", 49.9100, -99.9500, 409.3),
        ("7025250", "MONTREAL/PIERRE ELLIOTT TRUDEAU", "QC", 45.4700, -73.7500, 36.0)]


def cell(value, kind, length, decimals):
    if kind == "C":
        return value.ljust(length).encode("latin-1")[:length]
    return ("%*.*f" % (length, decimals, value)).encode("ascii")


def main(path, name_field="NAME"):
    FIELDS[1] = (name_field,) + FIELDS[1][1:]
    record_length = 1 + sum(f[2] for f in FIELDS)
    header_length = 32 + 32 * len(FIELDS) + 1
    out = bytearray(struct.pack("<BBBBIHH20x", 3, 99, 10, 20, len(ROWS), header_length, record_length))
    for name, kind, length, decimals in FIELDS:
        out += struct.pack("<11sc4xBB14x", name.encode(), kind.encode(), length, decimals)
    out += b"\r"
    for row in ROWS:
        out += b" " + b"".join(cell(v, *f[1:]) for v, f in zip(row, FIELDS))
    out += b"\x1a"
    with open(path, "wb") as f:
        f.write(out)
    import dbfread
    table = list(dbfread.DBF(path))
    assert [r["STATIONID"] for r in table] == [r[0] for r in ROWS], table
    assert abs(table[1]["LATDD"] - 49.91) < 1e-9, table[1]


if __name__ == "__main__":
    main(*sys.argv[1:3])
