/*
 * Turns the parsed arguments into a list of soil providers and a set of map unit patterns, then
 * runs the providers. The argument record collects keys given as text, while the engine reads each
 * dBase points table to choose providers and load points. Both routes end in include_map_unit, so
 * the inclusion that the survey generator is handed covers option keys and point keys alike. The
 * arguments must be completely read before the engine is constructed, and initialize has to
 * precede process, which otherwise finds no providers.
 */
#include "VD_suite/soil/brambolet_engine.h"

#include <filesystem>
#include <iostream>

#include "CanSIS/NSDB/nsdb_soil_provider.h"
#include "USDA/NRCS/soil_generator.h"
#include "orvex/OS/directory_entry_name.h"
#include "orvex/container/unidirectional_list.h"
#include "orvex/dbase/data_source_dbase.h"
#include "platform/os/file_system.h"

namespace VD {

namespace fs = std::filesystem;

namespace {

constexpr uint16_t folder_length = 128;

// Compares the extension with three spellings, not case-insensitively: "a.Dbf" passes and "a.dBf"
// does not.
bool is_dBase_name(const std::string &name) {
  const std::string extension = fs::path(name).extension().string();
  return extension == ".DBF" || extension == ".dbf" || extension == ".Dbf";
}

std::string current_folder() {
  // With an error code the query does not throw; an unreadable working folder becomes ".".
  std::error_code ec;
  const fs::path path = fs::current_path(ec);
  return ec ? std::string(".") : path.string();
}

// The values of a delimited list: split at commas, semicolons and blanks.
std::vector<std::string> list_values(const std::string &text) {
  std::vector<std::string> values;
  std::string value;
  // The appended comma flushes the last value. For "7, 8" the text becomes "7, 8,": the comma
  // stores "7", the blank finds an empty value and stores nothing, and the final comma stores "8".
  // Quotation marks are dropped wherever they stand.
  for (const char c : text + ",") {
    if (c == ',' || c == ';' || c == ' ' || c == '\t') {
      if (!value.empty()) values.push_back(value);
      value.clear();
    } else if (c != '"') {
      value += c;
    }
  }
  return values;
}

}  // namespace

// ---- Arguments -----------------------------------------------------------------

Brambolet_engine::Arguments::Arguments()
    : survey(USDA_NRCS::STATSGO2_SSURGO::Database::default_tabular_folder,
             (fs::path(current_folder()) / "deleteable").string()) {
  geocoordinates.refuse_short_UTM_zone = true;
}

Brambolet_engine::Arguments::~Arguments() = default;

bool Brambolet_engine::Arguments::expect_structure(bool for_write) {
  // Each part declares its options in a statement of its own, so a failure in one does not keep
  // the others from declaring theirs.
  const bool common = ORVEX::Arguments::expect_structure(for_write);
  expect_string("--CanSIS_NSDB_SLC", NSDB_folder, folder_length);
  const bool survey_declared = survey.expect_structure(*this, for_write);
  const bool points_declared = geocoordinates.expect_structure(for_write);
  return survey_declared && points_declared && common;
}

bool Brambolet_engine::Arguments::prepare() { return geocoordinates.initialize(); }

bool Brambolet_engine::Arguments::get_end() {
  const bool common = ORVEX::Arguments::get_end();
  const std::string program_folder =
      program_file ? fs::path(program_file->c_str()).parent_path().string() : std::string();
  // The survey part is completed only when the common part held. The points check and the key list
  // are evaluated regardless, so their messages and patterns appear even in a record that ends up
  // invalid.
  const bool A = common && survey.get_end(program_folder);
  const bool B = geocoordinates.check();
  const bool K = !survey.MUKEY_text.empty();
  for (const std::string &key : list_values(survey.MUKEY_text)) include_map_unit(key);
  valid = A && (B || K);
  return valid;
}

bool Brambolet_engine::Arguments::take_word(const std::string &word) {
  return geocoordinates.take_word(word) || ORVEX::Arguments::take_word(word);
}

bool Brambolet_engine::Arguments::include_map_unit(const std::string &key) {
  // The set remembers keys already passed on, so a key found both in "--MUKEY" and in many points
  // becomes one pattern. An empty key is never registered.
  if (key.empty() || !included.insert(key).second) return false;
  return inclusion.include_pattern_cstr(key.c_str());
}

std::vector<std::string> Brambolet_engine::Arguments::points_tables() const {
  std::vector<std::string> tables;
  const ORVEX::OS::FS::Path_discovery_cowl *discovery = geocoordinates.get_points();
  if (!discovery) return tables;
  auto it = discovery->get_found().iterator();
  for (ORVEX::Item *item = it->first(); item; item = it->next())
    if (const auto *name = dynamic_cast<const ORVEX::OS::Directory_entry_name *>(item))
      if (is_dBase_name(name->c_str())) tables.emplace_back(name->c_str());
  return tables;
}

// ---- Engine --------------------------------------------------------------------

Brambolet_engine::Brambolet_engine(Arguments &arguments_, std::ostream &log_, std::ostream &errors_)
    : arguments(arguments_), log(log_), errors(errors_) {
  // Decided once, here: without points the pointer stays null, and initialize takes its branch for
  // unrestricted runs.
  if (arguments.is_points_given()) points = std::make_unique<Soil_points>(&arguments.geocoordinates);
}

std::unique_ptr<Soil_provider> Brambolet_engine::new_survey_generator() {
  return std::make_unique<USDA_NRCS::STATSGO2_SSURGO::Soil_generator>(arguments.survey, arguments.inclusion,
                                                                      get_soil_database(), log, errors);
}

Brambolet_engine::~Brambolet_engine() = default;

bool Brambolet_engine::initialize() {
  // A bad table clears this flag but does not end the loop, so one run names every unreadable
  // table and still gathers the good ones.
  bool tables_read = true;
  for (const std::string &table_name : arguments.points_tables()) {
    // A named table that cannot be read (missing, no regular file, empty or
    // damaged) fails the run: its points would not limit the map units converted.
    if (!platform::os::is_regular_file(table_name)) {
      errors << "error: unable to read the dBase points table " << table_name << ": "
             << platform::os::last_failure().text << std::endl;
      tables_read = false;
      continue;
    }
    ORVEX::Data_source_dBase table(table_name, 1);
    table.field_names_end_at_comma = field_names_end_at_comma();
    if (!table.initialize() || !table.damage().empty()) {
      errors << "error: unable to read the dBase points table " << table_name << ": "
             << (table.damage().empty() ? std::string("empty, or no dBase table") : table.damage()) << std::endl;
      tables_read = false;
      continue;
    }
    bool has_MUKEY = false, has_POLY_ID = false;
    for (const auto &field : table.get_fields()) {
      has_MUKEY = has_MUKEY || field->name == "MUKEY" || field->name == "mukey";
      has_POLY_ID = has_POLY_ID || field->name == "POLY_ID";
    }
    if (has_MUKEY) providers.push_back(new_survey_generator());
    if (has_POLY_ID) providers.push_back(std::make_unique<CanSIS::NSDB::Soil_provider>(arguments.NSDB_folder));
    if (points) {
      uint32_t records = 0, valid = 0;
      points->load_from_data_source(table, records, valid);
    }
  }
  std::error_code ec;
  // Only when no table called for a provider does an existing survey folder bring in the survey
  // generator. The error code keeps a missing folder from throwing.
  if (providers.empty() && fs::is_directory(arguments.survey.tabular_folder, ec))
    providers.push_back(new_survey_generator());
  if (points) {
    load_points_of_arguments();
    auto it = points->iterator();
    for (ORVEX::Item *item = it->first(); item; item = it->next())
      if (const auto *point = dynamic_cast<const geodesy::Geocoordinate_item *>(item))
        arguments.include_map_unit(point->identifier);
  } else if (arguments.includes_every_map_unit()) {
    // Reached only without points. Keys such as "--MUKEY=7,8" have already filled the inclusion by
    // then, so the default test in includes_every_map_unit keeps "*" from widening it.
    arguments.include_map_unit("*");
  }
  return tables_read;
}

bool Brambolet_engine::process() {
  uint32_t produced = 0;
  // Summing runs every provider, even after an earlier one produced nothing; the result is false
  // only when the total is zero.
  for (const auto &provider : providers) produced += provider->process();
  return produced != 0;
}

}  // namespace VD
