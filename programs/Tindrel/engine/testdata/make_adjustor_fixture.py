#!/usr/bin/python3
"""Writes the station database of the adjustor tests through the independent ZEB writer.

  make_adjustor_fixture.py OUT [RADIATION]

RADIATION: the hexadecimal code under which a record of daily solar
radiation of 2021 (10, 20 and 30) is added.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                '..', '..', '..', '..', 'zeb', 'library', 'testdata'))
import zeb_struct as z  # noqa: E402

TMAX = 0x02870001
TMIN = 0x03870001
PRECIP = 0x05820001
RHMAX = 0x02830001
DAY = 0x1900
MONTH = 0x1200
CELSIUS = 0x0100


def station(radiation=None):
    # Maximum temperature of 2021: day d holds d % 20 (so day 20 is 0.0);
    # day 10 is missing.
    tmax = [float(d % 20) for d in range(1, 366)]
    qualities = [0] * 365
    tmax[9] = 99.0
    qualities[9] = 130
    data = z.BOF
    data += z.rec(0x5A, z.struct.pack('<H', 1) + z.z('test writer'))
    data += z.series(0x20, 2021, DAY, TMAX, CELSIUS, tmax, qualities)
    data += z.series(0x20, 2021, DAY, PRECIP, 0x2043, [0.0, 5e-8, 0.0001, 1.0, 2.0], attribute=0)
    data += z.series(0x20, 2021, DAY, TMIN, CELSIUS, [1.0, 2.0, 3.0], attribute=130)
    data += z.series(0x20, 2021, DAY, RHMAX, 0x0000, [10.0, 20.0], attribute=0)
    data += z.series(0x20, 2022, DAY, TMAX, CELSIUS, [1.0, 2.0, 3.0], attribute=0)
    data += z.series(0x20, 2023, DAY, TMAX, CELSIUS, [5.0, 6.0, 7.0], [130, 0, 0])
    # Monthly means of 2024.
    data += z.series(0x20, 2024, MONTH, TMAX, CELSIUS, [float(m) for m in range(1, 13)], attribute=0)
    if radiation is not None:
        data += z.series(0x20, 2021, DAY, radiation, 0x0000, [10.0, 20.0, 30.0], attribute=0)
    return data


def main(argv):
    if len(argv) not in (2, 3):
        sys.stderr.write(__doc__)
        return 2
    with open(argv[1], 'wb') as f:
        f.write(station(int(argv[2], 16) if len(argv) == 3 else None))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
