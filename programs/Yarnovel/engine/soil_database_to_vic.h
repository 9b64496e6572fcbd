#pragma once
// The gridded soil generator's engine: every cell of the cell table gets the
// predominant soil of its map unit, written as a VIC soil parameter record
// together with the calibrated values of the VIC record at the cell.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "VD_suite/soil/brambolet_engine.h"
#include "platform/os/run_inputs.h"
#include "programs/Yarnovel/engine/cell_db_vic_points.h"
#include "programs/Yarnovel/engine/nldas_database.h"
#include "programs/Yarnovel/engine/vic_soil_database.h"

class Soil_database_to_VIC : public VD::Brambolet_engine {
public:
  class Arguments : public VD::Brambolet_engine::Arguments {
  public:
    // errors: where a refused value is said (not owned).
    explicit Arguments(std::ostream &errors);
    // The bases' options, then "layers" and "VIC".
    bool expect_structure(bool for_write) override;
    // The bases' check; "layers" must lie within 1 to 20.
    bool get_end() override;
    uint8_t layers = 3;  // from layers_text once checked
    std::string layers_text = "3";
    std::string VIC;

  private:
    std::ostream &errors;
  };

  Soil_database_to_VIC(Arguments &arguments, uint8_t detail_level, std::ostream &data, std::ostream &log);
  ~Soil_database_to_VIC() override;
  // The providers and cells, the calibrated records near the cells and the
  // header; whether the base succeeded, a calibrated record was read, the
  // reading of the calibrated file did not stop at damage and the survey
  // tables are there when the survey is a provider.
  bool initialize() override;
  // The providers' soils, then the cells that got none from calibrated values alone; true.
  bool process() override;
  VD::Soil_database &get_soil_database() override { return soil_database; }
  Verdano::Soil_database &get_model_soil_database() { return soil_database; }
  // The number of calibrated records read.
  uint32_t load_calibrated_cells();
  bool write_header();
  // Whether no soil file the run writes is one of its inputs (the calibrated
  // file, a points table, the response file); each that is is named.
  bool soil_files_replace_no_input();
  // Whether every survey provider finds its map unit table; each missing one named.
  bool survey_tables_found();
  // Whether a survey table the run indexed could not be read whole or had
  // damaged rows (each named as it was indexed).
  bool survey_tables_damaged();
  uint32_t records_written() const { return soil_database.records_written; }
  unsigned soil_files_unwritten() const { return soil_database.unwritten; }

private:
  platform::os::Run_inputs run_inputs() const;

  Arguments &vic_arguments;
  const uint8_t detail_level;
  std::ostream &data;
  Cell_DB_VIC_points *cells;  // the base's points
  Calibrated_records calibrated;
  bool calibrated_reading_stopped = false;
  VIC::Soil_database soil_database;
  std::unique_ptr<NLDAS::Database> NLDAS_database;
  std::unique_ptr<NLDAS::Soil_provider> NLDAS_provider;
};
