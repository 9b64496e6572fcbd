#pragma once
// The points options of a console tool's command line together with the
// "--extent" of a grid, and geocoordinate words.

#include <string>

#include "geodesy/coordinates_arguments.h"
#include "geodesy/geocoordinates.h"

namespace geodesy {

class Geocoordinates::Arguments : public Coordinates::Arguments {
public:
  explicit Arguments(ORVEX::Data_record &record) : Coordinates::Arguments(record) {}
  ~Arguments() override = default;

  // The points options, then "--extent".
  bool expect_structure(bool for_write) override;
  // A word the points options do not take is read as a geocoordinate; a
  // valid one is added to the coordinates.
  bool take_word(const std::string &word) override;
  // The points check and, when an extent text is given, the extent read from it.
  bool check() override;

  std::string extent_text;
  Extent extent;
};

}  // namespace geodesy
