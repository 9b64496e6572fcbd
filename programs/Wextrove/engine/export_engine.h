#pragma once
// The gridded converter's engine: the points and their clusters, the
// downloads per cluster, the elevation grid, and the export of every point's
// daily values into its ZEB database.

#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/weather/common_weather_creators.h"
#include "convert/stations/weather_validator.h"
#include "geodesy/clustering.h"
#include "geodesy/geocoordinates.h"
#include "netCDF/file_georeferenced.h"
#include "orvex/OS/directory_entry_name.h"
#include "orvex/spreadsheet/replacing_file.h"
#include "programs/Wextrove/engine/file_provider.h"
#include "programs/Wextrove/engine/wextrove_arguments.h"
#include "zeb/library/vd_database_file_indexed.h"

namespace Quentrel::Database {

// The name of a point's database: 12.35N045.68W with the label precisions.
std::string point_label(float latitude, float longitude, uint8_t latitude_precision, uint8_t longitude_precision);

// A cluster folder of an earlier run found in the target folder: its extent
// (from the folder's name) and, per element, the years its cache holds.
struct Extent_cluster {
  geodesy::Geocoordinates::Extent extent;
  uint8_t source = 0;
  std::string folder;
  std::array<std::vector<int16_t>, element_count> years;
};

// Fills the years of every element folder of the cluster: the names of its
// files and folders read as a decimal number from 1001 to 9998.
void scan_years(Extent_cluster &cluster);
// Whether the extent holds the point and elements 0 to 6 hold every year of the period.
bool has_all_years(const Extent_cluster &cluster, const Geocoordinate &point, int16_t from_year, int16_t to_year);

// The element files of one cluster and one range, opened as time series;
// none where the file does not exist or cannot be read.
struct netCDF_TS {
  std::array<std::unique_ptr<netCDF::File_georeferenced_time_series>, element_count> series;
  std::array<bool, element_count> cached{};  // the file is there, readable or not
};

// Stores one value of a point.
class Target_data_source {
public:
  virtual ~Target_data_source() = default;
  virtual bool set_value(const ZEB::Data_record_creation_layout &layout, int32_t date, float value, uint32_t units) = 0;
};

class Target_data_source_ZEB : public Target_data_source {
public:
  explicit Target_data_source_ZEB(VD_ZEB::Database_file_indexed &database_) : database(database_) {}
  // Quality 1 (calculated), lowered by the weather validator's range check;
  // below -100 the value becomes -50 with quality 138.
  bool set_value(const ZEB::Data_record_creation_layout &layout, int32_t date, float value, uint32_t units) override;
  VD_ZEB::Database_file_indexed &database;
  uint32_t values_stored = 0;
  Weather_validator validator{Weather_validator::station_importers_profile()};
};

// The points, held apart so that they exist before the clustering that refers to them.
struct Engine_points {
  explicit Engine_points(netCDF_Arguments_export &arguments) : points(&arguments.grid) {}
  geodesy::Geocoordinates points;
};

class File_provider_Quentrel_netCDF_clustering : public Engine_points, public VD::Clustering {
public:
  class Cluster : public VD::Clustering::Cluster {
  public:
    Cluster(netCDF_Arguments_export &arguments, Downloader &downloader, float radius_km)
        : VD::Clustering::Cluster(radius_km), provider(arguments, downloader) {}
    // The cluster's folder becomes its provider's cache folder.
    bool take_file_name(std::unique_ptr<ORVEX::OS::Directory_entry_name> file_name) override;
    File_provider_Quentrel_netCDF provider;
  };
  File_provider_Quentrel_netCDF_clustering(netCDF_Arguments_export &arguments, float radius_km)
      : Engine_points(arguments), VD::Clustering(points, radius_km) {}
};

class netCDF_Export_engine : public File_provider_Quentrel_netCDF_clustering {
public:
  // Progress goes to log, faults to errors.
  netCDF_Export_engine(netCDF_Arguments_export &arguments, std::ostream &log, std::ostream &errors);
  ~netCDF_Export_engine() override;

  std::unique_ptr<VD::Clustering::Cluster> new_cluster() const override;
  const ORVEX::OS::Directory_entry_name &get_cluster_directory() override { return source_folder; }

  // Loads and clusters the points; true when at least one was clustered.
  virtual bool initialize();
  // The elevation grid, opened on the first call.
  netCDF::File_georeferenced_time_series *elevation_grid();
  uint32_t assign_elevations();
  bool download_elevation();
  uint32_t download_clusters(int32_t from, int32_t to, std::vector<Date_range> &ranges_provided);
  uint32_t export_clusters();
  // A file that cannot be read as a netCDF classic file is counted as failed
  // and left out; present counts the grid files found, readable or not.
  std::unique_ptr<netCDF_TS> open_time_series(const Cluster &cluster, const Date_range &range, uint32_t &present);
  virtual uint32_t export_cluster_points(netCDF_TS &series, const Date_range &range, Cluster &cluster) = 0;

  std::ostream &log;     // not owned
  std::ostream &errors;  // not owned
  Downloader downloader;
  netCDF_Arguments_export &arguments;
  uint32_t points_loaded = 0;
  // Points whose database exists or whose years a cached cluster holds.
  uint32_t points_present = 0;
  uint32_t databases_written = 0;
  uint32_t values_stored = 0;  // from the grids, in every database
  uint32_t failures = 0;
  // The grids of the clusters' periods of which none could be read: the
  // points of those periods were not exported.
  uint32_t grids_none_read = 0;
  // The clusters' periods of which the cache holds no grid: their points
  // were not exported.
  uint32_t ranges_not_cached = 0;

protected:
  ORVEX::OS::Directory_entry_name_concrete source_folder;
  std::unique_ptr<netCDF::File_georeferenced_time_series> elevation;
};

class Wextrove_Engine : public netCDF_Export_engine {
public:
  Wextrove_Engine(netCDF_Arguments_export &arguments, std::ostream &log, std::ostream &errors);
  ~Wextrove_Engine() override;

  // N, the number of points: elevation, downloads and export.
  uint32_t update();
  uint32_t export_cluster_points(netCDF_TS &series, const Date_range &range, Cluster &cluster) override;
  bool export_point(geodesy::Geocoordinate_item &point, netCDF_TS &series, const Date_range &range,
                    VD_ZEB::Database_file_indexed &database);
  // The day loop of one element; a day whose value is missing stores nothing.
  bool import_point_element(Date_range &tracker, netCDF::File_georeferenced_time_series &series,
                            const ZEB::Data_record_creation_layout &layout, uint32_t units, const Geocoordinate &point,
                            Target_data_source &target, const char *name);
  bool import_point_UAS_VAS(Date_range &tracker, netCDF::File_georeferenced_time_series &eastward,
                            netCDF::File_georeferenced_time_series &northward,
                            const ZEB::Data_record_creation_layout &layout, const Geocoordinate &point,
                            Target_data_source &target);

  // "invalid_UAS_VAS_files.txt" (made and put in place by the program), or none.
  std::unique_ptr<ORVEX::Replacing_file> invalid_wind;
};

}  // namespace Quentrel::Database
