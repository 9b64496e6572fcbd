#!/usr/bin/env python3
"""The baseline: reads a SALUS weather file with ElementTree's iterparse, splits
every data line and converts its numbers; prints the seconds taken."""
import sys
import time
import xml.etree.ElementTree as ET


def main():
    start = time.perf_counter()
    lines = 0
    for _, element in ET.iterparse(sys.argv[1], events=("end",)):
        if element.tag == "Weather":
            for line in (element.text or "").splitlines():
                fields = line.strip().split(",")
                if len(fields) < 8:
                    continue
                int(fields[0]), int(fields[1])
                [float(f) for f in fields[2:8]]
                lines += 1
            element.clear()
    print("%.6f %d" % (time.perf_counter() - start, lines))


if __name__ == "__main__":
    main()
