#include "convert/convert_response_file.h"

#include <iostream>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/parameters/document_save.h"
#include "platform/os/file_system.h"

namespace ZEB {

Convert_response_file::Convert_response_file(const std::string &file_name, Comments comments_)
    : ORVEX::VV_File(file_name.c_str(), true), comments(comments_) {
  // The lines reach the parser without their comments already.
  Line_rules rules;
  rules.comments = false;
  set_line_rules(rules);
  set_resolve_inheritance(false);
}

Convert_response_file::~Convert_response_file() = default;

bool Convert_response_file::read(Convert_response_data_record &record, bool names_from_folder_) {
  names_from_folder = names_from_folder_;
  door.reset();
  const ORVEX::OS::Directory_entry_name *name = get_file_name();
  if (!name || !exists()) return false;
  const std::string native = platform::os::native_path(name->c_str());
  // The library's reader reports what is no regular file.
  if (platform::os::entry_type(native) != 8) return ORVEX::VV_File::get(record);
  const Line_rules rules = get_line_rules();
  ORVEX::Response_file::Rules door_rules;
  door_rules.comments = comments;
  door_rules.empty_lines_end_reading = rules.empty_lines_end_reading;
  door_rules.leading_blanks_skipped = rules.leading_blanks_skipped;
  door_rules.lines_before_first_header_read = rules.lines_before_first_header_stored;
  auto file = std::make_unique<ORVEX::Response_file>(native, door_rules);
  if (!file->load(get_errors())) return false;
  file->report_where_reading_stopped(get_errors());
  const bool read = file->read_into(record, *this);
  door = std::move(file);
  if (names_from_folder) record.resolve_names_from_folder_of(name->c_str());
  return read;
}

bool Convert_response_file::write(Convert_response_data_record &record) {
  if (!door) {
    get_errors() << "error: the response file is written back only after it was read.\n";
    return false;
  }
  if (names_from_folder) record.restore_names_as_written();
  // A convertor's console run: it waits for another program's lock, saying
  // so. The write-back goes into the file the run read; the run's other
  // inputs are not known here.
  ORVEX::Document_save save(platform::os::Run_inputs{door->path()}, ORVEX::Document_save::Waiting::with_line);
  const bool written = save.write_back(*door, record, get_errors());
  if (names_from_folder)
    if (const ORVEX::OS::Directory_entry_name *name = get_file_name())
      record.resolve_names_from_folder_of(name->c_str());
  record.delete_structure();
  return written;
}

}  // namespace ZEB
