#include "convert/convertor_arguments.h"

#include "convert/convert_response_data_record.h"
#include "orvex/OS/file_extension.h"
#include "orvex/command/text_helpers.h"
#include "orvex/string/ascii.h"
#include "platform/os/file_system.h"

namespace ZEB {

namespace {

using ORVEX::OS::FS::Path_discovery_cowl;
using ORVEX::OS::FS::Path_discovery_parameters;

// The name part of a path (after the last slash or backslash) without its extension.
std::string stem_of(const std::string &path) {
  const std::size_t folder_end = path.find_last_of("/\\");
  std::string name = folder_end == std::string::npos ? path : path.substr(folder_end + 1);
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot != 0) name.resize(dot);
  return name;
}

// The names of a comma-separated list, blanks around them dropped.
std::vector<std::string> listed_names(const std::string &list) {
  std::vector<std::string> names;
  for (const std::string &listed : ORVEX::split_text(list, ','))
    if (std::string name(ORVEX::ascii::trimmed(listed)); !name.empty()) names.push_back(std::move(name));
  return names;
}

// The file a discovery's keys name: its "_filename", else the first of its "_filenames".
std::string named_by_keys(const Path_discovery_cowl &discovery) {
  if (!discovery.filename.empty()) return discovery.filename;
  const std::vector<std::string> names = listed_names(discovery.filenames);
  return names.empty() ? std::string() : names.front();
}

// Files of the working folder alone, of the pattern (none: nothing is looked for).
Path_discovery_parameters files_of_the_working_folder(const char *pattern) {
  Path_discovery_parameters parameters;
  parameters.entry_kinds = Path_discovery_parameters::kind_files;
  parameters.maximum_extent = 0;
  parameters.initial_pattern = pattern;
  return parameters;
}

}  // namespace

Convertor_arguments::Convertor_arguments(File_naming naming_)
    : naming(naming_),
      ZEB_parameters(files_of_the_working_folder("*.ZEB")),
      target_parameters(files_of_the_working_folder(nullptr)),
      format_parameters(files_of_the_working_folder("*.TDF")),
      ZEB_discovery(ZEB_parameters, "ZEB", Path_discovery_cowl::Profile::console),
      target_discovery(target_parameters, "target", Path_discovery_cowl::Profile::console),
      format_discovery(format_parameters, "format", Path_discovery_cowl::Profile::console) {}

bool Convertor_arguments::expect_structure(bool for_write) {
  const bool declared = importer::Arguments::expect_structure(for_write);
  expect_keys(*this, nullptr, &seasonal);
  if (!for_write || geolocation_present) expect_geolocation_keys(*this, geolocation);
  for (Path_discovery_cowl *discovery : {&ZEB_discovery, &target_discovery, &format_discovery}) {
    set_current_section("convert");
    discovery->expect_structure(*this, for_write);
  }
  set_current_section("convert");
  set_has_structure(true);
  return declared;
}

bool Convertor_arguments::take_argument(const std::string &word) {
  // The depth-first switch alone, as the help offers it.
  if (word == "--depth" || word == "-d") {
    for (Path_discovery_cowl *discovery : {&ZEB_discovery, &target_discovery, &format_discovery})
      discovery->take_search_option(word, "1");
    ++recognized_word_count;
    return true;
  }
  if (word != "import" && word != "export") return importer::Arguments::take_argument(word);
  // With file words "export" is looked for after "import": it wins when
  // both are given; with file-name keys the last one wins.
  if (naming == File_naming::keys || !operation_word || word == "export") operation_word = word;
  ++recognized_word_count;
  return true;
}

bool Convertor_arguments::take_assignment(const std::string &key, const std::string &value) {
  bool search = false;
  for (Path_discovery_cowl *discovery : {&ZEB_discovery, &target_discovery, &format_discovery}) {
    search = discovery->take_search_option(key, value) || search;
    // A value the search cannot take stops the run by name.
    if (!discovery->search_problem.empty() && problem.empty()) problem = discovery->search_problem;
  }
  // The generation keeps its own recursion set too.
  if (key == "--recursion") importer::Arguments::take_assignment(key, value);
  return search || importer::Arguments::take_assignment(key, value);
}

