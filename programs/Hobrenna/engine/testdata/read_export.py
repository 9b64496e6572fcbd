"""The baseline of the import benchmark: reads a sugar-industry export with
Python's csv module, converting every date and number, and prints the seconds
that took. Usage: read_export.py <export>"""
import csv
import datetime
import sys
import time


def main():
    start = time.perf_counter()
    total = 0.0
    lines = 0
    with open(sys.argv[1], newline="", encoding="latin-1") as f:
        for _ in range(5):
            f.readline()
        reader = csv.reader(f)
        header = next(reader)
        for row in reader:
            if not row:
                break
            datetime.datetime.strptime(row[2], "%d-%b-%Y")
            total += sum(float(v) for v in row[3:] if v)
            lines += 1
    print("%.6f %d %f" % (time.perf_counter() - start, lines, total))


if __name__ == "__main__":
    main()
