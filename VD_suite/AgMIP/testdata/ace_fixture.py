# Writes a small ACE data set with Python's json module (non-ASCII texts as
# \u escapes) to the file named by the first argument.
import json
import sys

ace = {
    "experiments": [{
        "exname": "UFGA8201MZ",
        "sdat": "19820315",
        "pdate": "19820316",
        "fl_lat": "29.63",
        "rotation": 2,
        "trt_name": "Irrigated, \"high\" N",
        "unknown_member": {"nested": [1, 2, {"x": "y"}]},
        "management": {"events": [
            {"event": "planting", "date": "19820316", "crid": "MAZ", "plpop": 7.2, "plma": "S"},
            {"event": "irrigation", "date": "19820401", "irop": "IR001", "irval": "25"},
            {"event": "tillage", "ti_op_name": "disk harrow", "tiimp": "TI009"},
            {"event": "harvest", "harm": "HM0001", "harea": "1.5", "ha_comments": "by hand",
             "hacom": "toolong"},
        ]},
        "initial_conditions": {"icpcr": "MZ", "icdat": "19820301",
                               "soilLayer": [{"icbl": "10", "ich2o": "0.2"}, {"icbl": 30, "ich2o": "0.25"}]},
        "weather": {"wst_id": "UFGA", "dailyWeather": [
            {"w_date": "19820102", "tmax": "20.1"}, {"w_date": "19820101", "tmax": "18"},
            {"w_date": "19820110", "tmax": "22"}]},
    }],
    "soils": [{"soil_id": "IBMZ910014", "soil_name": "Sabl\u00e9 \u20ac", "soil_lat": -12.5,
               "soilLayer": [{"sllb": "5", "slbdm": "1.3", "slmh": "A"}, {"sllb": 15, "slbdm": 1.45}]}],
    "weathers": [{"wst_name": "Gainesville", "dailyWeather": [{"w_date": "19800105"}, {"w_date": "19791231"}]},
                 {"wst_lat": "29.6"}],
    "managements": [{"events": [{"event": "fertilizer", "fecd": "FE005", "feamn": "60"}]}],
}
with open(sys.argv[1], "w") as out:
    json.dump(ace, out, indent=1)
