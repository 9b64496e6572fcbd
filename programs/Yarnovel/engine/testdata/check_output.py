#!/usr/bin/python3
"""Checks a Yarnovel run folder with Python's csv and configparser: every
record of out.txt has as many fields as the header line in header.txt, and
every .sil file given parses and each of its layers has sand, clay and silt
adding up to 100 %. Prints the number of records, then per soil file its
name, its number of layers and its impermeable flag."""
import configparser
import csv
import sys

folder = sys.argv[1]
with open(folder + "/header.txt", newline="") as f:
    names = [n for n in next(csv.reader(f, delimiter="\t")) if n]
count = 0
with open(folder + "/out.txt", newline="") as f:
    for row in csv.reader(f, delimiter=" ", skipinitialspace=True):
        assert len(row) == len(names), (len(row), len(names), row)
        count += 1
print(count)
for name in sys.argv[2:]:
    parser = configparser.ConfigParser(strict=False, interpolation=None, delimiters=("=",))
    with open(name, encoding="latin-1") as f:
        parser.read_file(f)
    assert parser.has_section("soil") and parser.has_section("thickness"), name
    layers = int(parser.get("profile", "number_layers"))
    for layer in range(1, layers + 1):
        total = sum(float(parser.get(s, str(layer))) for s in ("sand", "clay", "silt"))
        assert abs(total - 100) < 0.01, (name, layer, total)
    print(name.split("/")[-1], layers, parser.get("STATSGO", "impermeable"))
