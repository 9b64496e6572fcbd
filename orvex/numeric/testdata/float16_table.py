#!/usr/bin/python3
"""Prints, for every 16-bit pattern, the value that Python's struct format 'e'
reads from it, as the bits of a 32-bit float (or "nan")."""
import math
import struct
import sys

out = []
for h in range(65536):
    value = struct.unpack('<e', struct.pack('<H', h))[0]
    if math.isnan(value):
        out.append('%04x nan' % h)
    else:
        out.append('%04x %08x' % (h, struct.unpack('<I', struct.pack('<f', value))[0]))
sys.stdout.write('\n'.join(out) + '\n')
