// Fuzz target: a convertor response file read into its record, then its
// lines applied again as command-line words, and the record written.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "convert/convert_response_data_record.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/temporary_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  Convert_response_data_record record;
  record.expect_structure(false);
  std::istringstream stream(text);
  ORVEX::VV_File reader(nullptr, true);
  reader.set_resolve_inheritance(false);
  reader.read(stream, record, false, false);
  std::vector<std::string> words{"program"};
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) words.push_back(line);
  std::vector<const char *> argv;
  for (const std::string &word : words) argv.push_back(word.c_str());
  bool given = false;
  std::ostringstream errors;
  record.parse_command_line(static_cast<int>(argv.size()), argv.data(), given, errors);
  static const test_support::Temporary_folder folder;
  ORVEX::VV_File writer((folder / "convert.rsp").c_str(), true);
  writer.write_record(record, false);
  return 0;
}
