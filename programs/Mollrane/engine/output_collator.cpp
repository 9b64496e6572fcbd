/*
 * Walks a scenario tree depth first and exports the databases of one name into a single table. The
 * base class does the walk: it keeps the folder names on a stack of level values and either hands
 * a folder's database to collate_database() or goes down into the subfolders. The derived class
 * does the export and fills the level columns from that stack. Call initialize() first, then
 * collate() on the start folder, then finish_table(), since close_target() does nothing until
 * then. The columns are settled before the first export, by a description or by the first database
 * read.
 */
#include "programs/Mollrane/engine/output_collator.h"
#include "orvex/units/units_codes.h"
#include "platform/os/file_system.h"

#include <algorithm>
#include <ostream>
#include <system_error>

#include "orvex/command/text_helpers.h"
#include "orvex/container/text_list.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/string/ascii.h"
#include "orvex/tabular/tabular_codes.h"
#include "programs/Mollrane/engine/arguments_collator.h"
#include "zeb/library/database_file_check.h"
#include "zeb/library/record_base.h"

namespace ZEB {

namespace fs = std::filesystem;

namespace {

using ORVEX::Data_type_clad;

// A string column with this code is left to the convertor by export_column_value(), even when its
// caption equals a level caption.
constexpr std::uint32_t model_text_variable = 0x80210000;

// The order of the table built from this type is the order of the default columns. definition_of()
// also looks codes up in it for a description and units when no stored definition fits.
struct Standard_variable {
  std::uint32_t code;
  const char *description;
  std::uint32_t preferred_units;
};

// The weather variables collated when a database defines none.
constexpr Standard_variable standard_weather[] = {
    {0x05820001, "precipitation", 0x00002043},
    {0x02870001, "temperature max", 0x00000100},
    {0x03870001, "temperature min", 0x00000100},
    {0x02830001, "humidity relative max", 0x00000003},
    {0x03830001, "humidity relative min", 0x00000003},
    {0x05860201, "irradiance solar", 0x28804C06},
    {0x01A20001, "windspeed", 0x16802000},
};

bool is_fixed(const KD_tabular_file_format &format) {
  return format.detail_lines.tabulation.is(ORVEX::Tabulation_clad::fixed);
}

// Appends at the end, so the order of calls is the order of the columns. The width applies to
// fixed tabulation only; in other formats the argument is ignored. The returned pointer lets the
// caller fill in units, precision or variable code after the column is in the list.
KD_tabular_file_format::Column *append_column(KD_tabular_file_format &format, const std::string &caption,
                                              std::int32_t data_type, std::uint16_t fixed_width) {
  auto *column = new KD_tabular_file_format::Column;
  column->caption = caption;
  column->data_type.set_int32(data_type);
  if (is_fixed(format)) column->width = fixed_width;
  format.columns.append(column);
  return column;
}

// The file of the name in the folder: the exact name, else one that differs
// only in letter case; the subfolders, by name.
struct Folder_listing {
  std::optional<fs::path> database;
  // An entry of the name that is no regular file (a folder, a FIFO).
  std::optional<fs::path> unreadable;
  std::vector<fs::path> folders;
};

// A folder that cannot be opened or read to its end gives what was found so far, without a
// message, because the loop stops on the error code instead of throwing.
Folder_listing list_folder(const fs::path &folder, const std::string &file_name) {
  Folder_listing listing;
  std::optional<fs::path> other_case;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    std::error_code kind_error;
    const bool named = ORVEX::ascii::to_lower(name) == ORVEX::ascii::to_lower(file_name);
    // Links are followed here, so a link to a regular file counts as the database, while a folder
    // called daily.ZEB lands in unreadable and is not walked as a subfolder. An exact name
    // replaces an entry that differs in letter case.
    if (named && !entry->is_regular_file(kind_error)) {
      if (!listing.unreadable || name == file_name) listing.unreadable = entry->path();
    } else if (entry->is_directory(kind_error)) {
      listing.folders.push_back(entry->path());
    } else if (entry->is_regular_file(kind_error)) {
      if (name == file_name)
        listing.database = entry->path();
      else if (!other_case && ORVEX::ascii::to_lower(name) == ORVEX::ascii::to_lower(file_name))
        other_case = entry->path();
    }
  }
  // The other spelling counts only when no exact match turned up: with daily.zeb and daily.ZEB
  // side by side, a search for daily.ZEB takes the second whatever order the directory gives them
  // in.
  if (!listing.database) listing.database = other_case;
  // Directory order is unspecified; sorting makes the row order, and the choice of the first
  // database that gives the columns, repeatable.
  std::sort(listing.folders.begin(), listing.folders.end());
  return listing;
}

// Whether a subfolder is a scenario tree's link to the project's databases,
// as the scenario generator writes them at the tree's root ("Database",
// "Database_2", …): their databases are inputs of the scenarios, not runs.
// Other links to folders are walked: a tree may link scenario folders.
bool is_link_to_databases(const fs::path &folder) {
  std::error_code error;
  // symlink_status() looks at the link itself; status() would follow it and never report a
  // symlink.
  if (!fs::is_symlink(fs::symlink_status(folder, error))) return false;
  const std::string name = folder.filename().string();
  if (name == "Database") return true;
  // "Database_" has 9 characters. The min() keeps substr() from throwing on shorter names:
  // "Database_2" leaves "2" and is a match, while "Database_" leaves nothing and is not.
  const std::string_view number = std::string_view(name).substr(std::min<std::size_t>(name.size(), 9));
  return name.starts_with("Database_") && !number.empty() &&
         std::all_of(number.begin(), number.end(), [](char c) { return ORVEX::ascii::is_digit(c); });
}

}  // namespace

