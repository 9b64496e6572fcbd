#pragma once
// Report format files (".FMT"): which model outputs go into the daily,
// annual and growing-season reports and how those are laid out, and which
// soil-profile spreadsheets are written on which dates; with the catalogue
// of output variables offered for each report.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "Verdano/source/labeled_enum_clad.h"
#include "Verdano/source/versioned_parameters.h"
#include "orvex/OS/smart_file_name.h"
#include "orvex/chronometry/legacy_date.h"
#include "orvex/validate/valid_number.h"

class Accumulation_mode_labeled : public Labeled_enum_clad {
public:
  enum : int32_t { NONE, GROWTH_PERIOD, ANNUAL, CONTINUOUS };
  explicit Accumulation_mode_labeled(int32_t initial = CONTINUOUS);
};

namespace Verdano {

// One output variable that a report offers.
struct Report_variable {
  uint32_t code;  // ZEB variable code, the value stored in the file
  uint8_t width;  // characters
  uint8_t decimals;
  const char *units_text;  // shown after the label; may be empty
  uint32_t units_code;
  const char *label;
};

// Row 0 of each table (code 0) is never offered.
std::span<const Report_variable> growing_season_variables();
std::span<const Report_variable> annual_variables();
std::span<const Report_variable> daily_variables();
// The row of the code in the table, or none.
const Report_variable *find_report_variable(std::span<const Report_variable> table, uint32_t code);

inline constexpr int16_t max_report_variables = 100;

class Report_options {
public:
  // The name is the report's section: "daily", "growing_season", "annual".
  explicit Report_options(const char *name);
  Report_options(const Report_options &) = delete;
  Report_options &operator=(const Report_options &) = delete;

  void setup_structure(ORVEX::Data_record &record);
  // The variable codes the report uses: slots 1 to count, at most 100.
  int16_t used_count() const;
  // Moves the non-zero codes of slots 1 to 100 together, in their order, and
  // makes "count" their number: no code is left behind "count" or a 0.
  void close_up();
  // The table of the variables offered for this report.
  std::span<const Report_variable> variables() const;

  std::string name;
  bool header = true;
  bool column_headers = true;
  bool paginate = false;
  bool separate_years = false;
  Accumulation_mode_labeled accumulation_mode;
  int16_t lines = 60;
  int16_t time_step = 1;
  ORVEX::Valid_int16 lines_description;
  ORVEX::Valid_int16 time_step_description;
  bool water_budget = false;
  bool fertilizer_budget = false;
  bool salinity_budget = false;
  bool pesticide_budget = false;
  int16_t count = 0;
  std::array<uint32_t, 101> codes{};  // slot 0 never used
};

// The soil-profile spreadsheets: key, check box caption, TDF file (none
// where no description is made).
struct Profile_spreadsheet {
  const char *key;
  const char *caption;
  const char *TDF_file;
};
inline constexpr int profile_spreadsheet_count = 16;
std::span<const Profile_spreadsheet, profile_spreadsheet_count> profile_spreadsheets();

class Report_formats_parameters : public Versioned_parameters_data_record {
public:
  Report_formats_parameters();

  bool expect_structure(bool for_write) override;
  bool setup_parameters(ORVEX::Data_record &record, bool for_write) override;
  std::string get_primary_section_name() const override { return "format"; }
  // Before a read: the variable codes and profile dates are cleared.
  bool get_start() override;
  // Before a write: each report's codes are closed up and the counts
  // recomputed; the file version becomes 4.18.8.
  bool set_start() override;
  static const char *type_label() { return "Report formats parameters"; }

  // Profile dates compare by their date number.
  bool contains(int32_t date) const;
  // False (nothing changed) when all 100 slots are in use.
  bool add(int32_t date);
  bool remove(int32_t date);
  void clear();

  Report_options daily{"daily"};
  Report_options growing_season{"growing_season"};
  Report_options annual{"annual"};
  std::array<legacy::ORVEX::Date, 101> profile_dates;  // slot 0 never used
  bool create_TDF = true;
  int16_t profile_time_step = 1;
  ORVEX::Valid_int16 profile_time_step_description;
  bool at_planting = false;
  bool at_emergence = false;
  bool at_flowering = false;
  bool at_maturity = false;
  bool at_harvest = false;
  std::array<bool, profile_spreadsheet_count> spreadsheets{};  // in profile_spreadsheets() order
  int16_t profile_date_count = 0;
};

// The file name of a report format: default "noname", extension "FMT".
class FMT_filename : public legacy::ORVEX::Filtered_file_name {
public:
  explicit FMT_filename(const char *name = "noname");
};

}  // namespace Verdano
