// Fuzz target: a parameter file in the legacy tools' older syntax (headers
// named by their whole inside, count keys of every form, counts of 0), read
// whole and section by section, and the record written back.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "orvex/parameters/testdata/sample_records.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz_support::quiet_console();
  const fuzz_support::Scratch_folder &folder = fuzz_support::scratch();
  const std::string text(fuzz_support::text_of(data, size));
  const std::string path = folder.write("station.loc", text);
  test_records::Soil_record record;
  ORVEX::VV_File file(path.c_str(), true);
  file.use_legacy_tools_rules();
  file.get(record);
  ORVEX::VV_File rewritten((folder / "rewritten.loc").c_str());
  rewritten.use_legacy_tools_rules();
  test_support::write_record_as_is(rewritten, record);

  std::istringstream stream(text);
  for (int sections = 0; sections < 64 && stream; ++sections) {
    test_records::Soil_record part;
    ORVEX::VV_File reader(nullptr, true);
    reader.use_legacy_tools_rules();
    const std::streampos before = stream.tellg();
    reader.read(stream, part, false, true);
    if (stream.tellg() == before) break;
  }
  return 0;
}
