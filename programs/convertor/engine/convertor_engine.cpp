/*
 * Turns the words of a command line into soil files and an exit status. The argument class sorts
 * each word into dBase tables, a points file, geocoordinates, options or a map unit pattern, then
 * completes and checks them once the words are read. The engine is built from those finished
 * arguments, since its constructor already reads the start folder and the dry run flag. It swaps
 * in its own points list and soil database, which gather points from several sources and count the
 * files stored. After processing, those counts decide whether the run succeeded.
 */
#include "programs/convertor/engine/convertor_engine.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "geodesy/points_file_search.h"
#include "orvex/OS/file_system_engine.h"
#include "orvex/OS/seclusion_arguments.h"
#include "orvex/command/argument_vector.h"
#include "orvex/command/command_options_data_source.h"
#include "orvex/container/bidirectional_list.h"
#include "orvex/dbase/data_source_dbase.h"
#include "orvex/string/ascii.h"
#include "orvex/string/string_conversion.h"
#include "platform/os/file_system.h"

namespace Verdano {

namespace fs = std::filesystem;

namespace {

constexpr uint16_t long_text = 32767;

// The extension keeps its dot and is only the last one: "a.b.dbf" gives ".dbf". A name that is
// nothing but ".dbf" has no extension, so it counts as neither a table nor a points file.
std::string extension_of(const std::string &name) { return fs::path(name).extension().string(); }

// Only all-capital or all-small extensions match: "Soil.Dbf" is no dBase table here.
bool is_dBase_name(const std::string &name) {
  const std::string extension = extension_of(name);
  return extension == ".DBF" || extension == ".dbf";
}

bool is_points_text_name(const std::string &name) {
  const std::string extension = extension_of(name);
  return extension == ".TXT" || extension == ".txt" || extension == ".DAT" || extension == ".dat";
}

// The files matching the pattern in the folder and each of its parents, the
// folder's own first.
std::vector<std::string> files_in_folder_and_parents(const std::string &folder, const std::string &pattern) {
  std::vector<std::string> files;
  auto &engine = ORVEX::OS::get_file_system_engine();
  const ORVEX::Inclusion filter(pattern.c_str(), false);
  // The climb ends at the root, which is its own parent, or at the first part of a relative path,
  // whose parent is empty: "a/b" is searched in "a/b" and "a", then stops. Without both tests the
  // loop would not end.
  for (fs::path at = fs::path(folder);; at = at.parent_path()) {
    ORVEX::Bidirectional_list found(false, true);
    engine.list_entry_names(ORVEX::OS::Directory_entry_name_concrete(at.string(), ORVEX::OS::entry_type_directory),
                            &found, nullptr, filter, 0, 0, nullptr);
    // Sorting happens within one folder, before its names are appended. One sort of the whole
    // result would lose the order from the nearest folder to the farthest.
    found.sort(ORVEX::Container::ascending);
    auto it = found.iterator();
    for (ORVEX::Item *item = it->first(); item; item = it->next())
      if (const auto *name = dynamic_cast<const ORVEX::OS::Directory_entry_name *>(item))
        files.emplace_back(name->c_str());
    if (at == at.parent_path() || at.parent_path().empty()) break;
  }
  return files;
}

}  // namespace

// ---- Arguments -----------------------------------------------------------------

Brambolet_engine::Arguments::Arguments(std::ostream &out_, std::ostream &log_) : out(out_), log(log_) {
  set_errors(log_);
  survey.declares_MUKEY = false;
  geocoordinates.refuse_short_UTM_zone = false;
}

bool Brambolet_engine::Arguments::expect_structure(bool for_write) {
  const bool common = ORVEX::Arguments::expect_structure(for_write);
  expect_string("--CanSIS_NSDB_SLC", NSDB_folder, 128);
  survey.expect_structure(*this, for_write);  // its declarations always count as made
  expect_string("--extent", geocoordinates.extent_text, long_text);
  return common;
}

// The order of the attempts decides what an ambiguous word means. The qualified call tries only
// the cell size rule, and the full geocoordinate rule waits until file names have had their turn.
// A word that starts with "-" or holds "=" is not tried as a file name. Whatever is left is
// offered as a map unit pattern; the result is then false even if the pattern is accepted, and
// chooses_map_units records that it was.
bool Brambolet_engine::Arguments::take_word(const std::string &word) {
  if (geocoordinates.geodesy::Coordinates::Arguments::take_word(word)) return true;  // a cell size
  if (ORVEX::Arguments::take_word(word)) return true;
  if (!word.empty() && word.front() != '-' && word.find('=') == std::string::npos &&
      take_file_name(ORVEX::OS::Directory_entry_name_concrete(word, ORVEX::OS::entry_type_file)))
    return true;
  // A geocoordinate word (the points options' own rule).
  if (geocoordinates.take_word(word)) return true;
  // The error code form keeps a word that is no usable path from throwing. An existing file only
  // causes the warning; the word still goes on to include_map_unit.
  std::error_code ec;
  if (fs::exists(word, ec))
    log << "warn: " << word
        << " is neither a dBase table (.DBF, .dbf) nor a points file (.TXT, .txt, .DAT, .dat): taken as a map "
           "unit pattern"
        << '\n';
  if (include_map_unit(word)) chooses_map_units = true;
  return false;
}

bool Brambolet_engine::Arguments::take_assignment(const std::string &key, const std::string &value) {
  if (key == "--precision_latitude" || key == "--precision_longitude") {
    (key == "--precision_latitude" ? geocoordinates.precision_latitude : geocoordinates.precision_longitude) =
        static_cast<uint8_t>(ORVEX_str_to_int32(value.c_str(), 10));
  } else if (key == "--ID") {
    geocoordinates.ID_field_name = value;
  } else if (key == "--UTMzone") {
    // The zone number in (at most) the first three characters, the letter
    // after it: 018T and 18T are zone 18, letter T.
    std::size_t digits = 0;
    while (digits < 3 && digits < value.size() && ORVEX::ascii::is_digit(value[digits])) ++digits;
    // The whole text is kept beside its parts. "18T" gives two digits, number 18 and letter T;
    // "18" leaves the letter 0, which marks that none was given.
    geocoordinates.UTM_zone_text = value;
    geocoordinates.UTM_zone_number = static_cast<int16_t>(ORVEX_str_to_int32(value.substr(0, digits).c_str(), 10));
    geocoordinates.UTM_zone_letter = digits < value.size() ? value[digits] : 0;
  } else if (key == "--VD_geocoordinates") {
    geocoordinates.geocoordinates_text = value;
  } else {
    return ORVEX::Arguments::take_assignment(key, value);
  }
  return true;
}

bool Brambolet_engine::Arguments::take_option_name(const std::string &name) {
  if (name == "seclusions") {
    // The files are loaded as soon as the word is read, through a temporary object built on
    // inclusion, so the effect stays in inclusion after the temporary is gone.
    ORVEX::Seclusion::Arguments(inclusion).load_accessible_seclusion_files();
    return true;
  }
  if (name == "trial") {  // the help page's name of the dry run
    dry_run = true;
    return true;
  }
  return ORVEX::Arguments::take_option_name(name);
}

// Tables add up, while a later points file replaces an earlier one. A table is accepted by its
// extension alone, even if it does not exist; a text file must exist as a regular file, otherwise
// the base method gets the name. Only names taken here raise recognized_word_count in this method.
bool Brambolet_engine::Arguments::take_file_name(const ORVEX::OS::Directory_entry_name &name) {
  const std::string text = name.c_str();
  std::error_code ec;
  if (is_dBase_name(text)) {
    dBase_tables.push_back(text);
  } else if (is_points_text_name(text) && fs::is_regular_file(text, ec)) {
    points_file = text;
  } else {
    return ORVEX::Arguments::take_file_name(name);
  }
  ++recognized_word_count;
  return true;
}

bool Brambolet_engine::Arguments::is_points_given() const {
  return !points_file.empty() || !geocoordinates.coordinates.is_empty();
}

std::string Brambolet_engine::Arguments::find_upward(const std::string &name) const {
  // Any folder in the name is dropped: "maps/points.txt" is looked for as "points.txt", from the
  // start folder upwards. An empty result means not found.
  const std::string file = fs::path(name).filename().string();
  if (file.empty()) return {};
  const auto found = ORVEX::OS::get_file_system_engine().find_in_directory_or_ancestors(
      ORVEX::OS::Directory_entry_name_concrete(file).w_str(), start_directory, 0x08);
  return found ? std::string(found->c_str()) : std::string();
}

// Supplies the search with its three callbacks and stores its choice in points_file, which may end
// up empty. The result is true either way, so callers must look at points_file to learn whether
// something was found.
bool Brambolet_engine::Arguments::search_optional_points_file() {
  geodesy::Points_file_search search;
  search.find_named = [this](const std::string &name) { return find_upward(name); };
  search.list_upwards = [this](const std::string &pattern) {
    return files_in_folder_and_parents(start_directory.c_str(), pattern);
  };
  search.choose = [this](const std::vector<std::string> &files) -> std::optional<std::size_t> {
    for (;;) {
      if (!quiet || verbosity != 0) geodesy::list_choices(files, log);
      // A quiet run cannot ask, so it takes the last file of the list, which therefore must not be
      // empty. With a verbosity other than 0 the list is still logged.
      if (quiet) return files.size() - 1;
      // The list goes to log and the question to out; flushing first puts the list ahead of the
      // question.
      log.flush();
      out << "Enter file number (enter 0 if none of these)" << std::endl;
      long long answer = 0;
      // The end of input, or an answer that is no number, chooses none.
      if (!(std::cin >> answer) || answer <= 0) return std::nullopt;
      // Answers count from 1 and the result from 0: with three files, 2 gives index 1, while 4
      // shows the list and asks again.
      if (answer <= static_cast<long long>(files.size())) return static_cast<std::size_t>(answer - 1);
    }
  };
  points_file = search.run(log);
  return true;
}

bool Brambolet_engine::Arguments::get_end() {
  const bool common = ORVEX::Arguments::get_end();
  // Leaving here also keeps a help request from starting the points file search, which may wait
  // for an answer.
  if (help) return valid = common;  // the help page is all the run does
  const std::string program_folder = program_file ? fs::path(program_file->c_str()).parent_path().string() : "";
  survey.get_end(program_folder);
  // A dry run writes nothing, not even the key indexes: they are kept in memory.
  if (dry_run) survey.index_folder.clear();
  // A cell size asks for a grid, so the search runs only when the size is practically zero and no
  // points file was named. The small tolerance stands in for an exact comparison of floats.
  if (points_file.empty() && std::fabs(geocoordinates.cell_dimension_km) <= 0.00000001f) search_optional_points_file();
  bool extent_read = true;
  if (!geocoordinates.extent_text.empty() && !geocoordinates.extent.set_from_text(geocoordinates.extent_text)) {
    log << "error: --extent=" << geocoordinates.extent_text
        << " is not two geocoordinates joined by \"_\" (for example 46.5N117.5W_46.0N117.0W)" << std::endl;
    extent_read = false;
  }
  // A bad extent does not stop the method early, so the rest is still completed; it makes valid
  // false, which convertor::run turns into exit status 1.
  valid = common && extent_read;
  return valid;
}

// ---- Soil points ---------------------------------------------------------------

Brambolet_engine::Soil_points::Soil_points(Brambolet_engine::Arguments &arguments_)
    : VD::Soil_points(&arguments_.geocoordinates), convertor_arguments(arguments_) {}

// Gathers points from up to three sources: the coordinates of the command line, a grid over the
// extent, and the points file. The returned total counts the grid and the file, not the
// transferred coordinates. The closing warning therefore appears only if the grid added nothing
// either.
uint32_t Brambolet_engine::Soil_points::load_for_arguments() {
  geodesy::Geocoordinates::Arguments &points_arguments = convertor_arguments.geocoordinates;
  transfer_all_from(points_arguments.coordinates, 0);
  uint32_t total = 0;
  bool grid_composed = false;
  // A grid needs both a cell size above 0.000001 km, which is one millimetre, and an extent;
  // either one alone composes nothing.
  if (points_arguments.cell_dimension_km > 0.000001f && points_arguments.extent.has_points()) {
    if (convertor_arguments.is_verbose(3))
      convertor_arguments.log << "info: composing grid for specified extent." << '\n'
                              << "assume: points are at grid cell centroid." << '\n';
    total += compose_grid(points_arguments.extent, geodesy::Cell_dimension{points_arguments.cell_dimension_km, true});
    grid_composed = true;
  }
  const std::string &file_name = convertor_arguments.points_file;
  if (file_name.empty()) return total;
  if (grid_composed) {
    convertor_arguments.log
        << "warn: both grid extent and grid table filename were specified on the command line, this is not an "
           "error but may result in duplicate and/or inconsistent points if the total extent overlaps."
        << '\n'
        << "file: " << file_name << '\n'
        << "conceptual: cells in close proximity could be culled (ask the suite's maintainers for this feature)" << '\n'
        << "prompt: use also the table file (Y/N) ?" << std::endl;
    std::string answer = "n";
    if (!(std::cin >> answer)) answer = "n";  // the end of input answers no
    // Only the first letter counts, so "yes" and "Y" both accept the file. Any other answer keeps
    // the grid points and returns their count.
    if (answer.empty() || (answer.front() != 'Y' && answer.front() != 'y')) return total;
  }
  total += is_dBase_name(file_name) ? load_dBase_file(file_name) : load_text_file(file_name);
  if (total == 0)
    convertor_arguments.log << "warn: no points loaded from geocoordinate file" << '\n'
                            << " user: make sure geocoordinates exist in the file in the prescribed column(s): " << '\n'
                            << file_name << '\n';
  return total;
}

uint32_t Brambolet_engine::Soil_points::load_text_file(const std::string &file_name) {
  std::error_code ec;
  std::ifstream file;
  if (fs::is_regular_file(file_name, ec)) file.open(file_name, std::ios::binary);
  if (!file.is_open()) {
    convertor_arguments.log << "error: unable to find open: " << file_name << std::endl;
    return 0;
  }
  std::string header;
  // The first line is dropped unread as the header, so a file that starts directly with data loses
  // its first point.
  std::getline(file, header);
  uint32_t taken = 0;
  long long identifier = 0;
  // Each record is an identifier, a latitude and a longitude separated by white space, as in "1
  // 46.5 -117.5". With commas between them, reading stops at the first comma. The identifier must
  // be present but is not stored in the point.
  float latitude = 0.0f, longitude = 0.0f;
  // A value that cannot be read (or the end of the file) ends the loading.
  while (file >> identifier >> latitude >> longitude) {
    std::unique_ptr<geodesy::Geocoordinate_item> point = new_item();
    Geocoordinate &geocoordinate = point->provide_geocoordinate();
    geocoordinate.set_latitude_dec_deg(latitude);
    geocoordinate.set_longitude_dec_deg(longitude);
    // An invalid position is skipped without being counted, and its unique_ptr frees the item.
    // Only a valid one is released to the list.
    if (!geocoordinate.is_valid()) continue;
    append(point.release());
    ++taken;
  }
  return taken;
}

uint32_t Brambolet_engine::Soil_points::load_dBase_file(const std::string &file_name) {
  if (convertor_arguments.verbosity > 2)
    convertor_arguments.log << "info: loading geocoordinates from " << '\n' << file_name << '\n';
  ORVEX::Data_source_dBase table(file_name, 1);
  table.field_names_end_at_comma = false;
  if (!table.initialize() || !table.damage().empty()) {
    std::ostream &log = convertor_arguments.log;
    log << "error: unable to read the dBase points table (missing, empty or damaged): " << file_name;
    if (!table.damage().empty()) log << ": " << table.damage();
    log << std::endl;
    // A return of 0 could also mean a table without usable points. This flag tells the two apart
    // and makes the engine's initialize fail.
    unreadable = true;
    return 0;
  }
  uint32_t records = 0, valid = 0;
  return load_from_data_source(table, records, valid);
}

// ---- Survey generator ----------------------------------------------------------

void Brambolet_engine::Survey_soil_generator::complete(USDA_NRCS::STATSGO2_SSURGO::Component_composition &component) {
  USDA_NRCS::STATSGO2_SSURGO::Soil_generator::complete(component);
  // Runs after the base has completed the component, and copies its percentage into the soil
  // parameters so that it travels with them.
  component.soil_parameters.survey_support.component_percentage = component.percent;
}

// ---- Soil files ----------------------------------------------------------------

Brambolet_engine::Soil_files::Soil_files(std::string folder, bool dry_run_, std::ostream &log_)
    : Verdano::Soil_database(std::move(folder), log_, "sil"), dry_run(dry_run_), log(log_) {}

// Stores one soil and counts it in written, which convertor::run later checks. A dry run logs and
// counts the file instead of storing it, so a dry run that would write three files also ends with
// success. A name that is not a plain file name is refused there and not counted.
bool Brambolet_engine::Soil_files::set_soil(const std::string &soil_name, Soil_parameters_class_common &soil) {
  if (dry_run) {
    if (!VD::is_plain_file_name(soil_name)) return false;
    log << "dry run: would write " << file_for(soil_name) << '\n';
    ++written;
    return true;
  }
  // Set on the caller's object before storing, and it stays set afterwards.
  soil.soil_database_convertor_layout = true;
  const bool stored = Verdano::Soil_database::set_soil(soil_name, soil);
  if (stored) ++written;
  return stored;
}

// ---- Engine --------------------------------------------------------------------

Brambolet_engine::Brambolet_engine(Arguments &arguments_, std::ostream &log_)
    : VD::Brambolet_engine(arguments_, log_, log_),
      soil_database(arguments_.start_directory.c_str(), arguments_.dry_run, log_) {
  // Replaces the base's points list with this class's own, and only if the base made one. The
  // static_casts in initialize and load_points_of_arguments rely on this exchange.
  if (points) points = std::make_unique<Soil_points>(arguments_);
}

bool Brambolet_engine::initialize() {
  const bool base = VD::Brambolet_engine::initialize();
  // The flag is looked at only after the base's initialize has succeeded, and only if there is a
  // points list.
  return base && !(points && static_cast<Soil_points &>(*points).unreadable);
}

std::unique_ptr<VD::Soil_provider> Brambolet_engine::new_survey_generator() {
  return std::make_unique<Survey_soil_generator>(arguments.survey, arguments.inclusion, get_soil_database(), log,
                                                 errors);
}

uint32_t Brambolet_engine::load_points_of_arguments() {
  // Needs a points list: unlike initialize, it does not test for one.
  return static_cast<Soil_points &>(*points).load_for_arguments();
}

}  // namespace Verdano

