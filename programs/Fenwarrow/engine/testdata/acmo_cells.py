# Reads an ACMO table as the ACMO tools read one, with Python's csv module:
# a row whose first field is "!" describes the columns (the one holding
# "yyyy-mm-dd" is the units row), a "#" row names them, and each "*" row is
# one simulation. Prints, one line each, the number of rows, the number of
# fields of every row, each cell of the "*" rows as "<row>:<column>=<cell>"
# (rows counted from 0), every row of another mark as "unmarked <row>", and
# every cell under a "yyyy-mm-dd" unit that is no such date (nor empty, nor
# "Date omitted") as "not a date <row>:<column>=<cell>".
import csv
import datetime
import sys

with open(sys.argv[1], newline="") as table:
    rows = list(csv.reader(table))
print("rows", len(rows))
print("fields", " ".join(str(len(row)) for row in rows))
header, units = [], []
for number, row in enumerate(rows):
    mark = row[0] if row else ""
    if mark == "!":
        if "yyyy-mm-dd" in row:
            units = row
    elif mark == "#":
        header = row
    elif mark == "*":
        for at, (name, cell) in enumerate(zip(header, row)):
            print(f"{number}:{name}={cell}")
            if at < len(units) and units[at] == "yyyy-mm-dd" and cell not in ("", "Date omitted"):
                try:
                    datetime.datetime.strptime(cell, "%Y-%m-%d")
                except ValueError:
                    print(f"not a date {number}:{name}={cell}")
    else:
        print("unmarked", number)
