/*
 * Handles the points options of a command line. expect_structure declares the options, initialize
 * sets up the search for points files, take_word picks up a cell size, and check runs on the
 * values so gathered: it looks for a missing geocoordinates file, reports absent points and splits
 * the UTM zone text. Both file searches rest on list_upwards, whose result is ordered so that its
 * last name is the nearest file. Messages and questions go through the stream pointers set in the
 * constructor.
 */
#include "geodesy/coordinates_arguments.h"

#include "geodesy/points_file_search.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <istream>
#include <ostream>

#include "orvex/OS/file_system_engine.h"
#include "orvex/OS/seclusion.h"
#include "orvex/container/bidirectional_list.h"
#include "platform/os/terminal.h"

#include "geodesy/global_verbosity.h"
#include "geodesy/points_file_search.h"
#include "orvex/command/arguments.h"
#include "orvex/command/text_helpers.h"
#include "orvex/parameters/data_record.h"
#include "orvex/string/string_conversion.h"

namespace geodesy {

namespace {

constexpr uint16_t long_text = 32767;

// Points tables: files, found from the start directory down.
ORVEX::OS::FS::Path_discovery_parameters &points_parameters() {
  // A single object created at the first call and shared by all Arguments; its pattern is joined
  // by those that initialize adds.
  static ORVEX::OS::FS::Path_discovery_parameters parameters{ORVEX::OS::FS::Path_discovery_parameters::kind_files,
                                                             0,
                                                             ORVEX::OS::FS::Path_discovery_parameters::flag_descend,
                                                             255,
                                                             0,
                                                             0xFFFFFFFF,
                                                             0,
                                                             "*.DBF"};
  return parameters;
}

}  // namespace

Coordinates::Arguments::Arguments(ORVEX::Data_record &record_)
    : record(record_),
      coordinates(false, true),
      search_log(&std::clog),
      question_out(&std::cout),
      answer_in(&std::cin) {}

Coordinates::Arguments::~Arguments() = default;

bool Coordinates::Arguments::has_coordinates() const {
  return (points && points->get_first()) || !coordinates.is_empty();
}

bool Coordinates::Arguments::expect_structure(bool) {
  // The chain stops at the first declaration that fails, so the options after it are not declared.
  const bool declared = record.expect_nat8("--precision_latitude", precision_latitude, 10) &&
                        record.expect_nat8("--precision_longitude", precision_longitude, 10) &&
                        record.expect_string("--ID", ID_field_name, long_text) &&
                        record.expect_string("--UTMzone", UTM_zone_text, long_text);
  if (!declared || !declares_point_file_options) return declared;
  return record.expect_float32("--anemometer", anemometer_height_m) &&
         record.expect_string("--VD_geocoordinates", geocoordinates_text, long_text);
}

bool Coordinates::Arguments::initialize() {
  // A repeated call must not set up and register a second discovery.
  if (points) return true;
  auto discovery = std::make_unique<ORVEX::OS::FS::Path_discovery_cowl>(points_parameters(), "points");
  if (accepts_text_points_files) discovery->ref_patterns().include_pattern_cstr("*.txt");
  discovery->ref_patterns().include_pattern_cstr("*.dat");
  discovery->ref_patterns().include_pattern_cstr("*.csv");
  // The plain pointer is taken before the move, because discovery is empty afterwards. The object
  // is then owned by global_arguments or, without one, by unregistered_points.
  points = discovery.get();
  if (ORVEX::global_arguments)
    ORVEX::global_arguments->add_path_discovery(std::move(discovery));
  else
    unregistered_points = std::move(discovery);
  return true;
}

bool Coordinates::Arguments::check() {
  bool result = true;
  // Coordinates given directly or through point files count as points too.
  const bool no_points = points && points->count() == 0 && coordinates.is_empty() && geocoordinates_text.empty();
  // A file name that does not exist as given is looked for by name; with neither a file name nor a
  // cell dimension, a file is searched for and chosen. The searches stand left of && so that they
  // run whatever result holds.
  if (searches_geocoordinates_file) {
    if (!geocoordinates_file.empty() && !ORVEX::OS::file_system_engine->exists_string(geocoordinates_file))
      result = search_by_name() && result;
    else if (geocoordinates_file.empty() && std::fabs(cell_dimension_km) <= 1e-8f)
      result = search_geocoordinates_file() && result;
  } else if (no_points && std::fabs(cell_dimension_km) <= 1e-7f) {
    ORVEX::errors_of(record) << "A points file or cell dimension must be specified" << std::endl;
    result = false;
  }
  if (refuse_short_UTM_zone && !UTM_zone_text.empty() && UTM_zone_text.size() < 4) {
    // Three digits of zone number and the hemisphere letter, as in 010N.
    ORVEX::errors_of(record) << "error: --UTMzone=" << UTM_zone_text
                             << " is too short: three digits and a hemisphere letter (010N)" << std::endl;
    result = false;
  } else if (!UTM_zone_text.empty()) {
    // 010N gives zone number 10 and letter N. A text of three characters or fewer, accepted when
    // short zones are not refused, leaves the letter at 0.
    UTM_zone_number = static_cast<int16_t>(ORVEX_str_to_int32(UTM_zone_text.substr(0, 3).c_str(), 10));
    UTM_zone_letter = UTM_zone_text.size() >= 4 ? UTM_zone_text[3] : 0;
  }
  return result;
}

bool Coordinates::Arguments::take_word(const std::string &word) {
  double kilometres = 0.0;
  // km must be tested before m, since every word with km also holds an m. The unit is cut off by
  // length: 5km gives 5 and 500m gives 0.5.
  if (word.find("km") != std::string::npos)
    kilometres = ORVEX::cstr_to_float64(word.substr(0, word.size() - 2).c_str());
  else if (word.find('m') != std::string::npos)
    kilometres = ORVEX::cstr_to_float64(word.substr(0, word.size() - 1).c_str()) * 0.001;
  else
    return false;
  // A word that reads as no positive size (a folder name holding "m")
  // leaves the cell dimension as it was.
  if (!(kilometres > 0.0)) return false;
  cell_dimension_km = static_cast<float>(kilometres);
  return true;
}

std::vector<std::string> Coordinates::Arguments::list_upwards(const std::string &pattern) const {
  std::vector<std::string> names;
  const ORVEX::OS::Entry_name_owned working = ORVEX::OS::file_system_engine->get_current_working_directory();
  // Without a working directory there is no place to start from, and the list stays empty.
  if (!working) return names;
  ORVEX::Bidirectional_list files(false, true);
  const ORVEX::Inclusion filter(pattern.c_str(), true);
  ORVEX::OS::file_system_engine->list_entry_names(*working, &files, nullptr, filter, ORVEX::OS::list_walk_up, 255,
                                                  search_stop.get());
  const auto items = files.iterator();
  for (ORVEX::Item *item = items->first(); item; item = items->next())
    if (const auto *name = dynamic_cast<const ORVEX::OS::Directory_entry_name *>(item))
      names.emplace_back(name->c_str());
  // Folder by folder, outermost first; the names of a folder in order.
  const auto depth = [](const std::string &path) { return std::count(path.begin(), path.end(), '/'); };
  std::stable_sort(names.begin(), names.end(), [&](const std::string &a, const std::string &b) {
    return depth(a) != depth(b) ? depth(a) < depth(b) : a < b;
  });
  return names;
}

// Replaces the given name with the nearest file of that name. When none is found the name stays as
// it was and the result is false.
bool Coordinates::Arguments::search_by_name() {
  const ORVEX::OS::Directory_entry_name_concrete named(geocoordinates_file);
  if (global_verbosity() != 0) *search_log << "searching for: " << geocoordinates_file << std::endl;
  std::wstring name_text;
  std::string name;
  // Only the name with its extension is searched for; a folder given with it is left out.
  ORVEX::append_wstring_to_string(named.append_name_with_extension_to(name_text), name);
  const std::vector<std::string> found = list_upwards(name);
  if (found.empty()) return false;
  geocoordinates_file = found.back();  // the nearest
  return true;
}

bool Coordinates::Arguments::search_geocoordinates_file() {
  // Without global arguments the tool counts as not quiet.
  const bool quiet = ORVEX::global_arguments && ORVEX::global_arguments->quiet;
  // Nobody can answer a redirected standard input.
  const bool can_ask = answer_in != &std::cin || platform::os::standard_input_is_terminal();
  Points_file_search search;
  search.find_named = [this](const std::string &name) {
    const std::vector<std::string> named = list_upwards(name);
    return named.empty() ? std::string() : named.back();  // the nearest
  };
  search.list_upwards = [this](const std::string &pattern) { return list_upwards(pattern); };
  // The callbacks refer to locals of this function, so they are valid only while it runs; search
  // is itself a local and does not outlive them.
  search.choose = [&](const std::vector<std::string> &found) -> std::optional<std::size_t> {
    for (;;) {
      if (global_verbosity() != 0 || !quiet) list_choices(found, *search_log);
      // Quiet mode asks nothing and takes the last entry. This needs at least one entry in found.
      if (quiet) return found.size() - 1;
      if (!can_ask) return std::nullopt;
      *question_out << "Enter file number (enter 0 if none of these)" << std::endl;
      long choice = 0;
      // The end of input, a word that is not a number, 0 and negative numbers all mean no choice.
      // A number above the list size asks again: with 3 files, 2 gives index 1 and 5 repeats the
      // question.
      if (!(*answer_in >> choice) || choice <= 0) return std::nullopt;
      if (choice >= 1 && choice <= static_cast<long>(found.size())) return static_cast<std::size_t>(choice - 1);
    }
  };
  geocoordinates_file = search.run(*search_log);
  return true;
}

}  // namespace geodesy
