#!/usr/bin/env python3
"""Makes small files in the formats the legacy importers read.

legacy_formats.py vendor <file>      819-byte daily records (struct, little-endian)
legacy_formats.py spanish <file>     decade, DTS, station and daily precipitation lines
legacy_formats.py canadian <file>    daily-by-month, hourly and 15-minute element lines
"""
import struct
import sys

MISSING = 0xDFFF


def vendor_record(ID, fips, year, parameter, values, name="FORT COLLINS", county="LARIMER",
                  lat="4035", lon="10505", elevation=5004.0):
    """values(month, day) -> the 16-bit word of that slot (31 slots a month)."""
    data = [values(m, d) & 0xFFFF for m in range(1, 13) for d in range(1, 32)]
    return struct.pack("<H23s20s4s5sBBBBBBBBBBBhff372H", ID, name.ljust(23).encode(), county.ljust(20).encode(),
                       lat.encode(), lon.encode(), parameter, 1, 90, 12, 200, 7, 5, 3, 0, fips, year - 1800, 110,
                       99.5, elevation, *data)


def vendor(path):
    records = [
        # 2000 is a leap year: 29 February holds 50 (deg F); slots past a month's end hold 999.
        vendor_record(123, 8, 2000, 4, lambda m, d: MISSING if (m, d) == (1, 2) else
                      (999 if d > [31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31][m - 1] else 32 + m + d)),
        vendor_record(123, 8, 2001, 4, lambda m, d: 0xDFFE if (m, d) == (3, 1) else 50),
        # The same number in another state (FIPS 6) is another station.
        vendor_record(123, 6, 2000, 4, lambda m, d: 212, name="DAVIS", county="YOLO", lat="3833", lon="12145",
                      elevation=60.0),
        # An element other than maximum temperature.
        vendor_record(123, 8, 2000, 5, lambda m, d: 1),
    ]
    with open(path, "wb") as out:
        for record in records:
            assert len(record) == 819
            out.write(record)
        out.write(b"\0" * 100)  # a cut record


def decade(family, station, yy, month, dec, values, checksum=None, width=5):
    body = "".join(f"{v:>{width}}" for v in values)
    if checksum is None:
        checksum = sum(v for v in values if v != 1000 and v >= 0)
    return f"{family}{station:<5}{yy:02}{month:>2} {dec}{body}{checksum:>{5 if family[0] == 'T' else 4}}"


def spanish(path):
    lines = ["* a comment line", ""]
    # T1, first decade: the eleventh field holds 999 (no day 11 in decade 1); day 3 missing (1000).
    values = [100 + i for i in range(10)] + [999]
    values[2] = 1000
    lines.append(decade("T1", "0201", 98, 1, 1, values))
    # T2, third decade of February 1998: 11 values, only 8 days (21 to 28).
    lines.append(decade("T2", "0201", 98, 2, 3, [-20 - i for i in range(11)],
                        checksum=sum(-20 - i for i in range(11))))
    # P1 with a wrong checksum: warned and not stored.
    lines.append(decade("P1", "0201", 98, 1, 2, [5] * 11, checksum=1))
    # P2: recognized, its station's database is made, nothing stored.
    lines.append("P20309 9801 1" + "".join(f"{'W':>6}" for _ in range(11)))
    # DTS maximum temperature, 4-character fields.
    dts_values = [150 + i for i in range(11)]
    lines.append("0201010201 1998051" + "".join(f"{v:>4}" for v in dts_values) + f"{sum(dts_values):>5}")
    # DTS precipitation: -3 trace, -1 missing, -888 not valid, others amounts.
    amounts = [-3, -1, -888, 12, 0, 7, 3, 0, 0, 0, 0]
    lines.append("0302010201 1998051" + "".join(f"{a:>5}{'NE':>2}" for a in amounts) +
                 f"{sum(a for a in amounts if a >= 0):>6}")
    # Station identification, 171 characters.
    station = ("0" + "201 " + "MADRID RETIRO".ljust(50) + "MADRID".ljust(30) + "MADRID".ljust(12) +
               "CENTRO".ljust(20) + "COMPLETA".ljust(9) + "".ljust(9) + "3210" + "034045" + "2" +
               "402438" + " 667" + "   0" + " 559" + " 12" + "  1" + "S")
    assert len(station) == 171
    lines.append(station)
    # Daily precipitation of station 1 2 3 starting "1" (not a P1 record): 2 decimals.
    daily = "P1234 " + "D" + "X" + "M" + "MM" + "2" + "98" + " 2" + "".join(f"{d * 10:>7}" for d in range(1, 29))
    lines.append(daily)
    lines.append("Z this is no record")
    with open(path, "w", newline="") as out:
        out.write("\r\n".join(lines) + "\r\n")


def group(value, flag=" "):
    sign = "-" if value < 0 else "0"
    return f"{sign}{abs(value):05}{flag}"


def canadian(path):
    import calendar
    lines = []
    # Daily maximum temperature of 1999 at station 3012345 (tenths of a degree): 5 January missing
    # (99999 flagged E), 6 January estimated (E).
    for month in range(1, 13):
        groups = []
        for d in range(1, 32):
            if (month, d) == (1, 5):
                groups.append(group(99999, "E"))
            else:
                groups.append(group(month * 10 + d - 60, "E" if (month, d) == (1, 6) else " "))
        lines.append(f"30123451999{month:02}001" + "".join(groups))
    # Minimum temperature of 1999 without December: nothing is stored.
    for month in range(1, 12):
        lines.append(f"30123451999{month:02}002" + "".join(group(-d) for d in range(1, 32)))
    # Hourly wind speed (element 76, km/h) of every day of 1999; hour 3 of 2 January missing.
    for doy in range(1, 366):
        month = 1
        day = doy
        while day > calendar.monthrange(1999, month)[1]:
            day -= calendar.monthrange(1999, month)[1]
            month += 1
        hours = [group(99999, "M") if (doy, h) == (2, 3) else group(10 + doy % 5) for h in range(24)]
        lines.append(f"3012345{1999:04}{month:02}{day:02}076" + "".join(hours))
    # An hourly element that is not used.
    lines.append("301234519990102078" + "".join(group(5) for _ in range(24)))
    # A 15-minute record of the hourly rainfall rate (element 123, tenths of a mm).
    lines.append("301234519990103123" + "".join(group(i % 3) for i in range(96)) + "X")
    # A monthly record: parsed, not stored.
    lines.append("30123461999001" + "".join(group(7) for _ in range(12)))
    # A second station: daily maximum temperature of the leap year 2000.
    for month in range(1, 13):
        lines.append(f"30123462000{month:02}001" + "".join(group(200 + d) for d in range(1, 32)))
    lines.append("301234519990103123" + "short")
    lines.append("30123451999X1001" + "0" * 217)
    # Daily maximum and minimum relative humidity of 1999 at station 3012345 (percent), after the
    # lines that are no records.
    for month in range(1, 13):
        lines.append(f"30123451999{month:02}004" + "".join(group(80 + d % 10) for d in range(1, 32)))
        lines.append(f"30123451999{month:02}005" + "".join(group(30 + d % 10) for d in range(1, 32)))
    with open(path, "w", newline="") as out:
        out.write("\r\n".join(lines) + "\r\n")


if __name__ == "__main__":
    {"vendor": vendor, "spanish": spanish, "canadian": canadian}[sys.argv[1]](sys.argv[2])
