#!/usr/bin/python3
"""Writes a small survey tabular folder (the Access import/export layout:
"|" between fields, texts in double quotes, no header line) with Python's
csv module: 2 map units, 3 components, 5 horizons and 3 texture groups.

Map unit 100: components C1 (60 %, class 2) and C2 (40 %, class 3); C1 has
horizons H1 (layer 1, complete texture) and H3 (layer 3, thickness from its
depths, texture only from its texture group GR-SIL), none for layer 2.
Map unit 200: component C3 with H5 (layer 1) and H6 (layer 2, texture
group UWB: bedrock)."""
import csv
import os
import sys


def triple(name):
    return [name + "_l", name + "_r", name + "_h"]


def triples(*names):
    return [c for n in names for c in triple(n)]


MAPUNIT = (["musym", "muname", "mukind", "mustatus", "muacres"] + triples("mapunitlfw", "mapunitpfa") +
           ["farmlndcl", "muhelcl", "muwathelcl", "muwndhelcl", "interpfocus", "invesintens", "iacornsr",
            "nhiforsoigrp", "nhspiagr", "vtsepticsyscl", "mucertstat", "lkey", "mukey"])
COMPONENT = (triple("comppct") + ["compname", "compkind", "majcompflag", "otherph", "localphase"] +
             triples("slope", "slopelenusle") +
             ["runoff", "tfact", "wei", "weg", "erocl", "earthcovkind1", "earthcovkind2", "hydricon",
              "hydricrating", "drainagecl"] + triple("elev") + ["aspectccwise", "aspectrep", "aspectcwise",
                                                                "geomdesc"] +
             triples("albedodry", "airtempa", "map", "reannualprecip", "ffd") +
             ["nirrcapcl", "nirrcapscl", "nirrcapunit", "irrcapcl", "irrcapscl", "irrcapunit", "cropprodindex",
              "constreeshrubgrp", "wndbrksuitgrp"] + triple("rsprod") +
             ["foragesuitgrpid", "wlgrain", "wlgrass", "wlherbaceous", "wlshrub", "wlconiferous", "wlhardwood",
              "wlwetplant", "wlshallowwat", "wlrangeland", "wlopenlande", "wlwoodland", "wlwetland", "soilslippot",
              "frostact"] + triples("initsub", "totalsub") +
             ["hydgrp", "corcon", "corsteel", "taxclname", "taxorder", "taxsuborder", "taxgrtgroup", "taxsubgrp",
              "taxpartsize", "taxpartsizemod", "taxceactcl", "taxreaction", "taxtempcl", "taxmoistscl",
              "taxtempregime", "soiltaxedition", "castorieindex", "flecolcomnum", "flhe", "flphe", "flsoilleachpot",
              "flsoirunoffpot", "fltemik2use", "fltriumph2use", "indraingrp", "innitrateleachi", "misoimgmtgrp",
              "vasoimgtgrp", "mukey", "cokey"])
CHORIZON = (["hzname", "desgndisc", "desgnmaster", "desgnmasterprime", "desgnvert"] +
            triples("hzdept", "hzdepb", "hzthk", "fraggt10", "frag3to10", "sieveno4", "sieveno10", "sieveno40",
                    "sieveno200", "sandtotal", "sandvc", "sandco", "sandmed", "sandfine", "sandvf", "silttotal",
                    "siltco", "siltfine", "claytotal", "claysizedcarb", "om", "dbtenthbar", "dbthirdbar",
                    "dbfifteenbar", "dbovendry") + ["partdensity"] +
            triples("ksat", "awc", "wtenthbar", "wthirdbar", "wfifteenbar", "wsatiated", "lep", "ll", "pi",
                    "aashind") + ["kwfact", "kffact"] +
            triples("caco3", "gypsum", "sar", "ec", "cec7", "ecec", "sumbases", "ph1to1h2o", "ph01mcacl2",
                    "freeiron", "feoxalate", "extracid", "extral", "aloxalate", "pbray1", "poxalate", "ph2osoluble",
                    "ptotal") + ["excavdifcl", "excavdifms", "cokey", "chkey"])
