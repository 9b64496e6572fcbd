#include "programs/Quessick/engine/quessick_program.h"

#include <fstream>
#include <memory>
#include <optional>
#include <ostream>

#include "geodesy/geolocation_item.h"
#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/file_system_engine.h"
#include "orvex/OS/seclusion.h"
#include "orvex/container/bidirectional_list.h"
#include "orvex/container/text_list.h"
#include "orvex/container/unidirectional_list.h"
#include "orvex/format/binary_record_file.h"
#include "orvex/statistics/statistical_running_tally.h"
#include "zeb/library/database_file.h"

namespace Quessick {

using ORVEX::OS::Directory_entry_name;
using ORVEX::OS::Directory_entry_name_concrete;

std::uint32_t identify_locations(const ORVEX::Bidirectional_list &databases, ORVEX::Unidirectional_list &stations,
                                 ORVEX::Text_list &icons, Geolocation &map_centre, const Map_page_settings &settings,
                                 std::ostream &out, std::ostream &errors) {
  ORVEX::Statistical_running_tally latitudes;
  ORVEX::Statistical_running_tally longitudes;
  std::uint32_t mapped = 0;
  out << "Identifying locations:" << std::endl;
  const auto names = databases.iterator();
  for (ORVEX::Item *item = names->first(); item; item = names->next()) {
    const auto *name = dynamic_cast<const Directory_entry_name *>(item);
    if (!name) continue;
    out << name->c_str() << "         \r" << std::flush;
    ZEB::Database_file database(name->c_str(), ORVEX::binary_mode_read, true);
    const ZEB::Geolocation_record *record = database.get_geolocation_record();
    if (!record) {
      errors << name->c_str() << ": no geolocation record, skipped" << std::endl;
      continue;
    }
    const Geolocation &location = record->get_geolocation();
    if ((location.presence & Geolocation::geocoordinate_present) == 0) {
      errors << name->c_str() << ": the geolocation record holds no coordinates, skipped" << std::endl;
      continue;
    }
    latitudes.append(location.latitude);
    longitudes.append(location.longitude);
    stations.append(new geodesy::Geolocation_item(location));
    std::optional<std::string> application;
    if (const ZEB::Generating_application_record *generator = database.get_generating_application_record())
      application = generator->get_text();
    icons.add_string(marker_icon_address(marker_icon_file(application), settings));
    ++mapped;
  }
  map_centre.set_latitude_and_presence(latitudes.get_mean());
  map_centre.set_longitude_and_presence(longitudes.get_mean());
  out << std::endl;
  return mapped;
}

std::uint32_t write_locations_map(const Directory_entry_name &folder, const std::string &page_name,
                                  const Map_page_settings &settings, std::ostream &out, std::ostream &errors) {
  ORVEX::Bidirectional_list databases(false, true);
  {
    const ORVEX::Inclusion filter("*.ZEB", false);
    ORVEX::OS::file_system_engine->list_entry_names(folder, &databases, nullptr, filter, 0, 0, nullptr);
  }
  const Directory_entry_name_concrete page_file(folder, page_name.c_str(), std::wstring(L"htm"),
                                                ORVEX::OS::entry_type_file);
  std::ofstream page(page_file.c_str(), std::ios::binary | std::ios::trunc);
  Geolocation map_centre;
  ORVEX::Unidirectional_list stations(false, true);
  ORVEX::Text_list icons;
  const std::uint32_t mapped = identify_locations(databases, stations, icons, map_centre, settings, out, errors);
  write_map_page_head(page, map_centre, settings);
  write_station_markers(page, stations, icons);
  write_map_page_end(page);
  page.close();
  if (!page) {
    errors << "Cannot write the page " << page_file.c_str() << std::endl;
    return 0;
  }
  return mapped;
}

int run(const std::vector<std::string> &arguments, const Map_page_settings &settings, std::ostream &out,
        std::ostream &errors) {
  const std::string folder_text = arguments.size() == 1 ? arguments.front() : std::string();
  const Directory_entry_name_concrete folder(folder_text);
  if (!ORVEX::OS::file_system_engine->exists(folder)) return 1;
  return write_locations_map(folder, "locations_map", settings, out, errors) > 0 ? 0 : 1;
}

}  // namespace Quessick
