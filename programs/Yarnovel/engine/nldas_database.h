#pragma once
// The NLDAS soil grids: per layer (11 layers down to 2.5 m) a text file of
// texture classes per grid point ("SOILTEXT.nn") and sets of hydraulic
// property files ("HYD_RAWL.nn" ...), read for the points inside an extent;
// the nearest grid point answers for any geocoordinate. The provider makes a
// one-component soil of the 11 layers.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Verdano/source/soil_provider.h"
#include "orvex/geocoordinates/geocoordinate.h"

namespace NLDAS {

inline constexpr uint8_t layer_count = 11;

class Database {
public:
  struct Grid_point {
    int32_t column = 0;
    int32_t row = 0;
    Geocoordinate geocoordinate;
  };
  struct Classification_profile {
    Grid_point point;
    std::array<uint8_t, 12> texture_class{};  // layers 0 to 11
  };
  struct Hydraulic_profile {
    Grid_point point;
    std::array<std::array<float, 7>, 12> values{};  // x1..x6 per layer 0 to 11
  };
  static constexpr std::array<const char *, 4> hydraulic_stems{"COS_RAWL", "HYD_CLAP", "HYD_COSB", "HYD_RAWL"};

  explicit Database(std::string folder, std::ostream &log);
  // Forgets everything read; true.
  bool set_extent(double south, double west, double north, double east);
  // Borders included.
  bool in_extent(const Geocoordinate &point) const;
  // The nearest profile's texture of the layer (by the NLDAS class table);
  // the texture class code, 0 when nothing was read (outputs unchanged).
  uint32_t texture_at(const Geocoordinate &point, uint8_t layer, float &sand, float &clay, float &silt);
  // The nearest profile's x1..x6 of the layer in the set; false when none.
  bool hydraulics_at(const Geocoordinate &point, uint8_t layer, uint8_t set, std::array<float, 6> &values);
  // cm; 0 for layer 0 and beyond 11.
  static float thickness_cm(uint8_t layer);
  // The texture class code of an NLDAS class (0 above 16).
  static uint32_t texture_code_of_class(uint32_t nldas_class);

  // Reads one texture file's records into the profiles (layer 1..11); the
  // number of records read. Stops at the first value that is not a number.
  uint32_t read_texture_file(std::istream &in, uint8_t layer);
  // Reads one hydraulic file's records into the set's profiles (layer 0..11).
  uint32_t read_hydraulic_file(std::istream &in, uint8_t set, uint8_t layer);

  const std::vector<Classification_profile> &get_classification() const { return classification; }

private:
  void read_texture_files();
  void read_hydraulic_set(uint8_t set);
  template <typename Profile>
  const Profile *nearest(const std::vector<Profile> &profiles, const Geocoordinate &point) const;

  const std::string folder;
  std::ostream &log;
  double south = -90, west = -180, north = 90, east = 180;
  std::vector<Classification_profile> classification;
  std::array<std::optional<std::vector<Hydraulic_profile>>, 4> hydraulic;
  // Position in the list of each grid point (column, row) met so far.
  std::map<std::pair<int32_t, int32_t>, std::size_t> classification_index;
  std::array<std::map<std::pair<int32_t, int32_t>, std::size_t>, 4> hydraulic_index;
};

class Soil_provider : public VD::Soil_provider {
public:
  // database must outlive the provider; messages go to errors.
  Soil_provider(Database &database, std::ostream &errors) : database(database), errors(errors) {}
  std::unique_ptr<VD::Mapunit_composition> compose_mapunit_at(const Geocoordinate &point) override;

private:
  Database &database;  // not owned
  std::ostream &errors;
};

}  // namespace NLDAS
