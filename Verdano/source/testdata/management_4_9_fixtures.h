#pragma once
// Management files of the generator's build (4.9.2) as users keep them: a
// template with a comment line, a section of its own and the biomatter
// applications of a newer build; irrigation, fertilization and tillage files;
// an older file with its automatic nitrogen in "auto_NO3_1".

#include <string>

namespace management_fixtures {

inline const char *const base_mgt =
    "[version]\nmajor=4\nrelease=9\nminor=2\n"
    "[management]\n"
    "description=Base rotation\n"
    "land_treatment=CONTOUR\n"
    "irrigation:count=1\n"
    "biomatter_application:count=1\n"
    "# kept from the template\n"
    "[irrigation:1]\n"
    "ID=pre-plant\n"
    "amount=10\n"
    "[biomatter_application:1]\n"
    "biomatter=\\Simulation\\Database\\biomatter\\dairy.VD_manure\n"
    "org_N=50\n"
    "[site_notes]\n"
    "author=A. Grower\n";

inline const char *const drip_mgt =
    "[version]\r\nmajor=4\r\nrelease=9\r\nminor=2\r\n"
    "[management]\r\n"
    "description=Drip irrigation\r\n"
    "irrigations=2\r\n"
    "automatic_irrigation_count=1\r\n"
    "[irrigation_1]\r\n"
    "ID=first drip\r\n"
    "amount=25\r\n"
    "[irrigation_2]\r\n"
    "ID=second drip\r\n"
    "  amount=30\r\n"
    "[automatic_irrigation:1]\r\n"
    "ID=automatic\r\n"
    "amount=0\r\n"
    "max_allowable_depletion=0.400\r\n";

inline const char *const urea_mgt =
    "[management]\n"
    "description=Urea and manure\n"
    "fertilization:count=1\n"
    "organic_fertilization:count=1\n"
    "[fertilization:1]\n"
    "ID=urea\n"
    "NO3_amount=20\n"
    "NH4_amount=40\n"
    "NH4_volatilization=5\n"
    "[organic_fertilization:1]\n"
    "ID=manure\n"
    "org_N=60\n"
    "NH3_amount=6\n"
    "decomposition_time=90\n";

inline const char *const disk_mgt =
    "[management]\n"
    "description=Disk tillage\n"
    "tillage:count=1\n"
    "[tillage:1]\n"
    "ID=disk\n"
    "NRCS_field_op=disk\n"
    "terminate_crop=false\n";

inline const char *const auto_NO3_mgt =
    "[version]\nmajor=4\nrelease=2\nminor=0\n"
    "[management]\n"
    "description=Older automatic nitrogen\n"
    "automatic_nitrogen=true\n"
    "[auto_NO3_1]\n"
    "mode=balance_based\n"
    "target_yield_N_uptake=150\n"
    "critical_soil_NO3_for_no_response=30\n";

}  // namespace management_fixtures
