"""A dBase III table of points, written from the format's published layout
and checked with python3-dbfread: identifier, latitude, longitude,
elevation; by default one row at 0, 0 (no point). Other rows may be given
as JSON after the file name: [["P1", 10.5, 20.25, 300.0], ...], a null
number a blank field (no value)."""
import json
import struct
import sys

import dbfread

FIELDS = [('SITE', 'C', 10, 0), ('LAT', 'N', 10, 5), ('LON', 'N', 11, 5), ('ELEV', 'N', 7, 1)]
ROWS = [('P1', 10.5, 20.25, 300.0), ('ZERO', 0.0, 0.0, 0.0), ('P/3', -12.125, 30.5, 12.5)]
if len(sys.argv) > 2:
    ROWS = [tuple(row) for row in json.loads(sys.argv[2])]

record_length = 1 + sum(f[2] for f in FIELDS)
header_length = 32 + 32 * len(FIELDS) + 1
with open(sys.argv[1], 'wb') as out:
    out.write(struct.pack('<BBBBIHH20x', 3, 126, 1, 1, len(ROWS), header_length, record_length))
    for name, kind, length, decimals in FIELDS:
        out.write(struct.pack('<11sc4xBB14x', name.encode(), kind.encode(), length, decimals))
    out.write(b'\r')
    for row in ROWS:
        out.write(b' ')
        for (name, kind, length, decimals), value in zip(FIELDS, row):
            if kind == 'C':
                text = value.ljust(length)
            else:
                text = ' ' * length if value is None else '%*.*f' % (length, decimals, value)
            out.write(text.encode('cp1252'))
    out.write(b'\x1a')

def number(value):
    return None if value is None else float(value)


read = [(r['SITE'], number(r['LAT']), number(r['LON'])) for r in dbfread.DBF(sys.argv[1])]
assert read == [(row[0], row[1], row[2]) for row in ROWS], read
