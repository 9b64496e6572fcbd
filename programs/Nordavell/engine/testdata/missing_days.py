#!/usr/bin/python3
"""A year of daily weather with days that hold no valid value, written as
another program writes a ZEB database, and a reader of what the export makes
of it, written from the Canadian climate layouts.

  missing_days.py make OUT.zeb     the database (station 3012345, 2001)
  missing_days.py check FOLDER     reads FOLDER/3012345.DLY04, .HLY15 and
                                   .windspeed back value by value; prints
                                   every difference, exits 1 on any
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..', '..', '..', 'zeb', 'library', 'testdata'))
import zeb_struct  # noqa: E402

YEAR, DAYS = 2001, 365
MONTH_DAYS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
# element: variable, units, value of a day
ELEMENTS = {
    1: (zeb_struct.TMAX, 0x100, lambda d: round(10.0 + (d % 23) * 0.7, 1)),
    2: (zeb_struct.TMIN, 0x100, lambda d: round(-5.0 + (d % 17) * 0.3, 1)),
    12: (zeb_struct.PRECIP, 0x2043, lambda d: round((d % 5) * 2.1, 1)),
}
WIND = 0x01A20001
KM_PER_DAY = 0x19802003


def wind(d):
    return float(100 + d % 40)


# Days without a valid value: a run inside the year, 31 December, and every
# element of day 100. Their stored values look real (or are the usual markers).
MISSING = {
    1: {10, 11, 12, 100},
    2: {100, 365},
    12: {100, 200},
    'wind': {50, 51, 52, 100, 365},
}
STORED_FOR_MISSING = [0.0, -9999.9, 12.5]
QUALITY_FOR_MISSING = [130, 128, 191]


def qualities(missing):
    return [QUALITY_FOR_MISSING[d % 3] if d in missing else 0 for d in range(1, DAYS + 1)]


def values(value, missing):
    return [STORED_FOR_MISSING[d % 3] if d in missing else value(d) for d in range(1, DAYS + 1)]


def make(out):
    data = zeb_struct.BOF
    for element, (variable, units, value) in ELEMENTS.items():
        data += zeb_struct.series(0x20, YEAR, 0x1900, variable, units, values(value, MISSING[element]),
                                  qualities(MISSING[element]))
    data += zeb_struct.series(0x20, YEAR, 0x1900, WIND, KM_PER_DAY, values(wind, MISSING['wind']),
                              qualities(MISSING['wind']))
    with open(out, 'wb') as f:
        f.write(data)


def groups(text, count):
    """(sign and magnitude, flag) of each 7-character value group."""
    out = []
    for i in range(count):
        group = text[7 * i:7 * i + 7]
        magnitude = int(group[1:6])
        out.append((-magnitude if group[0] == '-' else magnitude, group[6]))
    return out


def day_of_year(month, day):
    return sum(MONTH_DAYS[:month - 1]) + day


def f32(value):
    return struct.unpack('<f', struct.pack('<f', value))[0]


def check(folder):
    problems = []
    seen = set()
    for line in open(os.path.join(folder, '3012345.DLY04')).read().splitlines():
        if len(line) != 233:
            problems.append('DLY04 line of %d characters' % len(line))
            continue
        station, year, month, element = line[0:7], int(line[7:11]), int(line[11:13]), int(line[13:16])
        if station != '3012345' or year != YEAR or element not in ELEMENTS:
            problems.append('DLY04 line %r' % line[:16])
            continue
        for day, (magnitude, flag) in enumerate(groups(line[16:], 31), start=1):
            if day > MONTH_DAYS[month - 1]:
                if (magnitude, flag) != (0, ' '):
                    problems.append('DLY04 %d %02d-%02d beyond the month: %d%s' % (element, month, day, magnitude, flag))
                continue
            doy = day_of_year(month, day)
            seen.add((element, doy))
            if doy in MISSING[element]:
                expected = (-99999, 'M')
            else:
                expected = (int(round(f32(ELEMENTS[element][2](doy)) * 10)), ' ')
            if (magnitude, flag) != expected:
                problems.append('DLY04 element %d day %d: %d%s, expected %d%s' % ((element, doy, magnitude, flag) +
                                                                                 expected))
    for element in ELEMENTS:
        for doy in range(1, DAYS + 1):
            if (element, doy) not in seen:
                problems.append('DLY04 element %d day %d not written' % (element, doy))

    hours_seen = set()
    for line in open(os.path.join(folder, '3012345.HLY15')).read().splitlines():
        month, day, element = int(line[11:13]), int(line[13:15]), int(line[15:18])
        doy = day_of_year(month, day)
        hours_seen.add(doy)
        for hour, (magnitude, flag) in enumerate(groups(line[18:], 24)):
            if doy in MISSING['wind']:
                expected = (-99999, 'M')
            else:
                expected = (int(f32(wind(doy)) / 24 + 1e-6), 'E')
            if element != 76 or (magnitude, flag) != expected:
                problems.append('HLY15 day %d hour %d: %d%s, expected %d%s' % ((doy, hour, magnitude, flag) + expected))
    if hours_seen != set(range(1, DAYS + 1)):
        problems.append('HLY15 days %s not written' % sorted(set(range(1, DAYS + 1)) - hours_seen))

    lines = open(os.path.join(folder, '3012345.windspeed')).read().splitlines()
    if lines[:2] != ['Date\tWindspeed', 'YYYYDDD\tkm/day']:
        problems.append('windspeed header %r' % lines[:2])
    table = {}
    for line in lines[2:]:
        date, value = line.split('\t')
        table[int(date)] = float(value)
    for doy in range(1, DAYS + 1):
        date = YEAR * 1000 + doy
        if doy in MISSING['wind']:
            if date in table:
                problems.append('windspeed %d written as %g though missing' % (date, table[date]))
        elif table.get(date) != wind(doy):
            problems.append('windspeed %d: %s, expected %g' % (date, table.get(date), wind(doy)))
    print('\n'.join(problems) if problems else 'ok')
    return 1 if problems else 0


if __name__ == '__main__':
    if len(sys.argv) == 3 and sys.argv[1] == 'make':
        make(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == 'check':
        sys.exit(check(sys.argv[2]))
    else:
        sys.stderr.write(__doc__)
        sys.exit(2)
