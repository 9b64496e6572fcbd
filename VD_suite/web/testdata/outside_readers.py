#!/usr/bin/python3
"""What outside readers make of an importer's output, for its tests.

  outside_readers.py query LOG    each logged request: "path <path>", then
                                  "<key>=<value>" per pair of its query as
                                  urllib.parse.parse_qsl decodes it
  outside_readers.py table FILE   each row of a tab-delimited text table as
                                  Python's csv reads it, cells joined by "|"
"""
import csv
import sys
from urllib.parse import parse_qsl, urlsplit

if sys.argv[1] == "query":
    with open(sys.argv[2], encoding="utf-8") as log:
        for line in log:
            parts = urlsplit(line.rstrip("\n"))
            print("path " + parts.path)
            for key, value in parse_qsl(parts.query, keep_blank_values=True, strict_parsing=True):
                print(key + "=" + value)
elif sys.argv[1] == "table":
    with open(sys.argv[2], newline="", encoding="latin-1") as table:
        for row in csv.reader(table, delimiter="\t"):
            print("|".join(row))
