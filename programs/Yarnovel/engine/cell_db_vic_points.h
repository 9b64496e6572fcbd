#pragma once
// The grid cells of a VIC run, read from the cell table: cell number,
// geocoordinate, elevation and map unit key of every cell.

#include <cstdint>
#include <memory>
#include <string_view>

#include "VD_suite/soil/soil_points.h"

class Cell_DB_VIC_point : public VD::Soil_point {
public:
  Cell_DB_VIC_point() = default;
  Cell_DB_VIC_point(const Cell_DB_VIC_point &other) = default;
  ORVEX::Item *clone() const override { return new Cell_DB_VIC_point(*this); }
  uint32_t cell_number = 0;
  bool irrigation = false;
  bool dryland = false;
  bool processed = false;
};

// Reads "true", "on", "T..." or a non-zero integer as true; anything else as false.
bool cell_flag_from_text(std::string_view text);

class Cell_DB_VIC_point_record : public VD::Soil_point_record {
public:
  Cell_DB_VIC_point_record() : VD::Soil_point_record("cell") {}
  ~Cell_DB_VIC_point_record() override { delete_structure(); }
  bool expect_structure(bool for_write) override;
  bool get_end() override;

protected:
  std::unique_ptr<VD::Soil_point> new_point() const override { return std::make_unique<Cell_DB_VIC_point>(); }

private:
  std::string irrigation_text, dryland_text;
};

class Cell_DB_VIC_points : public VD::Soil_points {
public:
  explicit Cell_DB_VIC_points(geodesy::Geocoordinates::Arguments *arguments) : VD::Soil_points(arguments) {}
  std::unique_ptr<geodesy::Geocoordinate_item> new_item() const override {
    return std::make_unique<Cell_DB_VIC_point>();
  }
  std::unique_ptr<geodesy::Geocoordinate_record> new_geocoordinate_record() const override {
    return std::make_unique<Cell_DB_VIC_point_record>();
  }
};
