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

// Reads each listed database's geolocation into the station list (with its
// icon address in the icon list) and sets the centre to the mean station
// coordinate; names go to `out` as progress, skipped databases are reported
// on `errors`. Returns the number of mapped stations.
std::uint32_t identify_locations(const ORVEX::Bidirectional_list &databases, ORVEX::Unidirectional_list &stations,
                                 ORVEX::Text_list &icons, Geolocation &map_centre, const Map_page_settings &settings,
                                 std::ostream &out, std::ostream &errors);

// Writes the page <page_name>.htm of the ZEB databases directly in the
// folder. Returns the number of mapped stations; 0 when the page could not be
// written (reported on `errors`).
std::uint32_t write_locations_map(const ORVEX::OS::Directory_entry_name &folder, const std::string &page_name,
                                  const Map_page_settings &settings, std::ostream &out, std::ostream &errors);

// The program: one argument, the folder to scan. 0 when at least one station
// was mapped, else 1.
int run(const std::vector<std::string> &arguments, const Map_page_settings &settings, std::ostream &out,
        std::ostream &errors);

}  // namespace Quessick
