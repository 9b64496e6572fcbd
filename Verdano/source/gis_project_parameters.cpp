/*
 * Declares a GIS project's settings to a record, section by section, so that the record can carry
 * them between the members and the file. Each entry goes to the section made current before it,
 * which makes the order of the calls matter.
 */
#include "Verdano/source/gis_project_parameters.h"

#include "orvex/parameters/data_record.h"
#include "orvex/parameters/vv_checked_entry.h"

namespace {
constexpr auto bool_form = ORVEX::VV_bool_entry::form_true_false;
}  // namespace

// The checked entries are built on the number members, which the class declares before them, so
// the numbers already hold their defaults here.
GIS_Project_parameters::GIS_Project_parameters()
    : ORVEX::Smart_directory_name("GIS"),
      equilibriate_years_v(equilibriate_years, "equilibriate_years", 0, 0, 5, 0, 10, nullptr, nullptr, nullptr),
      max_capability_class_v(max_capability_class, "max_capability_class", 4, 1, 8, 1, 8, "class",
                             "Soil capability class", nullptr),
      max_evap_layer_thickness_v(max_evap_layer_thickness, 0x2000, "max_evap_layer_thickness", 2, 0.05f, 0, 1, 0, 3,
                                 "m", "Maximum evaporative layer thickness", nullptr) {}

void GIS_Project_parameters::setup_structure(ORVEX::Data_record &record) {
  record.set_current_section("GIS");
  // The output directory has no member of its own: the entry uses the text of the base object.
  ORVEX::expect_bounded_string(record, "output_directory", text_reference(), 255);
  ORVEX::expect_bounded_directory_entry_name(record, "coverage_PAT_filename", coverage_PAT_filename, 128);
  ORVEX::expect_bounded_string(record, "polygon_ID_attribute", polygon_ID_attribute, 10);
  // Declares a flag and the column name that belongs to it, at most 12 characters long. A null
  // flag key declares the column alone and leaves the flag argument unused.
  const auto mapped = [&record](const char *flag_key, bool &flag, const char *column_key, std::string &column) {
    if (flag_key) record.expect_bool(flag_key, flag, bool_form);
    ORVEX::expect_bounded_string(record, column_key, column, 12);
  };
  mapped("soils_mapped", soils_mapped, "soil_attribute", soil_attribute);
  mapped("uniform_soil_proile_mapped", uniform_soil_profile_mapped, "uniform_sand_attribute", uniform_sand_attribute);
  // Sand, clay and soil depth share one flag, whose key the sand line has already declared, so
  // this line and the next pass null rather than declare it again.
  mapped(nullptr, uniform_soil_profile_mapped, "uniform_clay_attribute", uniform_clay_attribute);
  mapped(nullptr, uniform_soil_profile_mapped, "soil_depth_attribute", soil_depth_attribute);
  mapped("weather_mapped", weather_mapped, "weather_attribute", weather_attribute);
  mapped("rotations_mapped", rotations_mapped, "rotation_attribute", rotation_attribute);
  mapped("recalibration_mapped", recalibration_mapped, "recalibration_attribute", recalibration_attribute);
  mapped("water_table_mapped", water_table_mapped, "water_table_attribute", water_table_attribute);
  mapped("steepness_mapped", steepness_mapped, "steepness_attribute", steepness_attribute);
  mapped("init_PAW_mapped", init_PAW_mapped, "init_PAW_attribute", init_PAW_attribute);
  mapped("init_NO3_mapped", init_NO3_mapped, "init_NO3_attribute", init_NO3_attribute);
  record.expect_valid_int16(equilibriate_years_v);

  record.set_current_section("analysis");
  record.expect_bool("quorbish", quorbish, bool_form);

  record.set_current_section("STATSGO");
  record.expect_valid_int16(max_capability_class_v);
  record.expect_bool("dryland", dryland, bool_form);
  record.expect_bool("combine_similar_sequences", combine_similar_sequences, bool_form);
  record.expect_valid_float32(max_evap_layer_thickness_v);
}
