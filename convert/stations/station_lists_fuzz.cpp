// Fuzz target: lines of the station lists, the coordinates written by hand in
// station files and delimited lines; and the bytes as each list file and as
// the Canadian dBase catalogue, looked up through the station catalogue.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "convert/stations/all_known_weather_stations.h"
#include "convert/stations/delimited_line.h"
#include "convert/stations/geocoordinate_text.h"
#include "platform/os/testdata/temporary_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    NCDC_WBAN_location(false).read(line);
    UCAR_location ucar;
    if (ucar.read(line)) {
      std::ostringstream written;
      ucar.write(written);
    }
    read_WMO_location(line);
    ZEB::read_coordinate_text(line);
    ZEB::split_delimited_line(line, false);
    ZEB::split_delimited_line(line, true);
  }
  static const test_support::Temporary_folder folder;
  for (const char *name :
       {"sodstn.txt", "UCAR ds512.0 stationlib.txt", "globalSOD_stnlist-sorted.txt", "StationCatOct20_99.DBF"})
    folder.write(name, text);
  std::ostringstream progress;
  All_known_weather_stations stations(folder.path().string(), &progress);
  stations.find_NCDC_geolocation("012345");
  stations.find_WBAN_geolocation("03103");
  stations.find_UCAR_geolocation("10010");
  stations.find_WMO_geolocation(725650);
  stations.find_Canadian_geolocation("5010480");
  // Whole lists by region, as the import wizard shows them.
  for (const std::uint32_t network : {network_NCDC, network_Canadian, network_UCAR, network_WMO, network_WBAN})
    stations.stations_of_region(network, "AK");
  stations.UCAR_countries();
  return 0;
}
