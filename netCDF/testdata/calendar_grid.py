"""Daily grids on a CF calendar, written by python3-netCDF4, and the dates
their time values give, worked out by cftime.

usage: calendar_grid.py FORMAT CALENDAR FIRST COUNT LATNAME LONNAME [OUT VARIABLE UNITS BASE]...

Each OUT is a netCDF file of FORMAT (NETCDF3_CLASSIC, NETCDF4_CLASSIC,
NETCDF4 ...) with COUNT time steps, "days since 1900-01-01 00:00:00" from
the date FIRST (YYYY-MM-DD) of CALENDAR (empty: no calendar attribute), a 2 x 2 grid around
latitude -15.4 / longitude -47.6 and the values BASE + n at step n. Printed:
one line per step, "n time YYYYDDD YYYYMMDD" (the Gregorian date cftime
gives), or "n time - -" when the Gregorian calendar has no such date.
"""
import datetime
import sys

import cftime
import netCDF4

UNITS = 'days since 1900-01-01 00:00:00'


def main(argv):
    form, calendar, first, count, lat_name, lon_name = argv[1:7]
    count = int(count)
    year, month, day = (int(part) for part in first.split('-'))
    start = cftime.datetime(year, month, day, calendar=calendar or 'standard')
    first = int(round(cftime.date2num(start, UNITS, calendar=calendar or 'standard')))
    times = [first + n for n in range(count)]
    for at in range(7, len(argv), 4):
        out, variable, units, base = argv[at:at + 4]
        with netCDF4.Dataset(out, 'w', format=form) as grid:
            grid.createDimension('time', None)
            grid.createDimension(lat_name, 2)
            grid.createDimension(lon_name, 2)
            time = grid.createVariable('time', 'f8', ('time',))
            time.units = UNITS
            if calendar:
                time.calendar = calendar
            grid.createVariable(lat_name, 'f4', (lat_name,))[:] = [-15.375, -15.125]
            grid.createVariable(lon_name, 'f4', (lon_name,))[:] = [-47.625, -47.875]
            values = grid.createVariable(variable, 'f4', ('time', lat_name, lon_name))
            values.units = units
            time[:] = times
            for n in range(count):
                values[n, :, :] = float(base) + n
    for n, t in enumerate(times):
        date = cftime.num2date(t, UNITS, calendar=calendar or 'standard')
        try:
            day = datetime.date(date.year, date.month, date.day)
            print(n, t, date.year * 1000 + day.timetuple().tm_yday, day.strftime('%Y%m%d'))
        except ValueError:
            print(n, t, '-', '-')


if __name__ == '__main__':
    main(sys.argv)
