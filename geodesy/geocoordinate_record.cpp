/*
 * Binds the named entries of a parameter record directly to the fields of one point, so that
 * reading a table row or file fills the point without a copying step. The point is created on
 * demand, filled through the entries that expect_structure declares, and handed over by
 * release_item. Because the entries refer to the point's fields, the point has to exist before
 * they are declared and stay alive while they are in use.
 */
#include "geodesy/geocoordinate_record.h"

#include <array>

namespace geodesy {

namespace {

constexpr uint16_t longest_text = 32767;

// The array sizes enter the entry count that the record's test expects, so adding an alias changes
// both the size here and that sum.
constexpr std::array<std::string_view, 2> text_aliases{"COORDINATE", "ISO6709"};
constexpr std::array<std::string_view, 7> latitude_aliases{"LATITUDE", "LAT", "lat", "LAT_Y", "YCOORD", "Y_COORD", "Y"};
constexpr std::array<std::string_view, 9> longitude_aliases{"LONGITUDE", "LONG",   "long",    "LONG_X", "LON",
                                                            "lon",       "XCOORD", "X_COORD", "X"};
constexpr std::array<std::string_view, 3> elevation_aliases{"ELEVATION", "elevation_m", "ELEV"};

}  // namespace

Geocoordinate_record::Geocoordinate_record(std::string_view primary_section_name)
    : ORVEX::Data_record(primary_section_name) {}

Geocoordinate_record::~Geocoordinate_record() {
  // The entries refer to the item; drop them before it goes.
  delete_structure();
}

// Repeated calls return the same point until it is released, which keeps the references held by
// the entries valid.
Geocoordinate_item &Geocoordinate_record::provide_item() {
  if (!item) item = std::make_unique<Geocoordinate_item>();
  return *item;
}

// Afterwards the record holds no point, while entries declared earlier still refer to the released
// one. A later provide_item creates a different point that those entries do not fill.
std::unique_ptr<Geocoordinate_item> Geocoordinate_record::release_item() { return std::move(item); }

bool Geocoordinate_record::expect_structure(bool for_write) {
  const bool base = ORVEX::Data_record::expect_structure(for_write);
  Geocoordinate_item &point = provide_item();
  Geocoordinate &geocoordinate = point.provide_geocoordinate();
  // The status of each position entry read tells a number from a text without one.
  const auto bound = [](ORVEX::VV_abstract_entry *entry, std::int32_t &status) {
    if (entry) entry->bind_to_validation_status(status);
    return entry != nullptr;
  };
  // The chain stops at the first entry that cannot be declared, and the result is then false.
  const bool primary = bound(expect_float32("latitude", geocoordinate.latitude), latitude_status) &&
                       bound(expect_float32("longitude", geocoordinate.longitude), longitude_status) &&
                       expect_float32("elevation", geocoordinate.elevation) &&
                       expect_string("coordinate", point.identifier, longest_text);
  // All aliases of a quantity write to the same field and, for latitude and longitude, the same
  // status, so a table may use any one of the names. Their results are ignored: only the primary
  // keys and the base class decide the return value.
  if (!for_write) {
    for (const std::string_view key : text_aliases) expect_string(key, point.identifier, longest_text);
    for (const std::string_view key : latitude_aliases)
      bound(expect_float32(key, geocoordinate.latitude), latitude_status);
    for (const std::string_view key : longitude_aliases)
      bound(expect_float32(key, geocoordinate.longitude), longitude_status);
    for (const std::string_view key : elevation_aliases) expect_float32(key, geocoordinate.elevation);
  }
  set_has_structure(true);
  return primary && base;
}

std::unique_ptr<Geocoordinate_record> Geocoordinates::new_geocoordinate_record() const {
  return std::make_unique<Geocoordinate_record>("geocoordinate");
}

}  // namespace geodesy
