#pragma once
// The options of the gridded converter: the export options (points, period,
// folders) and the elevation grid, the climate model and its scenario, the
// cluster radius and whether to download.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "geodesy/arguments_export.h"

namespace Quentrel::Database {

class netCDF_Arguments_export : public netCDF::Arguments_export {
public:
  // What the completion says goes to log, its faults to errors.
  netCDF_Arguments_export(std::ostream &log, std::ostream &errors);
  ~netCDF_Arguments_export() override;

  bool expect_structure(bool for_write) override;
  // The base's end, then the completion: cluster radius, elevation file,
  // scenario index, target and source folders, the period check.
  bool get_end() override;
  bool write_help(std::ostream &out) override;

  // 0: observed historical grids; 1: the climate model's grids.
  uint8_t get_source() const { return GCM.empty() ? 0 : 1; }
  // Whether the completion found every word usable (a period given, a
  // cluster distance, a plain climate-model name).
  bool is_complete() const { return complete; }

  std::string elevation_file_name;
  std::string GCM;
  std::string scenario_text;
  std::string cluster_text;
  float cluster_radius_km = 0.0f;
  uint8_t scenario_index = 0;
  bool download = true;
  // The folders in use after the completion.
  std::string target_path;
  std::string source_path;
  std::ostream &log;     // not owned
  std::ostream &errors;  // not owned

private:
  bool complete = true;
};

// The radius in kilometres of "25km" or "2500m"; none for another text.
bool cluster_radius_of(const std::string &text, float &kilometres);
// 1 for a text naming RCP 4.5, 2 for RCP 8.5, else 0.
uint8_t scenario_index_of(const std::string &text);
// A name of letters, digits, '.', '_' and '-' that is not "." or "..".
bool is_plain_name(const std::string &text);

}  // namespace Quentrel::Database
