// Scenario and initial-condition files as the project editor reads them:
// any text split into sections, and read into a scenario record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "orvex/parameters/vv_file.h"
#include "programs/Kestrane/engine/scenario_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  // The sections hold the text's lines, each once, in order.
  std::string joined;
  for (const Kestrane::Section_text &section : Kestrane::split_sections(text)) joined += section.text;
  if (joined != text) std::abort();
  std::istringstream stream(text);
  Verdano_scenario scenario;
  scenario.set_preserve_unexpected_entries(true);
  ORVEX::VV_File reader(nullptr, true);
  scenario.get_start();
  reader.read(stream, scenario, false, false);
  scenario.get_end();
  return 0;
}
