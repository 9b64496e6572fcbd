#!/usr/bin/env python3
"""Independent daily Hargreaves and Penman-Monteith reference ET of the
calibrator's weather model, from the CSV a test database is written from.

usage: reference_et.py <csv> <latitude> <longitude> <elevation> <screening height>
prints "date,hargreaves,penman_monteith" (mm per day) for each day whose
temperatures, radiation, humidities and wind are all given and whose minimum
is not above its maximum.

usage: reference_et.py --hourly <csv>
prints "date,t1,...,t24": the hourly air temperatures (hour ending at 01:00
first) of each day that has a day before and after it, from yesterday's
maximum, today's extremes and tomorrow's minimum.
"""
import csv
import math
import struct
import sys


def f32(x):
    return struct.unpack("f", struct.pack("f", float(x)))[0]


def es(t):
    return 0.6108 * math.exp(17.2693882 * t / (t + 273.15 - 35.86))


def extraterrestrial_hours(day, latitude, longitude):
    """Daily sum of the 24 hourly irradiances (MJ/m2 per day)."""
    j = float(day)
    sin_d = 0.39785 * math.sin(4.869 + 0.0172 * j + 0.03345 * math.sin(6.224 + 0.0172 * j))
    delta = math.asin(sin_d)
    dr = 1 + 0.0334 * math.cos(0.01721 * j - 0.0552)
    f = (0.9856 * j + 279.575) * math.pi / 180
    e = (-104.7 * math.sin(f) + 596.2 * math.sin(2 * f) + 4.3 * math.sin(3 * f) - 12.7 * math.sin(4 * f)
         - 429.3 * math.cos(f) - 2.0 * math.cos(2 * f) + 19.3 * math.cos(3 * f))
    noon = 12 - (longitude - longitude) / 15 - e / 3600
    phi = latitude * 0.017453293
    total = 0.0
    for hour in range(1, 25):
        c = math.cos((hour - noon) * 0.2618) * math.cos(phi) * math.cos(delta) + sin_d * math.sin(phi)
        if c > 0:
            total += 1360 * dr * dr * min(c, 1.0)
    return total / 24 * 1e-6 * 86400


def hourly(path):
    with open(path, newline="") as table:
        rows = [r for r in csv.DictReader(table)]
    n = 24
    h = n // 2
    gamma = [0.0] + [f32(0.44 - 0.46 * math.sin(i * math.pi / h + 0.9) + 0.11 * math.sin(2 * i * math.pi / h + 0.9))
                     for i in range(1, n + 1)]
    morning, afternoon = int(n * 0.20833333333333334), int(n * 0.5833333381944444)
    for before, today, after in zip(rows, rows[1:], rows[2:]):
        x_yesterday, x_today = f32(before["tmax"]), f32(today["tmax"])
        n_today, n_tomorrow = f32(today["tmin"]), f32(after["tmin"])
        values = []
        for i in range(1, n + 1):
            tx = x_yesterday if i <= morning else x_today
            tn = n_tomorrow if i > afternoon else n_today
            values.append(repr(f32(gamma[i] * tx + (1 - gamma[i]) * tn)))
        print(f"{today['year']}{int(today['doy']):03d}," + ",".join(values))


def main():
    if sys.argv[1] == "--hourly":
        hourly(sys.argv[2])
        return
    path, latitude, longitude, elevation, height = sys.argv[1:6]
    latitude, longitude = f32(latitude), f32(longitude)
    elevation, height = f32(elevation), f32(height)
    with open(path, newline="") as table:
        for row in csv.DictReader(table):
            needed = ["tmax", "tmin", "srad", "rhmax", "rhmin", "wind_m_s"]
            if any(not row.get(k) for k in needed):
                continue
            tmax, tmin, rs, rhmax, rhmin, wind = (f32(row[k]) for k in needed)
            if tmin > tmax:
                continue
            day = int(row["doy"])
            t = (tmax + tmin) / 2
            ra = extraterrestrial_hours(day, latitude, longitude)
            hargreaves = 0.0023 * (t + 17.8) * math.sqrt(tmax - tmin) * ra * 0.408
            ea = (es(tmin) * rhmax * 0.01 + es(tmax) * rhmin * 0.01) / 2
            vpd = (es(tmax) + es(tmin)) / 2 - ea
            rso = (0.75 + 2e-5 * elevation) * ra
            cloudiness = 1.35 * min(rs / rso, 1.0) - 0.35
            rnl = 4.903e-9 * ((tmax + 273.15) ** 4 + (tmin + 273.15) ** 4) / 2 * (0.34 - 0.14 * math.sqrt(ea)) * cloudiness
            rn = 0.77 * rs - rnl
            delta = 4098 * es(t) / (t + 237.3) ** 2
            lam = 2.501 - 0.002361 * t
            p = 101.3 * ((293 - 0.0065 * elevation) / 293) ** 5.26
            gamma = 0.001013 * p / (0.622 * lam)
            u = wind * 86400
            if abs(height - 2) >= 1e-5:
                u = u * 4.87 / math.log(67.8 * height - 5.42)
            h = 0.12
            d, zom = 0.6666666 * h, 0.123 * h
            ra_aero = math.log((2 - d) / zom) * math.log((2 - d) / (0.1 * zom)) / (u * 0.41 ** 2)
            rho = 3.486 * p / (1.01 * (t + 273.15))
            pm = (delta * rn + rho * 0.001013 * vpd / ra_aero) / (lam * (delta + gamma * (1 + 0.00081 / ra_aero)))
            print(f"{row['year']}{day:03d},{hargreaves!r},{pm!r}")


if __name__ == "__main__":
    main()
