#!/usr/bin/python3
"""Makes calendar_day_counts.txt: days from one date to another in the
calendars of climate files, by python3-cftime (Debian package).

Each date is a year and a day of year of that calendar (day 1 is 1 January).
Columns: calendar, year1, day1, year2, day2, days from the first to the second.
"""
import cftime
import datetime

calendars = ["proleptic_gregorian", "standard", "noleap", "all_leap", "360_day", "julian"]
pairs = [
    (2000, 1, 2002, 1), (2000, 1, 2000, 360), (1999, 300, 2001, 5), (1900, 1, 1901, 1),
    (1896, 59, 1904, 60), (2100, 1, 2101, 1), (2003, 200, 2003, 10), (1999, 1, 2021, 100),
    (1800, 360, 1801, 1),
]

with open("calendar_day_counts.txt", "w") as out:
    for calendar in calendars:
        for y1, d1, y2, d2 in pairs:
            a = cftime.datetime(y1, 1, 1, calendar=calendar) + datetime.timedelta(days=d1 - 1)
            b = cftime.datetime(y2, 1, 1, calendar=calendar) + datetime.timedelta(days=d2 - 1)
            assert a.year == y1 and b.year == y2
            out.write(f"{calendar} {y1} {d1} {y2} {d2} {(b - a).days}\n")
