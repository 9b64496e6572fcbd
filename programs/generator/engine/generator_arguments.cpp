// The generator's command line: its own options, the geocoordinate options
// and the general flags, assignments and response files.

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <system_error>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/special_prefixes.h"
#include "orvex/command/progress_display.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/parameters/vv_section.h"
#include "programs/generator/engine/scenarios_generator_engine.h"

namespace VD {

namespace fs = std::filesystem;

namespace {

// The contact shown in the help page (empty: none).
constexpr const char *author_contact = "";

fs::path current_folder() {
  std::error_code error;
  fs::path folder = fs::current_path(error);
  return error ? fs::path(".") : folder;
}

fs::path home_folder() {
  const char *home = std::getenv("HOME");
  return home && *home ? fs::path(home) : fs::path("/");
}

// The folder and its ancestors, nearest first; stops after the home folder.
std::vector<fs::path> folder_and_ancestors(const fs::path &folder) {
  std::vector<fs::path> folders;
  std::error_code error;
  const fs::path home = fs::weakly_canonical(home_folder(), error);
  for (fs::path at = fs::absolute(folder, error).lexically_normal();;) {
    if (!at.has_filename() && at.has_parent_path() && at != at.root_path()) at = at.parent_path();
    folders.push_back(at);
    if (at == home || at.parent_path() == at || at.parent_path().empty()) break;
    at = at.parent_path();
  }
  return folders;
}

std::optional<fs::path> find_upward(const std::string &name, const fs::path &folder) {
  for (const fs::path &at : folder_and_ancestors(folder))
    if (file_exists(at / name)) return at / name;
  return std::nullopt;
}

uint8_t low_byte_of_number(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  unsigned long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + static_cast<unsigned long>(c - '0');
    value &= 0xFFFFFFFFul;
  }
  return static_cast<uint8_t>(value & 0xFF);
}

}  // namespace

Scenarios_generator_engine::Arguments::Arguments() : start_folder(current_folder()), target(start_folder) {}

Scenarios_generator_engine::Arguments::~Arguments() = default;

// Every word reaches take_word in command-line order.
bool Scenarios_generator_engine::Arguments::expect_structure(bool) { return true; }

bool Scenarios_generator_engine::Arguments::get_start() {
  if (responses_mode & 1) read_accessible_response_files();
  return true;
}

bool Scenarios_generator_engine::Arguments::get_end() {
  if (responses_mode & 3) read_accessible_response_files();
  if (help) return true;  // the program writes the page and ends
  if (!points_file) {
    std::clog << "info: searching for optional Geocoordinates (points) file." << '\n'
              << "info: Geocoordinates file was not specified on the command line" << '\n';
    for (const char *extension : {"dbf", "dat"}) {
      std::clog << "info: searching path directories for geocoordinates." << extension << '\n';
      // The match in the outermost folder.
      for (const fs::path &at : folder_and_ancestors(target))
        if (file_exists(at / (std::string("geocoordinates.") + extension)))
          points_file = at / (std::string("geocoordinates.") + extension);
      if (points_file) break;
    }
    if (!points_file) std::clog << "info: no geocoordinate DBF file found in the path." << '\n';
  }
  return true;
}

bool Scenarios_generator_engine::Arguments::write_help(std::ostream &out) {
  out << "All arguments are optional and there is no fixed order."
      << "\n\n";
  if (std::string author; get_author(author)) out << "author: " << author << '\n';
  out << "general options:" << '\n'
      << "-v or --verbose      enables verbose output" << '\n'
      << "-q or --quite        disables prompts" << '\n'
      << "--trial or --dry-run display what would be done without actually alterning file system or files" << '\n'
      << "-h or --help         displays brief help" << '\n'
      << "--response={filename} load arguments from response file" << '\n'
      << "--responses find accessible response files and loads them" << '\n'
      << "generator options:" << '\n'
      << "--target={folder} --template={folder} --recognition={file} --decode={file} --ultimates={text}" << '\n'
      << "--ID={field} --precision_latitude={n} --precision_longitude={n} -Quentrel {points}.dbf" << '\n';
  return true;
}

bool Scenarios_generator_engine::Arguments::get_author(std::string &text) const {
  text = author_contact;
  return !text.empty();
}

