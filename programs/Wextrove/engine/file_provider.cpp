/*
 * Turns a period of days into per-element grid files on disk, fetching over HTTP those the cache
 * lacks. Days travel as integers YYYYDDD, which plan_ranges splits into runs within one year. For
 * each run the provider walks the element tables, builds a cache path and a service URL, and hands
 * both to the downloader. The downloader, shared by reference, keeps the counters, while each
 * provider keeps its own list of ranges already handled, so that a later call plans only the
 * remaining days. The provider's base_folder must be set before ranges are provided, since the
 * cache paths start from it.
 */
#include "programs/Wextrove/engine/file_provider.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>

#include "platform/http/session.h"
#include "platform/os/file_system.h"
#include "programs/Wextrove/engine/wextrove_arguments.h"

namespace Quentrel::Database {

namespace fs = std::filesystem;

// The row is the Element index and the column is the source, so the row order must match that
// enum. The names are also folder names in the cache: changing one makes files cached under the
// old name go unfound and be downloaded again.
const std::array<std::array<const char *, 2>, element_count> element_names{{
    {"pet", nullptr},
    {"pr", "pr"},
    {"rmax", "rhsmax"},
    {"rmin", "rhsmin"},
    {"srad", "rsds"},
    {"tmmn", "tasmin"},
    {"tmmx", "tasmax"},
    {"vs", nullptr},
    {nullptr, "uas"},
    {nullptr, "vas"},
    {nullptr, "huss"},
}};

// Parallel to element_names, with the same row and column. Maximum and minimum humidity share one
// name here, as do the two temperatures, so only the variable in the file path tells such pairs
// apart.
const std::array<std::array<const char *, 2>, element_count> element_standard_names{{
    {"potential_evapotranspiration", "potential_evapotranspiration_amount"},
    {"precipitation_amount", "precipitation"},
    {"relative_humidity", "relative_humidity"},
    {"relative_humidity", "relative_humidity"},
    {"surface_downwelling_shortwave_flux_in_air", "surface_downwelling_shortwave_flux_in_air"},
    {"air_temperature", "air_temperature"},
    {"air_temperature", "air_temperature"},
    {"wind_speed", "wind_speed"},
    {"eastward_wind", "eastward_wind"},
    {"northward_wind", "northward_wind"},
    {"specific_humidity", "specific_humidity"},
}};

// Gregorian rule: 1900 has 365 days, 2000 and 2020 have 366.
uint16_t days_in_year(int32_t year) { return ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0) ? 366 : 365; }

// Adding 1 is not enough at the end of a year: 2019365 becomes 2020001, while 2020365 becomes
// 2020366 because 2020 is a leap year.
int32_t next_date(int32_t date) {
  const int32_t year = date / 1000;
  return date % 1000 >= days_in_year(year) ? (year + 1) * 1000 + 1 : date + 1;
}

int32_t Date_range::first_date() const { return year * 1000 + (first_day == 0 ? 1 : first_day); }

int32_t Date_range::last_date() const { return year * 1000 + (last_day == 0 ? days_in_year(year) : last_day); }

// The year's length matters: days 1 to 365 are the whole of 2019 but only part of 2020, and
// compose names the two cases differently.
bool Date_range::is_part_of_year() const {
  if (last_day == 0) return false;
  return !(first_day < 2 && last_day >= days_in_year(year));
}

// Walks day by day, extending the last range while uncovered days follow each other in the same
// year. For 2020001 to 2020020 with days 10 to 12 provided, the result is days 1 to 9 and 13 to
// 20. An empty period, with first after last, gives no ranges.
std::vector<Date_range> plan_ranges(int32_t first, int32_t last, const std::vector<Date_range> &provided) {
  std::vector<Date_range> ranges;
  int32_t previous = 0;
  for (int32_t date = first; date <= last; date = next_date(date)) {
    bool covered = false;
    for (const Date_range &range : provided) covered = covered || range.contains(date);
    if (covered) continue;
    const int16_t year = static_cast<int16_t>(date / 1000);
    const uint16_t day = static_cast<uint16_t>(date % 1000);
    // previous is the last uncovered day, not the last day visited, so a covered gap breaks the
    // run. The year test breaks it at New Year, where next_date alone would join 2019365 and
    // 2020001.
    if (!ranges.empty() && ranges.back().year == year && previous != 0 && next_date(previous) == date)
      ranges.back().last_day = day;
    else
      ranges.push_back({year, day, day});
    previous = date;
  }
  return ranges;
}

