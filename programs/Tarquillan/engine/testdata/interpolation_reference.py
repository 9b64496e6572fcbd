"""Nearest-station and inverse-distance interpolation of daily values,
written independently of the engine with numpy: haversine distances on a
6371 km sphere, stations in range nearest first (at most 32), weights
distance**-2 over the stations with a valid value at the date, air
temperatures moved by 0.0065 per metre of elevation difference.

Input (JSON, argv[1]): {"target": {"lat", "lon", "elev"}, "radius": km,
"lapse": bool, "stations": [{"lat", "lon", "elev", "series": {code:
{date: value or null}}}]}. Output (JSON on stdout): {code: {date:
[nearest, inverse_distance]}} and "seconds", the time taken after loading.
"""
import json
import sys
import time

import numpy as np

RADIUS_KM = 6371.0
RADIANS = 0.017453293
AIR_TEMPERATURES = {"2870001", "3870001", "1870001", "870001"}


def haversine_km(lat1, lon1, lat2, lon2):
    p1, p2 = lat1 * RADIANS, lat2 * RADIANS
    h = np.sin((p2 - p1) / 2) ** 2 + np.cos(p1) * np.cos(p2) * np.sin((lon2 * RADIANS - lon1 * RADIANS) / 2) ** 2
    h = np.clip(h, 0.0, 1.0)
    return 2 * np.arctan2(np.sqrt(h), np.sqrt(1 - h)) * RADIUS_KM


def main():
    data = json.load(open(sys.argv[1]))
    start = time.perf_counter()
    target = data["target"]
    stations = data["stations"]
    lat = np.array([s["lat"] for s in stations], dtype=np.float64)
    lon = np.array([s["lon"] for s in stations], dtype=np.float64)
    elev = np.array([s["elev"] for s in stations], dtype=np.float64)
    dist = haversine_km(target["lat"], target["lon"], lat, lon)
    order = np.argsort(dist, kind="stable")
    keep = [i for i in order if data["radius"] > dist[i] and not abs(dist[i]) < 1e-4][:32]
    weights = (dist[keep] * 1000.0) ** -2.0
    codes = sorted({c for s in stations for c in s["series"]})
    result = {}
    for code in codes:
        dates = sorted({int(d) for i in keep for d, v in stations[i]["series"].get(code, {}).items() if v is not None})
        if not dates:
            continue
        column = {d: j for j, d in enumerate(dates)}
        values = np.full((len(keep), len(dates)), np.nan)
        for k, i in enumerate(keep):
            for d, v in stations[i]["series"].get(code, {}).items():
                if v is not None and int(d) in column:
                    values[k, column[int(d)]] = v
        valid = ~np.isnan(values)
        first = np.argmax(valid, axis=0)
        nearest = values[first, np.arange(len(dates))]
        # The lapse rate moves the weighted values only.
        if data["lapse"] and code.lstrip("0") in AIR_TEMPERATURES:
            values = values + (0.0065 * (elev[keep] - target["elev"]))[:, None]
        w = np.where(valid, weights[:, None], 0.0)
        idw = np.nansum(np.where(valid, values, 0.0) * w, axis=0) / w.sum(axis=0)
        result[code] = {str(d): [float(nearest[j]), float(idw[j])] for j, d in enumerate(dates)}
    result["seconds"] = time.perf_counter() - start
    json.dump(result, sys.stdout)


main()
