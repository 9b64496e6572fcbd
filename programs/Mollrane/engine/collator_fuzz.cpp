// Fuzz target: a database of the model's output found by the collator in a
// scenario tree, collated into the table and the default description. The
// input is the database file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "orvex/command/command_options_data_source.h"
#include "platform/os/testdata/fuzz_support.h"
#include "programs/Mollrane/engine/arguments_collator.h"
#include "programs/Mollrane/engine/collate_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz_support::quiet_console();
  const fuzz_support::Scratch_folder &folder = fuzz_support::scratch();
  folder.write("start/zone1/Output/daily.ZEB", fuzz_support::text_of(data, size));
  const std::filesystem::path start = folder / "start";
  std::error_code ignored;
  std::filesystem::remove(start / "daily.TDF", ignored);
  const std::filesystem::path saved = std::filesystem::current_path(ignored);
  std::filesystem::current_path(start, ignored);
  {
    ZEB::Arguments_collator arguments(std::cerr);
    ORVEX::global_arguments = &arguments;
    const char *const words[] = {"Mollrane", "-q", "daily.ZEB", "--captions:", "zone"};
    ORVEX::Command_options_data_source(5, words).get(arguments);
    ZEB::Collate_engine(arguments, std::clog, std::cerr).collate();
  }
  std::filesystem::current_path(saved, ignored);
  return 0;
}
