// The generator's command line: its own options, the geocoordinate options
// and the general flags, assignments and response files.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>

#include "geodesy/coordinate_text_format.h"
#include "geodesy/points_file_search.h"
#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/special_prefixes.h"
#include "orvex/command/progress_display.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/parameters/vv_section.h"
#include "orvex/string/ascii.h"
#include "platform/os/file_system.h"
#include "programs/generator/engine/scenarios_generator_engine.h"

namespace VD {

namespace fs = std::filesystem;

namespace {

// The contact shown in the help page (empty: none).
constexpr const char *author_contact = "";

// The regular files "*.<extension>" of a folder (the extension's case
// ignored), sorted.
std::vector<fs::path> files_with_extension(const fs::path &folder, const std::string &extension) {
  std::vector<fs::path> files;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    // The path library gives the extension with its dot, so A.DBF yields ".DBF". The dot is cut
    // off before the comparison, and the size test keeps out names with no extension or a bare
    // dot.
    const std::string own = entry->path().extension().string();
    if (entry->is_regular_file(error) && own.size() > 1 && ORVEX::ascii::equal_ignoring_case(own.substr(1), extension))
      files.push_back(entry->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The folders run from the given one outward, so the nearest match wins. The search for a points
// table in get_end prefers the outermost one instead.
std::optional<fs::path> find_upward(const std::string &name, const fs::path &folder) {
  for (const fs::path &at : ORVEX::Word_arguments::folder_and_ancestors(folder))
    if (file_exists(at / name)) return at / name;
  return std::nullopt;
}

// The longest recognition file read: a list of folder names.
constexpr std::uint64_t recognition_size_limit = 1 << 20;

// Why a recognition file cannot serve (empty when it can): it must be a
// regular text file that names at least one level.
std::string recognition_file_fault(const fs::path &file) {
  std::ifstream in;
  // The reason is fetched at once, before another call to the platform layer could replace it.
  if (!platform::os::open_regular(file.string(), in, std::ios::binary, recognition_size_limit))
    return platform::os::last_failure().text;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Tested before the text is looked at, so that a failed read is not reported as an empty file.
  if (in.bad()) return platform::os::error_text(EIO);
  if (text.empty()) return "is empty";
  if (text.find('\0') != std::string::npos) return "is damaged: not a text file";
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return "names no scenario level";
  return {};
}

}  // namespace

// Until a --target is taken, the target is the start folder.
Scenarios_generator_engine::Arguments::Arguments(std::ostream &out_, std::ostream &log_, std::ostream &errors_)
    : target(start_folder), out(out_), log(log_), errors(errors_) {
  responses_mode = 3;
  set_errors(errors_);
}

Scenarios_generator_engine::Arguments::~Arguments() = default;

// Completes the arguments after the words are read. Without a points table and without a grid
// spacing it looks for a table in the target and its ancestors. Finding none is no error here:
// points_file just stays unset.
bool Scenarios_generator_engine::Arguments::get_end() {
  Word_arguments::get_end();
  // Leaves before the search, which could otherwise ask the user to choose a table.
  if (help) return true;  // the program writes the page and ends
  // The spacing is a float, so it is compared with a tiny bound, not with zero. A spacing of 1m is
  // stored as 0.001 km and still counts as given.
  if (!points_file && std::fabs(radius_km) < 0.00000001f) {
    // The search functions below hold this list by reference, so it must live until search.run has
    // returned.
    const std::vector<fs::path> folders = ORVEX::Word_arguments::folder_and_ancestors(target);
    geodesy::Points_file_search search;
    search.find_named = [&](const std::string &name) {
      std::string found;  // the match in the outermost folder
      // The loop has no break on purpose: each match further out overwrites the one before it.
      for (const fs::path &at : folders)
        if (file_exists(at / name)) found = (at / name).string();
      return found;
    };
    search.list_upwards = [&](const std::string &pattern) {
      std::vector<std::string> tables;
      // For "*.dbf" this gives "dbf". A pattern without a dot is used whole, since npos + 1 wraps
      // to 0.
      const std::string extension = pattern.substr(pattern.find('.') + 1);
      for (auto at = folders.rbegin(); at != folders.rend(); ++at)  // outermost first
        for (const fs::path &file : files_with_extension(*at, extension)) tables.push_back(file.string());
      return tables;
    };
    search.choose = [this](const std::vector<std::string> &tables) { return choose_table(tables); };
    if (const std::string found = search.run(log); !found.empty()) points_file = found;
  }
  return true;
}

// Returns a zero-based index into the tables, or nothing when none is wanted. The list must not be
// empty, as the quiet answer is its last index.
std::optional<std::size_t> Scenarios_generator_engine::Arguments::choose_table(const std::vector<std::string> &tables) {
  if (!quiet || verbosity != 0) geodesy::list_choices(tables, log);
  // Nobody is asked in quiet mode. As list_upwards puts the outermost folder first, the last entry
  // comes from the innermost folder that has a table: of three tables, index 2.
  if (quiet) return tables.size() - 1;
  // A set answers stream stands in for the console input.
  std::istream &in = answers ? *answers : std::cin;
  while (true) {
    out << "Enter file number (enter 0 if none of these)" << std::endl;
    std::string word;
    if (!(in >> word)) return std::nullopt;  // the end of the input answers 0
    char *end = nullptr;
    const unsigned long choice = std::strtoul(word.c_str(), &end, 10);
    // The whole word must be a number, so "2x" asks again. "-1" does too: strtoul turns it into a
    // huge value that fails the range test below.
    if (end == word.c_str() || *end != '\0') continue;
    if (choice == 0) return std::nullopt;
    // The list shown counts from 1, so answer 2 gives index 1. A number beyond the list falls
    // through and asks again.
    if (choice <= tables.size()) return choice - 1;
  }
}

// The base class has the first try at a word. What is left fills the first extent point, then the
// second, then the grid spacing, so "10km" is refused here until both points are held. False means
// that the word was not recognized.
bool Scenarios_generator_engine::Arguments::take_word(const std::string &word) {
  if (Word_arguments::take_word(word)) return true;
  // Only a coordinate text until both extent points are read.
  for (Geocoordinate *point : {&extent.first_point, &extent.second_point}) {
    if (point->is_valid()) continue;
    geodesy::Coordinate_text_format format;
    Geocoordinate read;
    // Read into a local point first, so a word that fails leaves the extent as it was.
    if (!geodesy::set_from_coordinate_text(read, word, format) || !read.is_valid()) return false;
    point->set_geocoordinate(read);
    ++recognized_word_count;
    return true;
  }
  // The whole text must be a finite number above zero: "0", "-5", "inf", "nan" and "10k" all fail.
  // The text is copied because strtof needs a terminating zero, which a string_view does not
  // promise.
  const auto number = [](std::string_view text, float &value) {
    const std::string digits(text);
    char *end = nullptr;
    value = std::strtof(digits.c_str(), &end);
    return end != digits.c_str() && *end == '\0' && std::isfinite(value) && value > 0.0f;
  };
  float value = 0.0f;
  // Tested before the single m, which "km" contains too. "10km" loses its last two characters and
  // gives 10.
  if (word.find("km") != std::string::npos) {
    if (word.size() < 3 || !number(std::string_view(word).substr(0, word.size() - 2), value)) return false;
    radius_km = value;
  } else if (word.find('m') != std::string::npos) {
    if (word.size() < 2 || !number(std::string_view(word).substr(0, word.size() - 1), value)) return false;
    // The spacing is held in kilometres: "250m" becomes 0.25.
    radius_km = value * 0.001f;
  } else {
    return false;
  }
  ++recognized_word_count;
  return true;
}

// The general options of the base class come before the generator's own. The weather distance is
// printed from its constant, so the page follows a change of that limit.
bool Scenarios_generator_engine::Arguments::write_help(std::ostream &out) {
  out << "All arguments are optional and there is no fixed order."
      << "\n\n";
  Word_arguments::write_help(out);
  out << "generator options:" << '\n'
      << "--target={folder} --template={folder} --recognition={file} --decode={file} --ultimates={text}" << '\n'
      << "--ID={field} --precision_latitude={n} --precision_longitude={n} -Quentrel {points}.dbf" << '\n'
      << "{ISO 6709 point} {ISO 6709 point} {spacing}km|{spacing}m   a grid over the extent of the two points" << '\n'
      << "--absolute   links name the database files by their full paths (by default they are relative and reach"
      << '\n'
      << "             the Database folders through the links Database, Database_2, ... in the target)" << '\n'
      << "A folder without a weather database named by its geocoordinate links the nearest one named by a" << '\n'
      << "geocoordinate within " << nearest_weather_limit_km << " km (said on standard error), none beyond." << '\n';
  return true;
}

bool Scenarios_generator_engine::Arguments::get_author(std::string &text) const {
  text = author_contact;
  return !text.empty();
}

// The name must match exactly, case included; other names go to the base class.
bool Scenarios_generator_engine::Arguments::take_option_name(const std::string &name) {
  if (name != "Quentrel") return Word_arguments::take_option_name(name);
  Quentrel = true;
  return true;
}

// True means that the key was handled here, even if its value was bad: such a failure is written
// to errors and counted in input_errors, and reading goes on. Values take effect at once.
// --template, --recognition and the pattern files use the target as it stands at that moment, so
// --target has to be taken before them.
bool Scenarios_generator_engine::Arguments::take_assignment(const std::string &key, const std::string &value) {
  if (key == "--target") {
    target_text.assign(value.begin(), value.end());
    // An absolute value replaces the start folder, a relative one is joined to it: from /work,
    // "../runs" gives /runs. target_text keeps the words as typed, for messages.
    target = (start_folder / fs::path(value)).lexically_normal();
    return true;
  }
  if (key == "--template") {
    // Kept even if the folder is not found. generate_Quentrel reads the period from this text, not
    // from the folder.
    template_text.assign(value.begin(), value.end());
    fs::path folder = (start_folder / fs::path(value)).lexically_normal();
    if (ORVEX::OS::has_special_prefix(template_text, ORVEX::OS::generator_special_prefixes())) {
      const ORVEX::OS::Directory_entry_name_concrete reference(start_folder.string(), ORVEX::OS::entry_type_directory);
      ORVEX::OS::Entry_name_owned resolved =
          ORVEX::OS::resolve_special_prefix(template_text, reference, ORVEX::OS::generator_special_prefixes(), errors);
      // A prefix that cannot be resolved gives an empty path, which the test below reports as a
      // template not found.
      folder = resolved ? fs::path(resolved->c_str()) : fs::path();
    }
    if (verbosity > 3) log << "info: template " << folder.string() << '\n';
    std::error_code error;
    if (!folder.empty() && fs::is_directory(folder, error)) {
      template_folder = folder;
      template_destination = target;
    } else {
      errors << "error: unable to find specified template scenario" << '\n' << "dir: " << value << '\n';
      ++input_errors;
    }
    return true;
  }
  if (key == "--recognition") {
    // Any entry of the name is the one found: one that is no file is named.
    std::optional<fs::path> found;
    for (const fs::path &at : ORVEX::Word_arguments::folder_and_ancestors(target)) {
      std::error_code error;
      // symlink_status does not follow links, so a dangling link counts as found and is named in
      // the message, where a plain existence test would pass on to the parent folder.
      if (fs::symlink_status(at / value, error).type() == fs::file_type::not_found) continue;
      found = at / value;
      break;
    }
    if (!found) {
      errors << "error: recognition file not found: " << value << " (sought in "
             << (target_text.empty() ? std::string(".") : std::string(target_text.begin(), target_text.end()))
             << " and its parent folders)" << std::endl;
      ++input_errors;
      return true;
    }
    // Checked before loading, so that the message can give the exact reason.
    if (const std::string problem = recognition_file_fault(*found); !problem.empty()) {
      errors << "error: recognition file " << found->string() << ": " << problem << std::endl;
      ++input_errors;
      return true;
    }
    if (verbosity > 1)
      log << "info: found and loading recognition file (specified on the command line)" << found->string() << '\n';
    // The second argument loads the patterns as inclusions, as --inclusions does below. A file may
    // pass the check above and still yield no pattern, hence the second test.
    if (recognition.load_patterns(found->string(), true) == 0) {
      errors << "error: recognition file " << found->string() << ": names no scenario level" << std::endl;
      ++input_errors;
    }
    recognition_file = *found;
    return true;
  }
  if (key == "--decode") {
    const fs::path named(value);
    // A value with a folder part, such as tables/crop.decode, is tried at that one place from the
    // start folder. A bare crop.decode is also sought in the ancestors, nearest first.
    std::optional<fs::path> found = named.has_parent_path()
                                        ? std::optional<fs::path>((start_folder / named).lexically_normal())
                                        : find_upward(value, start_folder);
    if (!found || !file_exists(*found)) {
      errors << "error: decode file not found: " << value << std::endl;
      ++input_errors;
      return true;
    }
    if (!read_decode_file(*found)) {
      errors << "error: decode file cannot be read: " << found->string() << std::endl;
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
    // Relative to the target, not to the start folder, and without a search in the parents.
    const fs::path file = (target / fs::path(value)).lexically_normal();
    if (!file_exists(file)) {
      errors << "error: pattern file not found: " << file.string() << std::endl;
      ++input_errors;
      return true;
    }
    // True loads inclusions; the other three keys load exclusions.
    exclusions.load_patterns(file.string(), key == "--inclusions" || key == "--include-from");
    return true;
  }
  return Word_arguments::take_assignment(key, value);
}

// Takes a .dbf name in any case as the points table and leaves other names to the base class.
bool Scenarios_generator_engine::Arguments::take_file_name(const ORVEX::OS::Directory_entry_name &name) {
  const fs::path path(name.c_str());
  const std::string extension = ORVEX::ascii::to_lower(path.extension().string());
  if (extension == ".dbf") {
    const fs::path named = (start_folder / path).lexically_normal();
    // The path as given comes first. The fallback drops its folders: for sub/points.dbf it looks
    // for points.dbf in the start folder and its ancestors.
    if (file_exists(named)) {
      points_file = named;
    } else {
      // The match in the outermost folder up to the home folder.
      for (const fs::path &at : ORVEX::Word_arguments::folder_and_ancestors(start_folder))
        if (file_exists(at / path.filename())) points_file = at / path.filename();
    }
    if (!points_file) {
      errors << "error: points table not found: " << name.c_str() << std::endl;
      ++input_errors;
      return true;
    }
    ++recognized_word_count;
    return true;
  }
  return Word_arguments::take_file_name(name);
}

// Reads the file into decode and returns false if it cannot be opened or is refused as binary.
bool Scenarios_generator_engine::Arguments::read_decode_file(const fs::path &file) {
  // Reset first, so that a failed read does not leave the count of an earlier file.
  decoded_section_count = 0;
  ORVEX::VV_File parameter_file(file.string().c_str(), true);
  parameter_file.set_errors(errors);
  parameter_file.set_success_once_open(true);
  // A file refused as binary data is no decode file, although it opened.
  if (!parameter_file.get(decode) || parameter_file.refused_content()) return false;
  auto sections = decode.get_sections().iterator();
  // Items that are not sections and sections without entries are passed over: two filled sections
  // and an empty one count as 2.
  for (ORVEX::Item *item = sections->first(); item; item = sections->next())
    if (auto *section = dynamic_cast<ORVEX::VV_Section *>(item); section && section->get_entries().count() > 0)
      ++decoded_section_count;
  return true;
}

}  // namespace VD
