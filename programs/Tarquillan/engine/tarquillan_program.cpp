/*
 * Runs one interpolation from a response file and returns 0 on success or 1 with a message on the
 * error stream. The words are sorted out first, then the file is loaded once and read twice from
 * those lines: into the record that drives the run, and as plain texts whose numbers are checked.
 * Folders for the target are made only after these checks have passed, so a bad response makes
 * none. The interpolator then gets the record, the variable codes and the source list, and a
 * failure from there on takes the newly made folders away again.
 */
#include "programs/Tarquillan/engine/tarquillan_program.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <ostream>

#include "VD_suite/interpolation/zeb_database_interpolate_data_record.h"
#include "orvex/parameters/data_record.h"
#include "orvex/string/ascii.h"
#include "orvex/string/string_conversion.h"
#include "platform/os/command_word.h"
#include "platform/os/file_system.h"
#include "platform/os/run_inputs.h"
#include "programs/Tarquillan/engine/zeb_database_interpolator.h"
#include "zeb/library/database_file_check.h"

namespace Tarquillan {

namespace {

// An empty folder gives the bare name, and a slash is added only where the folder does not end in
// one: "a" and "a/" both give "a/x".
std::string joined(const std::string &folder, const std::string &name) {
  return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The folder and those of its parents that are missing, the outermost first.
std::vector<std::string> missing_folders(const std::string &folder) {
  // Climbs from the folder towards the root and stops at the first step that exists. With only "a"
  // there, "a/b/c" gives "a/b" and then "a/b/c". For "/x" the cut at the leading slash leaves an
  // empty step, which ends the loop.
  std::vector<std::string> missing;
  for (std::string step = folder; !step.empty() && platform::os::entry_type(step) == 0;) {
    missing.insert(missing.begin(), step);
    const std::size_t slash = step.find_last_of('/');
    step = slash == std::string::npos ? std::string() : step.substr(0, slash);
  }
  return missing;
}

const char *const usage =
    "Usage: Tarquillan <response file>\n"
    "Fills the target ZEB database that the interpolation response file names from the surrounding station "
    "databases.";

// The numbers of the response file as they are written, to be checked
// before they are used: a text that is no number reads as 0.
class Number_texts : public ORVEX::Data_record {
public:
  // One expected number: where it stands, what it may be, and the text found for it. The bounds
  // also carry the kind, so an integer needs least <= most.
  struct Number {
    const char *section, *key;
    double least, most;  // integers within these; a float when least > most
    std::string text;
  };
  Number_texts() : ORVEX::Data_record("ZEB_database_interpolate") {}
  // Adds the texts to what the base class expects and returns the base's result unchanged. The
  // section is set for each entry, since the table mixes keys of three sections.
  bool expect_structure(bool for_write) override {
    const bool result = ORVEX::Data_record::expect_structure(for_write);
    for (Number &number : numbers) {
      set_current_section(number.section);
      expect_string(number.key, number.text, 255);
    }
    return result;
  }
  // The integer bounds are the ranges of signed 16-bit and 8-bit values; 1 and 0 mark a float. The
  // array's size must grow with the table.
  std::array<Number, 8> numbers{{
      {"ZEB_database_interpolate", "within_radius", -32768, 32767, {}},
      {"ZEB_database_interpolate", "target_mode", -128, 127, {}},
      {"ZEB_database_interpolate", "source_mode", -128, 127, {}},
      {"include_data", "begin_year", -32768, 32767, {}},
      {"include_data", "end_year", -32768, 32767, {}},
      {"geolocation", "latitude", 1, 0, {}},
      {"geolocation", "longitude", 1, 0, {}},
      {"geolocation", "elevation", 1, 0, {}},
  }};
};

// Why the response's numbers cannot be used (the key and its text), or none.
std::optional<std::string> number_problem(ORVEX::Response_file &file,
                                          const ZEB_database_interpolate_data_record &response) {
  Number_texts texts;
  file.read_into(texts);
  for (const Number_texts::Number &number : texts.numbers) {
    // An absent or empty number is no fault here; the radius is still caught below through the
    // record's own value.
    if (number.text.empty()) continue;
    const std::optional<double> value = ORVEX::number_in_field(number.text);
    const bool integer = number.least <= number.most;
    // A whole number must equal its truncation and lie within the bounds: 12.5 fails the first
    // test, and within_radius=70000 fails the second, being above 32767.
    if (!value || (integer && (*value != std::trunc(*value) || *value < number.least || *value > number.most)))
      return std::string(number.key) + "=" + number.text + " is not " +
             (integer
                  ? "a whole number in " + std::to_string(long(number.least)) + "-" + std::to_string(long(number.most))
                  : std::string("a number"));
  }
  // Tested on the record's value rather than the text, so a radius that was left out is judged
  // too.
  if (response.within_radius <= 0)
    return "within_radius=" + std::to_string(response.within_radius) + ": the radius must be above 0 km";
  return std::nullopt;
}

}  // namespace

int run(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &errors) {
  // One response file; the front end gives it twice, any other word is refused.
  std::vector<std::string> words;
  // The first word taken as nothing; an empty word is one too.
  std::optional<std::string> stray;
  bool help = false;
  for (const std::string &word : arguments) {
    // Help is only noted here and answered after the loop, so it wins over a stray word wherever
    // it stands.
    if (word == "--help" || word == "-h")
      help = true;
    else if (word.size() > 1 && word.front() == '-') {
      // Only the first stray is kept for the message. A lone "-" is too short to be an option and
      // counts as a word.
      if (!stray) stray = word;
    } else if (words.empty() || word == words.front()) {
      words.push_back(word);
    } else if (!stray) {
      stray = word;
    }
  }
  if (help) {
    out << usage << std::endl;
    // Help that could not be written counts as a failure.
    return out ? 0 : 1;
  }
  if (stray) {
    errors << "error: " << (stray->starts_with('-') ? "unknown option " : "a word too many: ")
           << platform::os::said_word(*stray) << '\n'
           << usage << std::endl;
    return 1;
  }
  if (words.empty() || words.front().empty()) {
    errors << usage << std::endl;
    return 1;
  }
  const std::string &response_file = words.front();
  if (!platform::os::is_regular_file(response_file)) {
    errors << "Cannot read the response file " << response_file << ": " << platform::os::last_failure().text
           << std::endl;
    return 1;
  }
  // Read once as lines; the record and the numbers' texts both come from them.
  ORVEX::Response_file file(platform::os::native_path(response_file),
                            ZEB_database_interpolate_data_record::response_file_rules());
  if (!file.load(errors)) return 1;
  file.report_where_reading_stopped(errors);
  ZEB_database_interpolate_data_record response;
  if (!response.read(file, response_file)) {
    errors << "Cannot read the response file " << response_file << ": it holds no parameter lines" << std::endl;
    return 1;
  }
  // Needs the record already read, as the check uses both its radius and the file's lines.
  if (const std::optional<std::string> problem = number_problem(file, response)) {
    errors << "Cannot use the response file " << response_file << ": " << *problem << std::endl;
    return 1;
  }
  if (response.target_ZEB_filename.empty()) {
    errors << "The response file " << response_file << " names no target database (target_ZEB_filename)" << std::endl;
    return 1;
  }
  // The target never replaces the response file the run reads.
  if (const std::optional<std::string> input =
          platform::os::Run_inputs{response_file}.refusal(response.target_ZEB_filename)) {
    errors << "Cannot write the target database " << response.target_ZEB_filename << ": " << *input << std::endl;
    return 1;
  }
  const std::vector<std::uint32_t> codes = selected_variable_codes(response.selected_elements);
  if (!response.source_directory.empty()) out << "Source directory:" << response.source_directory << std::endl;
  std::vector<std::string> sources;
  // Mode 0 takes the databases of a folder, mode 1 the names listed in the response; any other
  // mode leaves the list empty and the run goes on with 0 sources.
  if (response.source_mode == 0) {
    const auto entries = platform::os::list_directory(response.source_directory, true);
    if (!entries) {
      errors << "Cannot read the source folder " << response.source_directory << ": "
             << platform::os::last_failure().text << std::endl;
      return 1;
    }
    // A folder of a database's name is among them, to be skipped with its cause.
    for (const platform::os::Directory_entry &entry : *entries)
      if (ZEB::has_ZEB_extension(entry.name)) sources.push_back(joined(response.source_directory, entry.name));
    // Sorted so that the order of the sources does not depend on how the system lists the folder.
    // Names listed in the response keep their given order.
    std::sort(sources.begin(), sources.end());
  } else if (response.source_mode == 1) {
    sources = response.source_ZEB_filenames;
  }
  out << "Source files:" << sources.size() << std::endl;
  const std::string &target = response.target_ZEB_filename;
  const std::size_t slash = target.find_last_of('/');
  // A run that writes nothing leaves no folder it made.
  std::vector<std::string> made;
  // Holds the list by reference, so it sees folders added later. Removal runs from the innermost
  // outwards, because a parent is not empty until its child is gone.
  const auto failed = [&made] {
    for (auto folder = made.rbegin(); folder != made.rend(); ++folder) platform::os::remove_directory(*folder);
    return 1;
  };
  // A target without a slash, or directly under the root, needs no folder made.
  if (slash != std::string::npos && slash > 0) {
    const std::string folder = target.substr(0, slash);
    // Taken before anything is made; afterwards the new folders could not be told from those that
    // were already there.
    const std::vector<std::string> missing = missing_folders(folder);
    std::string step;
    if (!platform::os::make_directories(folder, &step)) {
      // Kept at once, before further system calls can replace the last failure. The missing
      // folders are all leading parts of one path, so those shorter than the failing step are its
      // parents: if "a/b/c" fails, "a/b" is removed.
      const std::string cause = platform::os::last_failure().text;
      // What was made before the failing step goes again.
      for (const std::string &each : missing)
        if (each.size() < step.size()) made.push_back(each);
      errors << "Cannot make the folder " << step << " of the target database " << target << ": " << cause << std::endl;
      return failed();
    }
    made = missing;
  }
  out << "Target file:" << target << std::endl;
  std::vector<std::string> omitted;
  ZEB_database_interpolator interpolator(response, codes, sources, omitted, out, errors);
  // Without a target location nothing is filled. Either failure goes through the removal of the
  // folders made above.
  if (!interpolator.has_target_geolocation() || !interpolator.fill()) return failed();
  return 0;
}

}  // namespace Tarquillan
