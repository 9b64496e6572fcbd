#!/usr/bin/python3
"""Writes the dBase III tables that the indexed dBase source tests search,
with plain struct packing (independent of the library), then reads each back
with python3-dbfread to check it.

components.dbf  POLY_ID N 9, CMP N 3, NAME C 8: polygon and component keys,
                components 1, 2 and 4 for polygon 10, a repeated pair (10, 2)
layers.dbf      SOIL_ID C 8, LAYER N 2, DEPTH N 5.1: text and layer keys,
                keys differing only in case, a prefix, a byte above 0x7F
samples.dbf     CODE N 4, GROUP N 4: code 7 in records 2 and 5
identifiers.dbf STATIONID C 7, NAME C 8: text keys, "A" in records 2 and 4,
                a key differing only in case, a blank key, a numeric text
empty.dbf       CODE N 4, GROUP N 4 without records
"""
import struct

import dbfread

TABLES = {
    "components.dbf": (
        [(b"POLY_ID", b"N", 9, 0), (b"CMP", b"N", 3, 0), (b"NAME", b"C", 8, 0)],
        [(10, 1, b"a"), (10, 2, b"b"), (11, 1, b"c"), (10, 4, b"d"), (11, 3, b"e"), (10, 2, b"dup"),
         (-5, 1, b"neg")],
    ),
    "layers.dbf": (
        [(b"SOIL_ID", b"C", 8, 0), (b"LAYER", b"N", 2, 0), (b"DEPTH", b"N", 5, 1)],
        [(b"ABC", 1, 10.0), (b"ABC", 2, 20.0), (b"abc", 1, 99.0), (b"ABC", 3, 40.0), (b"AB", 1, 5.0),
         (b"\xc4B", 1, 7.5)],
    ),
    "samples.dbf": (
        [(b"CODE", b"N", 4, 0), (b"GROUP", b"N", 4, 0)],
        [(1, 10), (7, 20), (3, 20), (4, 30), (7, 40)],
    ),
    "identifiers.dbf": (
        [(b"STATIONID", b"C", 7, 0), (b"NAME", b"C", 8, 0)],
        [(b"5010480", b"brandon"), (b"A", b"first"), (b"a", b"lower"), (b"A", b"second"), (b"", b"blank"),
         (b"12", b"twelve")],
    ),
    "empty.dbf": ([(b"CODE", b"N", 4, 0), (b"GROUP", b"N", 4, 0)], []),
}


def field_text(value, kind, length, decimals):
    if kind == b"N":
        text = ("%.*f" % (decimals, value)).encode("ascii")
        return text.rjust(length)
    return value.ljust(length)


def write_table(name, fields, rows):
    record_length = 1 + sum(f[2] for f in fields)
    header_length = 32 + 32 * len(fields) + 1
    out = bytearray(struct.pack("<BBBBIHH20x", 3, 126, 1, 15, len(rows), header_length, record_length))
    for field_name, kind, length, decimals in fields:
        out += struct.pack("<11sc4xBB14x", field_name, kind, length, decimals)
    out += b"\x0d"
    for row in rows:
        out += b" "
        for (field_name, kind, length, decimals), value in zip(fields, row):
            out += field_text(value, kind, length, decimals)
    out += b"\x1a"
    with open(name, "wb") as f:
        f.write(out)


def check_table(name, fields, rows):
    table = dbfread.DBF(name, load=True, encoding="latin-1")
    assert table.field_names == [f[0].decode() for f in fields], table.field_names
    assert len(table.records) == len(rows), name
    for record, row in zip(table.records, rows):
        for value, expected in zip(record.values(), row):
            if isinstance(expected, bytes):
                expected = expected.decode("latin-1")
            assert value == expected, (name, value, expected)


def main():
    for name, (fields, rows) in TABLES.items():
        write_table(name, fields, rows)
        check_table(name, fields, rows)


if __name__ == "__main__":
    main()
