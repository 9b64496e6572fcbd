#include "geodesy/coordinates_arguments.h"

#include <cmath>
#include <iostream>

#include "orvex/command/arguments.h"
#include "orvex/command/text_helpers.h"
#include "orvex/parameters/data_record.h"
#include "orvex/string/string_conversion.h"

namespace geodesy {

namespace {

constexpr uint16_t long_text = 32767;

// Points tables: files, found from the start directory down.
ORVEX::OS::FS::Path_discovery_parameters &points_parameters() {
  static ORVEX::OS::FS::Path_discovery_parameters parameters{ORVEX::OS::FS::Path_discovery_parameters::kind_files,
                                                             0,
                                                             ORVEX::OS::FS::Path_discovery_parameters::flag_descend,
                                                             255,
                                                             0,
                                                             0xFFFFFFFF,
                                                             0,
                                                             "*.DBF"};
  return parameters;
}

}  // namespace

Coordinates::Arguments::Arguments(ORVEX::Data_record &record_) : record(record_), coordinates(false, true) {}

Coordinates::Arguments::~Arguments() = default;

bool Coordinates::Arguments::has_coordinates() const {
  return (points && points->get_first()) || !coordinates.is_empty();
}

bool Coordinates::Arguments::expect_structure(bool) {
  return record.expect_nat8("--precision_latitude", precision_latitude, 10) &&
         record.expect_nat8("--precision_longitude", precision_longitude, 10) &&
         record.expect_string("--ID", ID_field_name, long_text) &&
         record.expect_string("--UTMzone", UTM_zone_text, long_text) &&
         record.expect_float32("--anemometer", anemometer_height_m) &&
         record.expect_string("--VD_geocoordinates", geocoordinates_text, long_text);
}

bool Coordinates::Arguments::initialize() {
  if (points) return true;
  auto discovery = std::make_unique<ORVEX::OS::FS::Path_discovery_cowl>(points_parameters(), "points");
  if (accepts_text_points_files) discovery->ref_patterns().include_pattern_cstr("*.txt");
  discovery->ref_patterns().include_pattern_cstr("*.dat");
  discovery->ref_patterns().include_pattern_cstr("*.csv");
  points = discovery.get();
  if (ORVEX::global_arguments)
    ORVEX::global_arguments->add_path_discovery(std::move(discovery));
  else
    unregistered_points = std::move(discovery);
  return true;
}

bool Coordinates::Arguments::check() {
  bool result = true;
  // Coordinates given directly or through point files count as points too.
  const bool no_points = points && points->count() == 0 && coordinates.is_empty() && geocoordinates_text.empty();
  if (no_points && std::fabs(cell_dimension_km) <= 1e-7f) {
    std::cerr << "A points file or cell dimension must be specified" << std::endl;
    result = false;
  }
  if (refuse_short_UTM_zone && !UTM_zone_text.empty() && UTM_zone_text.size() < 4) {
    // Three digits of zone number and the hemisphere letter, as in 010N.
    std::cerr << "error: --UTMzone=" << UTM_zone_text << " is too short: three digits and a hemisphere letter (010N)"
              << std::endl;
    result = false;
  } else if (!UTM_zone_text.empty()) {
    UTM_zone_number = static_cast<int16_t>(ORVEX_str_to_int32(UTM_zone_text.substr(0, 3).c_str(), 10));
    UTM_zone_letter = UTM_zone_text.size() >= 4 ? UTM_zone_text[3] : 0;
  }
  return result;
}

bool Coordinates::Arguments::take_word(const std::string &word) {
  double kilometres = 0.0;
  if (word.find("km") != std::string::npos)
    kilometres = ORVEX::cstr_to_float64(word.substr(0, word.size() - 2).c_str());
  else if (word.find('m') != std::string::npos)
    kilometres = ORVEX::cstr_to_float64(word.substr(0, word.size() - 1).c_str()) * 0.001;
  else
    return false;
  // A word that reads as no positive size (a folder name holding "m")
  // leaves the cell dimension as it was.
  if (!(kilometres > 0.0)) return false;
  cell_dimension_km = static_cast<float>(kilometres);
  return true;
}

}  // namespace geodesy
