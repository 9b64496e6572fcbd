#include "examples/journey/handover.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "VD_suite/forms/older_parameter_file_form.h"
#include "orvex/chronometry/date_clad_32.h"
#include "platform/forms/application.h"
#include "platform/os/file_system.h"
#include "platform/os/testdata/run_program.h"
#include "programs/Brunnick/forms/brunnick_form.h"
#include "programs/Skellimar/forms/skellimar_form.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/record_type_distinguisher.h"
#include "zeb/library/variable_format.h"

namespace journey {

namespace fs = std::filesystem;

const std::vector<std::uint32_t> daily_report_codes{0x80030001, 0x80030002, 0x80030003, 0x80030004,  // date parts
                                                    0x80250021, 0x80210004, 0x85510001, 0x85000001};
const std::vector<std::uint32_t> season_report_codes{0x8D250001, 0x80210022, 0x80210025, 0x8D000001};

namespace {

// Where the main job puts what the rows read, under its output folder: the
// project, and in it the soil files Brambolet wrote.
fs::path project_of(const fs::path &out) { return out / "home" / "Simulation" / "Projects" / "valley"; }
fs::path soil_folder_of(const fs::path &out) { return project_of(out) / "Database" / "Soil"; }

// The runs of the main job: a scenario's name and its Output folder.
struct Run {
  std::string scenario;
  fs::path output;
};
std::vector<Run> runs_of(const fs::path &out) {
  const fs::path scenarios = project_of(out) / "Scenarios";
  return {{"irrigated", scenarios / "irrigated" / "Output"}, {"rainfed", scenarios / "rainfed" / "Output"}};
}

// A value as the writer stored it: the value and its quality code.
struct Stored {
  float value = 0;
  int quality = 0;
  bool valid() const { return quality < 128; }
};
// {variable: {date (YYYYDDD): stored}} of the daily (or, with step 0, the
// dated single) values of a database, read by the tests' independent ZEB
// reader, not by the ZEB library the programs use.
using Stored_values = std::map<std::uint32_t, std::map<int, Stored>>;

// The lines an outside reader (a python3 script, run on the file) prints
// of a file; none, and the file named in the result, when it fails.
std::optional<std::vector<std::string>> lines_read_by(const char *script, const char *reader, const fs::path &file,
                                                      Handover_result &result) {
  const test_support::Program_output read =
      test_support::run_program({"/usr/bin/python3", "-B", "-c", script, file.string(), SUITE_SOURCE_DIR});
  if (read.status != 0) {
    result.mismatches.push_back(file.string() + ": " + reader + " cannot read it");
    return std::nullopt;
  }
  std::vector<std::string> lines;
  std::istringstream in(read.output);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

Stored_values stored_values(const fs::path &database, Handover_result &result, const char *step = "1900") {
  Stored_values values;
  const auto read = lines_read_by(
      "import sys\n"
      "sys.path.insert(0, sys.argv[2] + '/zeb/library/testdata')\n"
      "import zeb_struct\n"
      "zeb_struct.print_values(sys.argv[1])\n",
      "the tests' independent ZEB reader", database, result);
  if (!read) return values;
  std::string joined;
  for (const std::string &line : *read) joined += line + "\n";
  std::istringstream lines(joined);
  std::string variable, stamp_step, bits;
  int date = 0, seconds = 0, quality = 0;
  while (lines >> variable >> stamp_step >> date >> seconds >> bits >> quality) {
    if (stamp_step != step) continue;
    const auto word = std::uint32_t(std::stoul(bits, nullptr, 16));
    float value = 0;
    std::memcpy(&value, &word, sizeof value);
    values[std::uint32_t(std::stoul(variable, nullptr, 16))][date] = {value, quality};
  }
  if (values.empty()) result.mismatches.push_back(database.string() + ": holds no value to compare");
  return values;
}

std::string hex(std::uint32_t code) {
  char text[12];
  std::snprintf(text, sizeof text, "%08X", code);
  return text;
}

// One value compared: counted, and a mismatch named with both sides.
void compare(Handover_result &result, const std::string &where, std::uint32_t variable, int date, double written,
             double read, double tolerance = 0) {
  ++result.compared;
  if (std::fabs(written - read) > tolerance) {
    std::ostringstream said;
    // A value of no variable code is a layer's value of a parameter file.
    if (variable == 0)
      said << where << " layer " << date;
    else
      said << where << ": " << hex(variable) << " on " << date;
    said << ": written " << written << ", read " << read;
    result.mismatches.push_back(said.str());
  }
}

void missing(Handover_result &result, const std::string &where, const std::string &what) {
  result.mismatches.push_back(where + ": " + what);
}

std::vector<std::string> split(const std::string &line, char separator) {
  std::vector<std::string> cells;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, separator)) {
    if (!cell.empty() && cell.back() == '\r') cell.pop_back();
    if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"') cell = cell.substr(1, cell.size() - 2);
    cells.push_back(cell);
  }
  if (!line.empty() && line.back() == separator) cells.emplace_back();
  return cells;
}

std::vector<std::string> lines_of(const fs::path &file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::optional<double> number(const std::string &cell) {
  try {
    std::size_t used = 0;
    const double value = std::stod(cell, &used);
    if (used == cell.size()) return value;
  } catch (const std::exception &) {}
  return std::nullopt;
}

// YYYYDDD of "yyyy-mm-dd" (with "(ddd)" after it or not).
std::optional<int> date_of(const std::string &text) {
  int year = 0, month = 0, day = 0;
  if (std::sscanf(text.c_str(), "%d-%d-%d", &year, &month, &day) != 3) return std::nullopt;
  const std::chrono::year_month_day calendar{std::chrono::year(year), std::chrono::month(unsigned(month)),
                                             std::chrono::day(unsigned(day))};
  if (!calendar.ok()) return std::nullopt;
  const auto first = std::chrono::sys_days(std::chrono::year(year) / std::chrono::January / 1);
  return year * 1000 + int((std::chrono::sys_days(calendar) - first).count()) + 1;
}

// ---- The rows ----

// Perrindal's weather database, as the model read it: the day's weather the
// model copies into its daily output (maximum, minimum temperature,
// precipitation), each day's value and its missing days.
Handover_result weather_to_model(const fs::path &out) {
  Handover_result result;
  const fs::path weather = project_of(out) / "Database" / "Weather" / "perrindal_sample.ZEB";
  const Stored_values imported = stored_values(weather, result);
  const std::pair<std::uint32_t, std::uint32_t> copied[] = {
      {0x02870001, 0x82000003}, {0x03870001, 0x83000003}, {0x05820001, 0x85000001}};
  for (const Run &run : runs_of(out)) {
    const fs::path daily = run.output / "daily.ZEB";
    const Stored_values model = stored_values(daily, result);
    for (const auto &[weather_code, output_code] : copied) {
      const auto in = imported.find(weather_code);
      const auto of_model = model.find(output_code);
      if (in == imported.end() || of_model == model.end()) {
        missing(result, daily.string(), "no series " + hex(output_code) + " of the weather's " + hex(weather_code));
        continue;
      }
      for (const auto &[date, stored] : in->second) {
        const auto day = of_model->second.find(date);
        const bool model_valid = day != of_model->second.end() && day->second.valid();
        // A day the weather lacks is no value of the model's either.
        if (!stored.valid()) {
          if (model_valid)
            missing(result, daily.string(),
                    hex(output_code) + " on " + std::to_string(date) + ": a value where the weather holds none");
          continue;
        }
        if (!model_valid) {
          missing(result, daily.string(),
                  hex(output_code) + " on " + std::to_string(date) + ": no value where the weather holds one");
          continue;
        }
        compare(result, daily.string(), output_code, date, stored.value, day->second.value);
      }
    }
  }
  return result;
}

// The model's daily output as the viewer charts it: every series of its
// three time-series charts against the values the model wrote, day by day
// of the year shown.
Handover_result daily_output_to_Skellimar(const fs::path &out) {
  Handover_result result;
  platform::forms::ensure_application();
  for (const Run &run : runs_of(out)) {
    const fs::path daily = run.output / "daily.ZEB";
    const Stored_values written = stored_values(daily, result);
    ZEB::Database_file_indexed database(daily.c_str(), ORVEX::binary_mode_read, false);
    if (!database.initialize()) {
      missing(result, daily.string(), "the viewer cannot open it");
      continue;
    }
    Skellimar::TSkellimar_form form;
    form.bind_to_database(database);
    const int year = form.shown_year();
    std::size_t series = 0;
    const auto charted = [&](std::uint32_t code, const std::vector<float> &values) {
      const auto found = written.find(code);
      if (found == written.end()) return;
      ++series;
      for (const auto &[date, stored] : found->second) {
        if (date / 1000 != year || !stored.valid()) continue;
        const std::size_t day = std::size_t(date % 1000);
        compare(result, daily.string() + " (Skellimar's chart)", code, date, stored.value,
                day < values.size() ? values[day] : std::nan(""));
      }
    };
    const auto with_qualification = [](std::uint32_t code, std::uint32_t qualification) {
      return (code & 0x00FFFFFFu) | qualification << 24 | 0x80000000u;
    };
    for (const Skellimar::TAutoTimeSeriesPlotter *plotter :
         {&form.weather_plotter, &form.ET_plotter, &form.crop_plotter})
      for (const auto &plot : plotter->get_plots()) {
        if (plot->is_range()) {
          const auto &band = static_cast<const Skellimar::TAutoTimeSeriesPlotter::Range_plot &>(*plot);
          charted(with_qualification(plot->variable_code, 3), band.values);
          charted(with_qualification(plot->variable_code, 2), band.values2);
        } else {
          charted(plot->variable_code, plot->values);
        }
      }
    // The model's temperatures, precipitation, biomass and leaf area are charted.
    if (series < 5) missing(result, daily.string(), "the viewer charts " + std::to_string(series) + " of its series");
    database.finish();
  }
  return result;
}

// How an exported daily table is laid out: the year and the day of year
// first, then the month and the day of the month when date_columns says so;
// the variables' columns in their order; the text a missing value has; the
// decimals the columns give; level columns after the variables (a collated
// table's).
struct Daily_table {
  std::size_t date_columns;
  std::vector<std::uint32_t> codes;
  std::string missing_marker;
  double tolerance;
  std::size_t level_columns = 0;
};

// Each date cell of a row (year, day of year, month, day of the month, as
// many as the layout has) against the day's own parts.
void compare_date_cells(Handover_result &result, const std::string &table, const std::vector<std::string> &cells,
                        int date, std::size_t date_columns) {
  std::int16_t year = 0;
  std::uint8_t month = 0, day = 0;
  ORVEX::Date_clad_32(date).gregorian(year, month, day);
  const int parts[] = {year, date % 1000, month, day};
  const char *names[] = {"year", "day of year", "month", "day of the month"};
  for (std::size_t i = 0; i < date_columns && i < std::size(parts) && i < cells.size(); ++i) {
    ++result.compared;
    const auto value = number(cells[i]);
    if (!value || *value != parts[i])
      missing(result, table,
              "the row of " + std::to_string(date) + ": its " + names[i] + " cell is \"" + cells[i] + "\", not " +
                  std::to_string(parts[i]));
  }
}

// The rows of an exported table (its lines, cells comma-separated) against
// the database: after the header lines one row per day, each variable's
// value where the database holds one, else the table's missing text.
void compare_daily_table(Handover_result &result, const std::string &table, const std::vector<std::string> &lines,
                         const Stored_values &written, const Daily_table &layout) {
  if (lines.empty()) {
    missing(result, table, "the exported table is missing or empty");
    return;
  }
  std::size_t rows = 0;
  for (const std::string &line : lines) {
    const std::vector<std::string> cells = split(line, ',');
    const auto year = cells.size() > 1 ? number(cells[0]) : std::nullopt;
    const auto day = cells.size() > 1 ? number(cells[1]) : std::nullopt;
    if (!year || !day) continue;  // a header line
    const int date = int(*year) * 1000 + int(*day);
    ++rows;
    if (cells.size() != layout.date_columns + layout.codes.size() + layout.level_columns)
      missing(result, table, "the row of " + std::to_string(date) + " has " + std::to_string(cells.size()) + " cells");
    compare_date_cells(result, table, cells, date, layout.date_columns);
    for (std::size_t i = 0; i < layout.codes.size() && layout.date_columns + i < cells.size(); ++i) {
      const std::uint32_t code = layout.codes[i];
      const auto of_variable = written.find(code);
      const std::string &cell = cells[layout.date_columns + i];
      const bool held =
          of_variable != written.end() && of_variable->second.contains(date) && of_variable->second.at(date).valid();
      const auto value = cell == layout.missing_marker ? std::nullopt : number(cell);
      if (!held) {
        if (value)
          missing(
              result, table,
              hex(code) + " on " + std::to_string(date) + ": " + cell + " exported where the database holds no value");
        continue;
      }
      if (!value) {
        missing(result, table, hex(code) + " on " + std::to_string(date) + ": \"" + cell + "\" exported");
        continue;
      }
      compare(result, table, code, date, of_variable->second.at(date).value, *value, layout.tolerance);
    }
  }
  if (rows == 0) missing(result, table, "the exported table holds header lines only");
}

// The model's daily output exported by Falvenor_debug through the daily
// description the report format editor made: year, day of year, month and
// day, then the report's variables with two decimals.
Handover_result daily_output_to_Falvenor_debug(const fs::path &out) {
  Handover_result result;
  const Daily_table layout{4, {daily_report_codes.begin() + 4, daily_report_codes.end()}, "", 0.0051};
  for (const Run &run : runs_of(out)) {
    const Stored_values written = stored_values(run.output / "daily.ZEB", result);
    const fs::path table = out / "report_export" / (run.scenario + "_daily.csv");
    compare_daily_table(result, table.string(), lines_of(table), written, layout);
  }
  return result;
}

// Perrindal's weather database exported by Falvenor_debug through the
// bundled daily description, as a text table and as a workbook (its cells
// as python3's xlrd reads them): year, day, the temperatures and the
// precipitation with one decimal, -99 where a value is missing.
Handover_result weather_to_Falvenor_debug(const fs::path &out) {
  Handover_result result;
  const Stored_values written =
      stored_values(project_of(out) / "Database" / "Weather" / "perrindal_sample.ZEB", result);
  const Daily_table layout{2, {0x02870001, 0x03870001, 0x05820001}, "-99", 0.051};
  const fs::path text = out / "run_export" / "perrindal_sample.csv";
  compare_daily_table(result, text.string(), lines_of(text), written, layout);
  const fs::path workbook = out / "run_export" / "perrindal_sample.xls";
  const auto lines = lines_read_by(
      "import sys, xlrd\n"
      "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
      "for r in range(s.nrows):\n"
      "    print(','.join(str(s.cell_value(r, c)) for c in range(s.ncols)))\n",
      "python3's xlrd", workbook, result);
  if (!lines) return result;
  compare_daily_table(result, workbook.string(), *lines, written, layout);
  return result;
}

// The model's season output exported by Falvenor_debug through the season
// description the report format editor made: after the header lines, one
// row per date of the season results (the season report has no date
// column), the report's variables in their order.
Handover_result season_output_to_Falvenor_debug(const fs::path &out) {
  Handover_result result;
  for (const Run &run : runs_of(out)) {
    const Stored_values written = stored_values(run.output / "season.ZEB", result, "0000");
    std::set<int> dates;
    for (const std::uint32_t code : season_report_codes)
      if (const auto found = written.find(code); found != written.end())
        for (const auto &[date, stored] : found->second) dates.insert(date);
    const fs::path table = out / "report_export" / (run.scenario + "_season.csv");
    std::vector<std::vector<double>> rows;
    for (const std::string &line : lines_of(table)) {
      std::vector<double> row;
      for (const std::string &cell : split(line, ','))
        if (const auto value = number(cell)) row.push_back(*value);
      if (row.size() == season_report_codes.size()) rows.push_back(row);
    }
    if (rows.size() != dates.size())
      missing(result, table.string(),
              std::to_string(rows.size()) + " season rows for " + std::to_string(dates.size()) + " dates of results");
    auto date = dates.begin();
    for (std::size_t r = 0; r < rows.size() && date != dates.end(); ++r, ++date)
      for (std::size_t i = 0; i < season_report_codes.size(); ++i) {
        const std::uint32_t code = season_report_codes[i];
        const auto found = written.find(code);
        if (found == written.end() || !found->second.contains(*date)) {
          missing(result, table.string(), hex(code) + " on " + std::to_string(*date) + " exported, not written");
          continue;
        }
        // Two decimals, three for the dates.
        compare(result, table.string(), code, *date, found->second.at(*date).value, rows[r][i], 0.0051);
      }
  }
  return result;
}

// The caption of each variable definition of a database: the column
// headers of a collated table.
std::map<std::string, std::uint32_t> definitions_of(const fs::path &file) {
  std::map<std::string, std::uint32_t> codes;
  ZEB::Database_file_indexed database(file.c_str(), ORVEX::binary_mode_read, false);
  if (!database.initialize()) return codes;
  for (ORVEX::Binary_record *record = database.read_record(ZEB::code_variable_definition_format_0, 0); record;
       record = database.read_record(ZEB::code_variable_definition_format_0, 1))
    if (const auto *definition = dynamic_cast<const ZEB::Variable_definition_format_0_record *>(record))
      codes.emplace(definition->definition.get_definition_text(), definition->definition.get_variable_code());
  database.finish();
  return codes;
}

// The outputs collated by Mollrane: each row of a scenario (its level
// caption last) against that scenario's database, column by column.
void compare_collated(Handover_result &result, const fs::path &out, const std::string &database_name,
                      const fs::path &table, const char *step) {
  const std::vector<std::string> lines = lines_of(table);
  if (lines.empty()) {
    missing(result, table.string(), "the collated table is missing or empty");
    return;
  }
  const std::vector<std::string> header = split(lines[0], '\t');
  for (const Run &run : runs_of(out)) {
    const fs::path daily = run.output / database_name;
    const Stored_values written = stored_values(daily, result, step);
    const std::map<std::string, std::uint32_t> codes = definitions_of(daily);
    std::size_t rows = 0;
    for (std::size_t l = 1; l < lines.size(); ++l) {
      const std::vector<std::string> cells = split(lines[l], '\t');
      if (cells.size() != header.size() || cells.back() != run.scenario) continue;
      const std::optional<int> date = date_of(cells[0]);
      if (!date) continue;
      ++rows;
      for (std::size_t c = 1; c + 1 < cells.size(); ++c) {
        const auto code = codes.find(header[c]);
        if (code == codes.end()) {
          missing(result, table.string(), "the column \"" + header[c] + "\" names no variable of " + daily.string());
          continue;
        }
        const auto of_variable = written.find(code->second);
        const auto value = number(cells[c]);
        if (of_variable == written.end() || !of_variable->second.contains(*date) ||
            !of_variable->second.at(*date).valid()) {
          if (value)
            missing(result, table.string(),
                    hex(code->second) + " on " + std::to_string(*date) + " collated where the database holds no value");
          continue;
        }
        if (!value) {
          missing(result, table.string(), hex(code->second) + " on " + std::to_string(*date) + ": no number");
          continue;
        }
        // Six decimals of a float32.
        compare(result, table.string(), code->second, *date, of_variable->second.at(*date).value, *value,
                std::fabs(*value) * 1e-6 + 5e-7);
      }
    }
    if (rows == 0) missing(result, table.string(), "no row of " + run.scenario);
  }
}

Handover_result daily_output_to_Mollrane(const fs::path &out) {
  Handover_result result;
  compare_collated(result, out, "daily.ZEB", out / "run_collated.txt", "1900");
  return result;
}

// The daily outputs collated by Mollrane through the daily description the
// report format editor made: the description's columns, then the level
// column of the caption given, which tells each row's scenario; each
// scenario's rows against its database, and no row without a scenario.
Handover_result daily_output_to_Mollrane_through_its_description(const fs::path &out) {
  Handover_result result;
  const Daily_table layout{4, {daily_report_codes.begin() + 4, daily_report_codes.end()}, "", 0.0051, 1};
  const fs::path table = out / "run_collated_report.txt";
  const std::vector<std::string> lines = lines_of(table);
  std::map<std::string, std::vector<std::string>> by_scenario;
  for (const std::string &line : lines) {
    const std::vector<std::string> cells = split(line, ',');
    if (cells.size() > 1 && number(cells[0]) && number(cells[1])) by_scenario[cells.back()].push_back(line);
  }
  std::size_t taken = 0;
  for (const Run &run : runs_of(out)) {
    const Stored_values written = stored_values(run.output / "daily.ZEB", result);
    compare_daily_table(result, table.string() + " (the rows of " + run.scenario + ")", by_scenario[run.scenario],
                        written, layout);
    taken += by_scenario[run.scenario].size();
  }
  std::size_t rows = 0;
  for (const auto &[scenario, of_scenario] : by_scenario) rows += of_scenario.size();
  if (rows != taken)
    missing(result, table.string(), std::to_string(rows - taken) + " rows name no scenario of the main job");
  return result;
}

Handover_result season_output_to_Mollrane(const fs::path &out) {
  Handover_result result;
  compare_collated(result, out, "season.ZEB", out / "run_collated_season.txt", "0000");
  return result;
}

// The ACMO table Fenwarrow wrote: the season columns of each scenario's row
// against the season results of its database.
Handover_result season_output_to_Fenwarrow(const fs::path &out) {
  Handover_result result;
  const fs::path table = out / "acmo.csv";
  const std::vector<std::string> lines = lines_of(table);
  std::vector<std::string> header;
  for (const std::string &line : lines)
    if (line.starts_with("#,")) header = split(line, ',');
  const auto column = [&](const std::string &name) {
    for (std::size_t i = 0; i < header.size(); ++i)
      if (header[i] == name) return i;
    return header.size();
  };
  struct Season_column {
    const char *name;
    std::uint32_t code;
    bool is_date;  // the value itself is a date; else the record's date is (HADAT_S)
    bool stamp = false;
  };
  const Season_column columns[] = {{"HWAH_S", 0x8D250001, false},
                                   {"HADAT_S", 0x8D250001, true, true},
                                   {"ADAT_S", 0x80210022, true},
                                   {"MDAT_S", 0x80210025, true},
                                   {"PRCP_S", 0x8D000001, false}};
  for (const Run &run : runs_of(out)) {
    const fs::path season = run.output / "season.ZEB";
    const Stored_values written = stored_values(season, result, "0000");
    std::vector<std::string> row;
    for (const std::string &line : lines) {
      const std::vector<std::string> cells = split(line, ',');
      if (cells.size() == header.size() && cells[0] == "*" && cells[column("EXNAME")] == run.scenario) row = cells;
    }
    if (row.empty()) {
      missing(result, table.string(), "no row of the scenario " + run.scenario);
      continue;
    }
    for (const Season_column &c : columns) {
      const auto found = written.find(c.code);
      if (found == written.end() || found->second.empty() || column(c.name) == header.size()) {
        missing(result, table.string(),
                std::string(c.name) + ": no value of " + hex(c.code) + " in " + season.string());
        continue;
      }
      // One season in the main job's run: its last value decides, as in the exporter.
      const auto &[date, stored] = *found->second.rbegin();
      const std::string &cell = row[column(c.name)];
      if (c.is_date) {
        const int expected = c.stamp ? date : int(stored.value);
        compare(result, table.string() + " " + c.name, c.code, date, expected, date_of(cell).value_or(0));
      } else {
        compare(result, table.string() + " " + c.name, c.code, date, stored.value, number(cell).value_or(NAN),
                std::fabs(stored.value) * 1e-5);
      }
    }
  }
  return result;
}

// What Python's configparser reads of a parameter file: "section key" to value.
std::map<std::string, std::string> entries_of(const fs::path &file, Handover_result &result) {
  std::map<std::string, std::string> entries;
  const auto lines = lines_read_by(
      "import configparser, sys\n"
      "c = configparser.ConfigParser(interpolation=None, strict=False)\n"
      "c.optionxform = str\n"
      "c.read(sys.argv[1], encoding='latin-1')\n"
      "for s in c.sections():\n"
      "    for k, v in c.items(s):\n"
      "        print(s + '\\x1f' + k + '\\x1f' + v)\n",
      "python3's configparser", file, result);
  if (!lines) return entries;
  for (const std::string &line : *lines) {
    const std::vector<std::string> parts = split(line, '\x1f');
    if (parts.size() >= 2) entries[parts[0] + " " + parts[1]] = parts.size() > 2 ? parts[2] : "";
  }
  return entries;
}

// Brambolet's soil files, opened by the soil editor: each layer value of
// its grid's record against the file as written, then saved back to a copy
// that holds every entry as written.
Handover_result soil_to_Brunnick(const fs::path &out) {
  Handover_result result;
  platform::forms::ensure_application();
  std::vector<fs::path> soils;
  std::error_code error;
  for (const fs::directory_entry &entry : fs::directory_iterator(soil_folder_of(out), error))
    if (entry.path().extension() == ".SIL") soils.push_back(entry.path());
  if (soils.empty()) missing(result, soil_folder_of(out).string(), "Brambolet wrote no soil file");
  for (const fs::path &soil : soils) {
    const std::map<std::string, std::string> written = entries_of(soil, result);
    const fs::path copy = out / "soil_saved" / soil.filename();
    platform::os::make_directories(copy.parent_path().string());
    fs::copy_file(soil, copy, fs::copy_options::overwrite_existing, error);
    Smart_soil_parameters record;
    {
      VD_suite::Older_parameter_file_form host{{"Brunnick"}};
      Brunnick::TBrunnick_form editor;
      editor.bind_to(record, host, {});
      if (!host.bind_older(editor, record, nullptr, record.get_type_label(), copy.string(), editor.get_page_control(),
                           true, nullptr, nullptr)) {
        missing(result, copy.string(), "the soil editor cannot open it");
        continue;
      }
      // As the form does when it is shown: its grid filled from the record.
      editor.Update();
      const struct {
        const char *section;
        const Layer_array Smart_soil_parameters::*values;
      } layers[] = {{"thickness", &Smart_soil_parameters::thickness},
                    {"sand", &Smart_soil_parameters::sand},
                    {"clay", &Smart_soil_parameters::clay},
                    {"silt", &Smart_soil_parameters::silt},
                    {"bulk_density", &Smart_soil_parameters::bulk_density},
                    {"field_capacity", &Smart_soil_parameters::field_capacity},
                    {"perm_wilt_point", &Smart_soil_parameters::perm_wilt_point},
                    {"sat_hydraul_cond", &Smart_soil_parameters::sat_hydraul_cond}};
      const int count = record.number_layers;
      if (count < 1) missing(result, copy.string(), "the soil editor reads no layer");
      for (const auto &layer : layers)
        for (int l = 1; l <= count; ++l) {
          const auto entry = written.find(std::string(layer.section) + " " + std::to_string(l));
          const auto value = entry == written.end() ? std::nullopt : number(entry->second);
          if (!value) {
            missing(result, soil.string(), std::string("no number [") + layer.section + "] " + std::to_string(l));
            continue;
          }
          compare(result, copy.string() + " [" + layer.section + "]", 0, l, *value, (record.*layer.values)[l],
                  std::fabs(*value) * 1e-6 + 1e-6);
        }
      if (!host.save()) missing(result, copy.string(), "the soil editor cannot save it");
    }
    // Saved back: every entry Brambolet wrote is there with its text, the
    // hydraulic values of each layer among them; the soil file holds only
    // the layers of the profile.
    const std::map<std::string, std::string> saved = entries_of(copy, result);
    const int layer_count = record.number_layers;
    for (const auto &[key, text] : written) {
      const std::string section = key.substr(0, key.find(' '));
      const auto layer = number(key.substr(key.find(' ') + 1));
      const bool layered = layer && *layer >= 1 && *layer <= 20 && section != "soil" && section != "profile";
      if (layered && *layer > layer_count) continue;
      const auto found = saved.find(key);
      ++result.compared;
      if (found == saved.end())
        missing(result, copy.string(), "the entry " + key + " is lost in the save");
      else if (found->second != text)
        missing(result, copy.string(), "the entry " + key + " is \"" + found->second + "\", written \"" + text + "\"");
    }
  }
  return result;
}

}  // namespace

const std::vector<Handover> &handovers() {
  static const std::vector<Handover> rows{
      {"Weather_to_model", "Perrindal's weather database read by the model (its daily output's weather)",
       weather_to_model},
      {"Weather_to_Falvenor_debug",
       "Perrindal's weather database exported by Falvenor_debug as a text table and a workbook",
       weather_to_Falvenor_debug},
      {"Soil_to_Brunnick", "Brambolet's soil files read and saved back by Brunnick", soil_to_Brunnick},
      {"Daily_output_to_Skellimar", "the model's daily output charted by Skellimar", daily_output_to_Skellimar},
      {"Daily_output_to_Falvenor_debug",
       "the model's daily output exported by Falvenor_debug through Sorrivane's daily report description",
       daily_output_to_Falvenor_debug},
      {"Season_output_to_Falvenor_debug",
       "the model's season output exported by Falvenor_debug through Sorrivane's season report description",
       season_output_to_Falvenor_debug},
      {"Daily_output_to_Mollrane", "the model's daily outputs collated by Mollrane", daily_output_to_Mollrane},
      {"Daily_output_to_Mollrane_through_its_description",
       "the model's daily outputs collated by Mollrane through Sorrivane's daily report description",
       daily_output_to_Mollrane_through_its_description},
      {"Season_output_to_Mollrane", "the model's season outputs collated by Mollrane", season_output_to_Mollrane},
      {"Season_output_to_Fenwarrow", "the model's season outputs in Fenwarrow's ACMO table",
       season_output_to_Fenwarrow},
  };
  return rows;
}

}  // namespace journey
