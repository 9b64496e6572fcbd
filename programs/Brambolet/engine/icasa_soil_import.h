#pragma once
// The import of ICASA/DSSAT/IBSNAT/WISE soil files: every soil profile of
// every SOIL unit becomes one soil parameter file named after the profile
// ID with the extension "SIL".

#include <cstdint>
#include <iosfwd>
#include <string>

#include "ICASA/soil_unit.h"
#include "Verdano/source/soil_texture_hydraulics.h"
#include "orvex/parameters/document_save.h"

namespace Brambolet {

// The model's soil of a profile. A measured bulk density and saturated
// conductivity are kept and marked as given; the organic carbon gives the
// organic matter (x 1.724). A value the file marks missing (-99) keeps the
// soil's default or its estimate from the texture and is not marked as
// given.
void soil_of_profile(const ICASA::Soil_unit::Group &profile, Smart_soil_parameters &soil);

struct Import_result {
  uint32_t profiles = 0;  // read from the file
  uint32_t written = 0;   // soil files written
  bool file_read = false;
};

// Reads the soil file and writes each profile's soil into the folder. A
// profile ID that is not a plain file name is refused; a repeated one is
// reported and written with "_2", "_3" ... after it. Problems name the file
// on the error stream. A window's import never waits for another program's
// lock on a soil file (that soil is then not written); a console run's waits.
Import_result import_ICASA_soils(const std::string &soil_file, const std::string &target_folder, std::ostream &errors,
                                 ORVEX::Document_save::Waiting waiting);

}  // namespace Brambolet
