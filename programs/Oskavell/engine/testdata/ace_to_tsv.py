# The baseline of the translator's benchmark: Python's json module loads the
# ACE file named by the first argument and writes every station's daily
# values as tab-separated lines to the second; prints the seconds it took.
import json
import sys
import time

KEYS = ["rain", "tmax", "tmin", "srad", "wind", "tdew", "rhumd", "rhmnd", "rhmxd", "etO", "tavd"]

start = time.perf_counter()
with open(sys.argv[1]) as source:
    data = json.load(source)
with open(sys.argv[2], "w") as out:
    for station in data.get("weathers", []):
        station_id = station.get("wst_id", "unknown")
        for day in station.get("dailyWeather", []):
            out.write("\t".join([station_id, day.get("w_date", "")] + [str(day.get(k, "")) for k in KEYS]) + "\n")
print(time.perf_counter() - start)
