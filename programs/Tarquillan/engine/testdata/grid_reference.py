"""Nearest-station and inverse-distance interpolation of a grid of targets,
vectorised with numpy and scipy, reading and writing ZEB files directly.

Stations in range are found with a k-d tree, ranked by haversine distance
(6371 km sphere), nearest first, at most 32 per target; weights
(1000 * distance)**-2 over the stations with a valid value at the date;
air temperatures moved by 0.0065 per metre of elevation difference; the
nearest value is the first valid one in the ranking.

Input (JSON, argv[1]): {"stations": [ZEB file], "radius": km, "lapse":
bool, "first_year", "last_year", "targets": [{"lat", "lon", "elev",
"nearest": ZEB file, "inverse_distance": ZEB file}]}. Each target file is
written with the interpolated daily values (quality 2, missing 130).
Prints {"seconds": the time taken, reading and writing included}.
"""
import json
import struct
import sys
import time

import numpy as np
from scipy.spatial import cKDTree

RADIUS_KM = 6371.0
RADIANS = 0.017453293
AIR_TEMPERATURES = {0x02870001, 0x03870001, 0x01870001, 0x00870001}
DAY = 0x1900
DATA_SET, DATA_SET_FLOAT16 = 0x20, 0x30


def days_in_year(year):
    return 366 if (year % 4 == 0 and year % 100 != 0) or year % 400 == 0 else 365


def haversine_km(lat1, lon1, lat2, lon2):
    p1, p2 = lat1 * RADIANS, lat2 * RADIANS
    h = np.sin((p2 - p1) / 2) ** 2 + np.cos(p1) * np.cos(p2) * np.sin((lon2 * RADIANS - lon1 * RADIANS) / 2) ** 2
    h = np.clip(h, 0.0, 1.0)
    return 2 * np.arctan2(np.sqrt(h), np.sqrt(1 - h)) * RADIUS_KM


def unit_vectors(lat, lon):
    p, q = np.radians(lat), np.radians(lon)
    return np.column_stack((np.cos(p) * np.cos(q), np.cos(p) * np.sin(q), np.sin(p)))


def read_station(path, year_start, day_count):
    """The geolocation and, per variable, the values and validity by day."""
    data = open(path, 'rb').read()
    location = None
    series = {}
    pos = 0
    while pos + 6 <= len(data):
        code, length = struct.unpack_from('<HI', data, pos)
        body = pos + 6
        pos = body + length
        if code == 0x5C:
            presence = struct.unpack_from('<I', data, body)[0]
            if presence & 1:
                location = struct.unpack_from('<fff', data, body + 4)
            continue
        if code not in (DATA_SET, DATA_SET_FLOAT16):
            continue
        count, year, step, variable, units, attribute = struct.unpack_from('<HHIIIB', data, body)
        if step != DAY or year not in year_start:
            continue
        dtype = '<f2' if code == DATA_SET_FLOAT16 else '<f4'
        values = np.frombuffer(data, dtype, count, body + 17).astype(np.float32)
        end = body + 17 + count * (2 if code == DATA_SET_FLOAT16 else 4)
        qualities = (np.frombuffer(data, np.uint8, count, end) if attribute & 0x40
                     else np.full(count, attribute, np.uint8))
        x, m = series.setdefault(variable, (np.zeros(day_count, np.float32), np.zeros(day_count, bool)))
        first = year_start[year]
        count = min(count, day_count - first)
        valid = qualities[:count] < 128
        x[first:first + count] = np.where(valid, values[:count], 0)
        m[first:first + count] = valid
    return location, series


def record(code, body):
    return struct.pack('<HI', code, len(body)) + body


def write_target(path, years, year_start, series):
    out = [record(0x40, struct.pack('<H', 256))]
    for variable, (values, valid) in sorted(series.items()):
        for year in years:
            first, count = year_start[year], days_in_year(year)
            qualities = np.where(valid[first:first + count], 2, 130).astype(np.uint8)
            if not (qualities == 2).any():
                continue
            body = struct.pack('<HHIIIB', count, year, DAY, variable, 0x0100, 0x40)
            body += np.where(qualities == 2, values[first:first + count], 0).astype('<f4').tobytes()
            body += qualities.tobytes()
            out.append(record(DATA_SET, body))
    with open(path, 'wb') as f:
        f.write(b''.join(out))


def main():
    job = json.load(open(sys.argv[1]))
    start = time.perf_counter()
    years = list(range(job['first_year'], job['last_year'] + 1))
    year_start, day_count = {}, 0
    for year in years:
        year_start[year] = day_count
        day_count += days_in_year(year)
    read = [read_station(path, year_start, day_count) for path in job['stations']]
    lat = np.array([r[0][0] for r in read], np.float64)
    lon = np.array([r[0][1] for r in read], np.float64)
    elev = np.array([r[0][2] for r in read], np.float64)
    targets = job['targets']
    t_lat = np.array([t['lat'] for t in targets], np.float32).astype(np.float64)
    t_lon = np.array([t['lon'] for t in targets], np.float32).astype(np.float64)
    t_elev = np.array([t['elev'] for t in targets], np.float32).astype(np.float64)

    # Candidates by chord length on the unit sphere, then the exact ranking.
    chord = 2 * np.sin(job['radius'] / RADIUS_KM / 2) * 1.001
    candidates = cKDTree(unit_vectors(lat, lon)).query_ball_point(unit_vectors(t_lat, t_lon), chord)
    weights = np.zeros((len(targets), len(read)))
    ranked = []
    for t, found in enumerate(candidates):
        found = np.array(sorted(found), int)
        d = haversine_km(t_lat[t], t_lon[t], lat[found], lon[found])
        keep = (job['radius'] > d) & ~(np.abs(d) < 1e-4)
        found, d = found[keep], d[keep]
        order = np.argsort(d.astype(np.float32), kind='stable')[:32]
        ranked.append(found[order])
        weights[t, found[order]] = (d[order] * 1000.0) ** -2.0
    lapse = 0.0065 * (elev[None, :] - t_elev[:, None]) if job['lapse'] else np.zeros_like(weights)
    lapse = lapse.astype(np.float32).astype(np.float64)

    variables = sorted({v for r in read for v in r[1]})
    nearest = [dict() for _ in targets]
    inverse = [dict() for _ in targets]
    empty = (np.zeros(day_count, np.float32), np.zeros(day_count, bool))
    for variable in variables:
        X = np.stack([r[1].get(variable, empty)[0] for r in read]).astype(np.float64)
        M = np.stack([r[1].get(variable, empty)[1] for r in read]).astype(np.float64)
        numerator = weights @ X
        if variable in AIR_TEMPERATURES:
            numerator += (weights * lapse) @ M
        denominator = weights @ M
        valid = denominator > 0
        values = np.divide(numerator, denominator, out=np.zeros_like(numerator), where=valid)
        for t in range(len(targets)):
            inverse[t][variable] = (values[t].astype(np.float32), valid[t])
            order = ranked[t]
            ranked_valid = M[order] > 0
            first = np.argmax(ranked_valid, axis=0)
            nearest[t][variable] = (X[order][first, np.arange(day_count)].astype(np.float32),
                                    ranked_valid.any(axis=0))
    for t, target in enumerate(targets):
        write_target(target['nearest'], years, year_start, nearest[t])
        write_target(target['inverse_distance'], years, year_start, inverse[t])
    print(json.dumps({'seconds': time.perf_counter() - start}))


main()