bool Convertor_arguments::take_file_name(std::unique_ptr<ORVEX::OS::Directory_entry_name_concrete> name) {
  const std::string word = name->c_str();
  const bool keys = naming == File_naming::keys;
  if (ORVEX::OS::has_extension(word, "zeb", {.leading_dot_in_name = true})) {
    if (keys)
      ZEB_discovery.filename = word;
    else
      ZEB_words.push_back(word);
  } else if (ORVEX::OS::has_extension(word, "tdf", {.leading_dot_in_name = true})) {
    format_discovery.filename = word;
  } else if (keys) {
    // A parameter line no section declares names no file; the foreign file
    // is named only by its key.
    if (word.find_first_of("[=") != std::string::npos) return false;
    return importer::Arguments::take_file_name(std::move(name));
  } else {
    file_words.push_back(word);
  }
  return true;
}

bool Convertor_arguments::get_end() {
  // The framework first: its response files may set any key.
  const bool framework = importer::Arguments::get_end();
  if (earliest_date_time == 0) earliest_date_time = 1.0;
  if (operation.empty()) operation = "export";
  if (operation_word) operation = *operation_word;
  if (operation != "import" && operation != "export")
    problem = "unknown operation \"" + operation + "\" (the operation is import or export)";
  if (naming == File_naming::keys)
    take_named_files_keys();
  else
    take_named_files_words();
  // A response file that could not be read (said as it was read) ends the run.
  if (!framework && problem.empty()) problem = "the command line could not be read whole (see the messages above)";
  if (problem.empty()) discover_unnamed_files();
  return framework && problem.empty();
}

void Convertor_arguments::take_named_files_words() {
  // The database words, else the discovery's keys.
  ZEB_files = ZEB_words;
  if (ZEB_files.empty()) {
    if (!ZEB_discovery.filename.empty()) ZEB_files.push_back(ZEB_discovery.filename);
    for (std::string &name : listed_names(ZEB_discovery.filenames)) ZEB_files.push_back(std::move(name));
  }
  // The first file word that is no database is the foreign file; a second
  // one of an import names the database.
  target_file.reset();
  if (!file_words.empty())
    target_file = file_words.front();
  else if (const std::string named = named_by_keys(target_discovery); !named.empty())
    target_file = named;
  if (is_import() && ZEB_files.empty() && file_words.size() > 1) ZEB_files.push_back(file_words[1]);
  format_file_word = named_by_keys(format_discovery);
}

void Convertor_arguments::take_named_files_keys() {
  ZEB_files.clear();
  const std::string target_name = named_by_keys(target_discovery);
  // The list names the databases of an export only.
  if (!is_import()) ZEB_files = listed_names(ZEB_discovery.filenames);
  if (ZEB_files.empty()) {
    std::string database = ZEB_discovery.filename;
    if (database.empty() && is_import() && !target_name.empty()) database = stem_of(target_name) + ".ZEB";
    if (!database.empty()) ZEB_files.push_back(database);
  }
  target_file.reset();
  if (!target_name.empty()) target_file = target_name;
  format_file_word = named_by_keys(format_discovery);
}

void Convertor_arguments::discover_unnamed_files() {
  // The one file of the pattern in the working folder; several are refused by name.
  const auto discover = [this](const Path_discovery_cowl &discovery, const char *what,
                               std::string &note) -> std::optional<std::string> {
    std::vector<std::string> left_out;
    const std::vector<std::string> found = discovery.find_regular_files(".", &left_out);
    if (found.size() == 1) return found.front();
    const auto joined = [](const std::vector<std::string> &names) {
      std::string text;
      for (const std::string &name : names) text += (text.empty() ? "" : ", ") + name;
      return text;
    };
    if (found.size() > 1)
      problem = "the working folder holds more than one " + std::string(what) + ": " + joined(found) +
                "; name the one to use";
    else if (!left_out.empty())
      note = "; the search's --mindepth leaves out " + joined(left_out);
    return std::nullopt;
  };
  if (ZEB_files.empty())
    if (const std::optional<std::string> found = discover(ZEB_discovery, "ZEB database (*.ZEB)", ZEB_search_note))
      ZEB_files.push_back(*found);
  if (!format_file())
    if (const std::optional<std::string> found =
            discover(format_discovery, "format description (*.TDF)", format_search_note))
      format_file_word = *found;
}

std::optional<std::string> Convertor_arguments::format_file() const {
  if (!format_file_word.empty()) return format_file_word;
  if (naming == File_naming::keys) return std::nullopt;
  if (!format.empty() && platform::os::entry_type(format) == 8) return format;
  return std::nullopt;
}

}  // namespace ZEB
