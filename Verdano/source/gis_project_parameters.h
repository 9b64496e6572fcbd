#pragma once
// A GIS project's settings: the folder of the GIS runs' output (the object
// itself), the coverage's polygon attribute table and the columns that map
// soils, weather, rotations and the rest per polygon, and the options of the
// soil survey (STATSGO) aggregation. Sections "GIS", "analysis" and
// "STATSGO" of the project file.

#include <cstdint>
#include <string>

#include "Verdano/source/scenario_records.h"
#include "orvex/OS/smart_file_name.h"
#include "orvex/validate/valid_number.h"

namespace ORVEX {
class Data_record;
}

class GIS_Project_parameters : public ORVEX::Smart_directory_name {
public:
  GIS_Project_parameters();
  GIS_Project_parameters(const GIS_Project_parameters &) = delete;
  GIS_Project_parameters &operator=(const GIS_Project_parameters &) = delete;

  // "GIS", "analysis", then "STATSGO" (left current). A text longer than
  // its entry's maximum is not read.
  virtual void setup_structure(ORVEX::Data_record &record);
  using ORVEX::Smart_directory_name::setup_structure;

  PAT_filename coverage_PAT_filename{"Coverage polygon attribute table (required).dbf"};
  std::string polygon_ID_attribute = "cell_ID";
  bool soils_mapped = false;
  std::string soil_attribute;
  bool steepness_mapped = false;
  std::string steepness_attribute;
  bool uniform_soil_profile_mapped = false;  // key "uniform_soil_proile_mapped"
  std::string uniform_sand_attribute;
  std::string uniform_clay_attribute;
  std::string soil_depth_attribute;
  bool init_PAW_mapped = false;
  std::string init_PAW_attribute;
  bool init_NO3_mapped = false;
  std::string init_NO3_attribute;
  bool weather_mapped = false;
  std::string weather_attribute;
  bool rotations_mapped = false;
  std::string rotation_attribute;
  bool recalibration_mapped = false;
  std::string recalibration_attribute = "recalibration";
  bool water_table_mapped = false;
  std::string water_table_attribute = "water_table";
  bool quorbish = false;
  // The form's "Separate by crop"; not stored, true after every load.
  bool separate_by_crop = true;
  int16_t equilibriate_years = 0;
  int16_t max_capability_class = 4;
  bool dryland = true;
  bool combine_similar_sequences = true;
  float max_evap_layer_thickness = 0.05f;

  ORVEX::Valid_int16 equilibriate_years_v;
  ORVEX::Valid_int16 max_capability_class_v;
  ORVEX::Valid_float32 max_evap_layer_thickness_v;
};