CHTEXGRP = ["texture", "stratextsflag", "rvindicator", "texdesc", "chkey", "chtgkey"]
assert (len(MAPUNIT), len(COMPONENT), len(CHORIZON), len(CHTEXGRP)) == (24, 109, 171, 6)


def write(path, columns, rows):
    with open(path, "w", newline="") as f:
        out = csv.writer(f, delimiter="|", quotechar='"', quoting=csv.QUOTE_NONNUMERIC, lineterminator="\r\n")
        for values in rows:
            row = [values.get(c, "") for c in columns]
            out.writerow(row)


def main(folder):
    os.makedirs(folder, exist_ok=True)
    write(os.path.join(folder, "mapunit.txt"), MAPUNIT,
          [{"musym": "s100", "muname": "Alpha | loams", "lkey": "L1", "mukey": "100", "muacres": 1200},
           {"musym": "s200", "muname": "Bedrock hills", "lkey": "L1", "mukey": "200", "muacres": 800}])
    write(os.path.join(folder, "comp.txt"), COMPONENT,
          [{"comppct_r": 60, "compname": "Alpha", "compkind": "Series", "slope_r": 5.0, "slopelenusle_r": 30,
            "albedodry_r": 0.0, "nirrcapcl": "2", "irrcapcl": " ", "hydgrp": "B", "mukey": "100", "cokey": "C1"},
           {"comppct_r": 40, "compname": "Beta", "compkind": "Series", "slope_r": 2.0, "slopelenusle_r": 0,
            "albedodry_r": 0.2, "nirrcapcl": "3", "irrcapcl": "3", "hydgrp": "C", "mukey": "100", "cokey": "C2"},
           {"comppct_r": 100, "compname": "Gamma", "compkind": "family", "slope_r": 30.0, "slopelenusle_r": 0,
            "albedodry_r": 0.1, "nirrcapcl": "6", "irrcapcl": "", "hydgrp": "D", "mukey": "200", "cokey": "C3"}])
    write(os.path.join(folder, "chorizon.txt"), CHORIZON,
          [{"hzname": "A", "desgnvert": 1, "hzdept_r": 0, "hzdepb_r": 30, "hzthk_r": 30, "sandtotal_r": 40.0,
            "silttotal_r": 40.0, "claytotal_r": 20.0, "om_l": 1.0, "om_r": 2.0, "om_h": 3.0, "ph1to1h2o_r": 6.5,
            "cokey": "C1", "chkey": "H1"},
           {"hzname": "Bt", "desgnvert": 3, "hzdept_r": 10, "hzdepb_r": 35, "hzthk_r": 0, "om_r": 0.5,
            "ph1to1h2o_r": 7.0, "cokey": "C1", "chkey": "H3"},
           {"hzname": "A", "desgnvert": 1, "hzthk_r": 20, "sandtotal_r": 60.0, "silttotal_r": 30.0,
            "claytotal_r": 10.0, "om_r": 1.5, "ph1to1h2o_r": 6.0, "cokey": "C2", "chkey": "H4"},
           {"hzname": "A", "desgnvert": 1, "hzthk_r": 30, "sandtotal_r": 30.0, "silttotal_r": 40.0,
            "claytotal_r": 30.0, "om_r": 1.0, "ph1to1h2o_r": 6.2, "cokey": "C3", "chkey": "H5"},
           {"hzname": "R", "desgnvert": 2, "hzthk_r": 50, "cokey": "C3", "chkey": "H6"}])
    write(os.path.join(folder, "chtexgrp.txt"), CHTEXGRP,
          [{"texture": "L", "rvindicator": "Yes", "chkey": "H1", "chtgkey": "T1"},
           {"texture": "GR-SIL", "rvindicator": "Yes", "texdesc": "Gravelly silt loam", "chkey": "H3",
            "chtgkey": "T3"},
           {"texture": "UWB", "rvindicator": "Yes", "chkey": "H6", "chtgkey": "T6"}])


if __name__ == "__main__":
    main(sys.argv[1])
