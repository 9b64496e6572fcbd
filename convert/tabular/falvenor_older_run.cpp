#include "convert/tabular/falvenor_older_run.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

#include "convert/console_convertor.h"
#include "convert/tabular/falvenor_older_convertors.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/parameters/vv_section.h"
#include "orvex/string/ascii.h"
#include "platform/os/file_system.h"

namespace ZEB::falvenor {

namespace {

// A response file is a few kilobytes; anything much larger is something else.
constexpr std::size_t largest_response_file = 1 << 20;

const char *const record_sections[] = {"convert", "years",  "date_times", "import",
                                       "export",  "status", "DYRESM",     "geolocation"};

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

bool text_reads_as_convert_response(const std::string &text) {
  if (text.size() > largest_response_file || text.find('\0') != std::string::npos) return false;
  std::istringstream lines(text);
  std::string line;
  bool known_section = false;
  while (std::getline(lines, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#' || line[first] == ';') continue;
    for (const char c : line)
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return false;
    if (line[first] == '[') {
      const std::size_t close = line.find(']', first);
      if (close == std::string::npos) return false;
      const std::string name = line.substr(first + 1, close - first - 1);
      for (const char *section : record_sections)
        if (name == section) known_section = true;
      continue;
    }
    // A key=value line; a bare line is only tolerated.
    const std::size_t equals = line.find('=');
    if (equals == first) return false;
  }
  return known_section;
}

bool reads_as_convert_response(const std::string &file_name) {
  if (!is_file(file_name)) return false;
  std::ifstream in(platform::os::native_path(file_name), std::ios::binary);
  if (!in) return false;
  std::string text(largest_response_file + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text_reads_as_convert_response(text);
}

void read_command_line(Build build, int argc, const char *const *argv, Command_line &line, std::ostream &errors) {
  Convert_response_data_record &record = line.record;
  int first_word = 1;
  if (argc > 1 && argv[1] && is_file(argv[1])) {
    const std::string first = argv[1];
    const bool candidate = build == Build::b2014 || extension_of(first) == "rsp";
    if (candidate && reads_as_convert_response(first)) {
      ORVEX::VV_File file(first.c_str(), true);
      if (build == Build::b2016) file.use_phenology_rules();
      file.get(record);
      line.response_file = first;
      const ORVEX::VV_Section *geolocation = record.find_section("geolocation");
      line.geolocation_given = geolocation && geolocation->is_encountered();
      first_word = 2;
    } else if (candidate) {
      errors << "note: " << first << " is not a convert response file; it is neither read nor rewritten" << std::endl;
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
  if (build != Build::b2016) return;
  for (const std::string &word : file_words) {
    const std::string extension = extension_of(word);
    if (is_file(word)) {
      if (extension == "zeb") {
        record.ZEB_filename = word;
        if (record.operation.empty()) record.operation = "export";
      } else if (extension == "tdf") {
        record.format_filename = word;
      } else {
        record.target_filename = word;
      }
    } else if (record.operation == "export" && has_name_part(word)) {
      record.target_filename = word;
    }
  }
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

int run(Build build, int argc, const char *const *argv, std::ostream &errors, std::ostream &log) {
  Command_line line(build);
  read_command_line(build, argc, argv, line, errors);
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
  if (!is_file(record.format_filename)) {
    errors << (build == Build::b2016 ? "warning: Unable to find format parameters file:"
                                     : "Unable to format parameters file:")
           << record.format_filename << std::endl;
    failed = true;
  } else if (!import && !is_file(record.ZEB_filename)) {
    errors << "Unable to find ZEB file to export from:" << record.ZEB_filename << std::endl;
    failed = true;
  }
  std::uint32_t rows = 0;
  if (failed) {
    console::pause_at_terminal();
  } else {
    Convertor_arguments arguments;
    fill_arguments(record, arguments);
    arguments.operation = import ? "import" : "export";
    std::unique_ptr<Falvenor_convertor_2016> convertor;
    if (build == Build::b2016)
      convertor = std::make_unique<Falvenor_convertor_2016>(arguments, errors, log);
    else
      convertor = std::make_unique<Falvenor_convertor_2014>(arguments, errors, log);
    const int result = convertor->convert();
    failed = convertor->error || (import && result != 0);
    rows = convertor->rows_written();
    convertor.reset();
    record.location_info_imported = arguments.location_info_imported;
  }
  if (import)
    log << (failed ? "Import failed" : "Import complete") << std::endl;
  else
    log << rows << (rows == 1 ? " row" : " rows") << " written" << std::endl;
  if (line.response_file) {
    // The whole record goes back; its geolocation only when one was given,
    // the file's lines that nothing declares kept.
    record.expect_structure_to_write_back(line.geolocation_given);
    record.ref_inherit_list().delete_all_items();
    ORVEX::VV_File file(line.response_file->c_str(), true);
    if (build == Build::b2016) file.use_phenology_rules();
    if (!file.write_record(record, false)) {
      errors << "Cannot write the response file " << *line.response_file << std::endl;
      failed = true;
    }
  }
  return failed ? 1 : 0;
}

}  // namespace ZEB::falvenor
