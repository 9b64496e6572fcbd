#!/usr/bin/python3
"""Writes calendar_1900_2100.txt: one line per date from 1 January 1900 to
31 December 2100, "YYYYDDD month day_of_month weekday leap", weekday 1 Sunday to
7 Saturday, leap 1 for a leap year. Run with /usr/bin/python3."""
import datetime
import os

here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "calendar_1900_2100.txt"), "w", newline="\n") as out:
    day = datetime.date(1900, 1, 1)
    last = datetime.date(2100, 12, 31)
    while day <= last:
        doy = day.timetuple().tm_yday
        weekday = day.isoweekday() % 7 + 1
        leap = 1 if (datetime.date(day.year, 12, 31).timetuple().tm_yday == 366) else 0
        out.write(f"{day.year * 1000 + doy} {day.month} {day.day} {weekday} {leap}\n")
        day += datetime.timedelta(days=1)
