"""Writes a Querrasol file: a header line, a second line that is skipped,
then one fixed-column line per record. Usage:
  make_querrasol.py <output> <header line> <JSON list of records>
A record: {"id": "012345", "name": "...", "element": "TMAX", "units": "TF",
"year": 2000, "month": 2, "values": [..31 numbers..], "flags": ["  ", ...]}
(with "flags" every day group carries two flag characters; with "name" the
line has the station-name column)."""
import json
import sys


def put(line, offset, text):
    line[offset:offset + len(text)] = list(text)


def record_line(r):
    with_name = "name" in r
    with_flags = "flags" in r
    group = 16 if with_flags else 12
    P = 49 if with_name else 18
    line = [" "] * (P + 18 + 31 * group)
    put(line, 0, "DLY ")
    put(line, 5, r["id"].ljust(6)[:6])
    put(line, 12, "99999")
    if with_name:
        put(line, 18, r["name"].ljust(30)[:30])
    put(line, P, "%2d" % 1)
    put(line, P + 3, r["element"].ljust(4)[:4])
    put(line, P + 8, r["units"].ljust(2)[:2])
    put(line, P + 11, "%4d" % r["year"])
    put(line, P + 15, "%02d" % r["month"])
    for d, value in enumerate(r["values"], start=1):
        at = P + 18 + (d - 1) * group
        put(line, at, "%02d" % d)
        put(line, at + 2, "07")
        put(line, at + 5, "%6d" % value)
        if with_flags:
            flags = r["flags"][d - 1]
            put(line, at + 12, flags[0])
            put(line, at + 14, flags[1])
    return "".join(line).rstrip()


def main():
    path, header, records = sys.argv[1], sys.argv[2], json.loads(sys.argv[3])
    with open(path, "w", newline="") as f:
        f.write(header + "\r\n")
        f.write("-" * 40 + "\r\n")
        for r in records:
            f.write(record_line(r) + "\r\n")


if __name__ == "__main__":
    main()
