// Fuzz target: a scenario file read by the exporter's plain line rules into
// the experiment record, and the record written back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "VD_suite/AgMIP/experiment.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz_support::quiet_console();
  const fuzz_support::Scratch_folder &folder = fuzz_support::scratch();
  const std::string path = folder.write(".Verdano_scenario", fuzz_support::text_of(data, size));
  AgMIP::Map map;
  AgMIP::Experiment_with_version experiment(map);
  ORVEX::VV_File file(path.c_str(), true);
  file.set_line_rules(ORVEX::VV_Data_source::plain_rules());
  file.get(experiment);
  test_support::write_record_as_is((folder / "rewritten.Verdano_scenario").c_str(), experiment);
  return 0;
}
