#include "VD_suite/convert_wizard/convert_wizard.h"

#include <iostream>

#include "convert/convert_response_data_record.h"
#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/adjunct_directory.h"
#include "orvex/parameters/response_file.h"
#include "platform/os/file_system.h"

namespace VD_suite {

std::optional<std::string> find_manual(ORVEX::OS_FS::Program_directory &program) {
  const ORVEX::OS::Directory_entry_name *page = program.documentation().get_page(ORVEX::OS_FS::document_manual);
  if (!page || !platform::os::exists(page->c_str())) return std::nullopt;
  return std::string(page->c_str());
}

bool write_response_record(Convert_response_data_record &record, const std::string &file_name) {
  record.expect_structure(true);
  // "#" after a blank starts a comment, as the convertors that read it take it.
  ORVEX::Response_file::Rules rules;
  rules.comments = ORVEX::Response_file::Comments::after_blank;
  ORVEX::Response_file file(file_name, rules);
  // The section "geolocation" of an existing file is the station a
  // convertor wrote back after the last run: it describes that run's source.
  return file.write_record(record, std::cerr, {"geolocation"});
}

}  // namespace VD_suite
