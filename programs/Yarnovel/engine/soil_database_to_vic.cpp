/*
 * Joins the cell table, the calibrated VIC file and the providers' soils into VIC soil records.
 * Once the arguments are checked, initialize() keeps the calibrated records that lie near a cell
 * and refuses the run when an input is unusable or a soil file would replace one. process() lets
 * the base convert the providers' soils, then writes the cells still unprocessed from calibrated
 * values alone. Both passes use the cell list and the calibrated records, so initialize() has to
 * come first.
 */
#include "programs/Yarnovel/engine/soil_database_to_vic.h"
#include "platform/os/file_system.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>

#include "USDA/NRCS/soil_generator.h"
#include "orvex/OS/directory_entry_name.h"

namespace {

constexpr uint16_t long_text = 32767;
constexpr float correspondence_km = 10.0f;

// The error_code form of current_path does not throw when the working folder is gone or cannot be
// read; the relative name "." is used then.
std::string start_folder() {
  std::error_code ec;
  const std::filesystem::path path = std::filesystem::current_path(ec);
  return ec ? std::string(".") : path.string();
}

}  // namespace

Soil_database_to_VIC::Arguments::Arguments(std::ostream &errors_) : errors(errors_) { set_errors(errors_); }

bool Soil_database_to_VIC::Arguments::expect_structure(bool for_write) {
  const bool base = VD::Brambolet_engine::Arguments::expect_structure(for_write);
  // Read as text and checked whole, so that 261 or 5x is not taken for a layer count.
  expect_string("layers", layers_text, long_text);
  expect_string("VIC", VIC, long_text);
  return base;
}

// The number is parsed as an int and compared before it is narrowed: 260 cut to a uint8_t would be
// 4 and would pass. On a refused value layers keeps its default of 3, and both valid and the
// result turn false.
bool Soil_database_to_VIC::Arguments::get_end() {
  bool result = VD::Brambolet_engine::Arguments::get_end();
  int value = 0;
  const char *end = layers_text.data() + layers_text.size();
  const auto [stop, error] = std::from_chars(layers_text.data(), end, value);
  if (error != std::errc() || stop != end || value < 1 || value > VIC::maximum_layers) {
    errors << "error: layers=" << layers_text << " is outside 1 to " << int{VIC::maximum_layers} << std::endl;
    result = valid = false;
  } else {
    layers = static_cast<uint8_t>(value);
  }
  return result;
}

// The lambda runs while soil_database is being built. It creates the point list, gives its
// ownership to the base's points and keeps cells as a plain pointer to it. cells and calibrated
// must stay declared before soil_database, because members are initialized in declaration order: a
// later cells(nullptr) would wipe the pointer.
Soil_database_to_VIC::Soil_database_to_VIC(Arguments &arguments_, uint8_t detail_level_, std::ostream &data_,
                                           std::ostream &log_)
    : VD::Brambolet_engine(arguments_, log_, log_),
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

// The loading and the header run even when the base failed, so the log still shows them. The
// checks at the end stop at the first false one, and the soil file check must follow the loading
// because it looks up the calibrated records.
bool Soil_database_to_VIC::initialize() {
  const bool base = VD::Brambolet_engine::initialize();
  NLDAS_database = std::make_unique<NLDAS::Database>(vic_arguments.NLDAS_folder, log);
  NLDAS_provider = std::make_unique<NLDAS::Soil_provider>(*NLDAS_database, log);
  const uint32_t read = load_calibrated_cells();
  write_header();
  return base && read > 0 && !calibrated_reading_stopped && soil_files_replace_no_input() && survey_tables_found();
}

