#!/usr/bin/python3
"""Daily grass reference evapotranspiration by the FAO-56 Penman-Monteith
equation (Allen et al. 1998, eq. 6, with eqs. 7, 8, 11-13, 17, 21, 37-40
and 47), written independently of the code under test.

usage: fao56_reference_et.py <weather csv> <latitude deg> <elevation m> <anemometer height m>
prints one "date,ET0_mm" line per day of the CSV."""
import csv
import math
import sys


def saturation_vapour_pressure(t):
    return 0.6108 * math.exp(17.27 * t / (t + 237.3))


def extraterrestrial_radiation(latitude_deg, day_of_year):
    phi = math.radians(latitude_deg)
    dr = 1.0 + 0.033 * math.cos(2.0 * math.pi / 365.0 * day_of_year)
    delta = 0.409 * math.sin(2.0 * math.pi / 365.0 * day_of_year - 1.39)
    omega = math.acos(max(-1.0, min(1.0, -math.tan(phi) * math.tan(delta))))
    return 24.0 * 60.0 / math.pi * 0.0820 * dr * (
        omega * math.sin(phi) * math.sin(delta) + math.cos(phi) * math.cos(delta) * math.sin(omega))


def reference_et(row, latitude, elevation, anemometer_height):
    tmax, tmin = float(row["tmax_C"]), float(row["tmin_C"])
    rhmax, rhmin = float(row["rhmax_pct"]), float(row["rhmin_pct"])
    rs = float(row["srad_MJ_per_m2"])
    u2 = float(row["wind_10m_m_per_s"]) * 4.87 / math.log(67.8 * anemometer_height - 5.42)
    day_of_year = int(row["date"]) % 1000
    pressure = 101.3 * ((293.0 - 0.0065 * elevation) / 293.0) ** 5.26
    gamma = 0.000665 * pressure
    tmean = (tmax + tmin) / 2.0
    es = (saturation_vapour_pressure(tmax) + saturation_vapour_pressure(tmin)) / 2.0
    ea = (saturation_vapour_pressure(tmin) * rhmax / 100.0 + saturation_vapour_pressure(tmax) * rhmin / 100.0) / 2.0
    delta = 4098.0 * saturation_vapour_pressure(tmean) / (tmean + 237.3) ** 2
    ra = extraterrestrial_radiation(latitude, day_of_year)
    rso = (0.75 + 2e-5 * elevation) * ra
    sigma = 4.903e-9
    rnl = sigma * ((tmax + 273.16) ** 4 + (tmin + 273.16) ** 4) / 2.0 * (0.34 - 0.14 * math.sqrt(ea)) * (
        1.35 * min(rs / rso, 1.0) - 0.35)
    rn = 0.77 * rs - rnl
    return (0.408 * delta * rn + gamma * 900.0 / (tmean + 273.0) * u2 * (es - ea)) / (
        delta + gamma * (1.0 + 0.34 * u2))


def main():
    path, latitude, elevation, height = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
    with open(path, newline="") as table:
        for row in csv.DictReader(table):
            print("%s,%.4f" % (row["date"], reference_et(row, latitude, elevation, height)))


if __name__ == "__main__":
    main()