// Returns 0 for success or a help request and 1 for each failure reported here. The checks follow
// the order of the work: arguments, tables, soil sources, then the files stored.
int convertor::run(const std::vector<std::string> &words, std::ostream &out, std::ostream &log) {
  Verdano::Brambolet_engine::Arguments arguments(out, log);
  // The global pointer refers to a local object, so it may be used only while this function runs.
  ORVEX::global_arguments = &arguments;
  arguments.prepare();
  // The program as it was started: the survey's shortcut file lies beside it.
  ORVEX::Argument_vector command_line(platform::os::started_path(), words);
  ORVEX::Command_options_data_source source(command_line.argc(), command_line.argv());
  source.get(arguments);
  // Tested before help, so a help request ends with 0 only if the common arguments were also
  // accepted.
  if (!arguments.valid) {
    log << "error: the command line is not complete (see the messages above)" << std::endl;
    return 1;
  }
  if (arguments.help) return 0;
  Verdano::Brambolet_engine engine(arguments, log);
  if (!engine.initialize()) {
    log.flush();
    log << "error: a dBase table could not be read (see the messages above); nothing was converted" << std::endl;
    return 1;
  }
  if (engine.get_providers().empty()) {
    log.flush();
    log << "error: no soil source: name a dBase table with a MUKEY or POLY_ID field, or the folder of the "
           "survey's tabular tables with --tabular=<folder>"
        << std::endl;
    return 1;
  }
  engine.process();
  log.flush();
  // Checked before written, so one file that could not be stored fails the run even if all others
  // were.
  if (const unsigned unwritten = engine.get_soil_database_object().unwritten; unwritten > 0) {
    log << "error: " << unwritten << " soil file" << (unwritten == 1 ? "" : "s")
        << " could not be written (named above)" << std::endl;
    return 1;
  }
  if (engine.get_soil_database_object().written == 0) {
    log << "error: no soil file was written (no map unit of the sources had a predominant component)" << std::endl;
    return 1;
  }
  return 0;
}
