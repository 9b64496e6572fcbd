#include "convert/tabular/falvenor_older_run.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "convert/console_convertor.h"
#include "convert/convertor.h"
#include "convert/tabular/falvenor_older_convertors.h"
#include "orvex/parameters/vv_section.h"
#include "orvex/string/ascii.h"
#include "platform/os/file_system.h"

namespace ZEB::falvenor {

namespace {

std::string extension_of(const std::string &name) {
  const std::size_t slash = name.find_last_of("/\\");
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return ORVEX::ascii::to_lower(std::string_view(name).substr(dot + 1));
}

bool is_file(const std::string &name) {
  return !name.empty() && platform::os::entry_type(platform::os::native_path(name)) == 8;
}

bool has_name_part(const std::string &name) {
  const std::size_t slash = name.find_last_of("/\\");
  const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
  return !last.empty() && last.front() != '.';
}

}  // namespace

bool read_command_line(Build build, int argc, const char *const *argv, Command_line &line, std::ostream &errors) {
  Convert_response_data_record &record = line.record;
  int first_word = 1;
  const std::string first = argc > 1 && argv[1] ? argv[1] : "";
  const bool first_is_word = !first.empty() && first.find('=') == std::string::npos && !first.starts_with('[');
  // The first word names the response file (2016: by its extension); one
  // that cannot be read is refused with the cause, never taken as empty.
  if (first_is_word && (build == Build::b2014 || extension_of(first) == "rsp") &&
      !platform::os::is_regular_file(first)) {
    errors << "error: cannot read the response file " << first << ": " << platform::os::last_failure().text
           << std::endl;
    return false;
  }
  if (first_is_word && is_file(first)) {
    const bool candidate = build == Build::b2014 || extension_of(first) == "rsp";
    // The 2016 build keeps a line without "=" under the empty key, so a line
    // that begins with "=" is one of its response files' lines.
    if (candidate && reads_as_convert_response(first, build == Build::b2016)) {
      // 2014: the library's rules ("#" starts a comment); 2016: the phenology
      // generation's (no comments, nothing before the first header, lines
      // without "=" kept). Names are taken as written, from the working folder.
      line.response = std::make_unique<Convert_response_file>(first, build == Build::b2016
                                                                         ? Convert_response_file::Comments::none
                                                                         : Convert_response_file::Comments::anywhere);
      line.response->set_errors(errors);
      if (build == Build::b2016) {
        ORVEX::VV_Data_source::Line_rules rules;
        rules.comments = false;
        rules.lines_before_first_header_stored = false;
        rules.bare_lines_kept = true;
        rules.inherited_names_recorded = false;
        line.response->set_line_rules(rules);
      }
      line.response->read(record, false);
      line.response_file = first;
      const ORVEX::VV_Section *geolocation = record.find_section("geolocation");
      line.geolocation_given = geolocation && geolocation->is_encountered();
      first_word = 2;
    } else if (candidate) {
      errors << "error: " << first << " is not a convert response file; it is neither read nor rewritten" << std::endl;
      return false;
    }
  }
  if (!record.has_structure()) record.expect_structure(false);
  // The key and section words, in order, go to the record; file words follow.
  std::vector<const char *> keys{argc > 0 ? argv[0] : ""};
  std::vector<std::string> file_words;
  for (int i = first_word; i < argc; ++i) {
    if (!argv[i]) continue;
    const std::string word = argv[i];
    if (word.find('=') != std::string::npos || word.starts_with('['))
      keys.push_back(argv[i]);
    else
      file_words.push_back(word);
  }
  bool geolocation_given = false;
  record.parse_command_line(static_cast<int>(keys.size()), keys.data(), geolocation_given, errors);
  // Keys given in a "[geolocation]" section of the words count too.
  record.update_geolocation_presence();
  if (geolocation_given || record.geolocation.presence != 0) line.geolocation_given = true;
  if (build != Build::b2016) {
    if (!file_words.empty()) {
      errors << "error: unknown word \"" << file_words.front() << "\"; nothing is converted" << std::endl;
      return false;
    }
    return true;
  }
  bool target_word = false;
  for (const std::string &word : file_words) {
    const std::string extension = extension_of(word);
    // An option word, or a second new name, is a typing error: never a target.
    if (word.starts_with('-') ||
        (!is_file(word) && (target_word || record.operation != "export" || !has_name_part(word)))) {
      errors << "error: unknown word \"" << word << "\"; nothing is converted" << std::endl;
      return false;
    }
    if (is_file(word)) {
      if (extension == "zeb") {
        record.ZEB_filename = word;
        if (record.operation.empty()) record.operation = "export";
      } else if (extension == "tdf") {
        record.format_filename = word;
      } else {
        record.target_filename = word;
      }
    } else {
      record.target_filename = word;
      target_word = true;
    }
  }
  return true;
}

void fill_arguments(const Convert_response_data_record &record, Convertor_arguments &arguments) {
  static_cast<Convert_response_keys &>(arguments) = record;
  arguments.ZEB_files.clear();
  if (!record.ZEB_filename.empty()) arguments.ZEB_files.push_back(record.ZEB_filename);
  arguments.target_file.reset();
  if (!record.target_filename.empty()) arguments.target_file = record.target_filename;
  arguments.format_file_word = record.format_filename;
  arguments.geolocation_present = (record.geolocation.presence & Geolocation::geocoordinate_present) != 0;
}

int run(Build build, int argc, const char *const *argv, std::ostream &out, std::ostream &errors, std::ostream &log) {
  if (const std::optional<int> answered = answer_help_or_option_word(argc, argv, out, errors)) return *answered;
  Command_line line(build);
  if (!read_command_line(build, argc, argv, line, errors)) {
    console::pause_at_terminal();
    return 1;
  }
  Convert_response_data_record &record = line.record;
  bool import = false;
  if (record.operation == "import" || (record.operation.empty() && build == Build::b2016)) {
    import = true;
  } else if (record.operation != "export") {
    errors << "error: the operation \"" << record.operation << "\" is neither import nor export; nothing is converted"
           << std::endl;
    console::pause_at_terminal();
    return 1;
  }
  bool failed = false;
  if (const std::optional<std::string> cause = format_description_unreadable(record.format_filename)) {
    errors << (build == Build::b2016 ? "warning: Unable to find format parameters file:"
                                     : "Unable to format parameters file:")
           << record.format_filename;
    // One that is there (a folder, FIFO or device) is named with its cause.
    if (platform::os::exists(record.format_filename)) errors << ": " << *cause;
    errors << std::endl;
    failed = true;
  } else if (!import && !is_file(record.ZEB_filename)) {
    errors << "Unable to find ZEB file to export from:" << record.ZEB_filename << std::endl;
    failed = true;
  } else if (import && build == Build::b2016 && record.ZEB_filename.empty()) {
    // This build names no database after the station or the table (the
    // older one does): the rows would go nowhere.
    errors << "No ZEB database is named (ZEB_filename)" << std::endl;
    line.response_file.reset();
    failed = true;
  }
  std::uint32_t rows = 0;
  if (failed) {
    console::pause_at_terminal();
  } else {
    Convertor_arguments arguments;
    fill_arguments(record, arguments);
    arguments.operation = import ? "import" : "export";
    // The response file is one of the run's inputs: no output replaces it.
    if (line.response_file) arguments.response_file_name = *line.response_file;
    std::unique_ptr<Falvenor_convertor_2016> convertor;
    if (build == Build::b2016)
      convertor = std::make_unique<Falvenor_convertor_2016>(arguments, errors, log);
    else
      convertor = std::make_unique<Falvenor_convertor_2014>(arguments, errors, log);
    const int result = convertor->convert();
    failed = convertor->error || (import && result != 0);
    // A refused run leaves the response file as it was too.
    if (convertor->refused) line.response_file.reset();
    rows = convertor->rows_written();
    convertor.reset();
    record.location_info_imported = arguments.location_info_imported;
  }
  if (import)
    log << (failed ? "Import failed" : "Import complete") << std::endl;
  else
    log << rows << (rows == 1 ? " row" : " rows") << " written" << std::endl;
  // A failed run leaves the response file as it was.
  if (line.response_file && line.response && !failed) {
    // What the run changed goes back, its geolocation only when one was
    // given; every other line stays as written.
    record.expect_structure_to_write_back(line.geolocation_given);
    record.ref_inherit_list().delete_all_items();
    if (!line.response->write(record)) {
      errors << "Cannot write the response file " << *line.response_file << std::endl;
      failed = true;
    }
  }
  return failed ? 1 : 0;
}

}  // namespace ZEB::falvenor
