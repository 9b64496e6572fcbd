#!/usr/bin/python3
"""Prints every value of a netCDF variable as python3-netcdf4 reads it
(unpacked, masked values as "_"), one per line in file order, after a line
with the variable's shape."""
import sys

import netCDF4
import numpy

with netCDF4.Dataset(sys.argv[1]) as dataset:
    variable = dataset.variables[sys.argv[2]]
    values = variable[...]
    print(" ".join(str(n) for n in values.shape))
    for value in numpy.ma.ravel(values):
        print("_" if value is numpy.ma.masked else repr(float(value)))
