#!/usr/bin/python3
"""The grid of the gridded converter's benchmark and the python3-netcdf4 side of it.

  benchmark_grid.py make FILE          a 0.5 degree global daily grid of 2010 (classic format)
  benchmark_grid.py read FILE POINTS   prints the sum of every point's 365 values (POINTS: "lat lon" lines)
"""
import sys

import netCDF4
import numpy

if sys.argv[1] == "make":
    with netCDF4.Dataset(sys.argv[2], "w", format="NETCDF3_CLASSIC") as grid:
        grid.createDimension("day", 365)
        grid.createDimension("lat", 360)
        grid.createDimension("lon", 720)
        day = grid.createVariable("day", "f8", ("day",))
        day.units = "days since 1900-01-01 00:00:00"
        day[:] = numpy.arange(40177, 40177 + 365)
        grid.createVariable("lat", "f8", ("lat",))[:] = numpy.arange(89.75, -90, -0.5)
        grid.createVariable("lon", "f8", ("lon",))[:] = numpy.arange(0.25, 360, 0.5)
        values = grid.createVariable("air_temperature", "i2", ("day", "lat", "lon"), fill_value=32767)
        values.scale_factor = 0.1
        values.add_offset = 220.0
        field = (numpy.add.outer(numpy.arange(360), numpy.arange(720)) % 900).astype("i2")
        for d in range(365):
            values[d, :, :] = field + d
else:
    with netCDF4.Dataset(sys.argv[2]) as grid:
        values = grid.variables["air_temperature"]
        lat = grid.variables["lat"][:]
        lon = grid.variables["lon"][:]
        lon = numpy.where(lon > 180, lon - 360, lon)
        total = 0.0
        for line in open(sys.argv[3]):
            y, x = (float(v) for v in line.split())
            total += float(values[:, int(numpy.abs(lat - y).argmin()), int(numpy.abs(lon - x).argmin())].sum())
        print(total)
