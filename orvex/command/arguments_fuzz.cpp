// Fuzz target: command lines and response files. The input's lines are the
// words of a command line (read by the arguments of the console tools and by
// those of the map page export and of the importers); the input is also read as a response file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/command/arguments.h"
#include "orvex/command/arguments_importer.h"
#include "orvex/command/arguments_map_tool.h"
#include "orvex/command/command_options_data_source.h"
#include "platform/os/testdata/fuzz_support.h"

namespace {

std::vector<std::string> lines_of(const std::string &text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; lines.size() < 64 && (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size() && lines.size() < 64) lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz_support::quiet_console();
  // Response files found by searching are searched for in a folder of our own.
  static const bool in_scratch = [] {
    std::error_code ignored;
    std::filesystem::current_path(fuzz_support::scratch() / ".", ignored);
    return true;
  }();
  (void)in_scratch;
  const std::string text(fuzz_support::text_of(data, size));
  const std::vector<std::string> words = lines_of(text);
  {
    std::vector<const char *> argv{"tool"};
    for (const std::string &word : words) argv.push_back(word.c_str());
    ORVEX::Arguments arguments;
    ORVEX::Command_options_data_source(static_cast<int>(argv.size()), argv.data()).get(arguments);
  }
  {
    map_tool::Arguments arguments;
    arguments.recognize("tool");
    for (const std::string &word : words) arguments.recognize(word);
  }
  {
    std::vector<const char *> argv{"tool"};
    for (const std::string &word : words) argv.push_back(word.c_str());
    importer::Arguments arguments;
    std::string format_name;
    arguments.expect_single_filename(format_name, "*.TDF");
    ORVEX::Command_options_data_source(static_cast<int>(argv.size()), argv.data()).get(arguments);
  }
  const std::string response = fuzz_support::scratch().write("job.rsp", text);
  const ORVEX::OS::Directory_entry_name_concrete name(response);
  {
    ORVEX::Arguments arguments;
    arguments.read_response_file(name);
    ORVEX::Command_options_data_source{name, arguments.get_errors()}.get(arguments);
  }
  {
    map_tool::Arguments arguments;
    arguments.recognize("tool");
    arguments.recognize("--response=" + response);
  }
  return 0;
}
