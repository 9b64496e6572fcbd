"""Prints what xlrd reads from a workbook: the date mode, then per sheet its
name and its cells (number, text and boolean), row by row."""
import sys

import xlrd

book = xlrd.open_workbook(sys.argv[1])
print("datemode %d" % book.datemode)
for sheet in book.sheets():
    print("sheet %s" % sheet.name)
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            if cell.ctype in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE):
                print("%d,%d N %.17g" % (r, c, cell.value))
            elif cell.ctype == xlrd.XL_CELL_TEXT:
                print("%d,%d T %s" % (r, c, cell.value))
            elif cell.ctype == xlrd.XL_CELL_BOOLEAN:
                print("%d,%d B %d" % (r, c, cell.value))
            elif cell.ctype == xlrd.XL_CELL_BLANK:
                print("%d,%d blank" % (r, c))
