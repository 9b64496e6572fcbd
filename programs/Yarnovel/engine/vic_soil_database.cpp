/*
 * Pairs the grid cells of a map unit with calibrated VIC records by position and writes a
 * parameter line for a matched cell. Records wait in Calibrated_records, which owns them in
 * buckets of 0.01 degree; set_map_unit_soil looks one up, has write_cell put it on the data stream
 * and then removes it. The records must therefore be appended before the map units are set.
 */
#include "programs/Yarnovel/engine/vic_soil_database.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "Verdano/source/soil_provider.h"

void Calibrated_records::append(std::unique_ptr<Item_soil_con> item) {
  item->sequence = next_sequence++;
  ++held;
  items_by_bucket[bucket_of(item->geocoordinate)].push_back(std::move(item));
}

// floor, unlike a cast, keeps the buckets equally wide across zero: longitude -120.0625 gives
// -12006.25 and falls in bucket -12007, while a cast would merge the two intervals around zero.
Calibrated_records::Bucket Calibrated_records::bucket_of(const Geocoordinate &point) {
  return {static_cast<int64_t>(std::floor(point.latitude * 100.0)),
          static_cast<int64_t>(std::floor(point.longitude * 100.0))};
}

Item_soil_con *Calibrated_records::find(const Geocoordinate &point) const {
  // Buckets of 0.01 degree: an equal point lies in the point's bucket or a neighbour.
  const Bucket home = bucket_of(point);
  Item_soil_con *found = nullptr;
  for (int64_t dlat = -1; dlat <= 1; ++dlat)
    for (int64_t dlon = -1; dlon <= 1; ++dlon) {
      const auto it = items_by_bucket.find({home.first + dlat, home.second + dlon});
      if (it == items_by_bucket.end()) continue;
      for (const auto &item : it->second)
        // Of several, the one read first.
        if (item->geocoordinate.compare(point) == 0 && (!found || item->sequence < found->sequence)) found = item.get();
    }
  return found;
}

// Destroys the item, so a pointer to it from find ends here. The item must be one that is held,
// because its own coordinate names the bucket and the count drops before the search.
void Calibrated_records::remove(const Item_soil_con *item) {
  --held;
  auto &bucket = items_by_bucket[bucket_of(item->geocoordinate)];
  bucket.erase(std::remove_if(bucket.begin(), bucket.end(), [item](const auto &kept) { return kept.get() == item; }),
               bucket.end());
}

namespace VIC {

Soil_database::Soil_database(std::ostream &data_, uint8_t layers_, Calibrated_records &calibrated_,
                             Cell_DB_VIC_points &cells_, std::string folder, std::string extension,
                             uint8_t detail_level_, std::ostream &log_)
    : Verdano::Soil_database(std::move(folder), log_, std::move(extension)),
      data(data_),
      calibrated(calibrated_),
      cells(cells_),
      layers(layers_),
      detail_level(detail_level_),
      log(log_) {}

bool Soil_database::set_map_unit_soil(const std::string &map_unit_key, const std::string &soil_name,
                                      VD::Component_composition &composition) {
  auto it = cells.iterator();
  for (ORVEX::Item *item = it->first(); item; item = it->next()) {
    auto *cell = dynamic_cast<Cell_DB_VIC_point *>(item);
    if (!cell || cell->processed || cell->identifier != map_unit_key) continue;
    const Geocoordinate *point = cell->coordinate.get_geocoordinate();
    Item_soil_con *record = point ? calibrated.find(*point) : nullptr;
    if (record) {
      // The record is written before remove frees it.
      write_cell(&composition.soil_parameters, *record, cell->cell_number);
      set_soil(soil_name, composition.soil_parameters);
      calibrated.remove(record);
    } else {
      log << "warning: unable to find available calibrated VIC data for cell: " << cell->cell_number << '\n';
    }
    // Set for a cell without a record too, so its warning comes once and a later call does not try
    // the cell again.
    cell->processed = true;
  }
  return true;
}

bool Soil_database::write_cell(const Smart_soil_parameters *soil, const Item_soil_con &record, uint32_t cell) {
  write_record(data, soil, record.record, cell, layers, detail_level);
  ++records_written;
  return true;
}

}  // namespace VIC
