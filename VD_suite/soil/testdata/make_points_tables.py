#!/usr/bin/python3
"""Writes the points tables of the soil provider engine's tests into the
folder given (the suite's source folder second): survey.DBF (MUKEY, LAT,
LON; the third row repeats the first position) and canada.DBF (POLY_ID,
LATITUDE, LONGITUDE)."""
import os
import sys

folder, source = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(source, "CanSIS", "NSDB", "testdata"))
import dbf_writer  # noqa: E402

C, N = b"C", b"N"
os.makedirs(folder, exist_ok=True)
survey = os.path.join(folder, "survey.DBF")
dbf_writer.write(survey, [("MUKEY", C, 8, 0), ("LAT", N, 9, 4), ("LON", N, 10, 4)],
                 [["100", "45.0625", "-120.0625"], ["200", "45.1875", "-120.0625"], ["300", "45.0625", "-120.0625"]])
dbf_writer.check(survey, 3)
canada = os.path.join(folder, "canada.DBF")
dbf_writer.write(canada, [("POLY_ID", N, 9, 0), ("LATITUDE", N, 9, 4), ("LONGITUDE", N, 10, 4)],
                 [[1, "50.0", "-110.0"]])
dbf_writer.check(canada, 1)
