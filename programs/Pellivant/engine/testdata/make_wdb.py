#!/usr/bin/env python3
"""Writes a synthetic SALUS weather file: make_wdb.py FILE FIRST_YEAR YEARS [STATIONS]."""
import math
import sys


def main():
    target, first, years = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    stations = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    with open(target, "w", encoding="ascii", newline="\n") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<WDB>\n')
        for s in range(stations):
            out.write('  <Stations StationID="SYN%02d" Station_Name="Synthetic %d" Lat="%.2f" Long="%.2f" '
                      'Elev="%d" Wmht="2">\n' % (s + 1, s + 1, 35.0 + s, -100.0 + s, 300 + 10 * s))
            out.write('    <Weather>\n')
            for year in range(first, first + years):
                days = 366 if (year % 4 == 0 and year % 100 != 0) or year % 400 == 0 else 365
                for day in range(1, days + 1):
                    season = math.sin(2 * math.pi * (day - 100) / days)
                    tmax = 18 + 12 * season + s
                    tmin = tmax - 11
                    rain = (day * 7919 + year) % 23 / 4.0 if (day + year) % 5 == 0 else 0.0
                    out.write('%d,%d,%.1f,%.1f,%.1f,%.1f,%.1f,%.1f\n'
                              % (year, day, 17 + 9 * season, tmax, tmin, rain, tmin - 2, 2.5 + season))
            out.write('    </Weather>\n  </Stations>\n')
        out.write('</WDB>\n')


if __name__ == "__main__":
    main()
