/*
 * Ties the members of a report format record to keyed text entries, so that the same declarations
 * serve reading and writing. setup_parameters selects one section after another and leaves the
 * three report sections to setup_structure; the numbered keys go through two small entry classes
 * that write straight into the code and date slots. A slot holding 0 is free. get_start empties
 * the slots before a read, and set_start moves the used ones to the front and recomputes the
 * counts before a write.
 */
#include "Verdano/source/report_formats_parameters.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_section.h"
#include "orvex/string/string_conversion.h"

namespace {

// Must stay in the order of the enum in Accumulation_mode_labeled: ANNUAL is 2 and stands at index
// 2. The nullptr closes the list, as the constructor call passes no length.
const char *const accumulation_mode_labels[] = {"NONE", "GROWTH_PERIOD", "ANNUAL", "CONTINUOUS", nullptr};

// A profile date: its date number, a blank and its text in parentheses
// ("0 (Date omitted)" for no date); read by the leading number alone.
class Profile_date_entry final : public ORVEX::VV_base_entry {
public:
  Profile_date_entry(std::string_view key, legacy::ORVEX::Date &date) : VV_base_entry(key, 40, {}, {}), date(date) {}
  const char *append_to_string(std::string &buffer) const override {
    buffer += std::to_string(date.get_date32());
    buffer += " (";
    date.append_to_string(buffer);
    buffer += ')';
    return buffer.c_str();
  }
  bool set_str(const char *text) override {
    date.set_date32(ORVEX_str_to_int32(text ? text : "", 10));
    return true;
  }
  uint32_t get_type() const override { return ORVEX::VV_type::date; }

private:
  legacy::ORVEX::Date &date;
};

// A ZEB variable code: lower-case hexadecimal without prefix; read in base 16.
class Variable_code_entry final : public ORVEX::VV_base_entry {
public:
  Variable_code_entry(std::string_view key, uint32_t &code) : VV_base_entry(key, 8, {}, {}), code(code) {}
  const char *append_to_string(std::string &buffer) const override {
    // Room for the eight hexadecimal digits of a 32-bit value and the closing NUL.
    char text[9];
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(code));
    return (buffer += text).c_str();
  }
  bool set_str(const char *text) override {
    // strtoul stops at the first character that is no hexadecimal digit, so "zzzz" gives 0 and the
    // slot counts as free.
    code = static_cast<uint32_t>(std::strtoul(text ? text : "", nullptr, 16));
    return true;
  }
  uint32_t get_type() const override { return ORVEX::VV_type::nat32; }

private:
  uint32_t &code;
};

// Row i belongs to flag i of Report_formats_parameters::spreadsheets, so moving a row changes
// which flag it reads and writes. Fewer rows than profile_spreadsheet_count would still compile
// and leave rows with a null key.
const Verdano::Profile_spreadsheet spreadsheet_rows[Verdano::profile_spreadsheet_count] = {
    {"hydraulic_properties", "Hydraulic properties", nullptr},
    {"ammonium", "Ammonium", "ammonium.tdf"},
    {"nitrate", "Nitrate", "nitrate.tdf"},
    {"denitrification", "Denitrification", "denitrification.tdf"},
    {"nitrification", "Nitrification", "nitrification.tdf"},
    {"mineralization", "Mineralization NH4", "mineralization.tdf"},
    {"organic_matter", "Organic matter %", "organic_matter.tdf"},
    {"plant_residue", "Incorporated residue", "plant_residue.tdf"},
    {"manure_residue", "Incorporated manure", "manure_residue.tdf"},
    {"temperature", "Temperature", "temperature.tdf"},
    {"water_content", "Water content", "water_content.tdf"},
    {"water_potential", "Water potential", "water_potential.tdf"},
    {"salinity", "Salinity (dS/m)", "salinity.tdf"},
    {"salt", "Salt (kg/ha)", nullptr},
    {"root_fraction", "Root fraction", "root_fraction.tdf"},
    {"root_biomass", "Root biomass", nullptr},
};

constexpr auto bool_form = ORVEX::VV_bool_entry::form_true_false;

}  // namespace

