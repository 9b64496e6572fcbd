#pragma once
// The run of the two older builds of the tabular convertor: the command line
// is a convert response file (the first word) and words that amend it; the
// convertor of the build imports or exports; the response file is written
// back with the values the run changed (a failed run leaves it as it was).
//
// Only a file that reads as a convert response record is taken as the
// response file (and so rewritten): a table or a database named first is
// never replaced by a record. The operation must be "import" or "export"
// exactly; any other text is refused before any file is opened.

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "convert/convert_response_data_record.h"
#include "convert/convert_response_file.h"
#include "convert/convertor_arguments.h"

namespace ZEB::falvenor {

enum class Build { b2016, b2014 };

// Whether a file or text reads as a convert response record.
using ::reads_as_convert_response;
using ::text_reads_as_convert_response;

struct Command_line {
  // The 2014 build's record has no "allow_16bit_floats".
  explicit Command_line(Build build) : record(build == Build::b2016) {}
  Convert_response_data_record record;
  std::optional<std::string> response_file;
  // The response file as read, for the write-back of what the run changed.
  std::unique_ptr<Convert_response_file> response;
  // The response file or the words gave a geolocation (written back then).
  bool geolocation_given = false;
};

// Reads the response file (when the first word names one) and the words.
// 2016: the response file has the extension "rsp"; file words name the ZEB
// file, the TDF and the target. 2014: any existing file that reads as a
// response record; other words than key=value and [section] are refused.
// False, with the word or the file and the cause on errors, when a word is
// refused or the response file cannot be read.
bool read_command_line(Build build, int argc, const char *const *argv, Command_line &line, std::ostream &errors);

// The run arguments of the record: one ZEB file (ZEB_filename), the target
// and the format file.
void fill_arguments(const Convert_response_data_record &record, Convertor_arguments &arguments);

// The whole run. Exit status 0 on success, 1 on failure (the message names
// the file); the rows written or the failure are logged. The help goes to out.
int run(Build build, int argc, const char *const *argv, std::ostream &out, std::ostream &errors, std::ostream &log);

}  // namespace ZEB::falvenor
