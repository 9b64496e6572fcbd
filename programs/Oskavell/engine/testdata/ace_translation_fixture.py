# Writes an ACE data set with Python's json module to the file named by the
# first argument. The second argument chooses the data set:
#   project    soils (one without clay), stations (one whose "wst_id" follows
#              "dailyWeather"; absent keys, -99 and -9999), a management regimen
#              and experiments (one with a nested "management")
#   refused    objects whose names cannot name a file, a soil of 21 layers and
#              daily records without a date
#   benchmark  the third argument's number of stations, 30 daily years each
import json
import sys


def days(first_year, count, station):
    """Daily records from 1 January of first_year, with gaps of their own."""
    import datetime
    day = datetime.date(first_year, 1, 1)
    records = []
    for i in range(count):
        record = {"w_date": day.strftime("%Y%m%d")}
        record["tmax"] = round(20 + 8 * ((i * 7 + station) % 23) / 23.0, 1)
        record["tmin"] = round(record["tmax"] - 9.5, 1)
        record["rain"] = [0, 0, 3.2, 12.5, 0, 0.4][i % 6]
        record["srad"] = round(12 + (i % 17) * 0.75, 2)
        record["wind"] = 150 + (i % 9) * 10
        record["tdew"] = [11.5, 0, -3.25, 8][i % 4]  # a 0 degree dew point is real
        record["rhumd"] = 60 + i % 30
        if i % 5 == 0:
            record["rhmnd"] = 35
            record["rhmxd"] = 95
        if i % 3 == 0:
            record["etO"] = 4.5
        record["tavd"] = round((record["tmax"] + record["tmin"]) / 2, 2)
        record["vprsd"] = 1.7  # not stored
        record["pard"] = 5.0  # not stored
        records.append(record)
        day += datetime.timedelta(days=1)
    return records


def project():
    gaps = days(1982, 40, 0)
    del gaps[3]["tmax"]  # absent
    gaps[4]["rain"] = -99  # the data set's missing value
    gaps[5]["srad"] = -9999
    gaps[6]["tmin"] = -10000
    gaps[7]["wind"] = 0  # calm
    gaps[8]["tavd"] = -2  # a frost day's mean
    gaps[9]["rain"] = "-99"  # quoted
    gaps[10]["tmax"] = "25.3"
    gaps[11]["tmax"] = ""  # given as nothing
    gaps[12]["tmax"] = "+-5"  # two signs: no number
    gaps[13]["tmin"] = "+7.5"  # a sign of its own
    gaps[14]["tmax"] = "nan"  # words: no numbers
    gaps[15]["tmin"] = "-inf"
    gaps[16]["tmax"] = "1e39"  # beyond a float's range: not given
    gaps[17]["tmax"] = "-1e39"
    gaps[18]["tmax"] = "3.5e38"
    gaps[19]["tmin"] = "Infinity"
    late = days(1990, 20, 3)
    return {
        "soils": [
            {"soil_id": "IBMZ910014", "soil_name": "Loam", "soil_site": "Field 3", "salb": 0.15, "slro": 72.6,
             "soilLayer": [
                 {"sllt": 0, "sllb": 15, "slcly": 0.2, "slsil": 0.3, "slbdm": 1.3, "slll": 0.1, "slwp": 0.12,
                  "sldul": 0.25, "sksat": 1, "slsat": 0.45, "slphw": 6.5},
                 {"sllb": "30", "slcly": "0.25", "slsil": "0.35", "slll": "0.11", "sldul": "0.27",
                  "slsat": "0.44"},
                 {"sllb": 60, "slcly": 0.3, "slsil": 0.3}]},
            {"soil_id": "NOCLAY", "soil_name": "Sand", "soilLayer": [
                {"sllb": 20, "slsil": 0.1, "slbdm": 1.6},
                {"sllb": 50, "slsil": -99, "slcly": -99}]},
        ],
        "weathers": [
            {"wst_id": "UFGA", "wst_name": "Gainesville  ", "wst_lat": 29.63, "wst_long": -82.37,
             "wst_elev": 10, "refht": 2, "dailyWeather": gaps},
            {"wst_name": "Late identifier", "wst_lat": -12.5, "wst_long": 44.0, "refht": 0,
             "dailyWeather": late, "wst_id": "LATE"},
        ],
        "managements": [
            {"events": [{"event": "planting", "date": "19820316", "cul_id": "IB0035", "crid": "MAZ"},
                        {"event": "fertilizer", "date": "19820320", "fecd": "FE005", "feamn": 60}]},
            {"events": [{"event": "fertilizer", "date": "19830320", "fecd": "FE010", "feacd": "AP002",
                         "feamn": 40}]}],
        "experiments": [
            # The management before the names: its file waits for them.
            {"management": {"events": [
                {"event": "planting", "date": "19820316", "cul_id": "IB0035"},
                {"event": "irrigation", "date": "19820401", "irval": 25},
                {"event": "harvest", "date": "19820715", "harm": "HM001", "hapc": 95, "habpc": 10}]},
             "exname": "UFGA8201MZ", "tr_name": "Irrigated", "soil_id": "IBMZ910014", "wst_id": "UFGA",
             "sdat": "19820301", "exp_dur": 1,
             "initial_conditions": {"icdat": "19820301", "soilLayer": [{"icbl": 10}]}},
            {"exname": "PLAIN", "soil_id": "NOCLAY", "wst_id": "LATE", "sdat": "19900101"},
        ],
        "unknown_collection": [{"x": 1}],
    }


def refused():
    return {
        "soils": [
            {"soil_id": "../outside", "soilLayer": [{"sllb": 10}]},
            {"soilLayer": [{"sllb": 10}]},
            {"soil_id": "DEEP", "soilLayer": [{"sllb": 10 * (i + 1), "slcly": 0.2, "slsil": 0.3} for i in range(21)]},
            {"soil_id": "GOOD", "soilLayer": [{"sllb": 10}]},
        ],
        "weathers": [
            {"wst_id": "a/b", "dailyWeather": days(1982, 3, 0)},
            {"wst_id": "UNDATED", "dailyWeather": [{"w_date": "19820230", "tmax": 20}, {"tmax": 21}]},
            {"dailyWeather": days(1982, 3, 0), "wst_id": "x\ny"},
        ],
        "experiments": [{"exname": "..", "soil_id": "GOOD", "wst_id": "W", "management": {"events": []}},
                        {"exname": "", "soil_id": "GOOD", "wst_id": "W"},
                        {"exname": "E", "soil_id": "../../x", "wst_id": "W"}],
    }


def benchmark(stations):
    return {"weathers": [
        {"wst_id": "S%02d" % s, "wst_name": "Station %d" % s, "wst_lat": 40 + s / 10.0, "wst_long": -90.0,
         "dailyWeather": days(1981, 365 * 30 + 7, s)} for s in range(stations)]}


variant = sys.argv[2] if len(sys.argv) > 2 else "project"
data = {"project": project, "refused": refused}.get(variant)
data = data() if data else benchmark(int(sys.argv[3]))
with open(sys.argv[1], "w") as out:
    json.dump(data, out, indent=1)
