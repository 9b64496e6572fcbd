/*
 * Answers soil queries from gridded text files that are read on first need. Points outside the
 * extent are dropped while reading, so set_extent() belongs before the queries; a later call
 * discards what was read and makes the next query read again. Each list of profiles has an index
 * from column and row to list position, and the two must change together.
 * Soil_provider::compose_mapunit_at() asks for texture and hydraulics layer by layer and derives
 * one soil from them.
 */
#include "programs/Yarnovel/engine/nldas_database.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>

#include "USDA/NRCS/soil_texture_class.h"
#include "geodesy/great_circle.h"

namespace NLDAS {

namespace {

// Indexed by layer number, with slot 0 as a placeholder; the eleven real layers add up to 250 cm.
constexpr std::array<float, 12> thicknesses_cm{0, 5, 5, 10, 10, 10, 20, 20, 20, 50, 50, 50};
// The position is the NLDAS class and the value its texture class code: class 9 gives 19, class 12
// gives 10.
constexpr std::array<uint32_t, 17> class_codes{0, 76, 63, 87, 86, 83, 60, 78, 85, 19, 77, 84, 10, 54, 83, 100, 0};
// Starting bound for the nearest search; no two points on Earth are more than about 20,000 km
// apart, so the first real distance beats it.
constexpr double farther_than_any_km = 999999.9;

std::string two_digits(int number) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", number);
  return text;
}

Geocoordinate geocoordinate_of(float latitude, float longitude) {
  Geocoordinate point;
  point.set_latitude_dec_deg(latitude);
  point.set_longitude_dec_deg(longitude);
  return point;
}

// "+45.50000-120.25000".
std::string signed_text(const Geocoordinate &point) {
  char text[64];
  std::snprintf(text, sizeof text, "%c%.5f%c%.5f", point.latitude > 0 ? '+' : '-', std::fabs(point.latitude),
                point.longitude > 0 ? '+' : '-', std::fabs(point.longitude));
  return text;
}

}  // namespace

Database::Database(std::string folder_, std::ostream &log_) : folder(std::move(folder_)), log(log_) {}

bool Database::set_extent(double south_, double west_, double north_, double east_) {
  south = south_;
  west = west_;
  north = north_;
  east = east_;
  // Profiles hold only points of the old extent, so they cannot serve the new one. The indexes go
  // too, since their positions would point into emptied lists.
  classification.clear();
  classification_index.clear();
  for (auto &set : hydraulic) set.reset();
  for (auto &index : hydraulic_index) index.clear();
  return true;
}

// Needs south <= north and west <= east; otherwise no point is inside.
bool Database::in_extent(const Geocoordinate &point) const {
  return point.latitude >= south && point.latitude <= north && point.longitude >= west && point.longitude <= east;
}

float Database::thickness_cm(uint8_t layer) { return layer < thicknesses_cm.size() ? thicknesses_cm[layer] : 0.0f; }

uint32_t Database::texture_code_of_class(uint32_t nldas_class) {
  return nldas_class < class_codes.size() ? class_codes[nldas_class] : 0;
}

