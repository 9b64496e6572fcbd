#!/usr/bin/python3
"""Writes a small NSDB folder into the folder given: the component table
(polygon 1 with components 1, 2 and 4; polygon 3 whose province has no
layer table) and the British Columbia layer table, and reads both back
with python3-dbfread."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dbf_writer  # noqa: E402

folder = sys.argv[1]
os.makedirs(os.path.join(folder, "BC"), exist_ok=True)
C, N = b"C", b"N"
components = os.path.join(folder, "ca_all_slc_v3r2_cmp.dbf")
dbf_writer.write(components,
                 [("POLY_ID", N, 9, 0), ("CMP", N, 2, 0), ("PERCENT", N, 3, 0), ("SLOPE", C, 4, 0),
                  ("PROVINCE", C, 2, 0), ("SOIL_ID", C, 12, 0), ("PROFILE", C, 1, 0)],
                 [[1, 1, 40, "C2", "BC", "BCAAA~~~~~N", "N"],
                  [1, 2, 40, "c", "BC", "BCBBB~~~~~N", "N"],
                  [1, 4, 20, "F", "BC", "BCCCC~~~~~N", "N"],
                  [3, 1, 0, "B", "XX", "XXDDD~~~~~N", "N"]])
dbf_writer.check(components, 4)
layers = os.path.join(folder, "BC", "soil_layer_bc_v2r20130705.dbf")
fields = [("SOIL_ID", C, 12, 0), ("LAYER_NO", N, 2, 0), ("UDEPTH", N, 4, 0), ("LDEPTH", N, 4, 0),
          ("TSAND", N, 3, 0), ("TSILT", N, 3, 0), ("TCLAY", N, 3, 0), ("ORGCARB", N, 6, 2), ("PH2", N, 5, 1),
          ("CEC", N, 4, 0), ("KSAT", N, 7, 2), ("KP33", N, 4, 0), ("KP1500", N, 4, 0), ("BD", N, 5, 2),
          ("PROFILE", C, 1, 0)]
dbf_writer.write(layers, fields,
                 [["BCAAA~~~~~N", 1, -10, 0, 20, 30, 10, "40.00", "0.0", 5, "0.00", 0, 0, "0.00", "N"],
                  ["BCAAA~~~~~N", 2, 0, 20, 40, 26, 30, "2.00", "0.0", 20, "1.00", 30, 12, "1.30", "A"],
                  ["BCAAA~~~~~N", 3, 20, 30, -9, -9, -9, "0.00", "6.5", 0, "0.00", 0, 0, "0.00", "A"],
                  ["BCAAA~~~~~N", 4, 30, 60, 40, 25, 30, "0.50", "6.8", 15, "0.50", 0, 0, "0.00", "A"],
                  ["BCBBB~~~~~N", 1, 0, 40, 60, 30, 10, "1.00", "6.0", 10, "2.00", 0, 0, "1.50", "A"],
                  ["BCCCC~~~~~N", 1, 0, 25, 30, 40, 30, "1.00", "6.0", 10, "2.00", 0, 0, "1.40", "A"],
                  ["BCCCC~~~~~N", 3, 25, 50, 30, 40, 30, "1.00", "6.0", 10, "2.00", 0, 0, "1.40", "A"]])
dbf_writer.check(layers, 7)
