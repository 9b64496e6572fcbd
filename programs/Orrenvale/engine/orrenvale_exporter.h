#pragma once
// The NOAA-style daily weather file: one fixed-width line per day with
// precipitation (cm), pan evaporation, mean temperature (degrees Celsius),
// wind speed (cm/s, whole) and solar radiation (cal/cm2), written beside the
// database with the extension "met".

#include <iosfwd>
#include <string>
#include <vector>

#include "convert/legacy/export_period.h"

namespace Orrenvale {

// The line of one day: a space, month, day and two-digit year (each in 2
// characters, space padded, the year zero padded), then the five values.
std::string day_line(const legacy::ZEB::Export::Day &day, float precipitation_cm, float pan_evaporation,
                     float mean_temperature, float wind_speed_cm_per_s, float solar_radiation_cal_per_cm2);

// The file's contents for the days; warnings of missing values go to errors.
std::string meteorology_text(legacy::ZEB::ZEB_indexed_database &database,
                             const std::vector<legacy::ZEB::Export::Day> &days, const std::string &output_name,
                             std::ostream &progress, std::ostream &errors, bool &units_refused);

// The command line after the program's name: "export", the database and
// optionally the first and last years. 0 when the file was written; 1 with
// the cause on errors otherwise.
int run(const std::vector<std::string> &words, std::ostream &out, std::ostream &errors);

}  // namespace Orrenvale
