#!/usr/bin/python3
"""A small dBase III writer with plain struct packing, independent of the
suite's library, for test fixtures; check() reads a table back with
python3-dbfread (Debian package)."""
import struct

import dbfread


def write(path, fields, rows):
    """fields: (name, type b"C"/b"N", length, decimals); rows: lists of values."""
    record_length = 1 + sum(f[2] for f in fields)
    header_length = 32 + 32 * len(fields) + 1
    out = bytearray()
    out += struct.pack("<BBBBIHH20x", 3, 126, 12, 19, len(rows), header_length, record_length)
    for name, kind, length, decimals in fields:
        out += struct.pack("<11sc4xBB14x", name.encode(), kind, length, decimals)
    out += b"\x0d"
    for values in rows:
        out += b" "
        for (name, kind, length, decimals), value in zip(fields, values):
            text = str(value).encode()
            text = text.rjust(length) if kind == b"N" else text.ljust(length)
            out += text[:length]
    out += b"\x1a"
    with open(path, "wb") as f:
        f.write(out)


def check(path, count):
    rows = list(dbfread.DBF(path))
    assert len(rows) == count, (path, rows)
    return rows
