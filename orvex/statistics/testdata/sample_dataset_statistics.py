#!/usr/bin/python3
"""Writes sample_dataset_statistics.txt: for each sample, its values and then
count, sum, min, max, mean, sample standard deviation (n - 1; 0 for fewer than
two values), coefficient of variation (per cent; 0 for mean 0 or any negative
value), sum of squares and median, computed with the statistics module.
Run: /usr/bin/python3 sample_dataset_statistics.py > sample_dataset_statistics.txt"""
import statistics

samples = [
    [2, 4, 4, 4, 5, 5, 7, 9],
    [1, 2, 3],
    [3],
    [-3, -1],
    [-1, 1],
    [-2, 4, 6],
    [12.5, 13.25, 9.0, 17.75, 11.0, 14.5],
    [101.0, 102.0, 99.5, 100.25, 98.75, 103.0, 100.0],
    [0.125, 7.5, 3.25, 3.25, 1.0, 22.0, 5.5, 4.75, 9.0, 0.5, 13.0],
]
for values in samples:
    mean = statistics.fmean(values)
    sd = statistics.stdev(values) if len(values) > 1 else 0.0
    cv = 0.0 if mean == 0 or min(values) < 0 else sd / mean * 100.0
    fields = [len(values), sum(values), min(values), max(values), mean, sd, cv,
              sum(v * v for v in values), statistics.median(values)]
    print(' '.join(repr(float(v)) for v in values) + ' | ' + ' '.join(repr(float(f)) for f in fields))
