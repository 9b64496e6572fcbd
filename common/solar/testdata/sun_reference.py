#!/usr/bin/python3
"""Reference day lengths and sunrise/sunset times (geometric horizon, sun's
centre, local mean solar time) from Spencer's (1971) Fourier series for the
declination and the equation of time: an independent formulation of the
same geometry. Writes sun_reference.csv beside this script."""
import math
import os

def spencer(day_of_year):
    g = 2.0 * math.pi * (day_of_year - 1) / 365.0
    declination = (0.006918 - 0.399912 * math.cos(g) + 0.070257 * math.sin(g)
                   - 0.006758 * math.cos(2 * g) + 0.000907 * math.sin(2 * g)
                   - 0.002697 * math.cos(3 * g) + 0.00148 * math.sin(3 * g))
    equation_of_time_minutes = 229.18 * (0.000075 + 0.001868 * math.cos(g) - 0.032077 * math.sin(g)
                                         - 0.014615 * math.cos(2 * g) - 0.040849 * math.sin(2 * g))
    return declination, equation_of_time_minutes / 60.0

rows = []
for latitude in (-33.0, 0.0, 30.0, 45.0, 52.0, 60.0):
    for day in (15, 80, 172, 266, 355):
        declination, equation_of_time = spencer(day)
        phi = math.radians(latitude)
        x = -math.tan(phi) * math.tan(declination)
        half_day = math.degrees(math.acos(x)) / 15.0
        noon = 12.0 - equation_of_time
        rows.append((latitude, day, 2.0 * half_day, noon - half_day, noon + half_day))

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "sun_reference.csv"), "w") as out:
    out.write("latitude,day_of_year,day_length_h,sunrise_h,sunset_h\n")
    for row in rows:
        out.write("%.1f,%d,%.4f,%.4f,%.4f\n" % row)
