"""Writes a dBase III points table: write_points_dbf.py <file> <fields> <rows>.

fields: NAME:TYPE:LENGTH:DECIMALS joined by ","; rows: values joined by ",",
rows joined by ";".
"""
import struct
import sys


def main():
    path, field_text, row_text = sys.argv[1], sys.argv[2], sys.argv[3]
    fields = []
    for field in field_text.split(","):
        name, kind, length, decimals = field.split(":")
        fields.append((name, kind, int(length), int(decimals)))
    rows = [row.split(",") for row in row_text.split(";") if row]
    record_length = 1 + sum(length for _, _, length, _ in fields)
    header_length = 32 + 32 * len(fields) + 1
    out = bytearray(struct.pack("<BBBBIHH20x", 3, 126, 1, 1, len(rows), header_length, record_length))
    for name, kind, length, decimals in fields:
        out += struct.pack("<11sc4xBB14x", name.encode(), kind.encode(), length, decimals)
    out += b"\r"
    for row in rows:
        out += b" "
        for (name, kind, length, decimals), value in zip(fields, row):
            text = value.encode()
            out += text.rjust(length) if kind == "N" else text.ljust(length)
    out += b"\x1a"
    with open(path, "wb") as file:
        file.write(out)


main()
