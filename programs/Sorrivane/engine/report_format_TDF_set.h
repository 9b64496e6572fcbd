#pragma once
// Tabular format descriptions (TDF files) made from a report format: one for
// each report that lists variables and one for each soil-profile spreadsheet
// switched on, so that the tabular export writes the model's output
// databases as tables laid out like its own reports and spreadsheets.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Verdano/source/report_formats_parameters.h"
#include "convert/tabular/kd_tabular_file_format.h"
#include "orvex/parameters/document_save.h"
#include "orvex/tabular/common_tabular_file_format.h"

namespace Sorrivane {

using Format_file_type = ORVEX::Format_file_type_clad;

// The header text of a report column: the label's words as quoted header
// lines (an underscore keeps words on one line), and a line naming the
// variable's qualification when the code has one.
std::string header_text(const char *label, uint32_t code);

class Report_tabular_format : public KD_common_tabular_file_format {
public:
  Report_tabular_format(const char *caption, const Verdano::Report_options &report, uint16_t record_code,
                        uint32_t time_step_units);
  // The layout of the file type, the metadata fields, the columns.
  void fill(int32_t file_type, const std::string &defined_by);

  std::string caption;
  const Verdano::Report_options &report;
  std::span<const Verdano::Report_variable> variables;
  uint16_t record_code;
};

class Soil_profile_tabular_format : public KD_common_tabular_file_format {
public:
  Soil_profile_tabular_format(const char *caption, uint32_t variable_code, uint32_t units_code);
  void fill(int32_t file_type, const std::string &defined_by);

  std::string caption;
  uint32_t profile_variable_code;
  uint32_t profile_units_code;
};

// One soil-profile spreadsheet that has a description.
struct Soil_profile_TDF {
  const char *key;
  const char *caption;
  uint32_t variable_code;
  uint32_t units_code;
  const char *file;
};
inline constexpr int soil_profile_TDF_count = 13;
extern const std::array<Soil_profile_TDF, soil_profile_TDF_count> soil_profile_TDFs;

struct Report_format_TDF_set {
  const Verdano::Report_formats_parameters *record = nullptr;
  Format_file_type file_type{Format_file_type::text};
  std::unique_ptr<Report_tabular_format> daily, annual, season;
  // In soil_profile_TDFs order; none where not made.
  std::array<std::unique_ptr<Soil_profile_tabular_format>, soil_profile_TDF_count> profiles;
};

Report_format_TDF_set build(const Verdano::Report_formats_parameters &record, int32_t file_type);

// The folder of the descriptions: the report format file's path without its
// extension.
std::string TDF_folder(const std::string &report_format_path);

// Creates the folder and writes each description made, in UTF-8 (an old
// file replaced only by a complete one, once); a description that already
// holds these bytes is not written (its time and inode stay). The messages
// name each folder or file that could not be written; the others are
// written all the same. A window never waits for another program's lock on
// a description (that one is named as in use); a console run waits.
std::vector<std::string> write(Report_format_TDF_set &set, const std::string &report_format_path,
                               ORVEX::Document_save::Waiting waiting,
                               const std::string &contact = "verdano@example.org");

}  // namespace Sorrivane
