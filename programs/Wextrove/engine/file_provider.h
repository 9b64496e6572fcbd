#pragma once
// The cache of downloaded grids: the element tables of the two sources, the
// date ranges of the downloads, the cache file names and the subset service
// URLs, and the download of one element file and of the elevation grid.

#include <array>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Quentrel::Database {

class netCDF_Arguments_export;

constexpr std::size_t element_count = 11;
// Variable names of the elements, per source (0 observed, 1 climate model);
// null where the source has no such element.
extern const std::array<std::array<const char *, 2>, element_count> element_names;
// The variables asked of the service and read from the files.
extern const std::array<std::array<const char *, 2>, element_count> element_standard_names;

// Element indices.
enum Element : std::size_t {
  potential_evapotranspiration = 0,
  precipitation = 1,
  relative_humidity_max = 2,
  relative_humidity_min = 3,
  solar_radiation = 4,
  temperature_min = 5,
  temperature_max = 6,
  wind_speed = 7,
  wind_eastward = 8,
  wind_northward = 9,
  humidity_specific = 10,
};

// Days of one year.
struct Date_range {
  int16_t year = 0;
  uint16_t first_day = 0;  // 0 reads as 1
  uint16_t last_day = 0;   // 0 reads as the year's last day
  int32_t first_date() const;
  int32_t last_date() const;
  bool is_part_of_year() const;
  bool contains(int32_t date) const { return date >= first_date() && date <= last_date(); }
  auto operator<=>(const Date_range &) const = default;
};

uint16_t days_in_year(int32_t year);
// The date after the date (YYYYDDD).
int32_t next_date(int32_t date);

// The ranges of consecutive days within one year that cover the days from
// first to last (both YYYYDDD) not in the provided ranges.
std::vector<Date_range> plan_ranges(int32_t first, int32_t last, const std::vector<Date_range> &provided);
// One range per year of the period, cut to the period.
std::vector<Date_range> export_ranges(int32_t first, int32_t last);

// The cache file of an element and range in the base folder: <variable>/<year>.nc
// for a whole year, <variable>/<year>/<first>_<last>.nc for part of one.
// With create, the folders are made.
std::string compose(const std::string &base_folder, const std::string &variable, const Date_range &range, bool create);

// The service URL of one element file: the base URL, the file path of the
// source, the variable, the extent query ("&north=...") and the range.
std::string compose_URL(const std::string &base_URL, const std::string &variable, const std::string &standard_name,
                        const Date_range &range, const std::string &extent_query, const std::string &GCM,
                        uint8_t scenario_index);
std::string compose_elevation_URL(const std::string &base_URL, const std::string &extent_query);

// The downloads of one run: every file is fetched to a new working file
// beside it (`.NAME.part-XXXXXX`, made exclusively: nothing planted at a
// name is followed) and renamed into place only when the answer was a 2xx
// with a non-empty netCDF body; the working file is removed otherwise.
class Downloader {
public:
  // The base URL from the setting WEXTROVE_NCSS_URL (environment); the
  // downloads' progress goes to log, their failures to errors.
  Downloader(std::ostream &log, std::ostream &errors);
  // True when the file was fetched and kept; failures said on errors.
  bool fetch(const std::string &URL, const std::string &file_name);

  // The tag of the working files' names.
  static constexpr std::string_view partial_tag = "part-";

  std::ostream &log;     // not owned
  std::ostream &errors;  // not owned

  std::string base_URL;
  uint32_t files_present = 0;
  uint32_t files_downloaded = 0;
  uint32_t failures = 0;
  uint32_t pause_ms = 2000;  // after a failed attempt
};

// The downloads of one cluster.
class File_provider_Quentrel_netCDF {
public:
  File_provider_Quentrel_netCDF(netCDF_Arguments_export &arguments, Downloader &downloader);

  bool download_element(const std::string &variable, const std::string &standard_name, const Date_range &range,
                        const std::string &extent_query, const std::string &file_name);
  // True when every element file of the range was downloaded now.
  bool provide_range(const Date_range &range, const std::string &extent_query);
  // The number of ranges fully downloaded; those are added to ranges_provided.
  uint32_t provide_ranges(int32_t from, int32_t to, const std::string &extent_query,
                          std::vector<Date_range> &ranges_provided);

  std::vector<Date_range> provided;
  netCDF_Arguments_export &arguments;
  Downloader &downloader;
  std::string base_folder;  // the cluster's cache folder
};

}  // namespace Quentrel::Database
