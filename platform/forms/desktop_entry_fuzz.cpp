// Fuzz target: program lines of desktop entries split into arguments and
// given a file.
#include <cstddef>
#include <cstdint>

#include "platform/forms/shell.h"
#include "platform/os/testdata/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const auto arguments = platform::forms::shell::split_program_line(fuzz_support::text_of(data, size));
  platform::forms::shell::command_with_file(arguments, "/data/a b.txt");
  return 0;
}
