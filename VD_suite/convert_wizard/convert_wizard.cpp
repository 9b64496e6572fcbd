#include "VD_suite/convert_wizard/convert_wizard.h"

#include <sstream>

#include "convert/convert_response_data_record.h"
#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/adjunct_directory.h"
#include "orvex/parameters/document_save.h"
#include "orvex/parameters/response_file.h"
#include "platform/os/file_system.h"

namespace VD_suite {

std::optional<std::string> find_manual(ORVEX::OS_FS::Program_directory &program) {
  const ORVEX::OS::Directory_entry_name *page = program.documentation().get_page(ORVEX::OS_FS::document_manual);
  if (!page || !platform::os::exists(page->c_str())) return std::nullopt;
  return std::string(page->c_str());
}

std::optional<std::string> write_response_record(Convert_response_data_record &record, const std::string &file_name,
                                                 const platform::os::Run_inputs &inputs) {
  record.expect_structure(true);
  // "#" after a blank starts a comment, as the convertors that read it take it.
  ORVEX::Response_file::Rules rules;
  rules.comments = ORVEX::Response_file::Comments::after_blank;
  ORVEX::Response_file file(file_name, rules);
  // The section "geolocation" of an existing file is the station a
  // convertor wrote back after the last run: it describes that run's source.
  // The cause goes to the wizard's window, which names the file.
  std::ostringstream errors;
  ORVEX::Document_save door(inputs, ORVEX::Document_save::Waiting::never);
  if (door.write_record(file, record, errors, {"geolocation"})) return std::nullopt;
  if (door.held_by_another_program()) return std::string("another program is reading or saving it");
  if (std::optional<std::string> refused = inputs.refusal(file_name)) return refused;
  return door.failure().empty() ? std::string("it could not be written") : door.failure();
}

}  // namespace VD_suite
