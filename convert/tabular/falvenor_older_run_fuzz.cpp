// Fuzz target: a first word's file judged as a convert response file, and,
// when it reads as one, read with the 2016 parameter-file rules together with
// its lines given again as words.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "convert/tabular/falvenor_older_run.h"
#include "platform/os/testdata/temporary_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  if (!ZEB::falvenor::text_reads_as_convert_response(text)) return 0;
  static const test_support::Temporary_folder folder;
  const std::string file = folder / "convert.rsp";
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  std::vector<std::string> words{"Falvenor", file};
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line) && words.size() < 64;) words.push_back(line);
  std::vector<const char *> argv;
  for (const std::string &word : words) argv.push_back(word.c_str());
  std::ostringstream errors;
  ZEB::falvenor::Command_line line(ZEB::falvenor::Build::b2016);
  ZEB::falvenor::read_command_line(ZEB::falvenor::Build::b2016, static_cast<int>(argv.size()), argv.data(), line,
                                   errors);
  return 0;
}
