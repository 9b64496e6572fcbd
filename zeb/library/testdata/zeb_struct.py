#!/usr/bin/python3
"""Independent writer and reader of ZEB files, for the tests.

Records: u16 code, u32 body length, body (little-endian).

  zeb_struct.py fixture NAME OUT   write the beginning-of-file marker and fixture NAME
  zeb_struct.py year OUT           write a small weather database (two years, three variables)
  zeb_struct.py dump FILE          print every data record with values as float32 bits
  zeb_struct.py steps OUT          write series of every time step (hourly days across a year end,
                                   minutes, seconds, 10/15/30 minutes, weeks) and a variable with
                                   16- and 32-bit years; print what each value holds (as values)
  zeb_struct.py values FILE        print what each value of a file holds: variable, step, date,
                                   seconds after midnight, float32 bits and quality, one a line
  zeb_struct.py vectors OUT        write vector records (year and date stamps, one and several
                                   elements, common and per-value qualities); print each element:
                                   variable, stamp (YYYYDDD), index, float32 bits and quality
"""
import math
import struct
import sys


def rec(code, body):
    return struct.pack('<HI', code, len(body)) + body


def z(text):
    return text.encode('latin-1') + b'\0'


BOF = rec(0x40, struct.pack('<H', 256))
TMAX = 0x02870001
TMIN = 0x03870001
PRECIP = 0x05820001


def series(code, year, step, variable, units, values, qualities=None, attribute=0):
    """A data-set record; qualities given: per-value (attribute 0x40)."""
    body = struct.pack('<HHII', len(values), year, step, variable) + struct.pack('<I', units)
    if qualities is not None:
        body += struct.pack('<B', 0x40)
    else:
        body += struct.pack('<B', attribute)
    if (code >> 4) & 7 == 3:
        body += struct.pack('<%de' % len(values), *values)
    else:
        body += struct.pack('<%df' % len(values), *values)
    if qualities is not None:
        body += bytes(qualities)
    return rec(code, body)


def vector(code, stamp, variable, units, values, qualities=None, attribute=0, step=0x1900):
    """A vector record (kind 1), stamped by a year (code form 0) or a date
    (form 2); qualities given: per-value (attribute 0x40)."""
    form = (code >> 2) & 3
    body = struct.pack('<H', len(values)) + struct.pack('<H' if form == 0 else '<I', stamp)
    body += struct.pack('<III', step, variable, units)
    body += struct.pack('<B', 0x40 if qualities is not None else attribute)
    body += struct.pack('<%df' % len(values), *values)
    if qualities is not None:
        body += bytes(qualities)
    return rec(code, body)


FIXTURES = {
    'bof': b'',
    'general_comment': rec(0x58, z('station notes')),
    'empty_comment': rec(0x58, z('')),
    'description': rec(0x59, z('Test database')),
    'generating_application': rec(0x5A, struct.pack('<H', 3) + z('abc')),
    'period_0': rec(0x5B, struct.pack('<I', 0) + z('p')),
    'period_ff': rec(0x5B, struct.pack('<IddIIII', 0xFF, 2021001.0, 2021365.5, 7, 8, 9, TMAX) + z('all')),
    'period_02': rec(0x5B, struct.pack('<Id', 0x02, 2021001.25) + z('')),
    'period_08': rec(0x5B, struct.pack('<Id', 0x08, 2021365.0) + z('')),
    'geolocation_01': rec(0x5C, struct.pack('<Ifff', 0x01, 46.75, -117.25, 766.0)),
    'geolocation_id_name': rec(0x5C, struct.pack('<I', 0x30) + z('ID7') + z('Pullman')),
    'geolocation_names': rec(0x5C, struct.pack('<I', 0x04) + z('') + z('') + z('')),
    'geolocation_all': rec(0x5C, struct.pack('<Iffff', 0xFF, 46.75, -117.25, 766.0, 2.5)
                           + struct.pack('<HHH', 840, 53, 75) + z('USA') + z('WA') + z('Whitman')
                           + struct.pack('<I', 4567) + z('ID7') + z('Pullman') + z('on the hill')),
    'geolocation_big_number': rec(0x5C, struct.pack('<II', 0x08, 4000000000)),
    'marker_42': rec(0x42, b''),
    'variable_format_0': rec(0x60, struct.pack('<IIffff', TMAX, 0x0100, -50, 50, -100, 100) + z('abc')),
    'variable_ontological': rec(0x63, struct.pack('<II', TMAX, 0x0100) + z('')),
    'units_definition': rec(0x64, struct.pack('<I', 0x12345678) + z('description') + z('ab')),
    'daily_3': series(0x20, 2021, 0x1900, TMAX, 0x0100, [1.5, 2.0, 2.5]),
    'daily_3_qualities': series(0x20, 2021, 0x1900, TMAX, 0x0100, [1.5, 2.0, 2.5], [0, 4, 0]),
    'daily_3_float16': series(0x30, 2021, 0x1900, TMAX, 0x0100, [1.5, 2.0, 2.5]),
}


