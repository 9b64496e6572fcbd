"""Writes test workbooks with xlwt: make_xlwt.py <file> <kind>.
kind "strings": two sheets with many and long shared strings (the table
continues over CONTINUE records), numbers of every RK form and a formula;
kind "1904": a workbook in the 1904 date system."""
import datetime
import sys

import xlwt

path, kind = sys.argv[1], sys.argv[2]
book = xlwt.Workbook(encoding="utf-8")
if kind == "1904":
    book.dates_1904 = True
    sheet = book.add_sheet("Dates")
    style = xlwt.easyxf(num_format_str="yyyy-mm-dd")
    sheet.write(0, 0, datetime.date(1904, 1, 1), style)
    sheet.write(1, 0, datetime.date(2023, 3, 15), style)
    sheet.write(2, 0, "after")
else:
    first = book.add_sheet("Daily values")
    second = book.add_sheet("Über")
    for r in range(300):
        first.write(r, 0, "station %d with a fairly long name, Zürich ünd Ørsted" % r)
        first.write(r, 1, r)           # integer RK
        first.write(r, 2, r / 100.0)   # RK scaled by 100
        first.write(r, 3, r * 1.0e10)  # NUMBER
        first.write(r, 4, -r - 0.5)
    long_text = "".join(chr(0x410 + i % 32) for i in range(9000))
    second.write(0, 0, long_text)
    second.write(1, 0, "x" * 9000)
    second.write(2, 1, xlwt.Formula("1+2"))
    second.write(3, 2, "last")
book.save(path)