// A record is column, row, longitude, latitude, three skipped numbers, a count and then that many
// pairs of class and share. Profiles are touched only after the whole record has been read, so a
// cut record leaves no trace in them.
uint32_t Database::read_texture_file(std::istream &in, uint8_t layer) {
  uint32_t records = 0;
  while (in.good()) {
    int32_t column = 0, row = 0;
    float longitude = 0, latitude = 0;
    int16_t unused[3], count = 0;
    if (!(in >> column >> row >> longitude >> latitude >> unused[0] >> unused[1] >> unused[2] >> count)) break;
    if (count < 0) break;  // a damaged record ends the file
    std::vector<std::pair<uint8_t, uint8_t>> pairs;
    // The list grows only with pairs really read, so a count of 32000 followed by one pair costs
    // one entry.
    for (int16_t i = 0; i < count; ++i) {
      int16_t texture_class = 0, share = 0;
      if (!(in >> texture_class >> share)) break;
      pairs.emplace_back(static_cast<uint8_t>(texture_class & 0xFF), static_cast<uint8_t>(share & 0xFF));
    }
    if (!in && !in.eof()) break;
    // Catches a file that ends within the pairs, which the check above lets through because the
    // end was reached.
    if (pairs.size() != static_cast<std::size_t>(count)) break;
    // Records outside the extent count as well, so the result can exceed the number of profiles.
    ++records;
    const Geocoordinate point = geocoordinate_of(latitude, longitude);
    log << longitude << '\t' << latitude << '\t' << count;
    if (!pairs.empty() && in_extent(point) && layer < 12) {
      log << "\tin scope";
      // One call finds the grid point or reserves the next list position for it. The profile must
      // be appended right away, or the index and the list would no longer match.
      const auto [at, added] = classification_index.try_emplace({column, row}, classification.size());
      if (added) classification.push_back(Classification_profile{{column, row, point}, {}});
      // The first pair stands for the grid point, whatever its share. A later record for the same
      // point and layer overwrites it, and layers without a record keep class 0.
      classification[at->second].texture_class[layer] = pairs.front().first;
    }
    log << '\n';
  }
  return records;
}

void Database::read_texture_files() {
  for (uint8_t layer = 1; layer <= layer_count; ++layer) {
    const std::string name = (std::filesystem::path(folder) / ("SOILTEXT." + two_digits(layer))).string();
    std::ifstream in(name);
    if (!in) {
      log << "Unable to open NLDAS soil texture file:" << '\n' << name << '\n';
      // The first missing file ends the reading: layers before it keep their classes, and the rest
      // stay at class 0.
      return;
    }
    read_texture_file(in, layer);
  }
}

uint32_t Database::read_hydraulic_file(std::istream &in, uint8_t set, uint8_t layer) {
  if (set >= hydraulic.size() || layer >= 12) return 0;
  // Lets the method be called directly on a stream, without read_hydraulic_set() before it.
  if (!hydraulic[set]) hydraulic[set].emplace();
  std::vector<Hydraulic_profile> &profiles = *hydraulic[set];
  uint32_t records = 0;
  while (in.good()) {
    int32_t column = 0, row = 0;
    float longitude = 0, latitude = 0;
    std::array<float, 7> x{};
    if (!(in >> column >> row >> longitude >> latitude)) break;
    bool complete = true;
    // Once one value fails, the && keeps the remaining ones from being read.
    for (float &value : x) complete = complete && static_cast<bool>(in >> value);
    if (!complete) break;
    ++records;
    const Geocoordinate point = geocoordinate_of(latitude, longitude);
    if (!in_extent(point)) continue;
    const auto [at, added] = hydraulic_index[set].try_emplace({column, row}, profiles.size());
    if (added) profiles.push_back(Hydraulic_profile{{column, row, point}, {}});
    // The seventh value must be present for the record to count, but it is not stored.
    for (std::size_t i = 0; i < 6; ++i) profiles[at->second].values[layer][i] = x[i];
  }
  return records;
}

void Database::read_hydraulic_set(uint8_t set) {
  // The set now counts as read even if none of its files opens, so hydraulics_at() does not try
  // the files again.
  hydraulic[set].emplace();
  hydraulic_index[set].clear();
  for (uint8_t layer = 0; layer <= layer_count; ++layer) {
    std::ifstream in(
        (std::filesystem::path(folder) / (std::string(hydraulic_stems[set]) + "." + two_digits(layer))).string());
    // Unlike a missing texture file, a missing file here is skipped, and the layers after it are
    // still read.
    if (in) read_hydraulic_file(in, set, layer);
  }
}

