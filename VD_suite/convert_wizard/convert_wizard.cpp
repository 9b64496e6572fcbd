#include "VD_suite/convert_wizard/convert_wizard.h"

#include <sstream>

#include "convert/convert_response_data_record.h"
#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/adjunct_directory.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/file_system.h"

namespace VD_suite {

std::optional<std::string> find_manual(ORVEX::OS_FS::Program_directory &program) {
  const ORVEX::OS::Directory_entry_name *page = program.documentation().get_page(ORVEX::OS_FS::document_manual);
  if (!page || !platform::os::exists(page->c_str())) return std::nullopt;
  return std::string(page->c_str());
}

namespace {

// The text without its section "geolocation" (the header to the next one).
std::string without_geolocation(const std::string &text) {
  std::istringstream lines(text);
  std::string kept, line;
  bool in_geolocation = false;
  while (std::getline(lines, line)) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first != std::string::npos && line[first] == '[')
      in_geolocation = line.compare(first, 13, "[geolocation]") == 0;
    if (!in_geolocation) kept += line + "\n";
  }
  return kept;
}

}  // namespace

bool write_response_record(Convert_response_data_record &record, const std::string &file_name) {
  // The old file's lines come back through a working copy without the
  // geolocation; the copy goes once the file is written.
  std::optional<std::string> kept_lines;
  if (platform::os::is_regular_file(file_name))
    if (const std::optional<std::string> text = platform::os::read_file(file_name))
      if ((kept_lines = platform::os::make_file_beside(file_name)) &&
          !platform::os::write_file(*kept_lines, without_geolocation(*text))) {
        platform::os::remove_file(*kept_lines);
        return false;
      }
  ORVEX::VV_File file(file_name.c_str(), true);
  record.expect_structure(true);
  record.set_preserve_unexpected_entries(true);
  if (kept_lines) file.keep_unexpected_entries_of(*kept_lines);
  const bool written = file.write_record(record, false);
  if (kept_lines) platform::os::remove_file(*kept_lines);
  return written;
}

}  // namespace VD_suite
