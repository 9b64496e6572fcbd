#pragma once
// The points of the soil provider engine: geocoordinates keyed by their map
// unit (the survey's MUKEY or the Canadian POLY_ID), read from points tables.

#include <memory>
#include <string_view>

#include "geodesy/geocoordinate_record.h"
#include "geodesy/geocoordinates.h"

namespace VD {

// A point whose identifier is its map unit key.
class Soil_point : public geodesy::Geocoordinate_item {
public:
  Soil_point() = default;
  Soil_point(const Soil_point &other) = default;
  ORVEX::Item *clone() const override { return new Soil_point(*this); }
  const std::string &get_map_unit_key() const { return identifier; }
};

// A points table row: the geocoordinate fields and "MUKEY", "mukey" or "POLY_ID".
class Soil_point_record : public geodesy::Geocoordinate_record {
public:
  explicit Soil_point_record(std::string_view primary_section_name = "geocoordinate")
      : geodesy::Geocoordinate_record(primary_section_name) {}
  ~Soil_point_record() override { delete_structure(); }
  bool expect_structure(bool for_write) override;
  geodesy::Geocoordinate_item &provide_item() override;
  std::unique_ptr<geodesy::Geocoordinate_item> release_item() override { return std::move(point); }

protected:
  // The point the record reads into, made on first use.
  virtual std::unique_ptr<Soil_point> new_point() const { return std::make_unique<Soil_point>(); }
  std::unique_ptr<Soil_point> point;
};

class Soil_points : public geodesy::Geocoordinates {
public:
  explicit Soil_points(geodesy::Geocoordinates::Arguments *arguments) : geodesy::Geocoordinates(arguments) {}
  std::unique_ptr<geodesy::Geocoordinate_item> new_item() const override { return std::make_unique<Soil_point>(); }
  std::unique_ptr<geodesy::Geocoordinate_record> new_geocoordinate_record() const override {
    return std::make_unique<Soil_point_record>("geocoordinate");
  }
};

}  // namespace VD
