#pragma once
// Points of the console tools: a coordinate (geographic and, optionally,
// projected), the list item that holds one with its identifier, and the list
// of such items.

#include <memory>
#include <string>

#include "geodesy/utm_coordinate.h"
#include "orvex/container/bidirectional_list.h"
#include "orvex/geocoordinates/geocoordinate.h"

namespace geodesy {

class Coordinate {
public:
  Coordinate() = default;
  // A copy owns its own copies of the other's geocoordinate and projected coordinate.
  Coordinate(const Coordinate &other);
  Coordinate &operator=(const Coordinate &other);
  virtual ~Coordinate() = default;

  // With a geocoordinate: its latitude is not negative; else with a projected
  // coordinate: its zone letter is northern; else false.
  virtual bool is_northern() const;
  // A valid geocoordinate, or a projected coordinate.
  virtual bool is_valid() const;

  // The geocoordinate, created (not set, owned) when there is none.
  Geocoordinate &provide_geocoordinate();
  Geocoordinate *get_geocoordinate() const { return geocoordinate; }
  UTM_Coordinate *get_projected() const { return projected.get(); }
  void take_projected(std::unique_ptr<UTM_Coordinate> coordinate) { projected = std::move(coordinate); }

private:
  std::unique_ptr<Geocoordinate> owned_geocoordinate;
  Geocoordinate *geocoordinate = nullptr;  // owned_geocoordinate or one held elsewhere
  std::unique_ptr<UTM_Coordinate> projected;
};

class Coordinates : public ORVEX::Bidirectional_list {
public:
  // A point of a coordinates list: its coordinate and identifier text.
  class ItemX : public ORVEX::Item {
  public:
    ItemX() = default;
    ItemX(const ItemX &other) = default;
    ~ItemX() override = default;
    ORVEX::Item *clone() const override { return new ItemX(*this); }

    Coordinate coordinate;
    std::string identifier;
  };

  // The points options of a tool's command line.
  class Arguments;

  // Keeps unique items; owns them.
  Coordinates() : ORVEX::Bidirectional_list(true, true) {}
  ~Coordinates() override = default;
};

}  // namespace geodesy
