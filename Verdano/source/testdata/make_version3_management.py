#!/usr/bin/env python3
"""Writes management files as the version-3 model wrote it (no version
section) into the folder given: old.mgt with older synchronization keys, a
clipping, an automatic irrigation switched off, an organic fertilization with
its decomposition time; no_harvest.mgt with a harvest timing of neither kind."""
import sys

LINES = """[management]
land_treatment=CONTOUR
crop_management=true
automatic_irrigation=false
automatic_clipping=disabled
tillage:count=1
clipping:count=1
organic_fertilization:count=1
irrigation:count=1

[automatic_irrigation_period_1]
max_allowable_depletion=0.3

[tillage:1]
sync=after_planting
offset=5
SCS_code=15

[clipping:1]
phen_sync=after_flowering
offset=3
clipping_fate=residue
trim_biomass_removed=30
trim_removed_to_surface=50
min_LAI=2

[organic_fertilization:1]
sync=after_emergence
decomposition_time=60

[irrigation:1]
synchronization=actual_date
date=1998120
amount=40
"""

NO_HARVEST = """[management]
tillage:count=1

[tillage:1]
sync=before_planting
offset=3
"""

for name, text in (("old.mgt", LINES), ("no_harvest.mgt", NO_HARVEST)):
    with open(sys.argv[1] + "/" + name, "w", newline="\r\n") as out:
        out.write(text)
