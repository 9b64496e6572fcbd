"""Writes <rows> x 10 cells (a date text column and nine numbers) with xlwt
and prints the seconds that took: xlwt_cells.py <file> <rows>."""
import sys
import time

import xlwt

path, rows = sys.argv[1], int(sys.argv[2])
start = time.perf_counter()
book = xlwt.Workbook()
sheet = book.add_sheet("Sheet 1")
for r in range(rows):
    sheet.write(r, 0, "day %d" % r)
    for c in range(1, 10):
        sheet.write(r, c, r * 0.25 + c)
book.save(path)
print(time.perf_counter() - start)
