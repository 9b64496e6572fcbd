#!/usr/bin/python3
"""Reads a DSSAT weather file the plain way: every daily line split into its
columns and each number converted; prints the seconds it took."""
import sys
import time


def main():
    start = time.perf_counter()
    records = []
    header = None
    with open(sys.argv[1]) as stream:
        for line in stream:
            if line.startswith("@"):
                header = line[1:].split()
            elif header and header[0] == "DATE" and line.strip() and line[0] not in "*!$#=":
                fields = line.split()
                records.append((int(fields[0]), [float(f) for f in fields[1:]]))
    print(time.perf_counter() - start)


if __name__ == "__main__":
    main()
