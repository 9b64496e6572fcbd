"""Prints the streams that olefile finds in a compound file, in directory
order, with their sizes and first bytes."""
import sys

import olefile

ole = olefile.OleFileIO(sys.argv[1])
for entry in sorted(ole.direntries[1:], key=lambda e: e.sid if e else 0):
    if entry is None or entry.entry_type != olefile.STGTY_STREAM:
        continue
    data = ole.openstream(entry.name).read() if entry.name in [e[-1] for e in ole.listdir()] else b""
    print("%s %d %d" % (entry.name, entry.size, data[0] if data else 0))
