#!/usr/bin/python3
"""Prints a dBase table as python3-dbfread reads it: the field names, one line
per record (values joined by "|", floats with 4 decimals, dates in ISO form),
the number of deleted records and the header date."""
import datetime
import sys

import dbfread


def text(value):
    if isinstance(value, float):
        return "%.4f" % value
    if isinstance(value, datetime.date):
        return value.isoformat()
    return str(value)


table = dbfread.DBF(sys.argv[1], load=True)
print(",".join(table.field_names))
for record in table.records:
    print("|".join(text(value) for value in record.values()))
print("deleted %d" % len(table.deleted))
print("date %s" % table.date)
