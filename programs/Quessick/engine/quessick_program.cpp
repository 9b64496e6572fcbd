/*
 * Turns a folder of ZEB databases into its map page. run checks the command line and the folder
 * and hands over to write_locations_map, which lists the databases, has identify_locations read
 * them, and puts the page together in memory before it touches the disk. Two lists carry the
 * result from reading to writing, the stations and their colours, matched by position alone. The
 * count of mapped stations travels back up and decides the exit status: 0 means no page was
 * written and gives status 1.
 */
#include "programs/Quessick/engine/quessick_program.h"

#include <cerrno>
#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>

#include "geodesy/geolocation_item.h"
#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/file_system_engine.h"
#include "orvex/OS/seclusion.h"
#include "orvex/container/bidirectional_list.h"
#include "orvex/container/text_list.h"
#include "orvex/container/unidirectional_list.h"
#include "orvex/format/binary_record_file.h"
#include "orvex/statistics/statistical_running_tally.h"
#include "platform/os/file_system.h"
#include "zeb/library/database_file.h"
#include "zeb/library/database_file_check.h"

namespace Quessick {

using ORVEX::OS::Directory_entry_name;
using ORVEX::OS::Directory_entry_name_concrete;

std::uint32_t identify_locations(const ORVEX::Bidirectional_list &databases, ORVEX::Unidirectional_list &stations,
                                 ORVEX::Text_list &colours, Geolocation &map_centre, const Progress &progress) {
  ORVEX::Statistical_running_tally latitudes;
  ORVEX::Statistical_running_tally longitudes;
  std::uint32_t mapped = 0;
  std::ostream &errors = progress.errors;
  progress.out << "Identifying locations:" << std::endl;
  const auto names = databases.iterator();
  for (ORVEX::Item *item = names->first(); item; item = names->next()) {
    const auto *name = dynamic_cast<const Directory_entry_name *>(item);
    if (!name) continue;
    // Names are shown before the checks, so skipped databases appear as well. The '\r' sends the
    // next name to the start of the same line, and the nine blanks cover what is left of an
    // earlier name up to nine characters longer.
    if (progress.on_terminal)
      progress.out << name->c_str() << "         \r" << std::flush;
    else
      progress.out << name->c_str() << std::endl;
    // Only a regular file is opened: a FIFO or a device would never end.
    if (platform::os::entry_type(name->c_str()) != 8) {
      errors << name->c_str() << ": not a regular file, skipped" << std::endl;
      continue;
    }
    // A damaged database is named with its fault, not taken for one without a location.
    if (const std::optional<std::string> fault = ZEB::database_fault(name->c_str())) {
      errors << name->c_str() << ": " << *fault << ", skipped" << std::endl;
      continue;
    }
    ZEB::Database_file database(name->c_str(), ORVEX::binary_mode_read, true);
    const ZEB::Geolocation_record *record = database.get_geolocation_record();
    if (!record) {
      errors << name->c_str() << ": no geolocation record, skipped" << std::endl;
      continue;
    }
    const Geolocation &location = record->get_geolocation();
    // The presence bit alone is not enough: one NaN or infinite value in a tally would spoil the
    // mean, and with it the centre of the whole page.
    if ((location.presence & Geolocation::geocoordinate_present) == 0 || !std::isfinite(location.latitude) ||
        !std::isfinite(location.longitude)) {
      errors << name->c_str() << ": the geolocation record holds no coordinates, skipped" << std::endl;
      continue;
    }
    latitudes.append(location.latitude);
    longitudes.append(location.longitude);
    // Both lists grow after the last check, one item each, so position n in one belongs to
    // position n in the other. A skip added between the two calls would give later stations the
    // wrong colour.
    stations.append(new geodesy::Geolocation_item(location));
    // Stays without a value when the database has no such record, which marker_colour turns into
    // red.
    std::optional<std::string> application;
    if (const ZEB::Generating_application_record *generator = database.get_generating_application_record())
      application = generator->get_text();
    colours.add_string(marker_colour(application));
    ++mapped;
  }
  // A plain mean of each coordinate: stations at 40,-120 and 50,-110 give 45,-115. With no station
  // mapped the tallies are empty, so the centre has a meaning just when the count returned is
  // above 0.
  map_centre.set_latitude_and_presence(latitudes.get_mean());
  map_centre.set_longitude_and_presence(longitudes.get_mean());
  if (progress.on_terminal) progress.out << std::endl;
  return mapped;
}

std::uint32_t write_locations_map(const Directory_entry_name &folder, const std::string &page_name,
                                  const Map_page_settings &settings, const Progress &progress) {
  ORVEX::Bidirectional_list databases(false, true);
  {
    // Matches the whole name in this case: b.zeb and c.ZEB.bak stay out, as does the .htm page of
    // an earlier run.
    const ORVEX::Inclusion filter("*.ZEB", false);
    ORVEX::OS::file_system_engine->list_entry_names(folder, &databases, nullptr, filter, 0, 0, nullptr);
  }
  const Directory_entry_name_concrete page_file(folder, page_name.c_str(), std::wstring(L"htm"),
                                                ORVEX::OS::entry_type_file);
  Geolocation map_centre;
  ORVEX::Unidirectional_list stations(false, true);
  ORVEX::Text_list colours;
  const std::uint32_t mapped = identify_locations(databases, stations, colours, map_centre, progress);
  // Checked before anything is written, so an earlier page stays as it was when the folder no
  // longer yields a station.
  if (mapped == 0) {
    progress.errors << "No database in " << folder.c_str() << " has a geolocation with coordinates; the page "
                    << page_file.c_str() << " was not written" << std::endl;
    return 0;
  }
  std::ostringstream page;
  write_map_page_head(page, map_centre, settings);
  write_station_markers(page, stations, colours);
  write_map_page_end(page);
  // The page replaces an earlier one only once it is whole.
  if (!platform::os::replace_file(page_file.c_str(), page.str())) {
    progress.errors << "Cannot write the page " << page_file.c_str() << ": " << platform::os::last_failure().text
                    << std::endl;
    return 0;
  }
  return mapped;
}

int run(const std::vector<std::string> &arguments, const Map_page_settings &settings, std::ostream &out,
        std::ostream &err) {
  const Progress progress{out, err, settings.progress_on_terminal};
  // Help is looked for before the arguments are counted, so it wins wherever it stands: the three
  // words a, b and -h print the usage and return 0.
  for (const std::string &word : arguments)
    if (word == "--help" || word == "-h") {
      progress.out << "usage: Quessick <folder of ZEB databases>\n"
                      "Writes the station map page locations_map.htm of the databases in the folder.\n";
      return 0;
    }
  if (arguments.size() != 1) {
    progress.errors << "Quessick takes one argument, the folder of ZEB databases to map; " << arguments.size()
                    << (arguments.size() == 1 ? " was" : " were") << " given" << std::endl;
    return 1;
  }
  const Directory_entry_name_concrete folder(arguments.front());
  // For an empty argument entry_type is not called, so last_failure would speak of some other
  // call; the reason below therefore tests for the empty argument first.
  const int type = arguments.front().empty() ? 0 : platform::os::entry_type(folder.c_str());
  if (type != 4) {
    const std::string reason = arguments.front().empty() ? platform::os::error_text(ENOENT)
                               : type == 0               ? platform::os::last_failure().text
                                                         : std::string("it is not a folder");
    progress.errors << "The folder \"" << arguments.front() << "\" cannot be read: " << reason << std::endl;
    return 1;
  }
  return write_locations_map(folder, "locations_map", settings, progress) > 0 ? 0 : 1;
}

}  // namespace Quessick