// Unlike plan_ranges, this ignores what is already provided. 2019300 to 2021010 gives days 300 to
// 365, 1 to 366 and 1 to 10.
std::vector<Date_range> export_ranges(int32_t first, int32_t last) {
  std::vector<Date_range> ranges;
  for (int32_t year = first / 1000; year <= last / 1000; ++year) {
    Date_range range{static_cast<int16_t>(year), 1, days_in_year(year)};
    // The two cuts are independent tests because a period within one year needs both.
    if (year == last / 1000) range.last_day = static_cast<uint16_t>(last % 1000);
    if (year == first / 1000) range.first_day = static_cast<uint16_t>(first % 1000);
    ranges.push_back(range);
  }
  return ranges;
}

// For the variable pr, days 32 to 60 of 2020 give pr/2020/32_60.nc, and the full year gives
// pr/2020.nc.
std::string compose(const std::string &base_folder, const std::string &variable, const Date_range &range, bool create) {
  fs::path folder = fs::path(base_folder) / variable;
  std::string name;
  if (range.is_part_of_year()) {
    folder /= std::to_string(range.year);
    name = std::to_string(range.first_date() % 1000) + "_" + std::to_string(range.last_date() % 1000) + ".nc";
  } else {
    name = std::to_string(range.year) + ".nc";
  }
  if (create) {
    // A failure to make the folders is not reported here; it shows when the downloader cannot
    // create its working file in them.
    std::error_code failed;
    fs::create_directories(folder, failed);
  }
  return (folder / name).string();
}

namespace {

// YYYY-MM-DD of a date YYYYDDD.
std::string date_text(int32_t date) {
  const int32_t year = date / 1000;
  int32_t day = date % 1000;
  static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int month = 0;
  // Takes off whole months until the day fits. Day 60 less January's 31 leaves 29, which is 29
  // February in 2020 but 1 March in 2019. Stopping at index 11 leaves the rest to December and
  // keeps the table index in bounds.
  while (month < 11) {
    const int length = lengths[month] + (month == 1 && days_in_year(year) == 366 ? 1 : 0);
    if (day <= length) break;
    day -= length;
    ++month;
  }
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month + 1, day);
  return text;
}

// A GET of an http or https URL (scheme://host[:port]/path?query) with the
// body written to out; true for a 2xx answer read whole, else false with why
// in cause (the HTTP status, a refused or stalled transfer).
bool get(const std::string &URL, std::ostream &out, std::string &cause) {
  const auto fail = [&cause](const std::string &text) {
    cause = text;
    return false;
  };
  platform::http::Request request;
  const std::size_t scheme_end = URL.find("://");
  if (scheme_end == std::string::npos) return fail("the address has no scheme");
  request.scheme = URL.substr(0, scheme_end);
  const std::size_t authority = scheme_end + 3;
  const std::size_t path = URL.find('/', authority);
  std::string host = URL.substr(authority, path == std::string::npos ? std::string::npos : path - authority);
  if (host.find('@') != std::string::npos) return fail("the address holds credentials");  // none in a setting
  const std::size_t colon = host.rfind(':');
  if (colon != std::string::npos && host.find(']') == std::string::npos) {
    const std::string port = host.substr(colon + 1);
    host.resize(colon);
    char *end = nullptr;
    const unsigned long number = std::strtoul(port.c_str(), &end, 10);
    // strtoul stops at the first character it cannot use, so the end check rejects text such as
    // 80x. The range check comes before the cast to 16 bits, which would otherwise wrap a larger
    // number into another port.
    if (port.empty() || *end != '\0' || number == 0 || number > 65535) return fail("the port is no port number");
    request.port = static_cast<std::uint16_t>(number);
  }
  if (host.empty()) return fail("the address names no host");
  request.host = host;
  request.object = path == std::string::npos ? "/" : URL.substr(path);
  platform::http::Session session;
  if (!session.is_open() || !session.request(request)) return fail(session.error());
  char buffer[65536];
  for (;;) {
    // The body is passed on in pieces, so a large grid is never held whole in memory. No value
    // means the transfer failed, whereas zero bytes means the body has ended; only the latter
    // counts as success.
    const std::optional<std::size_t> got = session.read(buffer, sizeof buffer);
    if (!got) return fail(session.error());
    if (*got == 0) return true;
    if (!out.write(buffer, static_cast<std::streamsize>(*got))) return fail("the answer could not be written");
  }
}

}  // namespace