bool Scenarios_generator_engine::Arguments::take_word(const std::string &word) {
  bool taken = false;
  if (const auto equals = word.find('='); equals != std::string::npos)
    taken = take_assignment(word.substr(0, equals), word.substr(equals + 1));
  if (!taken && !word.empty() && word.front() == '-') {
    const std::string rest = word.substr(word.size() > 1 && word[1] == '-' ? 2 : 1);
    if (rest.empty()) return true;
    taken = take_option_name(rest);
    if (!taken) {
      taken = true;
      for (const char letter : rest) taken = take_option_name(std::string(1, letter)) && taken;
    }
  }
  if (!taken && word.find('=') == std::string::npos)
    taken = take_file_name(ORVEX::OS::Directory_entry_name_concrete(word, ORVEX::OS::entry_type_file));
  return taken;
}

bool Scenarios_generator_engine::Arguments::take_option_name(const std::string &name) {
  if (name == "Quentrel") {
    Quentrel = true;
  } else if (name == "verbose" || name == "v") {
    verbosity = 1;
    ++recognized_word_count;
  } else if (name == "quiet" || name == "q") {
    quiet = true;
    ++recognized_word_count;
  } else if (name == "recursive" || name == "r" || name == "R") {
    recursion = 1;
  } else if (name == "debug") {
    debug = true;
    ++recognized_word_count;
  } else if (name == "help" || name == "h") {
    help = true;
    ++recognized_word_count;
  } else if (name == "responses") {
    read_accessible_response_files();
  } else if (name == "progress") {
    ORVEX::provide_progress_display();
  } else if (name == "absolute") {
    absolute = true;
  } else if (name == "trial" || name == "dry-run") {
    trial = true;
  } else if (name == "f" || name == "force") {
    force = true;
  } else {
    return false;
  }
  return true;
}

bool Scenarios_generator_engine::Arguments::take_assignment(const std::string &key, const std::string &value) {
  if (key == "--target") {
    target_text.assign(value.begin(), value.end());
    target = (start_folder / fs::path(value)).lexically_normal();
    return true;
  }
  if (key == "--template") {
    template_text.assign(value.begin(), value.end());
    fs::path folder = (start_folder / fs::path(value)).lexically_normal();
    if (ORVEX::OS::has_special_prefix(template_text, ORVEX::OS::generator_special_prefixes())) {
      const ORVEX::OS::Directory_entry_name_concrete reference(start_folder.string(), ORVEX::OS::entry_type_directory);
      ORVEX::OS::Entry_name_owned resolved = ORVEX::OS::resolve_special_prefix(
          template_text, reference, ORVEX::OS::generator_special_prefixes(), std::cerr);
      folder = resolved ? fs::path(resolved->c_str()) : fs::path();
    }
    if (verbosity > 3) std::clog << "info: template " << folder.string() << '\n';
    std::error_code error;
    if (!folder.empty() && fs::is_directory(folder, error)) {
      template_folder = folder;
      template_destination = target;
    } else {
      std::cerr << "error: unable to find specified template scenario" << '\n' << "dir: " << value << '\n';
      ++input_errors;
    }
    return true;
  }
  if (key == "--recognition") {
    std::optional<fs::path> found = find_upward(value, target);
    if (!found) {
      std::cerr << "warn: recognition file not found: " << value << std::endl;
      ++input_errors;
      return false;
    }
    if (verbosity > 1)
      std::clog << "info: found and loading recognition file (specified on the command line)" << found->string()
                << '\n';
    recognition.load_patterns(found->string(), true);
    return true;
  }
  if (key == "--decode") {
    const fs::path named(value);
    std::optional<fs::path> found = named.has_parent_path()
                                        ? std::optional<fs::path>((start_folder / named).lexically_normal())
                                        : find_upward(value, start_folder);
    if (!found || !file_exists(*found)) {
      std::cerr << "error: decode file not found: " << value << std::endl;
      ++input_errors;
      return true;
    }
    if (!read_decode_file(*found)) {
      std::cerr << "error: decode file cannot be read: " << found->string() << std::endl;
      ++input_errors;
    }
    return true;
  }
  if (key == "--ultimates") {
    ultimates = value;
    return true;
  }
  if (key == "--precision_latitude" || key == "--precision_longitude") {
    (key == "--precision_latitude" ? precision_latitude : precision_longitude) = low_byte_of_number(value);
    return true;
  }
  if (key == "--ID") {
    ID_field_name = value;
    return true;
  }
  if (key == "--exclude" || key == "--include") {
    (key == "--exclude" ? exclusions.exclude_pattern_string(value) : exclusions.include_pattern_string(value));
    return true;
  }
  if (key == "--exclusions" || key == "--exclude-from" || key == "--inclusions" || key == "--include-from" ||
      key == "--seclusions") {
    const fs::path file = (target / fs::path(value)).lexically_normal();
    if (!file_exists(file)) {
      std::cerr << "error: pattern file not found: " << file.string() << std::endl;
      ++input_errors;
      return true;
    }
    exclusions.load_patterns(file.string(), key == "--inclusions" || key == "--include-from");
    return true;
  }
  if (key == "--response") {
    const fs::path file = (start_folder / fs::path(value)).lexically_normal();
    if (!file_exists(file)) {
      std::cerr << "error: response file not found: " << file.string() << std::endl;
      ++input_errors;
      return true;
    }
    return read_words_file(file);
  }
  if (key == "--verbose") {
    verbosity = low_byte_of_number(value);
    return true;
  }
  if (key == "--recursion" || key == "-R") {
    if (value == "subdirectory") recursion |= 1;
    if (value == "superdirectory") recursion |= 2;
    if (value == "exclusive") recursion |= 4;
    return true;
  }
  if (key.find("--progress") != std::string::npos)
    return key == "--progress" ? ORVEX::provide_progress_display().set_layout(value)
                               : ORVEX::provide_progress_display().take_option(key, value);
  return false;
}

