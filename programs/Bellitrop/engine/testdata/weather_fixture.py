#!/usr/bin/python3
"""Daily weather databases for the phenology tests, written with the
independent ZEB writer of the ZEB tests.

  weather_fixture.py OUT FIRST_YEAR YEARS [first_day=1] [gap=FIRST-LAST] [tmax=20] [tmin=10]

Every day from first_day of FIRST_YEAR to the end of the last year holds the
maximum and minimum temperatures; the days of the gap (days of year of the
first year) hold no values (quality 130 in the file).
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                '..', '..', '..', '..', 'zeb', 'library', 'testdata'))
import zeb_struct  # noqa: E402


def leap(year):
    return year % 4 == 0 and (year % 100 != 0 or year % 400 == 0)


def main(argv):
    out, first_year, years = argv[1], int(argv[2]), int(argv[3])
    options = dict(a.split('=', 1) for a in argv[4:])
    first_day = int(options.get('first_day', '1'))
    tmax, tmin = float(options.get('tmax', '20')), float(options.get('tmin', '10'))
    gap = None
    if 'gap' in options:
        low, high = options['gap'].split('-')
        gap = (int(low), int(high))
    data = zeb_struct.BOF + zeb_struct.rec(0x59, zeb_struct.z('phenology fixture'))
    for year in range(first_year, first_year + years):
        days = 366 if leap(year) else 365
        start = first_day if year == first_year else 1
        for variable, value in ((zeb_struct.TMAX, tmax), (zeb_struct.TMIN, tmin)):
            values, qualities = [], []
            # The series starts on day 1; days before the first day are missing.
            for day in range(1, days + 1):
                missing = day < start or (gap and year == first_year and gap[0] <= day <= gap[1])
                values.append(0.0 if missing else value)
                qualities.append(130 if missing else 0)
            data += zeb_struct.series(0x20, year, 0x1900, variable, 0x0100, values, qualities)
    with open(out, 'wb') as f:
        f.write(data)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