// ---- Output_collator_abstract -------------------------------------------------------

Output_collator_abstract::Output_collator_abstract(Arguments_collator &arguments_, std::string database_name_,
                                                   const ORVEX::Text_list &level_captions_,
                                                   const ORVEX::Exclusion &exclusion_, std::ostream &log_,
                                                   std::ostream &errors_)
    : collator_arguments(arguments_),
      database_name(std::move(database_name_)),
      level_captions(ORVEX::texts_of(level_captions_)),
      exclusion(exclusion_),
      kind(kind_of(database_name)),
      log_out(log_),
      errors_out(errors_) {}

Output_collator_abstract::~Output_collator_abstract() = default;

// The tests run in sequence without else, so "season_daily" is first season and then daily. The
// search is case-sensitive and looks anywhere in the name.
std::int32_t Output_collator_abstract::kind_of(const std::string &name) {
  std::int32_t found = other;
  const auto holds = [&name](const char *word) { return name.find(word) != std::string::npos; };
  if (holds("annual")) found = annual;
  if (holds("season") || holds("seasonal")) found = season;
  if (holds("harvest")) found = harvest;
  if (holds("daily") || holds("journal")) found = daily;
  if (holds("continual")) found = continual;
  return found;
}

std::string Output_collator_abstract::database_file_name(const std::string &name) {
  // Any extension counts, not just ZEB: "daily" becomes "daily.ZEB", but "daily.zeb.bak" stays as
  // it is.
  return fs::path(name).has_extension() ? name : name + ".ZEB";
}

