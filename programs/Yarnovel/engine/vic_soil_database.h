#pragma once
// The soil database of the VIC generator: a stored map-unit soil writes the
// VIC record of every cell of that map unit that has a calibrated record and
// is saved as the model's soil parameter file.

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Verdano/source/soil_database.h"
#include "orvex/geocoordinates/geocoordinate.h"
#include "programs/Yarnovel/engine/cell_db_vic_points.h"
#include "programs/Yarnovel/engine/vic_soil_record.h"

// One calibrated VIC record with its geocoordinate.
struct Item_soil_con {
  VIC::Soil_con record;
  Geocoordinate geocoordinate;
  uint64_t sequence = 0;  // reading order
};

// The calibrated records that lie near a cell, found by equal geocoordinate
// (latitude and longitude each within the comparison tolerance).
class Calibrated_records {
public:
  void append(std::unique_ptr<Item_soil_con> item);
  // The record at the geocoordinate, none when there is none.
  Item_soil_con *find(const Geocoordinate &point) const;
  // Takes the record out, so that it serves no other cell.
  void remove(const Item_soil_con *item);
  std::size_t count() const { return held; }

private:
  using Bucket = std::pair<int64_t, int64_t>;
  static Bucket bucket_of(const Geocoordinate &point);
  std::map<Bucket, std::vector<std::unique_ptr<Item_soil_con>>> items_by_bucket;
  std::size_t held = 0;
  uint64_t next_sequence = 0;
};

namespace VIC {

class Soil_database : public Verdano::Soil_database {
public:
  Soil_database(std::ostream &data, uint8_t layers, Calibrated_records &calibrated, Cell_DB_VIC_points &cells,
                std::string folder, std::string extension, uint8_t detail_level, std::ostream &log);
  // Writes the cells of the map unit (exact key) not processed yet and stores the soil; true.
  bool set_map_unit_soil(const std::string &map_unit_key, const std::string &soil_name,
                         VD::Component_composition &composition) override;
  // Writes one record; true. cell 0 writes the calibrated gridcel.
  virtual bool write_cell(const Smart_soil_parameters *soil, const Item_soil_con &calibrated, uint32_t cell);
  uint32_t records_written = 0;

private:
  std::ostream &data;
  Calibrated_records &calibrated;
  Cell_DB_VIC_points &cells;
  const uint8_t layers;
  const uint8_t detail_level;
  std::ostream &log;
};

}  // namespace VIC
