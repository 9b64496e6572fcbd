#pragma once
// What the export wizard does, without its widgets: the formats and their
// convertors, the positional command line of three of them, the response
// record "convert.rsp" of the others, and one waited run per export with
// its outcome.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "convert/convert_response_data_record.h"
#include "platform/os/process.h"

namespace ZEB {
class Application_directory;
}

namespace Hestramont {

// The pages of the formats, in page order.
enum class Export_format { Verdano, Wendrassil, NOAA, Canadian, DYRESM, Dremmick, SWAT, tabular };

struct Format_page {
  Export_format format;
  const char *caption;
  bool positional;
};
extern const Format_page format_pages[8];

// The subformats of the model's text formats (item texts and codes).
struct Subformat {
  const char *item, *code;
};
extern const Subformat Verdano_subformats[5];
extern const char *const SWAT_version_years[4];

// A year edit's text as a decimal integer (0 when it is no number).
int16_t year_of(const std::string &text);

// The values of the wizard's panels and pages that an export uses.
struct Export_choices {
  std::string database;  // the ZEB database to export
  std::string start_year_text = "0", end_year_text = "9999";
  int16_t year_offset = 0;
  std::string prefix;  // verdano_prefix_edit
  int Verdano_subformat = 0;
  int vapor_pressure_calculation = 0, net_radiation_option = 0;
  std::string SWAT_name = "SWAT";
  int SWAT_version = 0;
  std::vector<std::string> checked_databases;  // full paths, in list order
  std::string TDF_filename;
};

// The prefix a database gives: its name without extension and "_".
std::string default_prefix(const std::string &database);
// The common keys of every response-file export.
void build_response_record(Convert_response_data_record &record, const Export_choices &choices);
// The common keys and the format's own.
void build_format_record(Convert_response_data_record &record, Export_format format, const Export_choices &choices);
// The positional command: convertor, "export", database, first and last year.
std::vector<std::string> positional_arguments(const std::string &convertor, const Export_choices &choices);
// The files an export of a positional format writes beside the database
// (".met", and ".brk" for Wendrassil98): both the Wendrassil98 and the
// Orrenvale exports write "<database>.met"; the Canadian export its ".DLY04",
// ".HLY15", ".FIF21" and ".windspeed" (which may be the climate file the
// database was imported from). None for the other formats.
std::vector<std::string> positional_output_files(Export_format format, const std::string &database);
// The database a chosen name gives: the name as given when its extension
// is "zeb" in any case, else with the extension "ZEB"; an existing file
// whose name differs only in letter case is found.
std::string database_name(const std::string &chosen);
// The convertor of a format in the convert folder.
std::string convertor_of(const ZEB::Application_directory &ZEB_folder, Export_format format);

class Export_run {
public:
  struct Services {
    // Runs the convertor and waits: its exit status (none when it did not
    // start or end) and the last line it wrote on its standard error.
    std::function<platform::os::Ended_program(const std::vector<std::string> &argv)> run_waiting;
    std::function<void(const std::string &line)> show_command;
  };
  explicit Export_run(Services services) : services(std::move(services)) {}

  // Runs the export of a format with its convertor: the response file
  // (replaced whole, or not at all: then nothing runs) or the positional
  // line. The outcome: none on success, else the cause (a failed
  // convertor's ending in its own words when it gave any).
  std::optional<std::string> export_format(Export_format format, const std::string &convertor,
                                           const Export_choices &choices);

  // The response file written by the response-file exports.
  std::string response_file = "convert.rsp";

private:
  Services services;
};

// The completion text: "Export complete." alone, or the failure's cause first.
std::string completion_text(const std::optional<std::string> &failure);
// The text of an export skipped because the user kept the file.
std::string skipped_text(const std::string &kept_file);

}  // namespace Hestramont
