#!/usr/bin/python3
"""Writes NCDC summary-of-the-day records: 402-character lines of one element
of one station for one month (30 header characters, 31 day groups of 12).

usage: make_sod.py <output> <JSON list> [crlf]
Each item is {"raw": text} (written as is) or a record: "id" (6 characters),
"element", "units" (2 characters), "year", "month", "values" (31 integers,
the sign written apart) and optionally "flags" ({day: flag 1}) and
"flag2" ({day: flag 2})."""
import json
import sys


def record(item):
    head = "DLY" + item["id"][:6].ljust(6) + item.get("suffix", "99")[:2].ljust(2)
    head += item["element"][:4].ljust(4) + item["units"][:2].ljust(2)
    head += str(item["year"]).rjust(4) + str(item["month"]).rjust(2) + "0031   "
    assert len(head) == 30, head
    flags = {int(k): v for k, v in item.get("flags", {}).items()}
    flag2 = {int(k): v for k, v in item.get("flag2", {}).items()}
    groups = ""
    for day, value in enumerate(item["values"], start=1):
        sign = "-" if value < 0 else " "
        groups += str(day).rjust(2) + "00" + sign + str(abs(value)).rjust(5) + flags.get(day, " ") + flag2.get(day, " ")
    line = head + groups
    assert len(line) == 402, len(line)
    return line


def main():
    output, items = sys.argv[1], json.loads(sys.argv[2])
    end = "\r\n" if len(sys.argv) > 3 and sys.argv[3] == "crlf" else "\n"
    lines = [item["raw"] if "raw" in item else record(item) for item in items]
    with open(output, "w", newline="") as stream:
        for line in lines:
            stream.write(line + end)


if __name__ == "__main__":
    main()
