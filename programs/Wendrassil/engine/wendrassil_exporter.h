#pragma once
// The two input files of a root-zone water quality model written from a ZEB
// database: the daily meteorology file (".met") and the breakpoint rainfall
// file (".brk"), text with "=" comment lines, beside the database; their
// headers come from the database's location record.

#include <iosfwd>
#include <string>
#include <vector>

#include "convert/legacy/export_period.h"

namespace Wendrassil {

// The three header lines.
void output_Wendrassil_location_header(std::ostream &file, const legacy::ZEB::ZEB_location_record &location, int years,
                                       int first_year, int years_simulated, const std::string &description);

// The breakpoint file: every precipitation record of date-time stamped
// intervals (record code 0x2C) in file order is one storm event.
std::string ZEB_to_breakpoint(legacy::ZEB::ZEB_indexed_database &database,
                              const legacy::ZEB::ZEB_location_record &location, int years, int first_year);

// The meteorology file of the days; warnings of missing values go to errors.
std::string ZEB_to_meterology(legacy::ZEB::ZEB_indexed_database &database,
                              const legacy::ZEB::ZEB_location_record &location, int years,
                              const std::vector<legacy::ZEB::Export::Day> &days, const std::string &output_name,
                              std::ostream &errors, bool &units_refused);

// The command line after the program's name: "export", the database, the
// first and the last year. 0 when both files were written; 1 with the cause
// on errors otherwise.
int run(const std::vector<std::string> &words, std::ostream &out, std::ostream &errors);

}  // namespace Wendrassil
