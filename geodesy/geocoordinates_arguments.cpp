/*
 * Adds geocoordinate words and a grid extent to the points options: expect_structure declares the
 * entries, take_word collects points, and check finally turns the extent text into bounds.
 */
#include "geodesy/geocoordinates_arguments.h"

#include <memory>

#include "geodesy/coordinate_text_format.h"
#include "orvex/parameters/data_record.h"

namespace geodesy {

bool Geocoordinates::Arguments::expect_structure(bool for_write) {
  return Coordinates::Arguments::expect_structure(for_write) && record.expect_string("--extent", extent_text, 32767);
}

bool Geocoordinates::Arguments::take_word(const std::string &word) {
  // The points options go first, so a word they take, such as 4km, is never tried as a
  // geocoordinate.
  if (Coordinates::Arguments::take_word(word)) return true;
  auto point = std::make_unique<Geocoordinate_item>();
  Coordinate_text_format format;
  set_from_coordinate_text(point->provide_geocoordinate(), word, format);
  if (!point->provide_geocoordinate().is_valid()) return false;
  coordinates.append(point.release());
  return true;
}

bool Geocoordinates::Arguments::check() {
  const bool points = Coordinates::Arguments::check();
  return points && (extent_text.empty() || extent.set_from_text(extent_text));
}

}  // namespace geodesy