std::int32_t Output_collator_abstract::collate(const fs::path &folder, std::vector<std::string> &values, bool top) {
  // A path that ends in a separator has an empty filename, so the name comes from its parent path.
  const fs::path named = folder.filename().empty() ? folder.parent_path().filename() : folder.filename();
  const std::string stem = named.stem().string();
  // This return comes before the push below, so the stack stays balanced. Comparing the stem means
  // that "Output.1" is treated like "Output".
  if (stem == "Comparision") return 0;
  const bool output_folder = stem == "Output";
  if (collator_arguments.is_verbose(3) && !output_folder) log_out << "subscenario: " << folder.string() << std::endl;
  const bool adds_level = !top && !output_folder;
  // For z/r/Output/daily.ZEB under the start folder the stack is {z, r} at export. The push is
  // undone at the end of the call, so sibling folders start from the same stack.
  if (adds_level) values.push_back(named.string());
  level_values = &values;
  const Folder_listing listing = list_folder(folder, database_file_name(database_name));
  // A folder with an entry of the wanted name ends the descent: its subfolders are walked only
  // when neither a database nor an unreadable entry was found.
  if (listing.database) {
    const std::string file = listing.database->string();
    if (collator_arguments.is_verbose(2)) log_out << "ZEB file:" << file << std::endl;
    auto database = std::make_unique<Database_file_indexed>(file.c_str(), Read_mode(ORVEX::binary_mode_read), false);
    // An empty file is an error and counts in unread. The two failures tested after it, in
    // initialize() and beginning_fault(), give a warning and leave the count alone.
    if (platform::os::file_size(file).value_or(0) == 0) {
      errors_out << "error: cannot read the database " << file << ": it is empty" << std::endl;
      ++unread;
    } else if (!database->initialize()) {
      errors_out << "warning: cannot read the database " << file << "; it is not collated." << std::endl;
    } else if (const std::optional<std::string> fault = ZEB::beginning_fault(*database)) {
      // Records that do not follow a beginning-of-file record are no database.
      errors_out << "warning: cannot read the database " << file << ": " << *fault << "; it is not collated."
                 << std::endl;
    } else {
      // The depth of this first database decides how many level columns the default layout gets;
      // deeper databases met later add no columns.
      if (!format_established) format_established = build_default_format(values.size(), *database);
      total += collate_database(database, format_established);
    }
    level_values = nullptr;
  } else if (listing.unreadable) {
    // The result is dropped on purpose: the call is made so that last_failure() has the reason for
    // this entry when the message is written.
    platform::os::is_regular_file(listing.unreadable->string());
    errors_out << "error: cannot read the database " << listing.unreadable->string() << ": "
               << platform::os::last_failure().text << std::endl;
    ++unread;
  } else {
    std::error_code error;
    // Canonical paths let a link be compared with the folder it leads to. Only the folders on the
    // current path are held, so start/a/loop pointing to start is skipped, while a folder reached
    // through two separate branches is walked in each.
    walked.push_back(fs::canonical(folder, error));
    for (const fs::path &below : listing.folders) {
      if (!exclusion.lets_pass(below.filename().string())) continue;
      if (is_link_to_databases(below)) continue;
      if (std::find(walked.begin(), walked.end(), fs::canonical(below, error)) != walked.end()) continue;
      // This is a virtual call, so an overriding collate() runs again for every subfolder. The
      // result is ignored because total already accumulates across the whole walk.
      collate(below, values, false);
    }
    walked.pop_back();
  }
  if (adds_level) values.pop_back();
  return total;
}

// Looks first in the definitions cloned from the database that gave the columns, then in those
// made here earlier, and makes a new one if both fail. The vectors hold pointers, so a returned
// reference survives later additions; clearing database_definitions ends those taken from it.
const Variable_format_abstract &Output_collator_abstract::definition_of(std::uint32_t code, Database_file_indexed &) {
  for (const auto &definition : database_definitions)
    if (definition->is_variable(code)) return *definition;
  for (const auto &definition : built_in_definitions)
    if (definition->is_variable(code)) return *definition;
  const Standard_variable *standard = nullptr;
  for (const Standard_variable &variable : standard_weather)
    if (variable.code == code) standard = &variable;
  built_in_definitions.push_back(std::make_unique<Variable_format_0>(code, standard ? standard->preferred_units : 0,
                                                                     -99999.0f, 99999.0f, -9999.0f, 9999.0f,
                                                                     standard ? standard->description : "", "X"));
  return *built_in_definitions.back();
}