platform::os::Run_inputs Soil_database_to_VIC::run_inputs() const {
  platform::os::Run_inputs inputs{vic_arguments.VIC, vic_arguments.response_file_name};
  if (const ORVEX::OS::FS::Path_discovery_cowl *discovery = vic_arguments.geocoordinates.get_points()) {
    auto it = discovery->get_found().iterator();
    for (ORVEX::Item *item = it->first(); item; item = it->next())
      if (const auto *name = dynamic_cast<const ORVEX::OS::Directory_entry_name *>(item)) inputs.add(name->c_str());
  }
  return inputs;
}

bool Soil_database_to_VIC::soil_files_replace_no_input() {
  const platform::os::Run_inputs inputs = run_inputs();
  // A map unit's soil file is written when one of its cells has a calibrated record.
  std::set<std::string> map_units;
  auto it = cells->iterator();
  for (ORVEX::Item *item = it->first(); item; item = it->next()) {
    const auto *cell = dynamic_cast<const Cell_DB_VIC_point *>(item);
    if (!cell || !VD::is_plain_file_name(cell->identifier)) continue;
    const Geocoordinate *point = cell->coordinate.get_geocoordinate();
    if (point && calibrated.find(*point)) map_units.insert(cell->identifier);
  }
  // The loop goes on after a refusal, so that one run names each soil file that clashes with an
  // input.
  bool none = true;
  for (const std::string &map_unit : map_units) {
    const std::string file = soil_database.file_for(map_unit);
    if (const std::optional<std::string> refusal = inputs.refusal(file)) {
      log << "error: the soil file " << file << " of map unit " << map_unit << " is not written: " << *refusal
          << "; it is left as it was" << std::endl;
      none = false;
    }
  }
  return none;
}

// Counts the records read, near a cell or not: of five records with four within 10 km of a cell,
// four are kept and 5 is returned. A file that cannot be opened gives 0, which makes initialize()
// fail.
uint32_t Soil_database_to_VIC::load_calibrated_cells() {
  std::ifstream in;
  uint32_t records = 0;
  if (!platform::os::open_regular(vic_arguments.VIC, in, std::ios::in)) {
    log << "error: unable to open " << vic_arguments.VIC << ": " << platform::os::last_failure().text << std::endl;
  } else {
    uint32_t corresponding = 0;
    float previous_latitude = 0.0f;
    VIC::Calibrated_file file(in, log, vic_arguments.VIC);
    while (true) {
      auto item = std::make_unique<Item_soil_con>();
      if (!file.next(item->record)) break;
      // Records of one latitude share a line of marks, + for kept and - for left out, as long as
      // the file lists them row by row.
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
    // Kept for initialize(): the records read ahead of the damage make the count positive, so the
    // count alone would not show that reading stopped.
    calibrated_reading_stopped = file.stopped;
  }
  return records;
}

bool Soil_database_to_VIC::survey_tables_found() {
  bool found = true;
  for (const auto &provider : get_providers())
    if (auto *survey = dynamic_cast<USDA_NRCS::STATSGO2_SSURGO::Soil_generator *>(provider.get()))
      if (!survey->database.provide_mapunit_table().is_open()) {
        log << "error: no survey tables in the tabular folder " << vic_arguments.survey.tabular_folder
            << " (unable to open " << survey->database.provide_mapunit_table().path << ")" << std::endl;
        found = false;
      }
  return found;
}

bool Soil_database_to_VIC::survey_tables_damaged() {
  for (const auto &provider : get_providers())
    if (auto *survey = dynamic_cast<USDA_NRCS::STATSGO2_SSURGO::Soil_generator *>(provider.get()))
      if (survey->database.damaged_table_indexed()) return true;
  return false;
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
    // Counted before the lookup, so a cell without a calibrated record is missing too, though no
    // record is written for it.
    ++missing;
    const Geocoordinate *point = cell->coordinate.get_geocoordinate();
    if (const Item_soil_con *record = point ? calibrated.find(*point) : nullptr)
      soil_database.write_cell(nullptr, *record, cell->cell_number);
    cell->processed = true;
  }
  log << "cells missing:" << missing << '\n';
  return true;
}
