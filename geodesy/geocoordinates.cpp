/*
 * Keeps a set of points together with the rectangle around them, finds the nearest point within a
 * distance range, and fills a rectangle with a regular grid of points. An extent holds its area
 * twice, as four bounds and as two opposite corner points, and the methods that change one side
 * have to keep the other in step. The set's extent is stored once known, either given by
 * compose_grid or derived from the points on the first get_extent. Items are reached through the
 * base list, so each is checked for being a point with a position before it is used.
 */
#include "geodesy/geocoordinates.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>

#include "geodesy/coordinate_text_format.h"
#include "geodesy/global_verbosity.h"
#include "geodesy/great_circle.h"

namespace geodesy {

namespace {

// Two places on Earth are at most about 20015 km apart along the surface, so the first point in
// range always beats this starting value.
constexpr double no_distance_yet_km = 20100.0;
constexpr double distance_tolerance_km = 0.000000001;
constexpr float same_degrees = 0.0000001f;

// The number with the given decimals, "0"-filled on the left to width.
void append_fixed(double value, int decimals, std::size_t width, std::string &buffer) {
  // With 2 decimals and width 5, 7.5 is written as "7.50", one character short, and becomes
  // "07.50". The zeros would go in front of a minus sign, so callers that ask for a width pass
  // absolute values. Width 0 means no filling.
  char digits[64];
  const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
  const std::size_t length = static_cast<std::size_t>(result.ptr - digits);
  if (length < width) buffer.append(width - length, '0');
  buffer.append(digits, length);
}

}  // namespace

// A null item, an item of another type and a point without a geocoordinate all give null, so
// callers need this one test only.
const Geocoordinate *geocoordinate_of(const ORVEX::Item *item) {
  const auto *point = dynamic_cast<const Geocoordinate_item *>(item);
  return point ? point->coordinate.get_geocoordinate() : nullptr;
}

// A point at 46.73, -117.17 becomes "46.73N117.17W". The sign is carried by the letter alone, and
// a value of exactly 0 gets 'S' or 'W'.
std::string &append_designator_text(const Geocoordinate &point, std::string &buffer) {
  append_fixed(std::fabs(point.latitude), 2, 5, buffer);
  buffer += point.latitude > 0.0f ? 'N' : 'S';
  append_fixed(std::fabs(point.longitude), 2, 6, buffer);
  buffer += point.longitude > 0.0f ? 'E' : 'W';
  return buffer;
}

// ---- Geocoordinate_item ------------------------------------------------------

Geocoordinate_item::Geocoordinate_item(const Geocoordinate &geocoordinate) {
  provide_geocoordinate().set_geocoordinate(geocoordinate);
}

// The returned pointer refers to the caller's buffer and is valid only while that string is
// neither changed nor destroyed. Without a geocoordinate the buffer stays as it was.
const char *Geocoordinate_item::label_string(std::string &buffer) const {
  if (const Geocoordinate *geocoordinate = coordinate.get_geocoordinate()) geocoordinate->label_string(buffer);
  return buffer.c_str();
}

bool Geocoordinate_item::is_key_string(const std::string &key) const {
  std::string label;
  return label_string(label) == key;
}

// A missing position on either side gives -1, so such an item is never reported as equal to
// another.
int32_t Geocoordinate_item::compare(const ORVEX::Item &other) const {
  const Geocoordinate *theirs = geocoordinate_of(&other);
  const Geocoordinate *mine = coordinate.get_geocoordinate();
  if (!theirs || !mine) return -1;
  return mine->compare(*theirs);
}

// ---- Extent ------------------------------------------------------------------

Geocoordinates::Extent::Extent(const std::wstring &text) {
  // Only the low eight bits of each wide character are kept, which is enough for the ASCII digits,
  // letters and '_' of an extent text. A constructor cannot return the parser's result, so callers
  // can ask has_points afterwards.
  std::string narrow;
  narrow.reserve(text.size());
  for (const wchar_t c : text) narrow += static_cast<char>(static_cast<unsigned char>(c & 0xFF));
  set_from_text(narrow);
}

// The text is cut at the first '_' into two corner points. They may come in either order:
// latitudes 46 and 47 give north 47 and south 46 both ways. Without a '_' the extent is left
// unchanged.
bool Geocoordinates::Extent::set_from_text(const std::string &text) {
  const std::size_t join = text.find('_');
  if (join == std::string::npos) return false;
  Coordinate_text_format format;
  set_from_coordinate_text(first_point, std::string_view(text).substr(0, join), format);
  set_from_coordinate_text(second_point, std::string_view(text).substr(join + 1), format);
  north = std::max(first_point.latitude, second_point.latitude);
  south = std::min(first_point.latitude, second_point.latitude);
  east = std::max(first_point.longitude, second_point.longitude);
  west = std::min(first_point.longitude, second_point.longitude);
  // The bounds have been overwritten by now, so they are meaningful only when this returns true.
  return has_points();
}

// The first point becomes the south-east corner and the second the north-west one, replacing
// whatever corners were there.
bool Geocoordinates::Extent::set_bounding_points() {
  first_point.set_latitude_dec_deg(south);
  first_point.set_longitude_dec_deg(east);
  second_point.set_latitude_dec_deg(north);
  second_point.set_longitude_dec_deg(west);
  return true;
}

// Each bound begins with '&', so the text continues a query that already has content. A north of
// 47.25 gives "&north=47.250000".
bool Geocoordinates::Extent::append_query(std::string &buffer) const {
  const auto bound = [&buffer](const char *name, float value) {
    buffer += '&';
    buffer += name;
    buffer += '=';
    append_fixed(value, 6, 0, buffer);
  };
  bound("north", north);
  bound("west", west);
  bound("south", south);
  bound("east", east);
  return true;
}

// The corners are built from the four bounds, not from the stored points, with the north-west one
// first. North 47.25, west -117.17, south 46.73 and east -116.75 give
// "47.25N117.17W_46.73N116.75W".
bool Geocoordinates::Extent::append_point_text(std::string &buffer) const {
  Geocoordinate north_west, south_east;
  north_west.set_latitude_dec_deg(north);
  north_west.set_longitude_dec_deg(west);
  south_east.set_latitude_dec_deg(south);
  south_east.set_longitude_dec_deg(east);
  append_designator_text(north_west, buffer);
  buffer += '_';
  append_designator_text(south_east, buffer);
  return true;
}

// The copy grows by 0.01 degrees to the south and east only. Bounds and corner points are moved
// separately to stay in step: an east of -117 becomes -116.99 in both.
std::unique_ptr<Geocoordinates::Extent> Geocoordinates::Extent::new_widened() const {
  auto widened = std::make_unique<Extent>(*this);
  widened->south -= 0.01f;
  widened->east += 0.01f;
  Geocoordinate &southern =
      widened->first_point.latitude < widened->second_point.latitude ? widened->first_point : widened->second_point;
  southern.set_latitude_dec_deg(southern.latitude - 0.01f);
  // The point on the eastern side moves east, whichever of the two it is.
  Geocoordinate &eastern =
      widened->first_point.longitude > widened->second_point.longitude ? widened->first_point : widened->second_point;
  eastern.set_longitude_dec_deg(eastern.longitude + 0.01f);
  return widened;
}

// Points lying exactly on an edge count as inside.
bool Geocoordinates::Extent::contains(const Geocoordinate &point) const {
  return south <= point.latitude && point.latitude <= north && west <= point.longitude && point.longitude <= east;
}

bool Geocoordinates::Extent::has_points() const { return first_point.is_valid() && second_point.is_valid(); }

// One shared latitude or longitude is enough, since the extent is then a line without area. From 1
// degree upwards neighbouring float values lie further apart than the tolerance, so there the test
// amounts to equality.
bool Geocoordinates::Extent::is_degenerate() const {
  return std::fabs(first_point.latitude - second_point.latitude) <= same_degrees ||
         std::fabs(first_point.longitude - second_point.longitude) <= same_degrees;
}

// ---- Geocoordinates ----------------------------------------------------------

Geocoordinates::Geocoordinates(Arguments *arguments_) : arguments(arguments_), errors_without_arguments(&std::cerr) {}

Geocoordinates::~Geocoordinates() = default;

const Geocoordinate *Geocoordinates::nearest_geocoordinate_within(const Geocoordinate &point, float minimum_km,
                                                                  float maximum_km) const {
  const Geocoordinate_item *item = nearest_item_within(point, minimum_km, maximum_km);
  return item ? item->coordinate.get_geocoordinate() : nullptr;
}

// Of equal distances the later item wins.
Geocoordinate_item *Geocoordinates::nearest_item_within(const Geocoordinate &point, float minimum_km,
                                                        float maximum_km) const {
  double best = no_distance_yet_km;
  Geocoordinate_item *answer = nullptr;
  auto it = iterator();
  for (ORVEX::Item *item = it->first(); item; item = it->next()) {
    const Geocoordinate *geocoordinate = geocoordinate_of(item);
    // Passing over items without a position also guarantees the type for the static_cast below.
    if (!geocoordinate) continue;
    const double distance = haversine_distance_km(point, *geocoordinate);
    // The tolerance lets an equal distance pass: after a point at 5 km, another at 5 km is below
    // 5.000000001 and replaces it. Both ends of the range are inclusive.
    if (distance < best + distance_tolerance_km && minimum_km <= distance && distance <= maximum_km) {
      best = distance;
      answer = static_cast<Geocoordinate_item *>(item);
    }
  }
  return answer;
}

// The points are added to those already in the set, and the return value counts only the new ones.
// For an area 10 km high and 7 km wide with 4 km cells, 10 / 4 gives 2 rows and 7 / 4 gives 1
// column. With centroids the points lie 2 and 6 km north and 2 km east of the south-west corner.
uint32_t Geocoordinates::compose_grid(const Extent &grid_extent, const Cell_dimension &cell) {
  extent = std::make_unique<Extent>(grid_extent);
  // Written as a negation so that NaN is refused along with zero and negative sizes. The stored
  // extent has already been replaced at this point.
  if (!(cell.size_km > 0.0f)) return 0;
  const Geocoordinate &a = extent->first_point;
  const Geocoordinate &b = extent->second_point;
  const float low_latitude = std::min(a.latitude, b.latitude);
  const float high_latitude = std::max(a.latitude, b.latitude);
  const float low_longitude = std::min(a.longitude, b.longitude);
  const float high_longitude = std::max(a.longitude, b.longitude);
  Geocoordinate south_west, north_west, south_east;
  south_west.set_latitude_dec_deg(low_latitude);
  south_west.set_longitude_dec_deg(low_longitude);
  north_west.set_latitude_dec_deg(high_latitude);
  north_west.set_longitude_dec_deg(low_longitude);
  south_east.set_latitude_dec_deg(low_latitude);
  south_east.set_longitude_dec_deg(high_longitude);

  const double north_south_km = haversine_distance_km(south_west, north_west);
  // The width is measured along the southern edge only, so every row gets the same number of
  // columns.
  const double west_east_km = haversine_distance_km(south_west, south_east);
  const auto steps = [&cell](double length_km) {
    // Partial cells are dropped, but an extent smaller than a cell still gets one. The cap of a
    // million per direction keeps the conversion to uint32_t in range.
    const double count = std::trunc(length_km / cell.size_km);
    return count < 1.0 ? uint32_t{1} : static_cast<uint32_t>(std::min(count, 1.0e6));
  };
  const uint32_t rows = steps(north_south_km);
  const uint32_t cols = steps(west_east_km);
  const float offset = cell.at_centroid ? cell.size_km / 2.0f : 0.0f;
  if (global_verbosity() > 2) std::clog << "info: rows=" << rows << " cols=" << cols << '\n';

  uint32_t made = 0;
  for (uint32_t row = 0; row < rows; ++row)
    for (uint32_t col = 0; col < cols; ++col) {
      // Each point starts again from the corner, so rounding errors do not add up from cell to
      // cell.
      Geocoordinate point(south_west);
      move_north_km(static_cast<float>(row) * cell.size_km + offset, point);
      move_east_km(static_cast<float>(col) * cell.size_km + offset, point);
      std::unique_ptr<Geocoordinate_item> item = new_item();
      item->provide_geocoordinate().set_geocoordinate(point);
      // The list takes over the item here, so the unique_ptr has to let go of it.
      append(item.release());
      ++made;
    }
  return made;
}

// The result is computed once and kept: points added later do not widen it, and after compose_grid
// it is the grid's given extent.
const Geocoordinates::Extent &Geocoordinates::get_extent() {
  if (extent) return *extent;
  auto bounds = std::make_unique<Extent>();
  auto it = iterator();
  for (ORVEX::Item *item = it->first(); item; item = it->next()) {
    const Geocoordinate *point = geocoordinate_of(item);
    if (!point) continue;
    bounds->north = std::max(bounds->north, point->latitude);
    bounds->south = std::min(bounds->south, point->latitude);
    bounds->east = std::max(bounds->east, point->longitude);
    bounds->west = std::min(bounds->west, point->longitude);
  }
  // The loop fills only the four bounds; without this step the corner points would not match them.
  bounds->set_bounding_points();
  extent = std::move(bounds);
  return *extent;
}

}  // namespace geodesy
