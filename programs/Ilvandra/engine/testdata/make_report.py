"""Writes a monthly climatological report of fixed-column pages. Usage:
  make_report.py <output> <JSON list of pages>
A page: {"id": "40754 TEHRAN", "lat": [35, 41, "N"], "lon": [51, 19, "E"],
"elevation": 1191, "month": "FEBRUARY", "year": 2000, "title": "...",
"before": n, "after": n, "rows": [{"day": 1, "fields": [[offset, "text"], ...]}, ...]}
"before" lines precede the day rows (the wind page's line holding "HOUR "
is the first of them when "hour_line" is set)."""
import json
import sys


def placed(fields, width=140):
    line = [" "] * width
    for offset, text in fields:
        line[offset:offset + len(text)] = list(text)
    return "".join(line).rstrip()


def page(p):
    lines = ["1" + " " * 20 + "ISLAMIC REPUBLIC OF IRAN METEOROLOGICAL ORGANIZATION", " " * 10 + "MONTHLY REPORT",
             "STATION: " + p["id"],
             placed([(0, "LATITUDE:"), (10, "%2d" % p["lat"][0]), (14, "%2d" % p["lat"][1]), (20, p["lat"][2])]),
             placed([(0, "LONGITUDE"), (10, "%2d" % p["lon"][0]), (14, "%2d" % p["lon"][1]), (20, p["lon"][2])]),
             placed([(0, "ELEVATION:"), (11, "%d" % p["elevation"])]),
             "MONTH %s YEAR %s %s" % (p["month"], p["year"], p["title"])]
    before = p.get("before", 6)
    for i in range(before):
        lines.append(" DAY HOUR 00 03 06" if p.get("hour_line") and i == 0 else " ---- heading %d" % i)
    for row in p["rows"]:
        lines.append(placed([(0, "%2d" % row["day"])] + [tuple(f) for f in row["fields"]]))
    for i in range(p.get("after", 9)):
        lines.append(" ---- footing %d" % i)
    return lines


def main():
    pages = json.loads(sys.argv[2])
    with open(sys.argv[1], "w", newline="") as f:
        for p in pages:
            for line in page(p):
                f.write(line + "\r\n")


if __name__ == "__main__":
    main()
