#!/usr/bin/python3
"""dBase III tables for the state soil survey tests, written with struct.

make_statsgo.py statsgo <folder>   WA/SPATIAL/COMP.dbf and LAYER.dbf in <folder>
make_statsgo.py points <file.dbf> [MUKEY LAT LON]...   a points table
make_statsgo.py points_keyed <key field> <file.dbf> [MUKEY LAT LON]...   the same, its key field named as given
make_statsgo.py soils_table <file.dbf>   a table of aggregated soils keyed by MUID: rows WA004 and WA001, blank
make_statsgo.py table <file.dbf>   MUID (C 7), SEQNUM (N 3): three rows, the
                                   second deleted, the third with a leading blank
"""
import datetime
import os
import struct
import sys


def write_dbf(path, fields, rows, deleted=()):
    """fields: (name, type, length, decimals); rows: tuples of values."""
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    record_length = 1 + sum(f[2] for f in fields)
    header_length = 32 * len(fields) + 33
    today = datetime.date(2024, 5, 17)
    out = bytearray(struct.pack('<BBBBIHH20x', 3, today.year - 1900, today.month, today.day, len(rows),
                                header_length, record_length))
    for name, kind, length, decimals in fields:
        out += struct.pack('<11sc4xBB14x', name.encode('ascii'), kind.encode('ascii'), length, decimals)
    out += b'\r'
    for number, row in enumerate(rows, start=1):
        out += b'*' if number in deleted else b' '
        for (name, kind, length, decimals), value in zip(fields, row):
            if kind == 'N':
                text = '' if value is None else (('%.*f' % (decimals, value)) if decimals else str(value))
                out += text.rjust(length).encode('ascii')
            else:
                out += str(value).ljust(length)[:length].encode('ascii')
    out += b'\x1a'
    with open(path, 'wb') as f:
        f.write(out)


COMP_FIELDS = [('STSSAID', 'C', 5, 0), ('MUID', 'C', 7, 0), ('SEQNUM', 'N', 2, 0), ('MUIDSEQNUM', 'C', 9, 0),
               ('S5ID', 'C', 6, 0), ('MUSYM', 'C', 4, 0), ('COMPNAME', 'C', 30, 0), ('COMPPCT', 'N', 3, 0),
               ('SLOPEL', 'N', 3, 0), ('SLOPEH', 'N', 3, 0), ('SURFTEX', 'C', 8, 0), ('OTHERPH', 'C', 40, 0),
               ('COMPKIND', 'C', 20, 0), ('HYDGRP', 'C', 3, 0), ('CLNIRR', 'C', 1, 0), ('CLIRR', 'C', 1, 0),
               ('SCLNIRR', 'C', 2, 0), ('SCLIRR', 'C', 2, 0), ('PRIMFML', 'C', 1, 0)]


def comp(muid, seq, name, pct, kind, hydgrp='B', clnirr='2', clirr='3', slopes=(2, 8), surftex='GR-SIL'):
    return ('WA001', muid, seq, '%s%02d' % (muid, seq), 'WA0001', '1', name, pct, slopes[0], slopes[1], surftex,
            '', kind, hydgrp, clnirr, clirr, clnirr + 'e', clirr + 'w', '1')


LAYER_NUMBERS = ['INCH10L', 'INCH10H', 'INCH3L', 'INCH3H', 'NO4L', 'NO4H', 'NO10L', 'NO10H', 'NO40L', 'NO40H',
                 'NO200L', 'NO200H', 'CLAYL', 'CLAYH', 'LLL', 'LLH', 'PIL', 'PIH']
LAYER_FIELDS = ([('STSSAID', 'C', 5, 0), ('MUID', 'C', 7, 0), ('SEQNUM', 'N', 2, 0), ('MUIDSEQNUM', 'C', 9, 0),
                 ('S5ID', 'C', 6, 0), ('LAYERNUM', 'N', 2, 0), ('LAYERID', 'N', 2, 0), ('LAYDEPL', 'N', 3, 0),
                 ('LAYDEPH', 'N', 3, 0), ('TEXTURE1', 'C', 8, 0), ('TEXTURE2', 'C', 8, 0), ('TEXTURE3', 'C', 8, 0),
                 ('KFACT', 'N', 5, 2), ('KFFACT', 'N', 5, 2), ('TFACT', 'C', 3, 0), ('WEG', 'C', 2, 0)] +
                [(name, 'N', 3, 0) for name in LAYER_NUMBERS] +
                [('AWCL', 'N', 5, 2), ('AWCH', 'N', 5, 2), ('BDL', 'N', 5, 2), ('BDH', 'N', 5, 2), ('OML', 'N', 5, 2),
                 ('OMH', 'N', 5, 2), ('PHL', 'N', 4, 1), ('PHH', 'N', 4, 1), ('CECL', 'N', 5, 1),
                 ('CECH', 'N', 5, 1), ('CACO3L', 'N', 3, 0), ('CACO3H', 'N', 3, 0), ('SHRINKSW', 'C', 9, 0)])


