#!/usr/bin/python3
"""Writes number_texts.tsv: expected texts of integer and floating-point
conversions, computed by Python's own formatting, for the string conversion
tests. Run: /usr/bin/python3 make_number_texts.py > number_texts.tsv"""
import random
import string
import struct

DIGITS = string.digits + string.ascii_uppercase
rng = random.Random(20240409)


def digits(magnitude, radix):
    if magnitude == 0:
        return "0"
    out = []
    while magnitude:
        magnitude, d = divmod(magnitude, radix)
        out.append(DIGITS[d])
    return "".join(reversed(out))


def integer_text(value, radix, width, fill):
    text = ("-" if value < 0 else "") + digits(abs(value), radix)
    if fill == 0 or width <= len(text):
        return text
    pad = width - len(text)
    if fill == ord("0") and value < 0:
        return "-" + "0" * pad + text[1:]
    return chr(fill) * pad + text


signed = [0, 1, -1, 7, -5, 9, 10, 35, 36, 255, -255, 12345, 2**31 - 1, -2**31, -2**31 + 1]
signed += [rng.randint(-2**31, 2**31 - 1) for _ in range(40)]
unsigned = [0, 1, 255, 65535, 2**32 - 1, 2**31] + [rng.randint(0, 2**32 - 1) for _ in range(40)]
shapes = [(10, 0, 0), (16, 4, ord("0")), (10, 4, ord("0")), (10, 6, ord(" ")), (2, 0, 0), (36, 3, ord("*")),
          (8, 12, ord("0")), (10, 2, 0), (7, 1, ord("0"))]

for v in signed:
    for radix, width, fill in shapes:
        print(f"I\t{v}\t{radix}\t{width}\t{fill}\t{integer_text(v, radix, width, fill)}")
for v in unsigned:
    for radix, width, fill in shapes:
        print(f"U\t{v}\t{radix}\t{width}\t{fill}\t{integer_text(v, radix, width, fill)}")

doubles = [0.0, -0.0, 1.0, 2.5, 3.5, -2.5, 0.125, 1e-7, 123456789.987654321, 1e22, 1.7976931348623157e308,
           5e-324, 0.1, 0.3, 1234.5678]
doubles += [rng.uniform(-1e6, 1e6) for _ in range(60)]
doubles += [rng.uniform(-1, 1) * 10 ** rng.randint(-10, 20) for _ in range(60)]
for v in doubles:
    bits = struct.unpack("<Q", struct.pack("<d", v))[0]
    for decimals in (0, 1, 2, 3, 6, 9, 17):
        print(f"D\t{bits:016X}\t{decimals}\t{'%.*f' % (decimals, v)}")
    # Reading the shortest text back gives the same bits.
    print(f"R\t{repr(v)}\t{bits:016X}")
for v in doubles[:80]:
    f = struct.unpack("<f", struct.pack("<f", max(min(v, 3.4e38), -3.4e38)))[0]
    bits = struct.unpack("<I", struct.pack("<f", f))[0]
    for decimals in (0, 2, 5, 8):
        print(f"F\t{bits:08X}\t{decimals}\t{'%.*f' % (decimals, f)}")
