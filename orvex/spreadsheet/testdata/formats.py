"""Prints each number cell of the first sheet with its number format text (xlrd)."""
import sys

import xlrd

book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheet = book.sheet_by_index(0)
for r in range(sheet.nrows):
    for c in range(sheet.ncols):
        cell = sheet.cell(r, c)
        if cell.ctype in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE):
            fmt = book.format_map[book.xf_list[cell.xf_index].format_key].format_str
            print("%d,%d %.17g %s" % (r, c, cell.value, fmt))
