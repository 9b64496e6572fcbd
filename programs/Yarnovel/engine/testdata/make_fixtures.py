#!/usr/bin/python3
"""Writes a Yarnovel run folder into the folder given (its first argument; the
suite's source folder is the second): the survey tabular folder "tabular"
(USDA/NRCS/testdata/make_tabular.py), the cell table "cells.DBF" and the
calibrated VIC file "cal.txt" of two latitude rows.

Cells 1 and 2 lie in map unit 100, cell 3 in map unit 200, cell 4 in map unit
999 that the survey does not know. The first latitude row has records at cells
1 and 2 and one far from every cell; the second at cells 3 and 4."""
import os
import sys

folder, source = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(source, "CanSIS", "NSDB", "testdata"))
sys.path.insert(0, os.path.join(source, "USDA", "NRCS", "testdata"))
import dbf_writer  # noqa: E402
import make_tabular  # noqa: E402

os.makedirs(folder, exist_ok=True)
make_tabular.main(os.path.join(folder, "tabular"))
C, N = b"C", b"N"
cells = os.path.join(folder, "cells.DBF")
dbf_writer.write(cells, [("cell", N, 6, 0), ("LAT", N, 9, 4), ("LON", N, 10, 4), ("ELEV_M", N, 6, 0),
                         ("MUKEY", C, 10, 0)],
                 [[1, "45.0625", "-120.0625", 500, "100"],
                  [2, "45.0625", "-119.9375", 510, "100"],
                  [3, "45.1875", "-120.0625", 520, "200"],
                  [4, "45.1875", "-119.9375", 530, "999"]])
rows = dbf_writer.check(cells, 4)
assert rows[1]["MUKEY"] == "100" and rows[3]["LON"] == -119.9375, rows


def record(gridcel, lat, lon):
    values = [1, gridcel, lat, lon, 0.2, 0.001, 10.0, 0.9, 2.0]
    values += [11.0, 12.0, 13.0]            # expt
    values += [100.0, 200.0, 300.0]         # Ksat
    values += [-999, -999, -999]            # phi_s
    values += [20.0, 60.0, 500.0]           # initial moisture (layer 3 above its maximum)
    values += [800.0]                       # elevation
    values += [0.1, 0.3, 1.5]               # depths
    values += [9.5, 4.0]                    # average temperature, damping depth
    values += [20.0, 21.0, 22.0]            # bubble
    values += [0.4, 0.5, 0.6]               # quartz
    values += [1300.0, 1400.0, 1500.0]      # bulk density
    values += [2650.0, 2650.0, 2650.0]      # soil density
    values += [-8]                          # offset from GMT
    values += [0.3, 0.31, 0.32]             # critical point fraction
    values += [0.1, 0.11, 0.12]             # wilting point fraction
    values += [0.001, 0.0005, 400.0]        # roughness, snow roughness, precipitation
    values += [-99999, 0.01, 0.02]          # residual moisture
    values += [0]                           # frozen soil flag
    return " ".join(str(v) for v in values)


with open(os.path.join(folder, "cal.txt"), "w") as f:
    for gridcel, lat, lon in [(11, 45.0625, -120.0625), (12, 45.0625, -119.9375), (13, 45.0625, -118.0),
                              (21, 45.1875, -120.0625), (22, 45.1875, -119.9375)]:
        f.write(record(gridcel, lat, lon) + "\n")