// An empty GCM selects the observed files, one per year; otherwise the path names a multi-year
// aggregate of that climate model.
std::string compose_URL(const std::string &base_URL, const std::string &variable, const std::string &standard_name,
                        const Date_range &range, const std::string &extent_query, const std::string &GCM,
                        uint8_t scenario_index) {
  std::string URL = base_URL;
  if (GCM.empty()) {
    URL += "MET/" + variable + "/" + variable + "_" + std::to_string(range.year) + ".nc";
  } else {
    URL += "grid/agg_macav2metdata_" + variable + "_" + GCM + "_" + (GCM == "CCSM4" ? "r6i1p1" : "r1i1p1");
    // The aggregates meet between 2005 and 2006. A range lies within one year, so it never needs
    // both. Scenario 1 selects rcp45 and any other nonzero index rcp85.
    if (scenario_index != 0 && range.year > 2005)
      URL += std::string("_") + (scenario_index == 1 ? "rcp45" : "rcp85") + "_2006_2099_CONUS_daily";
    else
      URL += "_historical_1950_2005_CONUS_daily";
    URL += ".nc";
  }
  // Both ends are midnight timestamps of the first and last day, with the colons percent-encoded
  // as %3A.
  URL += "?var=" + standard_name + "&" + extent_query + "&time_start=" + date_text(range.first_date()) +
         "T00%3A00%3A00Z&time_end=" + date_text(range.last_date()) + "T00%3A00%3A00Z&accept=netcdf";
  return URL;
}

// No separator is added before the extent query, so it must bring its own leading ampersand.
std::string compose_elevation_URL(const std::string &base_URL, const std::string &extent_query) {
  return base_URL + "MET/elev/metdata_elevationdata.nc?var=elevation" + extent_query + "&accept=netcdf";
}

Downloader::Downloader(std::ostream &log_, std::ostream &errors_) : log(log_), errors(errors_) {
  if (const char *setting = std::getenv("WEXTROVE_NCSS_URL")) base_URL = setting;
  // The paths are appended directly to the base, hence the closing slash. The empty test must come
  // first, as back() on an empty string is undefined; an empty base stays empty so that fetch can
  // detect it.
  if (!base_URL.empty() && base_URL.back() != '/') base_URL += '/';
}

bool Downloader::fetch(const std::string &URL, const std::string &file_name) {
  if (base_URL.empty()) {
    errors << "error: no subset service is set: WEXTROVE_NCSS_URL must hold its base URL (scheme, host, port and "
              "\"thredds/ncss/\"); not downloaded: "
           << file_name << std::endl;
    ++failures;
    return false;
  }
  // The answer goes to a new working file beside the file, made exclusively
  // under a name of its own: nothing that stands at another name (a link, a
  // FIFO) is followed, emptied or waited on. It is renamed into place only
  // when whole, and removed otherwise.
  const std::optional<std::string> partial = platform::os::make_file_beside(file_name, partial_tag);
  if (!partial) {
    errors << "error: cannot write " << file_name << ": " << platform::os::last_failure().text << std::endl;
    ++failures;
    return false;
  }
  bool requested = false;
  std::string cause;
  {
    // The stream lives in its own block and is closed before the size and first bytes are read
    // back. Closing flushes buffered data and can itself fail, for instance on a full disk, so the
    // stream's state is tested again afterwards.
    std::ofstream out;
    if (!platform::os::open_for_writing(*partial, out)) {
      errors << "error: cannot write " << *partial << ": " << platform::os::last_failure().text << std::endl;
      platform::os::remove_file(*partial);
      ++failures;
      return false;
    }
    requested = get(URL, out, cause);
    out.close();
    if (requested && out.fail()) cause = "the answer could not be written";
    requested = requested && !out.fail();
  }
  // A size that cannot be read counts as zero, and the zeroed magic bytes fail the CDF test if the
  // file cannot be opened, so both cases end in rejection. A successful answer holding an HTML
  // page, or a netCDF-4 file in HDF5 format, is rejected by that test too.
  const std::uint64_t size = platform::os::file_size(*partial).value_or(0);
  char magic[3] = {0, 0, 0};
  std::ifstream in;
  if (size >= 3 && platform::os::open_regular(*partial, in)) in.read(magic, 3);
  bool kept = false;
  if (!requested) {
    errors << "error: failed Internet request: " << URL << ": " << cause << std::endl;
  } else if (size == 0) {
    errors << "error: download empty (deleting): " << file_name << std::endl;
  } else if (magic[0] != 'C' || magic[1] != 'D' || magic[2] != 'F') {
    errors << "error: download is not a netCDF classic file (deleting): " << file_name << std::endl;
  } else {
    // The working file goes with a failure too.
    kept = platform::os::put_in_place(*partial, file_name);
    if (!kept) errors << "error: cannot write " << file_name << ": " << platform::os::last_failure().text << std::endl;
  }
  if (!kept) {
    platform::os::remove_file(*partial);
    ++failures;
    // Holds back the next request after a failed one. The earlier returns, which fail before any
    // request is sent, do not wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
    return false;
  }
  ++files_downloaded;
  return true;
}