// Makes the date column, then the variable columns, then the level columns. With no definitions in
// the database and one level, that is 1 + 7 + 1 = 9 columns, except for harvest, which gets two
// fixed variable columns instead.
bool Output_collator_abstract::build_default_format(std::size_t level_count, Database_file_indexed &database) {
  KD_tabular_file_format &format = get_format();
  const bool annual_table = kind == annual;
  if (collator_arguments.is_verbose(3)) log_out << "Identifying columns" << std::endl;
  // Columns that already exist, such as those of a description, are kept untouched.
  if (format.columns.count() > 0) return true;

  KD_tabular_file_format::Column *date = append_column(format, annual_table ? "year" : "YYYY-MM-DD(DOY)",
                                                       annual_table ? Data_type_clad::int16 : Data_type_clad::date, 10);
  date->timestamp = true;
  date->units.set_int32(static_cast<std::int32_t>(annual_table ? ORVEX::units_code::year : ORVEX::units_code::date));
  date->units_caption = annual_table ? "YYYY" : "YYYY-MM-DD(DOY)";

  // The variables the database defines, each once, in the order of the file.
  std::vector<std::uint32_t> codes;
  database_definitions.clear();
  // The scan must cover the whole file, so it starts from the beginning wherever earlier reads
  // left the position.
  database.goto_BOF();
  while (Record_base *record = database.goto_next()) {
    const Variable_format_abstract *definition = nullptr;
    if (const auto *plain = dynamic_cast<const Variable_definition_format_0_record *>(record))
      definition = &plain->definition;
    else if (const auto *ontological = dynamic_cast<const Variable_definition_format_ontological_record *>(record))
      definition = &ontological->definition;
    // When a variable is defined more than once, the first definition in the file wins.
    if (!definition || std::find(codes.begin(), codes.end(), definition->get_variable_code()) != codes.end()) continue;
    codes.push_back(definition->get_variable_code());
    // Cloned because the record belongs to the database, which is closed after its export, while
    // the definitions are kept in the collator.
    database_definitions.emplace_back(static_cast<Variable_format_abstract *>(definition->clone()));
  }
  if (codes.empty())
    for (const Standard_variable &variable : standard_weather) codes.push_back(variable.code);
  if (collator_arguments.is_verbose(3)) log_out << "variable count = " << codes.size() << std::endl;

  if (kind == harvest) {
    for (int k = 0; k < 2; ++k) append_column(format, "variable", Data_type_clad::string, 100);
  } else {
    for (const std::uint32_t code : codes) {
      const Variable_format_abstract &definition = definition_of(code, database);
      const std::string &description = definition.get_definition_text();
      if (collator_arguments.is_verbose(3)) log_out << description << std::endl;
      KD_tabular_file_format::Column *column = append_column(format, description, Data_type_clad::float32, 30);
      column->name = description;
      column->name_short = description;
      column->precision = 6;
      // Ties the column to its variable; the harvest columns above are left without a code.
      column->variable_code = definition.get_variable_code();
      column->units.set_int32(static_cast<std::int32_t>(definition.get_preferred_units_code()));
    }
  }
  // Levels without a caption still get a column, with an empty caption. Captions beyond the level
  // count get none.
  for (std::size_t level = 0; level < level_count; ++level)
    append_column(format, level < level_captions.size() ? level_captions[level] : std::string(), Data_type_clad::string,
                  12);
  return true;
}

// ---- Output_collator_2014 --------------------------------------------------------------

Output_collator_2014::Output_collator_2014(Arguments_collator &arguments_, const std::string &database_name_,
                                           const ORVEX::Text_list &level_captions_, const ORVEX::Exclusion &exclusion_,
                                           const std::string &format_file, std::ostream &log_, std::ostream &errors_)
    : Output_collator_abstract(arguments_, database_name_, level_captions_, exclusion_, log_, errors_),
      Falvenor_convertor(convertor_arguments, errors_, log_) {
  // convertor_arguments lives in the first base class, so it is constructed before the convertor
  // that receives it. These values are set after that, and before initialize() uses them.
  convertor_arguments.verbosity = arguments_.verbosity;
  convertor_arguments.quiet = true;
  convertor_arguments.format_file_word = format_file;
  report_inherited_files = true;
}

Output_collator_2014::~Output_collator_2014() = default;

