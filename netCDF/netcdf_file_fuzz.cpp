// Fuzz target: any bytes as a netCDF file, opened as a georeferenced time
// series and read at a few positions.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "netCDF/file_georeferenced.h"
#include "orvex/chronometry/date_clad_32.h"
#include "orvex/quality/quality.h"
#include "platform/os/testdata/temporary_folder.h"

// Each input overwrites one fixed file in a temporary folder, is opened through the georeferenced
// reader and is then probed by position and by raw index. Folder and path are built once and
// shared by later calls, so each call must leave nothing behind for the next.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static const test_support::Temporary_folder folder;
  static const std::string file = folder / "input.nc";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
  {
    netCDF::File_georeferenced_time_series series(file, 1, 0x200, "air_temperature", "lat", "lon", 1900001, 0x1900,
                                                  false, std::cerr);
    ORVEX::Quality_clad quality(0);
    for (float latitude : {-90.0f, 0.0f, 45.0f}) series.get_value_at(latitude, 0.0f, series.first_date, 0x100, quality);
    for (const netCDF::File::Variable &variable : series.get_variables()) {
      auto accessor = series.provide_accessor(variable.name);
      accessor->get_value(0, 0, 0);
      accessor->get_value(1, 1, 1);
    }
  }
  // The inner block has ended, so the series and its accessors are destroyed before the file is
  // deleted.
  std::filesystem::remove(file);
  return 0;
}