// Scans every profile and returns null for an empty list. The pointer leads into the list, so it
// holds only until the list grows or is cleared.
template <typename Profile>
const Profile *Database::nearest(const std::vector<Profile> &profiles, const Geocoordinate &point) const {
  const Profile *best = nullptr;
  double best_km = farther_than_any_km;
  for (const Profile &profile : profiles) {
    const double km = geodesy::haversine_distance_km(point, profile.point.geocoordinate);
    // Strictly less, so that of two equally distant profiles the one met first wins.
    if (km < best_km) {
      best_km = km;
      best = &profile;
    }
  }
  return best;
}

uint32_t Database::texture_at(const Geocoordinate &point, uint8_t layer, float &sand, float &clay, float &silt) {
  // An empty list is the sign that nothing has been read yet.
  if (classification.empty()) read_texture_files();
  const Classification_profile *profile = nearest(classification, point);
  if (!profile || layer >= 12) return 0;
  const Soil_texture_class texture(texture_code_of_class(profile->texture_class[layer]));
  sand = texture.sand;
  clay = texture.clay;
  silt = texture.silt;
  return texture.code;
}

bool Database::hydraulics_at(const Geocoordinate &point, uint8_t layer, uint8_t set, std::array<float, 6> &values) {
  if (set >= hydraulic.size() || layer >= 12) return false;
  // Here an engaged optional means "read", so an empty set is told apart from an unread one.
  if (!hydraulic[set]) read_hydraulic_set(set);
  const Hydraulic_profile *profile = nearest(*hydraulic[set], point);
  if (!profile) return false;
  for (std::size_t i = 0; i < 6; ++i) values[i] = profile->values[layer][i];
  return true;
}

std::unique_ptr<VD::Mapunit_composition> Soil_provider::compose_mapunit_at(const Geocoordinate &point) {
  if (!database.in_extent(point)) return nullptr;
  auto mapunit = std::make_unique<VD::Mapunit_composition>();
  mapunit->owned_predominate = std::make_unique<VD::Component_composition>();
  // A plain pointer to the object that owned_predominate owns; it is valid as long as that owner
  // keeps it.
  mapunit->predominate_component_composition = mapunit->owned_predominate.get();
  VD::Composed_soil_parameters &soil = mapunit->owned_predominate->soil_parameters;
  for (uint8_t n = 1; n <= layer_count; ++n) {
    // Centimetres to metres: layer 1 gives 5 * 0.01 = 0.05.
    soil.thickness[n] = Database::thickness_cm(n) * 0.01f;
    database.texture_at(point, n, soil.sand[n], soil.clay[n], soil.silt[n]);
    std::array<float, 6> x{};
    if (database.hydraulics_at(point, n, 3, x)) {
      soil.field_capacity[n] = x[1];
      soil.perm_wilt_point[n] = x[2];
      soil.b[n] = x[3];
      soil.water_pot_at_FC[n] = x[4];
      // With x[0] = 0.45 this is 0.55 * 2.65 = 1.4575.
      soil.bulk_density[n] = (1.0f - x[0]) * 2.65f;
      // From per second to per day: 0.00001 * 86400 = 0.864.
      soil.sat_hydraul_cond[n] = x[5] * 86400.0f;
    } else {
      // The loop goes on, so the layer keeps its thickness and texture. int{n} prints a number,
      // where a bare uint8_t would print as a character.
      errors << "unable to parameterize coordinate: " << signed_text(point) << " layer: " << int{n} << '\n';
    }
    // Or-ing keeps bits that are already set; the cast is needed because the operands are promoted
    // to int.
    soil.user_value[n] = static_cast<int16_t>(soil.user_value[n] | user_set::saturation | user_set::wilting_point |
                                              user_set::field_capacity | user_set::sat_hydraul_cond |
                                              user_set::bulk_density | user_set::Campbell_b);
  }
  // Runs once, after all eleven layers have their values and flags.
  soil.provide_all_texture_hydraulics();
  return mapunit;
}

}  // namespace NLDAS