bool Output_collator_2014::initialize() {
  convertor_arguments.operation = "export";
  TDF.reset();  // the layouts' defaults
  // Without a description the first database gives the columns: nothing to
  // warn about yet.
  if (convertor_arguments.format_file_word.empty()) return true;
  const std::uint16_t loaded = load_format();
  // A description that loads but has no columns leaves this false, so the first database still
  // supplies the default ones.
  format_established = TDF.columns.count() > 0;
  if (format_established) append_level_columns();
  return loaded != 0;
}

void Output_collator_2014::append_level_columns() {
  // Without a column of each level the rows of different scenarios could not
  // be told apart: a caption that no column of the description carries gets
  // its own string column after the description's.
  for (const std::string &caption : level_captions) {
    bool carried = false;
    ORVEX::for_each_item(TDF.columns, [&](ORVEX::Item *item) {
      const auto *column = dynamic_cast<const KD_tabular_file_format::Column *>(item);
      // Columns appended in earlier rounds are searched too, so a caption given twice gets one
      // column. With columns year, doy, tmax, run and captions zone, run, only zone is added, at
      // the end.
      carried = carried || (column && column->caption == caption);
    });
    if (!carried) append_column(TDF, caption, Data_type_clad::string, 12);
  }
}

std::int32_t Output_collator_2014::collate(const fs::path &folder, std::vector<std::string> &values, bool top) {
  std::int16_t year = 0;
  // Reached for each folder of the walk, not just the start folder, since the base class recurses
  // through the virtual function. Without an open target nothing below the folder is visited.
  if (!open_tabular_file(year)) return 0;
  return Output_collator_abstract::collate(folder, values, top);
}

std::int32_t Output_collator_2014::collate_database(std::unique_ptr<Database_file_indexed> &database, bool) {
  // The convertor's steps work on target_database, so ownership moves there for the export. The
  // columns and the period have to be set before the tuples are extracted and written.
  target_database = std::move(database);
  setup_export_columns();
  double first = no_earliest_date_time, last = no_latest_date_time;
  const bool any = widen_to_coverage(*target_database, first, last);
  set_export_period(any, first, last);
  Tuple_index index;
  const bool tuplized = tuplize_database(index);
  // Emptied for each database so that rows, which adds the size of this list, counts the current
  // one alone.
  tuples.clear();
  extract_tuples(index);
  rows += static_cast<std::uint32_t>(tuples.size());
  export_tuples();
  database = std::move(target_database);
  // Destroys the database as soon as its rows are out, so a large tree does not keep all its
  // databases open; the caller's pointer is null afterwards.
  database.reset();
  return tuplized ? 1 : 0;
}

bool Output_collator_2014::export_column_value(double time_stamp, std::optional<float> value, std::size_t index,
                                               Export_column &column) {
  const KD_tabular_file_format::Column &tdf = column.tdf_column;
  if (tdf.data_type.get_int32() != Data_type_clad::string || tdf.variable_code == model_text_variable)
    return Falvenor_convertor::export_column_value(time_stamp, value, index, column);
  // Matched by caption, not position, so a description may put its level columns in any order.
  // When two captions are equal, the first one's level is used.
  for (std::size_t i = 0; i < level_captions.size(); ++i) {
    if (level_captions[i] != tdf.caption) continue;
    // A database may lie less deep than the captions go, hence the check on the size.
    if (level_values && i < level_values->size()) column.text = (*level_values)[i];
    column.field = 1;
    return true;
  }
  return Falvenor_convertor::export_column_value(time_stamp, value, index, column);
}

// Reports success without closing while the walk is running, because closing after one database
// would end the table before the next is added.
bool Output_collator_2014::close_target() { return finishing ? Falvenor_convertor::close_target() : true; }

bool Output_collator_2014::finish_table() {
  if (!tabular_file) return true;
  // The flag is raised just for this one call, which is what lets close_target() through to the
  // convertor.
  finishing = true;
  const bool closed = close_target();
  finishing = false;
  return closed;
}

}  // namespace ZEB
