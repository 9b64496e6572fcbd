#pragma once
// The project file (".vdp", or ".VD_project" in a template project): the
// common project parameters (the active scenario), the model's project (its
// type, the soil survey folder, the report format, the statistics chosen per
// report variable) and the project editor's own entries with the GIS and
// carbon sequestration sections. Header [version] 4.14.4 of the older
// library generation.
//
// The statistics choices of a report variable are one 32-bit word, written
// in lower-case hexadecimal: bits 0-9 statistics, 12-21 the probabilities
// 10 % to 100 %, 22-31 the probabilities 5 % to 95 % (bits 10 and 11 are not
// kept). A text an entry cannot hold (too long, not hexadecimal, an unknown
// label) leaves that entry's value as it was.

#include <array>
#include <cstdint>
#include <string>

#include "Verdano/source/carbon_sequestration_optimization_parameters.h"
#include "Verdano/source/gis_project_parameters.h"
#include "Verdano/source/labeled_enum_clad.h"
#include "Verdano/source/report_formats_parameters.h"
#include "Verdano/source/tally_variables.h"
#include "Verdano/source/versioned_parameters.h"
#include "orvex/OS/smart_file_name.h"
#include "orvex/application/simulation_paths.h"

class Verdano_project_type_labeled : public Labeled_enum_clad {
public:
  enum : int32_t { Verdano, GIS, Watershed, Grazing, Brisquane };
  explicit Verdano_project_type_labeled(int32_t initial = Verdano);
};

// A project file name: extension "vdp"; "noname" from no text.
class VDP_filename : public legacy::ORVEX::Filtered_file_name {
public:
  explicit VDP_filename(const char *name = nullptr);
};
// A scenario file name of the project parameters: extension "vdn".
class VDN_filename : public legacy::ORVEX::Filtered_file_name {
public:
  explicit VDN_filename(const char *name = nullptr);
};

// The part every project file has: the active scenario ([recent] active),
// "default.vdn" in the folder "Scenarios" at first.
class Common_project_parameters : public Verdano::Versioned_parameters_data_record {
public:
  explicit Common_project_parameters(Verdano::Version_number program_version);
  bool setup_parameters(ORVEX::Data_record &record, bool for_write) override;
  std::string get_primary_section_name() const override { return "project"; }
  virtual legacy::ORVEX::Filtered_file_name &get_active_scenario_filename() { return active_scenario; }

  legacy::ORVEX::Filtered_file_name active_scenario{nullptr, "vdn", nullptr, nullptr};
};

class Verdano_project : public Common_project_parameters {
public:
  static constexpr int growing_season_words = Verdano::growing_season_tally_count;  // 90
  static constexpr int annual_words = Verdano::annual_tally_count;                  // 42

  Verdano_project();
  // The type, the STATSGO folder, the report format, the statistical flag
  // and the statistics words; when reading also the words of the sections
  // "GIS_growing_season_statistics" and "GIS_annual_statistics" (a file's
  // later section wins), which are never written.
  bool setup_parameters(ORVEX::Data_record &record, bool for_write) override;
  static const char *type_caption() { return "Verdano project"; }

  Verdano_project_type_labeled project_type;
  ORVEX::Smart_directory_name STATSGO_path{in_master_simulation_folder("Database/STATSGO")};
  Verdano::FMT_filename report_format{"default"};
  bool statistical_analysis = false;
  std::array<uint32_t, growing_season_words> growing_season_statistics{};
  std::array<uint32_t, annual_words> annual_statistics{};
};

class Verdano_Kestrane_parameters : public Verdano_project {
public:
  // The three ten-bit selections of one report variable.
  struct Selections {
    uint32_t statistics = 0;
    uint32_t probabilities_10 = 0;  // 10 %, 20 % ... 100 %
    uint32_t probabilities_5 = 0;   // 5 %, 15 % ... 95 %
  };
  static Selections unpack(uint32_t word);
  static uint32_t pack(const Selections &selections);

  Verdano_Kestrane_parameters();
  bool setup_parameters(ORVEX::Data_record &record, bool for_write) override;
  bool get_start() override;
  // After reading: every stored word unpacked into the editor's arrays.
  bool get_end() override;
  // Before writing: the arrays packed back into the words (the version
  // becomes 4.14.4).
  bool set_start() override;

  VDN_filename template_scenario{"default"};
  // The model program the project runs ("cropping_system_model"), a relative
  // name taken from the project file's folder; empty: none named, the
  // suite's own model is run (and no save writes the key, unless the file
  // read holds it).
  legacy::ORVEX::Filtered_file_name cropping_system_model;
  bool subsurface_flow = false;
  bool crop_production_function_water = false;
  // The comparison page's output options; not stored in the project file.
  legacy::ORVEX::Filtered_file_name comparison_output_options{
      in_master_simulation_folder("Database/Output/default.vd_output_options").c_str(), "vd_output_options",
      "Output options", nullptr};
  GIS_Project_parameters GIS;
  Carbon_sequestration_optimization_parameters carbon_sequestration;

  std::array<uint32_t, growing_season_words> growing_season_statistic_selections{};
  std::array<uint32_t, growing_season_words> growing_season_probability_10_selections{};
  std::array<uint32_t, growing_season_words> growing_season_probability_5_selections{};
  std::array<uint32_t, annual_words> annual_statistic_selections{};
  std::array<uint32_t, annual_words> annual_probability_10_selections{};
  std::array<uint32_t, annual_words> annual_probability_5_selections{};

private:
  // The file read holds the model's key (also with no name).
  bool model_key_read = false;
};
