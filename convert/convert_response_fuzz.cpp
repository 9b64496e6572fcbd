// Fuzz target: a convertor response file read into its record (with the
// convertors' comment rule), then its lines applied again as command-line
// words, and the record written back keeping the commented lines.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "convert/convert_response_data_record.h"
#include "convert/convert_response_file.h"
#include "platform/os/testdata/temporary_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  static const test_support::Temporary_folder folder;
  const std::string path = folder / "convert.rsp";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  Convert_response_data_record record;
  ZEB::Convert_response_file file(path, ZEB::Convert_response_file::Comments::after_blank);
  if (!file.read(record) && !record.has_structure()) record.expect_structure(false);
  std::vector<std::string> words{"program"};
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) words.push_back(line);
  std::vector<const char *> argv;
  for (const std::string &word : words) argv.push_back(word.c_str());
  bool given = false;
  std::ostringstream errors;
  record.parse_command_line(static_cast<int>(argv.size()), argv.data(), given, errors);
  file.write(record);
  return 0;
}
