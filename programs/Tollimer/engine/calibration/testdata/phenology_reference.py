#!/usr/bin/python3
"""Independent reckoning of the phenology calibration from a daily CSV.

Usage: phenology_reference.py [--hourly <optimal> <maximum>] <csv> <base>
                              <cutoff> <season>...
where the CSV has the columns year, doy, tmax, tmin and each season is
"planting,emergence,flowering,maturity" as YYYYDDD numbers.

Daily thermal time: min(cutoff, max(base, (tmax + tmin) / 2)) - base.
Hourly (--hourly): the mean over the day's 24 hours of max(0, g(T)), with
g(T) = T - base below the optimal temperature, else
(maximum - T) (optimal - base) / (maximum - optimal). The temperature of hour
i (1 to 24) is f tmax + (1 - f) tmin with the diurnal fraction
f = 0.44 - 0.46 sin(i pi / 12 + 0.9) + 0.11 sin(i pi / 6 + 0.9); the maximum
is yesterday's through hour 5, the minimum tomorrow's after hour 14. Fractions
and temperatures are rounded to single precision, as the model holds them.
A season accumulates it from its planting day; the value of a stage is the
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
import struct
import sys


def single(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def hourly_thermal_time(base, optimal, maximum, max_yesterday, max_today, min_today, min_tomorrow):
    total = 0.0
    for hour in range(1, 25):
        f = single(0.44 - 0.46 * math.sin(hour * math.pi / 12 + 0.9) + 0.11 * math.sin(2 * hour * math.pi / 12 + 0.9))
        high = max_yesterday if hour <= 5 else max_today
        low = min_tomorrow if hour > 14 else min_today
        t = single(f * high + (1 - f) * low)
        g = t - base if t < optimal else (maximum - t) * (optimal - base) / (maximum - optimal)
        total += max(g, 0.0)
    return total / 24


def day_of_year(date):
    return date % 1000


def next_date(date):
    day = datetime.date(date // 1000, 1, 1) + datetime.timedelta(days=date % 1000)
    return day.year * 1000 + day.timetuple().tm_yday


def previous_date(date):
    day = datetime.date(date // 1000, 1, 1) + datetime.timedelta(days=date % 1000 - 2)
    return day.year * 1000 + day.timetuple().tm_yday


def main():
    args = sys.argv[1:]
    hourly = None
    if args[0] == "--hourly":
        hourly = (float(args[1]), float(args[2]))
        args = args[3:]
    path, base, cutoff = args[0], float(args[1]), float(args[2])
    seasons = [tuple(int(v) for v in s.split(",")) for s in args[3:]]
    temperatures = {}
    with open(path, newline="") as f:
        for row in csv.DictReader(f):
            date = int(row["year"]) * 1000 + int(row["doy"])
            temperatures[date] = (float(row["tmax"]), float(row["tmin"]))
    daily = {}
    for date, (tmax, tmin) in temperatures.items():
        if hourly:
            before, after = temperatures.get(previous_date(date)), temperatures.get(next_date(date))
            if before and after:
                daily[date] = hourly_thermal_time(base, *hourly, before[0], tmax, tmin, after[1])
        else:
            daily[date] = min(cutoff, max(base, (tmax + tmin) / 2)) - base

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
