# Reads an ACMO table with Python's csv module and prints, one line each, the
# number of fields of every row, then each cell of the data rows as
# "<row>:<column>=<cell>" (rows counted from 0).
import csv
import sys

with open(sys.argv[1], newline="") as table:
    rows = list(csv.reader(table))
print("rows", len(rows))
print("fields", " ".join(str(len(row)) for row in rows))
header = rows[1] if len(rows) > 1 else []
for number, row in enumerate(rows[2:], start=2):
    for name, cell in zip(header, row):
        print(f"{number}:{name}={cell}")
