/*
 * Turns what the model leaves on disk into records and numbers for the viewer. Each record
 * declares its sections and keys in expect_structure, base class first, and ORVEX::VV_File fills
 * the fields through that declaration. Fields not found in a file keep the values set at
 * construction. The daily file is plain text and is read straight from a stream, with
 * days_in_period giving the length of a simulation period.
 */
#include "programs/Corbellane/engine/grazing_results.h"

#include <system_error>

#include "Verdano/source/scenario_records.h"
#include "orvex/chronometry/calendar.h"
#include "orvex/parameters/vv_file.h"

namespace Corbellane {

namespace {

// The position of a label is its enum value, so the order must match the enum in the header:
// "not_viable" stands at 6. The null pointer ends the list.
const char *const run_result_labels[] = {"success", "failure",    "terminate", "bad_parameter", "abort",
                                         "error",   "not_viable", "pending",   nullptr};

}  // namespace

Simulation_run_result_labeled::Simulation_run_result_labeled(int32_t initial)
    : Labeled_enum_clad(run_result_labels, initial) {}

Scenario_results_data_record::Scenario_results_data_record(const std::string &name, int32_t initial_exit_code)
    : ORVEX::Data_record("scenario"), name(name), exit_code(initial_exit_code) {}

std::string Scenario_results_data_record::exit_code_label() const {
  std::string label;
  exit_code.append_label_to(label);
  return label;
}

bool Scenario_results_data_record::expect_structure(bool for_write) {
  const bool result = ORVEX::Data_record::expect_structure(for_write);
  set_current_section("scenario");
  expect_enum("exit_code", exit_code);
  expect_int16("days_not_viable", days_not_viable);
  return result;
}

Carbon_sequestration_scenario_results_data_record::Carbon_sequestration_scenario_results_data_record(
    const std::string &name, int32_t initial_exit_code, float field_size)
    : Scenario_results_data_record(name, initial_exit_code), field_size(field_size) {}

bool Carbon_sequestration_scenario_results_data_record::expect_structure(bool for_write) {
  const bool result = Scenario_results_data_record::expect_structure(for_write);
  set_current_section("optimization");
  expect_float32("carbon_sequestration_profile", carbon_sequestration_profile);
  expect_float32("carbon_sequestration_30cm", carbon_sequestration_30cm);
  const std::pair<const char *, Grazing_result_block *> blocks[] = {
      {"seasonal_grazing", &seasonal_grazing},
      {"seasonal_ungrazed", &seasonal_ungrazed},
      {"seasonal_biomass_production", &seasonal_biomass_production},
      {"seasonal_grazing_requirements", &seasonal_grazing_requirements}};
  // The table points into this record, so one pass binds all four blocks to its own fields. The
  // array takes keys 0 to 299, the size of values.
  for (const auto &[section, block] : blocks) {
    set_current_section(section);
    expect_float32("mean", block->mean);
    expect_float32("sum", block->sum);
    expect_float32_array_with_units_code(section, Verdano_units::kg_per_ha, block->values, 0,
                                         Grazing_result_block::seasons - 1, false);
  }
  set_current_section("scenario");
  set_has_structure(true);
  return result;
}

float Carbon_sequestration_scenario_results_data_record::get_result_value(unsigned index) const {
  switch (index) {
    case 0:
      return seasonal_grazing.sum;
    case 1:
      return seasonal_grazing_requirements.sum;
    case 2:
      return carbon_sequestration_profile;
    case 3:
      return carbon_sequestration_30cm;
    case 4:
      return seasonal_grazing.mean;
    case 5:
      return seasonal_grazing_requirements.mean;
    case 6:
      return seasonal_ungrazed.mean;
    default:
      // The whole-field figures reuse the per-hectare cases: index 9 becomes 2, so 200 kg C/ha on
      // 3 ha gives 600. The recursion goes one level deep, since 13 - 7 is 6.
      if (index < result_count) return get_result_value(index - 7) * field_size;
      return 0;
  }
}

bool Grazing_scenario::expect_structure(bool for_write) {
  const bool result = version4_14::Verdano_scenario::expect_structure(for_write);
  set_current_section("field");
  expect_int16("number", field_number);
  expect_float32("size", field_size, " ha");
  set_current_section("scenario");
  return result;
}

std::filesystem::path Scenario_files::output_folder() const {
  std::filesystem::path folder = scenario;
  // Only the last extension goes: "a_plot=1.vdn" gives "a_plot=1/output".
  folder.replace_extension();
  return folder / "output";
}

namespace {

// Only a regular file is opened, so a folder or a FIFO of that name neither
// fails oddly nor blocks.
bool is_file(const std::filesystem::path &file) {
  std::error_code error;
  return std::filesystem::is_regular_file(file, error);
}

}  // namespace

void read_scenario(const std::filesystem::path &file, Grazing_scenario &scenario) {
  if (is_file(file)) ORVEX::VV_File(file.c_str()).get(scenario);
}

void read_results(const std::filesystem::path &file, Scenario_results_data_record &record) {
  // One that is there but is no regular file is named by the reader, never opened.
  std::error_code error;
  // symlink_status does not follow links, so a dangling link also counts as there and reaches the
  // reader. A missing file is passed over and the record stays as constructed.
  if (std::filesystem::exists(std::filesystem::symlink_status(file, error))) ORVEX::VV_File(file.c_str()).get(record);
}

std::int32_t days_in_period(std::int32_t starting_date, std::int32_t ending_date) {
  // Splits 2003365 into year 2003 and day 365. The year is bounded before the cast to 16 bits, and
  // day 366 passes only in a leap year.
  const auto split = [](std::int32_t date, int &year, int &day) {
    year = date / 1000;
    day = date % 1000;
    return date > 0 && year <= 9999 && day >= 1 && day <= ORVEX::date_days_in_year(std::int16_t(year));
  };
  int first_year = 0, first_day = 0, last_year = 0, last_day = 0;
  if (!split(starting_date, first_year, first_day) || !split(ending_date, last_year, last_day)) return 0;
  if (starting_date > ending_date) return 0;
  std::int32_t days = 0;
  // Whole years are added from the first year up to, but without, the last; the day numbers then
  // correct both ends. From 2004001 to 2005001: 366 + 1 - 1 + 1 = 367.
  for (int year = first_year; year < last_year; ++year) days += ORVEX::date_days_in_year(std::int16_t(year));
  return days + last_day - first_day + 1;
}

std::vector<float> read_daily_biomass(std::istream &text, std::int32_t days) {
  std::vector<float> biomass;
  std::string heading;
  if (!std::getline(text, heading)) return biomass;
  for (std::int32_t day = 0; day < days; ++day) {
    long number = 0;
    double crop = 0, other = 0;
    // Extraction skips line ends like blanks, so days are told apart by counting five numbers, not
    // by lines. The day number must be an integer but is otherwise unused.
    if (!(text >> number >> crop)) break;
    bool whole = true;
    // The three remaining numbers are read before anything is stored, so a day cut short adds no
    // biomass.
    for (int k = 0; k < 3 && whole; ++k) whole = bool(text >> other);
    if (!whole) break;
    // One hectare is 10000 m², so 0.00005 kg/m² becomes 0.5 kg/ha.
    biomass.push_back(float(crop) * 10000.0f);
  }
  return biomass;
}

}  // namespace Corbellane
