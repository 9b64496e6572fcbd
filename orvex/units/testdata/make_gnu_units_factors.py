#!/usr/bin/python3
"""Writes gnu_units_factors.csv: expected results of units conversions,
computed by GNU units (Debian package "units"), for the convertor's tests.

Each case: from code, to code, value, the GNU units expression of the value
in the from units ({v} stands for the value), the GNU units expression of the
to units, and the relative tolerance of the comparison.
Run: /usr/bin/python3 make_gnu_units_factors.py > gnu_units_factors.csv
"""
import subprocess

CASES = [
    # lengths
    (0xA00B, 0x2003, 1, "{v} mile", "km", 2e-6),
    (0x2000, 0xA005, 1, "{v} m", "ft", 2e-6),
    (0xA001, 0x2042, 12, "{v} inch", "cm", 2e-6),
    (0xA006, 0x2000, 3, "{v} yard", "m", 2e-6),
    (0xA004, 0x2000, 100, "{v} link", "m", 2e-6),
    (0xA007, 0x2000, 1, "{v} rod", "m", 2e-6),
    (0xA008, 0x2000, 1, "{v} fathom", "m", 2e-6),
    (0xA009, 0x2000, 1, "{v} chain", "m", 2e-6),
    (0xA00A, 0x2003, 8, "{v} furlong", "km", 2e-6),
    (0xA00C, 0x2003, 1, "{v} nauticalmile", "km", 2e-6),
    (0xA003, 0x2042, 1, "{v} hand", "cm", 2e-6),
    (0x2003, 0xA00B, 42.195, "{v} km", "mile", 2e-6),
    (0x2000, 0xA001, 1, "{v} m", "inch", 2e-6),
    (0x2043, 0xA006, 914.4, "{v} mm", "yard", 2e-6),
    # areas
    (0xAA00, 0x2A02, 1, "{v} acre", "hectare", 2e-6),
    (0xAA01, 0x2A00, 1, "{v} rood", "are", 2e-6),
    (0xAA05, 0x2A02, 1, "{v} hide", "hectare", 2e-6),
    (0x2803, 0x2A02, 1, "{v} km^2", "hectare", 2e-6),
    # volumes
    (0xB408, 0x3400, 1, "{v} gallon", "liter", 2e-6),
    (0xB448, 0x3400, 1, "{v} brgallon", "liter", 2e-6),
    (0xB508, 0x3400, 1, "{v} drygallon", "liter", 2e-6),
    (0xB50A, 0x3400, 1, "{v} bushel", "liter", 2e-6),
    (0xB405, 0x3443, 1, "{v} pint", "ml", 2e-6),
    (0xB445, 0x3443, 1, "{v} brpint", "ml", 2e-6),
    (0xB443, 0x3443, 1, "{v} brgill", "ml", 2e-6),
    (0xB005, 0x3000, 100, "{v} ft^3", "m^3", 2e-6),
    (0xB000, 0x3000, 1, "{v} yd^3", "m^3", 2e-6),
    (0x3400, 0x3000, 250, "{v} liter", "m^3", 2e-6),
    # pressure
    (0xDA00, 0x5800, 1, "{v} atm", "Pa", 2e-6),
    (0xDA00, 0x5802, 0.5, "{v} atm", "hPa", 2e-6),
    (0xDA01, 0x5803, 30, "{v} inHg", "kPa", 2e-5),
    # energy and radiation
    (0x4C00, 0x4D00, 7200, "{v} J", "W hr", 2e-6),
    (0x28C2CC00, 0x28804C06, 500, "{v} langley", "MJ/m^2", 2e-6),
    (0x28804C06, 0x28C2CC00, 20, "{v} MJ/m^2", "langley", 2e-6),
    # rates
    (0x1880A00C, 0x18802003, 10, "{v} knot", "km/hr", 2e-6),
    (0x1880A00B, 0x16802000, 60, "{v} mile/hr", "m/s", 2e-6),
    (0x1680B005, 0x16803000, 1000, "{v} ft^3/s", "m^3/s", 2e-6),
    (0xAA800603, 0x2A820603, 100, "{v} kg/acre", "kg/ha", 2e-6),
    (0x19802043, 0x18802043, 24, "{v} mm/day", "mm/hr", 2e-6),
    (0x1643, 0x1800, 7200000, "{v} ms", "hr", 2e-6),
    # temperatures, degree days and rates per degree
    (0x0100, 0x8100, 100, "tempC({v})", "tempF", 2e-6),
    (0x8100, 0x0100, 212, "tempF({v})", "tempC", 2e-6),
    (0x8100, 0x0100, 0, "tempF({v})", "tempC", 2e-6),
    (0x0100, 0x0200, 20, "tempC({v})", "K", 2e-6),
    (0x19008100, 0x19000100, 100, "{v} degF day", "degC day", 2e-6),
    (0x19000100, 0x19008100, 100, "{v} degC day", "degF day", 2e-6),
    (0x81800003, 0x01800003, 1, "{v} percent/degF", "percent/degC", 2e-6),
    (0x01800003, 0x81800003, 1.8, "{v} percent/degC", "percent/degF", 2e-6),
]


def gnu_units(have, want):
    result = subprocess.run(["units", "--terse", "--digits", "15", have, want], check=True, capture_output=True, text=True)
    return float(result.stdout.split()[0])


def main():
    print("from,to,value,expected,tolerance,gnu_units_from,gnu_units_to")
    for from_code, to_code, value, have, want, tolerance in CASES:
        have = have.format(v=value)
        print(f"0x{from_code:X},0x{to_code:X},{value},{gnu_units(have, want)!r},{tolerance},{have},{want}")


if __name__ == "__main__":
    main()
