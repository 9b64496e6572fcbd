#include "programs/Yarnovel/engine/soil_database_to_vic.h"
#include "platform/os/file_system.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

constexpr uint16_t long_text = 32767;
constexpr float correspondence_km = 10.0f;

std::string start_folder() {
  std::error_code ec;
  const std::filesystem::path path = std::filesystem::current_path(ec);
  return ec ? std::string(".") : path.string();
}

}  // namespace

Soil_database_to_VIC::Arguments::Arguments() = default;

bool Soil_database_to_VIC::Arguments::expect_structure(bool for_write) {
  const bool base = VD::Brambolet_engine::Arguments::expect_structure(for_write);
  expect_nat8("layers", layers);
  expect_string("VIC", VIC, long_text);
  return base;
}

bool Soil_database_to_VIC::Arguments::get_end() {
  bool result = VD::Brambolet_engine::Arguments::get_end();
  if (layers < 1 || layers > VIC::maximum_layers) {
    std::cerr << "error: layers=" << int{layers} << " is outside 1 to " << int{VIC::maximum_layers} << std::endl;
    result = valid = false;
  }
  return result;
}

Soil_database_to_VIC::Soil_database_to_VIC(Arguments &arguments_, uint8_t detail_level_, std::ostream &data_,
                                           std::ostream &log_)
    : VD::Brambolet_engine(arguments_, log_),
      vic_arguments(arguments_),
      detail_level(detail_level_),
      data(data_),
      cells(nullptr),
      soil_database(
          data_, arguments_.layers, calibrated,
          *[this, &arguments_] {
            auto made = std::make_unique<Cell_DB_VIC_points>(&arguments_.geocoordinates);
            cells = made.get();
            points = std::move(made);
            return cells;
          }(),
          start_folder(), "sil", detail_level_, log_) {}

Soil_database_to_VIC::~Soil_database_to_VIC() = default;

bool Soil_database_to_VIC::initialize() {
  const bool base = VD::Brambolet_engine::initialize();
  NLDAS_database = std::make_unique<NLDAS::Database>(vic_arguments.NLDAS_folder, log);
  NLDAS_provider = std::make_unique<NLDAS::Soil_provider>(*NLDAS_database, std::cerr);
  const uint32_t read = load_calibrated_cells();
  write_header();
  return base && read > 0;
}

uint32_t Soil_database_to_VIC::load_calibrated_cells() {
  std::ifstream in;
  uint32_t records = 0;
  if (!platform::os::open_regular(vic_arguments.VIC, in, std::ios::in)) {
    std::cerr << "error: unable to open " << vic_arguments.VIC << ": " << platform::os::last_failure().text
              << std::endl;
  } else {
    uint32_t corresponding = 0;
    float previous_latitude = 0.0f;
    while (true) {
      auto item = std::make_unique<Item_soil_con>();
      if (!read_VIC_soil_record(in, item->record, std::cerr, vic_arguments.VIC.c_str(), records + 1)) break;
      if (item->record.lat != previous_latitude) log << '\n';
      previous_latitude = item->record.lat;
      item->geocoordinate.set_latitude_dec_deg(item->record.lat);
      item->geocoordinate.set_longitude_dec_deg(item->record.lon);
      if (cells->nearest_geocoordinate_within(item->geocoordinate, 0.0f, correspondence_km)) {
        calibrated.append(std::move(item));
        log << '+';
        ++corresponding;
      } else {
        log << '-';
      }
      ++records;
    }
    log << '\n' << "corresponding points:" << corresponding << '\n';
  }
  return records;
}

bool Soil_database_to_VIC::write_header() {
  VIC::write_header(log, vic_arguments.layers, detail_level);
  return true;
}

bool Soil_database_to_VIC::process() {
  VD::Brambolet_engine::process();
  uint32_t missing = 0;
  auto it = cells->iterator();
  for (ORVEX::Item *item = it->first(); item; item = it->next()) {
    auto *cell = dynamic_cast<Cell_DB_VIC_point *>(item);
    if (!cell || cell->processed) continue;
    ++missing;
    const Geocoordinate *point = cell->coordinate.get_geocoordinate();
    if (const Item_soil_con *record = point ? calibrated.find(*point) : nullptr)
      soil_database.write_cell(nullptr, *record, cell->cell_number);
    cell->processed = true;
  }
  log << "cells missing:" << missing << '\n';
  return true;
}
