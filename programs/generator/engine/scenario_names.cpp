// Names taken from tables and folders, and coordinate pairs in names.

#include <cmath>
#include <cstdlib>
#include <istream>
#include <sstream>
#include <string>

#include "programs/generator/engine/scenarios_generator_engine.h"

namespace VD {

bool is_plain_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
    switch (c) {
      case '/':
      case '\\':
      case '*':
      case '?':
      case ':':
      case '"':
      case '%':
      case '&':
      case '|':
      case '^':
      case '<':
      case '>':
      case '\'':
      case '`':
      case '$':
        return false;
      default:
        break;
    }
  }
  return true;
}

const Geocoordinate *Geocoordinates::find_nearest(const Geocoordinate &point, float minimum_km,
                                                  float maximum_km) const {
  return nearest_geocoordinate_within(point, minimum_km, maximum_km);
}

std::optional<uint32_t> Geocoordinates::load_text_table(std::istream &in, const std::string &file_name,
                                                        std::ostream &errors) {
  std::string line;
  std::getline(in, line);  // the column header
  uint32_t valid = 0;
  for (uint32_t number = 2; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    std::istringstream fields(line);
    double latitude = 0;
    double longitude = 0;
    if (!(fields >> latitude >> longitude) || !std::isfinite(latitude) || !std::isfinite(longitude)) {
      errors << "error: line " << number << " of " << file_name << " holds no latitude and longitude pair" << std::endl;
      return std::nullopt;
    }
    std::unique_ptr<geodesy::Geocoordinate_item> point = new_item();
    Geocoordinate &geocoordinate = point->provide_geocoordinate();
    geocoordinate.set_latitude_dec_deg(latitude);
    geocoordinate.set_longitude_dec_deg(longitude);
    if (!geocoordinate.is_valid()) continue;
    if (append(point.release())) ++valid;
  }
  return valid;
}

}  // namespace VD
