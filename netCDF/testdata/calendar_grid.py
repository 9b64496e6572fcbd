"""Daily grids on a CF calendar, written by python3-netCDF4, and the dates
their time values give, worked out by cftime.

usage: calendar_grid.py [--units=TEXT] [--lacking=K] [--written-units=TEXT] FORMAT CALENDAR FIRST COUNT LATNAME LONNAME
                        [OUT VARIABLE UNITS BASE]...

Each OUT is a netCDF file of FORMAT (NETCDF3_CLASSIC, NETCDF4_CLASSIC,
NETCDF4 ...) with COUNT time steps, one a day at midnight from the date
FIRST (YYYY-MM-DD) of CALENDAR (empty: no calendar attribute), their time
values in the units TEXT (default "days since 1900-01-01 00:00:00"), a 2 x 2
grid around latitude -15.4 / longitude -47.6 and the values BASE + n at step
n. With --lacking, the day K after FIRST has no step (the axis steps two days
once). With --written-units, the time variable's units attribute is TEXT
instead (units a reader may not take). Printed: one line per step, "n time YYYYDDD YYYYMMDD" (the Gregorian
date cftime gives), or "n time - -" when the Gregorian calendar has no such
date.
"""
import datetime
import sys

import cftime
import netCDF4

UNITS = 'days since 1900-01-01 00:00:00'


def main(argv):
    time_units = UNITS
    lacking = None
    written_units = None
    while len(argv) > 1 and argv[1].startswith('--'):
        option = argv.pop(1)
        if option.startswith('--units='):
            time_units = option[len('--units='):]
        elif option.startswith('--written-units='):
            written_units = option[len('--written-units='):]
        elif option.startswith('--lacking='):
            lacking = int(option[len('--lacking='):])
        else:
            sys.exit('unknown option ' + option)
    form, calendar, first, count, lat_name, lon_name = argv[1:7]
    count = int(count)
    year, month, day = (int(part) for part in first.split('-'))
    start = cftime.datetime(year, month, day, calendar=calendar or 'standard')
    days = [n for n in range(count + (lacking is not None)) if n != lacking]
    times = [cftime.date2num(start + datetime.timedelta(days=n), time_units, calendar=calendar or 'standard')
             for n in days]
    times = [int(round(t)) if abs(t - round(t)) < 1e-9 else t for t in times]
    for at in range(7, len(argv), 4):
        out, variable, units, base = argv[at:at + 4]
        with netCDF4.Dataset(out, 'w', format=form) as grid:
            grid.createDimension('time', None)
            grid.createDimension(lat_name, 2)
            grid.createDimension(lon_name, 2)
            time = grid.createVariable('time', 'f8', ('time',))
            time.units = written_units or time_units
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
        date = cftime.num2date(t, time_units, calendar=calendar or 'standard')
        try:
            day = datetime.date(date.year, date.month, date.day)
            print(n, t, date.year * 1000 + day.timetuple().tm_yday, day.strftime('%Y%m%d'))
        except ValueError:
            print(n, t, '-', '-')


if __name__ == '__main__':
    main(sys.argv)
