#!/usr/bin/python3
"""Writes sample_statistics.txt: for each sample, its values and then count,
sum, min, max, mean, population standard deviation, coefficient of variation
(per cent, 0 for mean 0) and sum of squares, computed with the statistics
module. Run: /usr/bin/python3 sample_statistics.py > sample_statistics.txt"""
import statistics

samples = [
    [2, 4, 4, 4, 5, 5, 7, 9],
    [3],
    [-1, 1],
    [12.5, 13.25, 9.0, 17.75, 11.0, 14.5],
    [-3.5, -7.25, -1.0, -12.0],
    [101.0, 102.0, 99.5, 100.25, 98.75, 103.0, 100.0],
]
for values in samples:
    mean = statistics.fmean(values)
    sd = statistics.pstdev(values)
    cv = 0.0 if mean == 0 else sd / mean * 100.0
    fields = [len(values), sum(values), min(values), max(values), mean, sd, cv, sum(v * v for v in values)]
    print(' '.join(repr(float(v)) for v in values) + ' | ' + ' '.join(repr(float(f)) for f in fields))
