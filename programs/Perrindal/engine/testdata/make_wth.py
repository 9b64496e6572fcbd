#!/usr/bin/python3
"""Writes a DSSAT weather file of daily records from the published layout.

usage: make_wth.py <output> <first year> <years>"""
import calendar
import math
import sys


def main():
    output, first, years = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    with open(output, "w") as stream:
        stream.write("*WEATHER DATA : Generated station\n\n")
        stream.write("@ INSI      LAT     LONG  ELEV   TAV   AMP REFHT WNDHT\n")
        stream.write("  GENR   45.500   -1.250   120  12.5   8.0   2.0  10.0\n")
        stream.write("@DATE  SRAD  TMAX  TMIN  RAIN  WIND  TDEW  RHUM\n")
        for year in range(first, first + years):
            for day in range(1, 367 if calendar.isleap(year) else 366):
                season = math.sin(2 * math.pi * (day - 100) / 365)
                stream.write("%02d%03d %5.1f %5.1f %5.1f %5.1f %5.1f %5.1f %5.0f\n" % (
                    year % 100, day, 15 + 10 * season, 15 + 10 * season, 5 + 8 * season,
                    (day * 7 % 13) * 0.7, 2.0 + day % 5 * 0.3, 3 + 7 * season, 60 + day % 30))


if __name__ == "__main__":
    main()
