#!/usr/bin/env python3
"""The pasture and requirement grids of a carbon sequestration optimisation
folder, read independently of the viewer (configparser for the parameter
files): grazing_grids.py <folder> <begin_grazing> <season_days> <dry_matter>.
Prints one tab-separated line per row, "pasture" or "requirement" first,
numbers as "%.2f"; the requirement rows stop at the last season with a
requirement."""
import configparser
import os
import sys

import struct


def f32(value):
    """The value in single precision, as the viewer holds it."""
    return struct.unpack("f", struct.pack("f", value))[0]


def mean(values):
    return sum(values) / len(values)


def read(path):
    parser = configparser.ConfigParser(interpolation=None, strict=False)
    parser.optionxform = str
    try:
        with open(path, encoding="latin-1") as f:
            parser.read_string(f.read())
    except OSError:
        pass
    return parser


def number(parser, section, key):
    try:
        return f32(float(parser.get(section, key).split()[0]))
    except (configparser.Error, ValueError, IndexError):
        return f32(0)


def main():
    folder = sys.argv[1]
    days = f32(int(sys.argv[2]) + int(sys.argv[3]))
    dry_matter = f32(float(sys.argv[4]))
    names = sorted(n for n in os.listdir(folder)
                   if n.lower().endswith(".vdn") and not n.startswith(".")
                   and os.path.isfile(os.path.join(folder, n)))
    plots = []
    for name in names:
        scenario = read(os.path.join(folder, name))
        size = number(scenario, "field", "size")
        try:
            field = int(scenario.get("field", "number").split()[0])
        except (configparser.Error, ValueError, IndexError):
            field = 0
        results = read(os.path.join(folder, os.path.splitext(name)[0], "output", "grazing_regimen.dat"))
        per_ha = [number(results, "seasonal_grazing", "sum"),
                  number(results, "seasonal_grazing_requirements", "sum"),
                  number(results, "optimization", "carbon_sequestration_profile"),
                  number(results, "optimization", "carbon_sequestration_30cm"),
                  number(results, "seasonal_grazing", "mean"),
                  number(results, "seasonal_grazing_requirements", "mean"),
                  number(results, "seasonal_ungrazed", "mean")]
        try:
            not_viable = int(results.get("scenario", "days_not_viable"))
        except (configparser.Error, ValueError):
            not_viable = 0
        grazed = [number(results, "seasonal_grazing", str(j)) for j in range(300)]
        required = [number(results, "seasonal_grazing_requirements", str(j)) for j in range(300)]
        pasture = os.path.splitext(name)[0].split("_plot=")[0]
        plots.append((field, pasture, per_ha, [f32(v * size) for v in per_ha], not_viable, grazed, required))

    # Consecutive plots form a pasture until the field number stops rising.
    groups, previous = [], None
    for plot in plots:
        if not groups or (previous not in (None, 0) and plot[0] <= previous):
            groups.append([])
        groups[-1].append(plot)
        previous = plot[0]
    if not groups:
        groups = [[]]

    def f(v):
        return "%.2f" % v

    last = 0
    requirement_rows = []
    for group in groups:
        name = group[-1][1] if group else ""
        means = [f32(mean([p[2][i] for p in group])) if group else 0 for i in range(7)]
        sums = [f32(sum(p[3][i] for p in group)) if group else 0 for i in range(7)]
        total = f32(means[4] + means[6])
        efficiency = means[4] / total * 100 if total else 0
        stocking = total / (days * dry_matter) if days * dry_matter else 0
        cells = [name, str(sum(p[4] for p in group))] + [f(v) for v in means + sums + [total, efficiency, stocking]]
        print("pasture\t" + "\t".join(cells))
        average = [min(100.0, p[2][4] / p[2][5] * 100) for p in group if p[2][5] > 0]
        seasons = []
        for j in range(300):
            values = [min(100.0, p[5][j] / p[6][j] * 100) for p in group if p[6][j] > 0]
            if values:
                last = max(last, j)
            seasons.append(mean(values) if values else 0)
        requirement_rows.append([name, mean(average) if average else 0] + seasons)
    for row in requirement_rows:
        print("requirement\t" + "\t".join([row[0]] + [f(v) for v in row[1:last + 3]]))


if __name__ == "__main__":
    main()
