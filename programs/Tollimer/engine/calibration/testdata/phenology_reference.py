#!/usr/bin/python3
"""Independent reckoning of the phenology calibration from a daily CSV.

Usage: phenology_reference.py <csv> <base> <cutoff> <season>...
where the CSV has the columns year, doy, tmax, tmin and each season is
"planting,emergence,flowering,maturity" as YYYYDDD numbers.

Daily thermal time: min(cutoff, max(base, (tmax + tmin) / 2)) - base. A
season accumulates it from its planting day; the value of a stage is the
accumulation through the stage's day plus half of that day's. The
requirements are the means over the seasons (emergence and flowering
truncated to whole degree days). The test then runs each season from its own
planting day with those requirements: a stage's simulated day is the last day
whose accumulation is still below the requirement, its error that day of year
minus the observed one.

Prints the three requirements on one line, then for each season its three
errors (or "untested" when the test ends before its maturity, on the day
after the latest observed maturity).
"""
import csv
import datetime
import math
import sys


def day_of_year(date):
    return date % 1000


def next_date(date):
    day = datetime.date(date // 1000, 1, 1) + datetime.timedelta(days=date % 1000)
    return day.year * 1000 + day.timetuple().tm_yday


def main():
    path, base, cutoff = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
    seasons = [tuple(int(v) for v in s.split(",")) for s in sys.argv[4:]]
    daily = {}
    with open(path, newline="") as f:
        for row in csv.DictReader(f):
            date = int(row["year"]) * 1000 + int(row["doy"])
            mean = (float(row["tmax"]) + float(row["tmin"])) / 2
            daily[date] = min(cutoff, max(base, mean)) - base

    values = [[], [], []]
    for season in seasons:
        planting, stages = season[0], season[1:]
        accumulated, date = 0.0, planting
        while date <= stages[2]:
            accumulated += daily[date]
            for i, stage_date in enumerate(stages):
                if stage_date == date:
                    values[i].append(accumulated + 0.5 * daily[date])
            date = next_date(date)
    means = [sum(v) / len(v) if v else 0.0 for v in values]
    requirements = [math.trunc(means[0]), math.trunc(means[1]), means[2]]
    print(*requirements)

    # The test runs to the day after the latest maturity.
    end = next_date(max(season[3] for season in seasons))
    for season in seasons:
        planting, stages = season[0], season[1:]
        simulated = [None, None, None]
        accumulated, date, done = 0.0, planting, False
        while date <= end:
            accumulated += daily[date]
            for i in (0, 1):
                if accumulated < requirements[i]:
                    simulated[i] = day_of_year(date)
            if accumulated < requirements[2]:
                simulated[2] = day_of_year(date)
            else:
                done = True
                break
            date = next_date(date)
        if not done:
            print("untested")
        else:
            print(*[s - day_of_year(o) for s, o in zip(simulated, stages)])


main()