def layer(muid, seq, number, top, bottom, texture, clay=(0, 0), bd=(1.3, 1.5), om=(1.0, 3.0), ph=(6.0, 7.0),
          cec=(10.0, 20.0), shrink='LOW', weg='5'):
    sieves = [100, 100, 95, 100, 90, 95, 85, 90, 70, 80, 50, 60]
    return (('WA001', muid, seq, '%s%02d' % (muid, seq), 'WA0001', number, number, top, bottom, texture, '', '',
             0.37, 0.43, '5', weg) + tuple(sieves) + (clay[0], clay[1], 25, 35, 2, 8) +
            (0.15, 0.19, bd[0], bd[1], om[0], om[1], ph[0], ph[1], cec[0], cec[1], 0, 4, shrink))


def statsgo(folder):
    spatial = os.path.join(folder, 'WA', 'SPATIAL')
    comps = [
        # WA001: two series of 60 and 30 % and a miscellaneous area of 10 %.
        comp('WA001', 1, 'ALPHA', 60, 'Series'),
        comp('WA001', 2, 'BETA', 30, 'Series', hydgrp='C', clnirr='4', clirr='6', slopes=(3, 6), surftex='SIL'),
        comp('WA001', 3, 'ROCK OUTCROP', 10, 'Miscellaneous area', hydgrp='D', clnirr='8', clirr='8'),
        # WA002: components 1, 2 and 4 (3 is missing).
        comp('WA002', 1, 'GAMMA', 50, 'Series'),
        comp('WA002', 2, 'DELTA', 30, 'Series'),
        comp('WA002', 4, 'EPSILON', 20, 'Series'),
        # WA003: only a miscellaneous area.
        comp('WA003', 1, 'ROCK OUTCROP', 100, 'Miscellaneous area'),
        # WA004: one series, one layer 0 to 19 inches, pH 6.5.
        comp('WA004', 1, 'ZETA', 100, 'Series'),
        # WA005: sequence 1 twice (record 10 is reported).
        comp('WA005', 1, 'ETA', 100, 'Series'),
        comp('WA005', 1, 'ETA AGAIN', 100, 'Series'),
        # Map unit number 1000 and a short identifier: reported, not indexed.
        comp('WA1000', 1, 'THETA', 100, 'Series'),
        comp('W', 1, 'IOTA', 100, 'Series'),
    ]
    write_dbf(os.path.join(spatial, 'COMP.dbf'), COMP_FIELDS, comps)
    layers = [
        # A first layer of 0 to 12 inches (split), a silty clay loam without
        # clay columns, then unweathered bedrock.
        layer('WA001', 1, 1, 0, 12, 'GR-SIL', clay=(14, 18)),
        layer('WA001', 1, 2, 12, 30, 'SICL'),
        layer('WA001', 1, 3, 30, 60, 'UWB'),
        layer('WA001', 2, 1, 0, 10, 'SIL', clay=(10, 20), shrink='MODERATE'),
        layer('WA001', 2, 2, 10, 40, 'CL', clay=(30, 36), shrink='HIGH'),
        layer('WA002', 1, 1, 0, 20, 'L'),
        layer('WA002', 2, 1, 0, 20, 'SL'),
        layer('WA002', 4, 1, 0, 20, 'C'),
        layer('WA004', 1, 1, 0, 19, 'SIL', clay=(14, 18), ph=(6.5, 6.5)),
        layer('WA004', 1, 20, 19, 30, 'SIL'),  # layer number 20: reported, not indexed
        layer('WA005', 1, 1, 0, 20, 'L'),
    ]
    write_dbf(os.path.join(spatial, 'LAYER.dbf'), LAYER_FIELDS, layers)


def points(path, values, key='MUKEY'):
    rows = []
    for i in range(0, len(values), 3):
        rows.append((values[i], float(values[i + 1]), float(values[i + 2])))
    write_dbf(path, [(key, 'C', 10, 0), ('LAT', 'N', 12, 6), ('LON', 'N', 12, 6)], rows)


def soils_table(path):
    fields = [('MUID', 'C', 10, 0), ('HYDRGRP', 'C', 3, 0), ('LAYERS', 'N', 3, 0)]
    fields += [('THICK_%d' % i, 'N', 6, 3) for i in range(1, 7)]
    fields += [('SAND_1', 'N', 6, 2), ('PH_1', 'N', 5, 2), ('SHRINKSW_1', 'C', 8, 0)]
    blank = [None if kind == 'N' else '' for _, kind, _, _ in fields[1:]]
    write_dbf(path, fields, [['WA004'] + blank, ['WA001'] + blank])


def table(path):
    write_dbf(path, [('MUID', 'C', 7, 0), ('SEQNUM', 'N', 3, 0)],
              [('WA001', 1), ('WA002', 2), ('  WA003', 3)], deleted=(2,))


if __name__ == '__main__':
    if sys.argv[1] == 'statsgo':
        statsgo(sys.argv[2])
    elif sys.argv[1] == 'points':
        points(sys.argv[2], sys.argv[3:])
    elif sys.argv[1] == 'points_keyed':
        points(sys.argv[3], sys.argv[4:], key=sys.argv[2])
    elif sys.argv[1] == 'soils_table':
        soils_table(sys.argv[2])
    elif sys.argv[1] == 'table':
        table(sys.argv[2])
    else:
        sys.exit('unknown fixture: ' + sys.argv[1])