HOURLY = 0x00870001
MINUTES = 0x01870001
SECONDS = 0x02870002
TEN, FIFTEEN, THIRTY = 0x05840001, 0x05850001, 0x05860001
WEEKLY = 0x07820001
MIXED = 0x03870003

# Seconds per step of the stepped time-step codes the steps fixture uses.
STEP_SECONDS = {0x1800: 3600, 0x1700: 60, 0x1600: 1, 0x140A: 600, 0x140F: 900, 0x141E: 1800}


def days_in_year(year):
    return 366 if (year % 4 == 0 and year % 100 != 0) or year % 400 == 0 else 365


def add_days(date, days):
    year, day = divmod(date, 1000)
    day += days
    while day > days_in_year(year):
        day -= days_in_year(year)
        year += 1
    return year * 1000 + day


def stamped_series(code, date, seconds, step, variable, units, values, qualities):
    """A data-set record with a date-time stamp (code bits 2-3 = 3) or a year stamp (0)."""
    form = (code >> 2) & 3
    if form == 3:
        stamp = struct.pack('<d', date + seconds / 86400.0)
    else:
        stamp = struct.pack('<H', date // 1000)
    body = struct.pack('<H', len(values)) + stamp + struct.pack('<II', step, variable) + struct.pack('<I', units)
    body += struct.pack('<B', 0x40)
    body += struct.pack('<%d%s' % (len(values), 'e' if (code >> 4) & 7 == 3 else 'f'), *values)
    body += bytes(qualities)
    return rec(code, body)


def value_line(variable, step, date, seconds, value, quality):
    bits = struct.unpack('<I', struct.pack('<f', value))[0]
    return '%08x %04x %d %d %08x %d' % (variable, step, date, seconds, bits, quality)


def quality_of(i):
    return (0, 1, 2, 0, 4, 0, 6)[i % 7]


def write_steps(out):
    data = BOF
    lines = []

    def add(code, date, seconds, step, variable, values):
        nonlocal data
        qualities = [quality_of(i) for i in range(len(values))]
        data += stamped_series(code, date, seconds, step, variable, 0x0100, values, qualities)
        for i, (v, q) in enumerate(zip(values, qualities)):
            if step == 0x1100:
                lines.append(value_line(variable, step, add_days(date, 7 * i), 0, v, q))
            elif step == 0x1900:
                lines.append(value_line(variable, step, add_days(date, i), 0, v, q))
            else:
                total = seconds + i * STEP_SECONDS[step]
                lines.append(value_line(variable, step, add_days(date, total // 86400), total % 86400, v, q))

    # Hourly days back to back across a year end (a leap day among them).
    for date in (2020365, 2020366, 2021001, 2021002):
        add(0x2C, date, 0, 0x1800, HOURLY, [date % 1000 + h * 0.25 for h in range(24)])
    add(0x2C, 2021100, 0, 0x1700, MINUTES, [m * 0.5 for m in range(1440)])
    add(0x2C, 2021100, 36000, 0x1600, SECONDS, [s * 1.5 for s in range(60)])
    add(0x2C, 2021100, 0, 0x140A, TEN, [i * 2.0 for i in range(144)])
    add(0x2C, 2021100, 0, 0x140F, FIFTEEN, [i * 3.0 for i in range(96)])
    add(0x2C, 2021100, 0, 0x141E, THIRTY, [i * 4.0 for i in range(48)])
    add(0x20, 2021001, 0, 0x1100, WEEKLY, [i + 0.5 for i in range(52)])
    # One variable, its years stored in 32 bits, 16 bits, 32 bits.
    for code, year in ((0x20, 2020), (0x30, 2021), (0x20, 2022)):
        add(code, year * 1000 + 1, 0, 0x1900, MIXED, [(d % 50) * 0.5 for d in range(days_in_year(year))])
    with open(out, 'wb') as f:
        f.write(data)
    print('\n'.join(lines))


def print_values(path):
    """Every value of every data-set record, as write_steps prints them."""
    data = open(path, 'rb').read()
    pos = 0
    lines = []
    while pos + 6 <= len(data):
        code, length = struct.unpack_from('<HI', data, pos)
        body = data[pos + 6:pos + 6 + length]
        pos += 6 + length
        kind, form = (code >> 4) & 7, (code >> 2) & 3
        if code & 0x40 == 0 and kind == 0 and form == 2 and code & 3 == 0:
            # One value stamped with its date (the model's season results): step 0.
            date, variable, units, quality, value = struct.unpack_from('<IIIBf', body, 0)
            lines.append(value_line(variable, 0, date, 0, value, quality))
            continue
        if code & 0x40 or kind not in (2, 3) or form not in (0, 3) or code & 3:
            continue
        count = struct.unpack_from('<H', body, 0)[0]
        if form == 3:
            stamp = struct.unpack_from('<d', body, 2)[0]
            date = int(stamp)
            seconds = int(round((stamp - date) * 86400))
            offset = 10
        else:
            date = struct.unpack_from('<H', body, 2)[0] * 1000 + 1
            seconds = 0
            offset = 4
        step, variable, units, attribute = struct.unpack_from('<IIIB', body, offset)
        offset += 13
        width = 2 if kind == 3 else 4
        values = struct.unpack_from('<%d%s' % (count, 'e' if kind == 3 else 'f'), body, offset)
        offset += count * width
        qualities = list(body[offset:offset + count]) if attribute & 0x40 else [attribute] * count
        for i, (v, q) in enumerate(zip(values, qualities)):
            if step == 0x1100:
                lines.append(value_line(variable, step, add_days(date, 7 * i), 0, v, q))
            elif step == 0x1900:
                lines.append(value_line(variable, step, add_days(date, i), 0, v, q))
            else:
                total = seconds + i * STEP_SECONDS[step]
                lines.append(value_line(variable, step, add_days(date, total // 86400), total % 86400, v, q))
    print('\n'.join(lines))


def write_vectors(out):
    data = BOF
    lines = []
    # code, stamp, variable, values, per-value qualities or None, common quality
    for code, stamp, variable, values, qualities, attribute in (
            (0x18, 2021200, 0x8D000001, [156.0], None, 0),
            (0x18, 2021201, 0x8D000002, [1.5, 2.5, 3.5], [0, 4, 1], 0),
            (0x10, 2021, 0x8D000003, [7.25], None, 2),
            (0x10, 2022, 0x8D000004, [8.0, 9.0], [6, 0], 0),
            (0x18, 2022010, 0x8D000005, [4.0, 5.0], None, 1)):
        data += vector(code, stamp, variable, 0x2043, values, qualities, attribute)
        date = stamp * 1000 + 1 if (code >> 2) & 3 == 0 else stamp
        for i, v in enumerate(values):
            bits = struct.unpack('<I', struct.pack('<f', v))[0]
            q = qualities[i] if qualities is not None else attribute
            lines.append('%08x %d %d %08x %d' % (variable, date, i, bits, q))
    with open(out, 'wb') as f:
        f.write(data)
    print('\n'.join(lines))


def tmax(day):
    return round(12.0 + 15.0 * math.sin((day - 100) * 2 * math.pi / 365), 2)


def write_year(out):
    data = BOF + rec(0x59, z('python writer'))
    days = 365
    data += series(0x20, 2021, 0x1900, TMAX, 0x0100, [tmax(d) for d in range(1, days + 1)],
                   [4 if d % 10 == 0 else 0 for d in range(1, days + 1)])
    data += series(0x20, 2021, 0x1900, TMIN, 0x0100, [tmax(d) - 10.0 for d in range(1, days + 1)], attribute=0)
    data += series(0x30, 2022, 0x1900, PRECIP, 0x2043, [float(d % 7) * 0.5 for d in range(1, days + 1)], attribute=1)
    with open(out, 'wb') as f:
        f.write(data)


def dump(path):
    data = open(path, 'rb').read()
    pos = 0
    while pos + 6 <= len(data):
        code, length = struct.unpack_from('<HI', data, pos)
        body = data[pos + 6:pos + 6 + length]
        pos += 6 + length
        if code & 0x40:
            continue
        kind = (code >> 4) & 7
        if kind not in (2, 3) or (code & 0x0F) != 0:
            print('record code=0x%x unsupported' % code)
            continue
        count, year, step, variable, units, attribute = struct.unpack_from('<HHIIIB', body, 0)
        offset = 17
        width = 2 if kind == 3 else 4
        values = struct.unpack_from('<%d%s' % (count, 'e' if kind == 3 else 'f'), body, offset)
        offset += count * width
        qualities = list(body[offset:offset + count]) if attribute & 0x40 else [attribute] * count
        print('record variable=0x%x units=0x%x year=%d step=0x%x count=%d' % (variable, units, year, step, count))
        for i, (v, q) in enumerate(zip(values, qualities)):
            bits = struct.unpack('<I', struct.pack('<f', v))[0]
            print('%d %08x %d' % (i, bits, q))


def main(argv):
    if len(argv) >= 4 and argv[1] == 'fixture':
        with open(argv[3], 'wb') as f:
            f.write(BOF + FIXTURES[argv[2]])
    elif len(argv) >= 3 and argv[1] == 'year':
        write_year(argv[2])
    elif len(argv) >= 3 and argv[1] == 'dump':
        dump(argv[2])
    elif len(argv) >= 3 and argv[1] == 'steps':
        write_steps(argv[2])
    elif len(argv) >= 3 and argv[1] == 'vectors':
        write_vectors(argv[2])
    elif len(argv) >= 3 and argv[1] == 'values':
        print_values(argv[2])
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
