#pragma once
// The map page export: the geolocations of the ZEB databases of one folder
// as the station map page "locations_map.htm" in that folder.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "programs/Quessick/engine/map_page.h"

namespace ORVEX {
class Bidirectional_list;
class Text_list;
class Unidirectional_list;
namespace OS {
class Directory_entry_name;
}
}  // namespace ORVEX

namespace Quessick {

// Where a run reports: progress (database names) on `out`, overwriting one
// another with '\r' only on a terminal; skipped databases and failures on
// `errors`.
struct Progress {
  std::ostream &out;
  std::ostream &errors;
  bool on_terminal = false;
};

// Reads each listed database's geolocation into the station list (with its
// marker colour in the colour list) and sets the centre to the mean station
// coordinate. Returns the number of mapped stations.
std::uint32_t identify_locations(const ORVEX::Bidirectional_list &databases, ORVEX::Unidirectional_list &stations,
                                 ORVEX::Text_list &colours, Geolocation &map_centre, const Progress &progress);

// Writes the page <page_name>.htm of the ZEB databases directly in the
// folder: through a file beside it, renamed over an earlier page once whole;
// nothing when no station is mapped. Returns the number of mapped stations; 0
// when the page was not written (reported).
std::uint32_t write_locations_map(const ORVEX::OS::Directory_entry_name &folder, const std::string &page_name,
                                  const Map_page_settings &settings, const Progress &progress);

// The program: one word, the folder to scan; progress and the help on out,
// skipped databases and failures on err. 0 when at least one station was
// mapped and the page written, else 1 with the reason on err.
int run(const std::vector<std::string> &words, const Map_page_settings &settings, std::ostream &out, std::ostream &err);

}  // namespace Quessick