Accumulation_mode_labeled::Accumulation_mode_labeled(int32_t initial)
    : Labeled_enum_clad(accumulation_mode_labels, initial) {}

namespace Verdano {

const Report_variable *find_report_variable(std::span<const Report_variable> table, uint32_t code) {
  // Row 0 of the tables carries code 0, so without this check a free slot would match it.
  if (code == 0) return nullptr;
  const auto found =
      std::find_if(table.begin(), table.end(), [code](const Report_variable &row) { return row.code == code; });
  return found == table.end() ? nullptr : &*found;
}

std::span<const Profile_spreadsheet, profile_spreadsheet_count> profile_spreadsheets() { return spreadsheet_rows; }

// ---- Report options ------------------------------------------------------------

Report_options::Report_options(const char *name)
    : name(name),
      lines_description(lines, "lines", 65, 0, 999, 0, 999, "(-)", "Lines per page", nullptr),
      time_step_description(time_step, "time_step", 1, 0, 999, 0, 999, "Days", "Time step (days)", nullptr) {}

void Report_options::setup_structure(ORVEX::Data_record &record) {
  record.set_current_section(name);
  record.expect_bool("header", header, bool_form);
  record.expect_bool("column_headers", column_headers, bool_form);
  record.expect_bool("paginate", paginate, bool_form);
  record.expect_bool("separate_years", separate_years, bool_form);
  record.expect_bool("fertilizer_budget", fertilizer_budget, bool_form);
  record.expect_bool("salinity_budget", salinity_budget, bool_form);
  record.expect_bool("water_budget", water_budget, bool_form);
  record.expect_bool("pesticide_budget", pesticide_budget, bool_form);
  record.expect_enum("accumulation_mode", accumulation_mode, "Mode de l'accumulation");
  record.expect_valid_int16(lines_description);
  record.expect_valid_int16(time_step_description);
  record.expect_int16("count", count);
  ORVEX::VV_Section *section = record.get_current_section();
  for (int slot = 1; slot <= max_report_variables; ++slot) {
    const std::string key = std::to_string(slot);
    // A number the section already has is not appended again, so setting up the same record twice
    // does not list it twice.
    if (!section->find_entry(key)) section->append_entry(std::make_unique<Variable_code_entry>(key, codes[slot]));
  }
}

// count may hold whatever a file said: 250 gives 100 and -4 gives 0, while the member keeps its
// value. Until close_up has run, slots within the result may still hold 0.
int16_t Report_options::used_count() const { return std::clamp<int16_t>(count, 0, max_report_variables); }

void Report_options::close_up() {
  // Codes behind the old count are kept too. With 85000001, 0, 85510001, 0, deadbeef in slots 1 to
  // 5, the three codes end up in slots 1 to 3, count becomes 3 and the slots after them are 0.
  const auto end = std::stable_partition(codes.begin() + 1, codes.end(), [](uint32_t code) { return code != 0; });
  count = static_cast<int16_t>(end - (codes.begin() + 1));
}

std::span<const Report_variable> Report_options::variables() const {
  if (name == "daily") return daily_variables();
  if (name == "annual") return annual_variables();
  return growing_season_variables();
}

// ---- Report format record -------------------------------------------------------

Report_formats_parameters::Report_formats_parameters()
    : Versioned_parameters_data_record("format", 1, Version_number{4, 18, 8}),
      profile_time_step_description(profile_time_step, "time_step", 0, 0, 9999, 0, 9999, "Days",
                                    "Soil profile spreadsheet time step (days)", nullptr) {
  for (legacy::ORVEX::Date &date : profile_dates) date.set_date32(0);
  // Entries of a newer build survive a save.
  set_preserve_unexpected_entries(true);
}

bool Report_formats_parameters::expect_structure(bool for_write) {
  return Versioned_parameters_data_record::expect_structure(for_write);
}

bool Report_formats_parameters::setup_parameters(ORVEX::Data_record &record, bool for_write) {
  const bool result = Versioned_parameters_data_record::setup_parameters(record, for_write);
  // Goes into the section that the base class call leaves current, "format", so it has to stay
  // ahead of the next set_current_section.
  record.expect_bool("create_TDF", create_TDF, bool_form);

  record.set_current_section("profile_print");
  record.expect_valid_int16(profile_time_step_description);
  record.expect_bool("at_planting", at_planting, bool_form);
  record.expect_bool("at_emergence", at_emergence, bool_form);
  record.expect_bool("at_flowering", at_flowering, bool_form);
  record.expect_bool("at_maturity", at_maturity, bool_form);
  record.expect_bool("at_harvest", at_harvest, bool_form);
  record.expect_int16("count", profile_date_count);
  ORVEX::VV_Section *section = record.get_current_section();
  // Every slot is declared, used or not, so a free one is written as "3=0 (Date omitted)". The
  // limit is shared with the variable codes, and both arrays have their size of 101 as a separate
  // literal: raising one means raising the others.
  for (int slot = 1; slot <= max_report_variables; ++slot) {
    const std::string key = std::to_string(slot);
    if (!section->find_entry(key))
      section->append_entry(std::make_unique<Profile_date_entry>(key, profile_dates[slot]));
  }

  record.set_current_section("profile_spreadsheets");
  for (int i = 0; i < profile_spreadsheet_count; ++i)
    record.expect_bool(spreadsheet_rows[i].key, spreadsheets[i], bool_form);

  daily.setup_structure(record);
  annual.setup_structure(record);
  growing_season.setup_structure(record);
  record.set_current_section(get_primary_section_name());
  return result;
}

bool Report_formats_parameters::get_start() {
  // A file may name only some of the slots; without this, codes from an earlier read would stay in
  // the others. The counts are not reset here.
  for (Report_options *report : {&daily, &growing_season, &annual}) report->codes.fill(0);
  clear();
  return Versioned_parameters_data_record::get_start();
}

bool Report_formats_parameters::set_start() {
  for (Report_options *report : {&daily, &growing_season, &annual}) report->close_up();
  // Dates are looked up by value, so their slots mean nothing: they are
  // written together in slots 1 to count, which is what a reader uses.
  int16_t used = 0;
  for (int slot = 1; slot <= max_report_variables; ++slot) {
    const int32_t date = profile_dates[std::size_t(slot)].get_date32();
    if (date == 0) continue;
    ++used;
    // used never exceeds slot, so a move down overwrites only slots already visited: dates in
    // slots 2 and 3 go to 1 and 2. When the two are equal the date is already in place, and the
    // clearing below would erase it.
    if (slot != used) {
      profile_dates[std::size_t(used)].set_date32(date);
      profile_dates[std::size_t(slot)].set_date32(0);
    }
  }
  profile_date_count = used;
  return Versioned_parameters_data_record::set_start();
}

bool Report_formats_parameters::contains(int32_t date) const {
  return std::any_of(profile_dates.begin(), profile_dates.end(),
                     [date](const legacy::ORVEX::Date &slot) { return slot.get_date32() == date; });
}

// Takes the first free slot, including one emptied by remove. A date already listed succeeds even
// when the list is full, because that check comes first. profile_date_count stays as it was until
// set_start.
bool Report_formats_parameters::add(int32_t date) {
  if (contains(date)) return true;
  for (int slot = 1; slot <= max_report_variables; ++slot)
    if (profile_dates[slot].get_date32() == 0) {
      profile_dates[slot].set_date32(date);
      return true;
    }
  return false;
}

// Visits every slot without stopping at a match, since a file may list a date twice. The result is
// true even if nothing matched, and the gap stays until add fills it or set_start closes it.
bool Report_formats_parameters::remove(int32_t date) {
  for (legacy::ORVEX::Date &slot : profile_dates)
    if (slot.get_date32() == date) slot.set_date32(0);
  return true;
}

void Report_formats_parameters::clear() {
  for (legacy::ORVEX::Date &slot : profile_dates) slot.set_date32(0);
}

FMT_filename::FMT_filename(const char *name) : Filtered_file_name(name, "FMT", "Report format", "*.FMT") {}

}  // namespace Verdano
