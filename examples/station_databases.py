#!/usr/bin/python3
"""Small station weather databases for the example run, written through the
independent ZEB writer of the tests (zeb/library/testdata/zeb_struct.py).

  station_databases.py OUTDIR    write the example stations into OUTDIR

As a module it offers the record builders the program tests use.
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                '..', 'zeb', 'library', 'testdata'))
import zeb_struct as z  # noqa: E402

TMAX = 0x02870001
TMIN = 0x03870001
PRECIP = 0x05820001
DAY = 0x1900
CELSIUS = 0x0100
MILLIMETRES = 0x2043


def geolocation(latitude=None, longitude=None, elevation=840.0, codes=None, names=None,
                number=None, station_id=None, name=None, comment=None, screening_height=None):
    """A geolocation record (0x5C); a part is present when it is given."""
    presence = 0
    body = b''
    if latitude is not None:
        presence |= 0x01
        body += struct.pack('<fff', latitude, longitude, elevation)
    if screening_height is not None:
        presence |= 0x80
        body += struct.pack('<f', screening_height)
    if codes is not None:
        presence |= 0x02
        body += struct.pack('<HHH', *codes)
    if names is not None:
        presence |= 0x04
        body += b''.join(z.z(text) for text in names)
    if number is not None:
        presence |= 0x08
        body += struct.pack('<I', number)
    if station_id is not None:
        presence |= 0x20
        body += z.z(station_id)
    if name is not None:
        presence |= 0x10
        body += z.z(name)
    if comment is not None:
        presence |= 0x40
        body += z.z(comment)
    return z.rec(0x5C, struct.pack('<I', presence) + body)


def generating_application(text):
    return z.rec(0x5A, struct.pack('<H', 1) + z.z(text))


def weather_year(year, seed):
    """Daily maximum and minimum temperature and precipitation of one year."""
    days = 366 if (year % 4 == 0 and year % 100 != 0) or year % 400 == 0 else 365
    tmax = [round(14.0 + seed + 12.0 * math.sin((d - 105) * 2 * math.pi / days), 1) for d in range(1, days + 1)]
    tmin = [round(t - 11.0 - (d % 3), 1) for d, t in enumerate(tmax, start=1)]
    precip = [0.0 if (d * (seed + 3)) % 5 else round(((d * 7 + seed) % 13) * 0.8, 1) for d in range(1, days + 1)]
    # One day of maximum temperature was not measured.
    qualities = [130 if d == 200 else 0 for d in range(1, days + 1)]
    tmax[199] = 0.0
    return (z.series(0x20, year, DAY, TMAX, CELSIUS, tmax, qualities)
            + z.series(0x20, year, DAY, TMIN, CELSIUS, tmin, attribute=0)
            + z.series(0x20, year, DAY, PRECIP, MILLIMETRES, precip, attribute=0))


EXAMPLE_STATIONS = [
    ('ridge_farm', dict(latitude=44.25, longitude=-116.75, elevation=812.0, codes=(840, 16, 27),
                        names=('United States', 'Idaho', 'Gem'), number=1001, station_id='RF1',
                        name='Ridge Farm'), 'Mossvarrow weather import', 1),
    ('valley_plot', dict(latitude=45.5, longitude=-118.25, elevation=455.0, number=2002,
                         name='Valley Plot'), 'NCDC daily summaries', 2),
    ('lake_station', dict(latitude=46.125, longitude=-117.5, elevation=1240.0, station_id='LK-3',
                          name='Lake Station'), 'AgriMet archive', 3),
]


def write_examples(folder):
    os.makedirs(folder, exist_ok=True)
    written = []
    for file_name, location, application, seed in EXAMPLE_STATIONS:
        path = os.path.join(folder, file_name + '.ZEB')
        data = z.BOF + generating_application(application) + geolocation(**location) + weather_year(2021, seed)
        with open(path, 'wb') as f:
            f.write(data)
        written.append(path)
    return written


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    for path in write_examples(argv[1]):
        print(path)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
