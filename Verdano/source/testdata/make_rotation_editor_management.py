#!/usr/bin/env python3
"""Writes a management file as the rotation editor's build of the model
classes lays it out into the folder given (rotation.mgt): every list of that
build with its own keys, the older keys it still reads (NH3_amount, the
wetting surface's longer key, version-3 harvest keys, split_auto_N_applications),
CRLF line ends and a byte-order mark, as editors on other systems save it."""
import sys

SECTIONS = [
    ("management", [("land_treatment", "CONTOUR"), ("crop_management", "true"), ("automatic_nitrogen", "true"),
                    ("tillage:count", "2"), ("residue:count", "1"), ("harvest:count", "2"),
                    ("irrigation:count", "1"), ("fertilization:count", "1"), ("biomatter_application:count", "1"),
                    ("chemical:count", "1"), ("auto_clip_biomass:count", "1"), ("automatic_irrigation:count", "1"),
                    ("soil_conservation_factor", "0.75")]),
    ("carbon_footprint", [("seasonal", "12.5"), ("seasonal_irrigation", "3"), ("irrigation_application", "0.5")]),
    ("automatic_nitrogen", [("automatic_N_mode", "balance_based"), ("split_auto_N_applications", "true"),
                            ("target_yield_N_uptake", "180"), ("critical_soil_N_for_no_response", "40"),
                            ("fertilizer_use_efficiency", "80")]),
    ("soil_N_sampling", [("sampling_depth", "0.6"), ("auto_N_application:count", "2")]),
    ("Pelorin", [("Pelorin_support", "false")]),
    ("tillage:1", [("ID", "plow"), ("event_synchronization", "actual_date"), ("event_date", "2001100"),
                   ("NRCS_field_op", "Plow, moldboard"), ("terminate_crop", "true"), ("dust_mulch", "true"),
                   ("dust_mulch_depth", "5")]),
    ("tillage:2", [("ID", "disk"), ("event_synchronization", "actual_date"), ("event_date", "2001110"),
                   ("NRCS_field_op", "Disk, tandem")]),
    ("residue:1", [("ID", "residue"), ("event_synchronization", "actual_date"), ("event_date", "2001300"),
                   ("sand_oxidation", "2")]),
    ("harvest:1", [("ID", "cut"), ("harvest_amount_mode", "retain_GAI"), ("retain_GAI", "1.5"),
                   ("min_retain_GAI", "0.5"), ("biomass_fate", "clipping"), ("use", "60"), ("graze", "10"),
                   ("return_as_manure", "80"), ("residue", "30"), ("root_dead", "100"), ("max_cover", "0.8"),
                   ("automatic", "false"), ("clipping_fate", "graze"), ("trim_biomass_removed", "30")]),
    ("harvest:2", [("ID", "final"), ("harvest_amount_mode", "crop_param"), ("retain_GAI", "2"),
                   ("terminate_crop", "true"), ("dead", "100")]),
    ("irrigation:1", [("ID", "water"), ("amount", "25"), ("salinity", "1.2"),
                      ("wetting_surface_evaporation_area_fraction", "0.5"), ("irrigation_type", "3"),
                      ("chemical", "salt")]),
    ("fertilization:1", [("ID", "urea"), ("NO3_amount", "40"), ("NH4_N", "60"), ("injection_depth", "12"),
                         ("ammonium_source", "ammonium_sulfate")]),
    ("biomatter_application:1", [("ID", "manure"), ("org_N", "80"), ("NH3_amount", "8"), ("water_depth", "4"),
                                 ("source", "dairy_fresh_manure"), ("biomatter", "dairy.VD_manure")]),
    ("chemical:1", [("ID", "spray"), ("chemical", "atrazine"), ("concentration", "0.25")]),
    ("auto_clip_biomass:1", [("ID", "clip"), ("max_biomass", "3500"), ("adj_rel_growth", "1.2"),
                             ("terminate_crop", "true")]),
    ("automatic_irrigation:1", [("ID", "auto"), ("max_allowable_depletion", "0.4"),
                                ("depletion_observe_depth_min", "0.2"), ("max_application", "40")]),
    ("auto_N_application:1", [("ID", "split1"), ("percent", "40")]),
    ("auto_N_application:2", [("ID", "split2"), ("percent", "60")]),
]

lines = []
for name, entries in SECTIONS:
    lines.append("[" + name + "]")
    lines.extend(key + "=" + value for key, value in entries)
    lines.append("")
with open(sys.argv[1] + "/rotation.mgt", "wb") as out:
    out.write(b"\xef\xbb\xbf" + "\r\n".join(lines).encode("latin-1"))
