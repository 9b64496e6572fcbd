#!/usr/bin/python3
"""Writes the sample of the gridded converter: a points file, an elevation grid
and, in the converter's cache layout, the daily grids of the observed elements
for days 1 to 31 of 2010 over a small area (3 x 4 cells of 1/24 degree),
made from CDL texts with ncgen.

  gridded_sample.py FOLDER
"""
import math
import os
import subprocess
import sys

folder = sys.argv[1]
latitudes = [46.8125, 46.7708, 46.7292]
longitudes = [-117.2083, -117.1667, -117.125, -117.0833]
days = 31
first_day = 40177  # 1 January 2010, in days since 1 January 1900

# Variable folder, variable in the file, packing (scale, offset), value of a day and cell.
elements = [
    ("pet", "potential_evapotranspiration", (0.1, 0.0), lambda d, i, j: 0.6 + 0.02 * d),
    ("pr", "precipitation_amount", (0.1, 0.0), lambda d, i, j: max(0.0, 4.0 * math.sin(d / 3.0 + i) + 1.0)),
    ("rmax", "relative_humidity", (0.1, 0.0), lambda d, i, j: 85.0 + 5.0 * math.sin(d / 5.0) - i),
    ("rmin", "relative_humidity", (0.1, 0.0), lambda d, i, j: 45.0 + 10.0 * math.sin(d / 4.0) - j),
    ("srad", "surface_downwelling_shortwave_flux_in_air", (0.1, 0.0), lambda d, i, j: 60.0 + 1.5 * d),
    ("tmmn", "air_temperature", (0.1, 220.0), lambda d, i, j: 265.0 + 3.0 * math.sin(d / 6.0) - 0.3 * i),
    ("tmmx", "air_temperature", (0.1, 220.0), lambda d, i, j: 275.0 + 4.0 * math.sin(d / 6.0) - 0.3 * i + 0.1 * j),
    ("vs", "wind_speed", (0.1, 0.0), lambda d, i, j: 2.5 + math.cos(d / 2.0)),
]


def ncgen(cdl_text, target):
    os.makedirs(os.path.dirname(target), exist_ok=True)
    cdl = target[:-3] + ".cdl"
    with open(cdl, "w") as f:
        f.write(cdl_text)
    subprocess.run(["ncgen", "-3", "-o", target, cdl], check=True)
    os.remove(cdl)


def coordinates():
    return (" lat = " + ", ".join(str(v) for v in latitudes) + " ;\n"
            " lon = " + ", ".join(str(v) for v in longitudes) + " ;\n")


cluster = os.path.join(folder, "historical", "46.80N117.17W_46.73N117.00W")
for name, variable, (scale, offset), value in elements:
    packed = [str(round((value(d, i, j) - offset) / scale))
              for d in range(days) for i in range(len(latitudes)) for j in range(len(longitudes))]
    text = ("netcdf %s {\ndimensions:\n\tday = %d ;\n\tlat = %d ;\n\tlon = %d ;\nvariables:\n"
            "\tdouble day(day) ;\n\t\tday:units = \"days since 1900-01-01 00:00:00\" ;\n"
            "\tdouble lat(lat) ;\n\tdouble lon(lon) ;\n"
            "\tshort %s(day, lat, lon) ;\n\t\t%s:scale_factor = %s ;\n\t\t%s:add_offset = %s ;\n"
            "\t\t%s:_FillValue = 32767s ;\ndata:\n day = %s ;\n%s %s = %s ;\n}\n"
            % (name, days, len(latitudes), len(longitudes), variable, variable, scale, variable, offset, variable,
               ", ".join(str(first_day + d) for d in range(days)), coordinates(), variable, ", ".join(packed)))
    ncgen(text, os.path.join(cluster, name, "2010", "1_31.nc"))

elevation = [str(780 + 10 * i - 5 * j) for i in range(len(latitudes)) for j in range(len(longitudes))]
ncgen("netcdf elevation {\ndimensions:\n\tlat = %d ;\n\tlon = %d ;\nvariables:\n\tdouble lat(lat) ;\n"
      "\tdouble lon(lon) ;\n\tfloat elevation(lat, lon) ;\ndata:\n%s elevation = %s ;\n}\n"
      % (len(latitudes), len(longitudes), coordinates(), ", ".join(elevation)),
      os.path.join(folder, "elevation.nc"))

with open(os.path.join(folder, "points.csv"), "w") as f:
    f.write("ID,lat,lon\n7,46.73,-117.17\n8,46.80,-117.00\n")
