#!/usr/bin/python3
"""Writes the station databases of the map page tests.

  make_map_fixtures.py FOLDER        the mixed folder (mapped, skipped and ignored entries)
  make_map_fixtures.py --tile FILE   a plain 256 by 256 map tile (PNG)
"""
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                '..', '..', '..', '..', 'examples'))
import station_databases as s  # noqa: E402

z = s.z


def write(path, *records):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(z.BOF + b''.join(records))


def mixed(folder):
    full = s.geolocation(latitude=40.0, longitude=-120.0, elevation=766.0, codes=(840, 53, 75),
                         names=('USA', 'WA', 'Hill County'), number=4567, station_id='ID7',
                         name='North Ridge', comment='on the hill', screening_height=2.5)
    hostile = s.geolocation(latitude=50.0, longitude=-110.0, elevation=1234567.0,
                            names=('A&B', "O'State<", 'C>D'),
                            station_id='x</script><script>alert(1)</script>',
                            name='O\'Neill "quoted" <b>&\\ </script>\nnext')
    write(os.path.join(folder, 'a.ZEB'), s.generating_application('NCDC import'), full)
    write(os.path.join(folder, 'hostile.ZEB'), s.generating_application('AgriMet and NCDC'), hostile)
    write(os.path.join(folder, 'nogeo.ZEB'), s.generating_application('ncdc'))
    write(os.path.join(folder, 'nocoord.ZEB'), s.geolocation(name='Nowhere'))
    write(os.path.join(folder, 'nan.ZEB'), s.geolocation(latitude=float('nan'), longitude=10.0, name='NaN'))
    write(os.path.join(folder, 'inf.ZEB'), s.geolocation(latitude=10.0, longitude=float('inf'), name='Inf'))
    write(os.path.join(folder, 'damaged.ZEB'))
    with open(os.path.join(folder, 'damaged.ZEB'), 'ab') as f:
        f.write(b'\x5c\x00\xff\xff')
    # Not taken: another case, another extension, a folder, a database below.
    write(os.path.join(folder, 'b.zeb'), full)
    write(os.path.join(folder, 'c.ZEB.bak'), full)
    write(os.path.join(folder, 'd.ZEB', 'inner.ZEB'), full)


def tile(path):
    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data +
                struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff))
    rows = b''.join(b'\x00' + bytes((220, 235, 210)) * 256 for _ in range(256))
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 256, 256, 8, 2, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))


def main(argv):
    if len(argv) == 3 and argv[1] == '--tile':
        tile(argv[2])
        return 0
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    mixed(argv[1])
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