bool Scenarios_generator_engine::Arguments::take_file_name(const ORVEX::OS::Directory_entry_name &name) {
  const fs::path path(name.c_str());
  std::string extension = path.extension().string();
  for (char &c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".dbf") {
    const fs::path named = (start_folder / path).lexically_normal();
    if (file_exists(named)) {
      points_file = named;
    } else {
      // The match in the outermost folder up to the home folder.
      for (const fs::path &at : folder_and_ancestors(start_folder))
        if (file_exists(at / path.filename())) points_file = at / path.filename();
    }
    if (!points_file) {
      std::cerr << "error: points table not found: " << name.c_str() << std::endl;
      ++input_errors;
      return true;
    }
    ++recognized_word_count;
    return true;
  }
  if (extension == ".rsp") {
    const fs::path file = (start_folder / path).lexically_normal();
    if (!file_exists(file)) {
      std::cerr << "error: response file not found: " << file.string() << std::endl;
      ++input_errors;
      return true;
    }
    return read_words_file(file);
  }
  return false;
}

bool Scenarios_generator_engine::Arguments::read_words_file(const fs::path &file) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) return false;
  const uint8_t mode = responses_mode;
  responses_mode = 0;
  std::string line;
  for (std::size_t lines = 0; std::getline(stream, line) && lines < 100000; ++lines) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t start = 0;
    while (start < line.size()) {
      const std::size_t end = line.find(' ', start);
      const std::string word = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (!word.empty() && !take_word(word)) std::cerr << "warn: option not recognized: " << word << std::endl;
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  responses_mode = mode;
  return true;
}

std::size_t Scenarios_generator_engine::Arguments::read_accessible_response_files() {
  if (verbosity > 3) std::clog << "info: Searching for accessible response files." << '\n';
  std::vector<fs::path> found;
  std::vector<fs::path> folders = folder_and_ancestors(target);
  // Farther folders first, so that nearer files prevail.
  for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
    std::vector<fs::path> here;
    std::error_code error;
    for (fs::directory_iterator entry(*folder, error), end; !error && entry != end; entry.increment(error))
      if (entry->path().extension() == ".response" && file_exists(entry->path())) here.push_back(entry->path());
    std::sort(here.begin(), here.end());
    found.insert(found.end(), here.begin(), here.end());
  }
  if (verbosity > 1 && !found.empty()) std::clog << "info: loading accessible response files." << '\n';
  for (const fs::path &file : found) {
    if (verbosity > 1) std::clog << "info: response file " << file.string() << '\n';
    read_words_file(file);
  }
  return found.size();
}

bool Scenarios_generator_engine::Arguments::read_decode_file(const fs::path &file) {
  decoded_section_count = 0;
  ORVEX::VV_File parameter_file(file.string().c_str(), true);
  parameter_file.set_success_once_open(true);
  if (!parameter_file.get(decode)) return false;
  auto sections = decode.get_sections().iterator();
  for (ORVEX::Item *item = sections->first(); item; item = sections->next())
    if (auto *section = dynamic_cast<ORVEX::VV_Section *>(item); section && section->get_entries().count() > 0)
      ++decoded_section_count;
  return true;
}

}  // namespace VD