File_provider_Quentrel_netCDF::File_provider_Quentrel_netCDF(netCDF_Arguments_export &arguments_,
                                                             Downloader &downloader_)
    : arguments(arguments_), downloader(downloader_) {}

bool File_provider_Quentrel_netCDF::download_element(const std::string &variable, const std::string &standard_name,
                                                     const Date_range &range, const std::string &extent_query,
                                                     const std::string &file_name) {
  // Tested before the cache, so a trial run reports every file as one to create, even one that is
  // already there.
  if (arguments.dry_run) {
    downloader.log << "create: " << file_name << " # disabled for trial " << std::endl;
    return false;
  }
  std::error_code failed;
  // The overload with an error code does not throw; if the check itself fails, the file counts as
  // absent and is requested.
  if (fs::exists(file_name, failed)) {
    ++downloader.files_present;
    if (arguments.is_verbose(2)) {
      downloader.log << "info: already downloaded: ";
      if (arguments.is_verbose(3))
        downloader.log << ": " << file_name << std::endl;
      else
        downloader.log << downloader.files_present << '\r' << std::flush;
    }
    // False here means not downloaded now rather than failed, and the caller cannot tell the two
    // apart; the counters and the error stream do.
    return false;
  }
  const std::string URL = compose_URL(downloader.base_URL, variable, standard_name, range, extent_query, arguments.GCM,
                                      arguments.scenario_index);
  if (arguments.is_verbose(1))
    downloader.log << "info: download weather element grid, please wait (should take less than a minute)" << '\n'
                   << "file: " << file_name << '\n'
                   << "URI: " << URL << '\n'
                   << std::endl;
  // On success fetch has already renamed the complete file into place, so the existence test above
  // finds it on a later run.
  if (downloader.fetch(URL, file_name)) return true;
  downloader.errors << "error: failed to download, attempts exhausted." << std::endl;
  return false;
}

bool File_provider_Quentrel_netCDF::provide_range(const Date_range &range, const std::string &extent_query) {
  const uint8_t source = arguments.get_source();
  bool all = true;
  for (std::size_t element = 0; element < element_count; ++element) {
    const char *variable = element_names[element][source];
    if (!variable) continue;
    const std::string file_name = compose(base_folder, variable, range, !arguments.dry_run);
    // The download stands to the left of the && so that it runs even after an earlier element
    // returned false. With the operands swapped, the first such element would keep the rest from
    // being fetched.
    all = download_element(variable, element_standard_names[element][source], range, extent_query, file_name) && all;
  }
  return all;
}

uint32_t File_provider_Quentrel_netCDF::provide_ranges(int32_t from, int32_t to, const std::string &extent_query,
                                                       std::vector<Date_range> &ranges_provided) {
  if (!arguments.download) return 0;
  uint32_t count = 0;
  // The plan is computed once, before the loop starts, so adding to provided inside the loop does
  // not disturb it.
  for (const Date_range &range : plan_ranges(from, to, provided)) {
    if (provide_range(range, extent_query)) {
      ++count;
      ranges_provided.push_back(range);
    }
    // Added whatever the outcome, so this provider does not plan the range again, even if some of
    // its files were already cached or failed. Only ranges downloaded in full are counted and
    // passed to the caller, whose list is appended to and not cleared.
    provided.push_back(range);
  }
  return count;
}

}  // namespace Quentrel::Database
