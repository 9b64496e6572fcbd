// Fuzz target: the adjustment file reader, in its plain (.delta) and its
// comma (.csv) form, on any bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "orvex/OS/directory_entry_name.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Tindrel/engine/adjustor_engine.h"

namespace {

// One folder of this process for the files read, removed at its end.
const std::string &work_folder() {
  static const test_support::Temporary_folder folder;
  static const std::string path = folder.path().string();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char *>(data), size);
  for (const char *name : {"/tmax.delta", "/srad.csv"}) {
    const std::string path = work_folder() + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    std::ostringstream log;
    ZEB::Adjustor_engine engine(log);
    const ORVEX::OS::Directory_entry_name_concrete file(path);
    const std::int32_t read =
        engine.read_adjustment_file(file, ORVEX::Interpolator_temporal::mode_linear, ZEB::Adjustor_engine::kind_delta);
    // What was taken answers for any day.
    if (read > 0)
      if (auto *interpolator =
              engine.find_interpolator(ZEB::adjustment_variable_code(file.get_name(), file.get_extension())))
        interpolator->get_value_at(ORVEX::Date_clad_32(2021100), false);
    std::filesystem::remove(path);
  }
  return 0;
}
