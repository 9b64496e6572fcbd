"""Writes a sugar-industry weather export with Python's csv module: the
five-line preamble, then the rows. Usage:
  make_export.py <output> comma|tab rows <JSON list of rows, header first>
  make_export.py <output> comma|tab years <first year> <count>
The second form writes every day of the years with the full column set."""
import csv
import datetime
import json
import math
import sys

PREAMBLE = ["Weather station export", "Latitude: 28\u00b032'10\"S", "Longitude: 31\u00b054'00\"E",
            "Altitude: 123.5", "Period: daily"]
HEADER = ["ID", "STATION_NUM", "DATE", "FAO", "RAIN", "RHMAX", "RHMEAN", "RHMIN", "SRAD", "TMX", "TMEAN", "TMN",
          "WND"]


def daily_rows(first_year, count):
    day = datetime.date(first_year, 1, 1)
    end = datetime.date(first_year + count, 1, 1)
    n = 0
    while day < end:
        season = math.sin(2 * math.pi * (day.timetuple().tm_yday - 15) / 365.0)
        tmx = 27.0 + 5.0 * season + (n % 7) * 0.1
        tmn = 16.0 + 4.0 * season
        yield ["7", "Empangeni", day.strftime("%d-%b-%Y"), "%.4f" % (0.004 + 0.001 * season),
               "%.4f" % (0.0 if n % 3 else 0.0052), "%.1f" % (95 - n % 5), "%.1f" % (75 + 5 * season),
               "%.1f" % (45 + n % 9), "%.2f" % (18 + 6 * season), "%.1f" % tmx, "%.1f" % ((tmx + tmn) / 2),
               "%.1f" % tmn, "%.2f" % (2.0 + (n % 4) * 0.5)]
        day += datetime.timedelta(days=1)
        n += 1


def main():
    path, delimiter, kind = sys.argv[1], sys.argv[2], sys.argv[3]
    with open(path, "w", newline="", encoding="latin-1") as f:
        for line in PREAMBLE:
            f.write(line + "\r\n")
        writer = csv.writer(f, delimiter="," if delimiter == "comma" else "\t", lineterminator="\r\n")
        if kind == "rows":
            writer.writerows(json.loads(sys.argv[4]))
        else:
            writer.writerow(HEADER)
            writer.writerows(daily_rows(int(sys.argv[4]), int(sys.argv[5])))


if __name__ == "__main__":
    main()
