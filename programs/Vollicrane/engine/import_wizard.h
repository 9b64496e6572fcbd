#pragma once
// What the import wizard does, without its widgets: the table of
// standardized formats, the search of the ZEB folder for convertors and
// format pages, the response file "convert.rsp" beside each source file, the
// positional command line of the Canadian format, the location file of the
// model's version-3 daily files, the run of one convertor per source file
// with its outcome, and the station identifiers taken from the lists.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "VD_suite/convert_wizard/convert_wizard.h"
#include "convert/convert_response_data_record.h"
#include "convert/nimbrel_settings.h"
#include "platform/os/process.h"

namespace Vollicrane {

// The agency pages, counted as the page control counts them (hidden ones too).
enum Agency_page : int {
  agency_unknown = 0,
  agency_NCDC = 1,
  agency_Quarnish = 2,
  agency_AgriMet = 3,
  agency_Canadian = 4,
  agency_Spanish = 5,
  agency_UCAR = 6
};

struct Standard_format {
  const char *entry;      // the list's text
  const char *help_page;  // looked up for "View format description"
  const char *convertor;  // looked up in the ZEB folder
  const char *filter;     // of the source-file dialog
  bool station_page;
  Agency_page agency;
};

inline constexpr int format_verdano_3 = 0;
inline constexpr int format_Canadian = 1;
inline constexpr int format_units_choice = 9;
inline constexpr int format_Y2K = 10;
// The tabular route (a format description chose the format).
inline constexpr int tabular_route = -1;

extern const std::array<Standard_format, 15> standard_formats;
inline constexpr const char *no_entry_filter = "Text in tabular data format (*.*)|*.*";
inline constexpr const char *tabular_filter = "Text in tabular data format (*.*) |*.*";

// The file of that name (compared without regard to case) in the folder or
// below it: the folder's own first, then each subfolder depth first; none
// when absent.
std::optional<std::string> find_below(const std::string &folder, const std::string &name);
// The format page of a help-page name: the name with the extensions "HTM",
// "TXT", "HTML", "DOC", "XDOC" and "PDF" in turn, each searched below the
// ZEB folder; none when no file is found.
std::optional<std::string> find_help_page(const std::string &ZEB_folder, const std::string &help_page);

enum class Station_choice { all, one, multiple };

// The values of the wizard's pages that a run uses.
struct Import_choices {
  int16_t earliest_year = 0, latest_year = 9999, year_offset = 0;
  bool use_station_name = false;
  std::string target_output_folder;
  // The database the user named on "Output database filename required"
  // (the tabular route); none: each source file names its own.
  std::string database;
  std::string TDF_filename;
  Station_choice stations = Station_choice::all;
  std::string station_ID;   // the single station's identifier
  std::string station_IDs;  // identifiers, each followed by a blank
  int units_system = -1;    // the radio item: -1 none, 0 metric, 1 US
};

// The record the wizard writes for one source file (keys it sets; others
// keep the record's defaults). ZEB_filename: the database's name in the
// target folder (none: the source file's folder).
void fill_import_record(Convert_response_data_record &record, const Import_choices &choices,
                        const std::string &database, const std::string &source_file);
// The database a source file is imported into: the remembered (or named)
// database, else the source with the extension "zeb"; either moved into the
// target output folder (when one is given).
std::string import_database_name(const std::string &remembered, const std::string &source_file,
                                 const std::string &target_output_folder);
// The Canadian format's argument vector: convertor, "import", database,
// source file, and the station ("all" for none; quotes removed).
std::vector<std::string> legacy_import_arguments(const std::string &convertor, const std::string &database,
                                                 const std::string &source_file, const std::string &station_ID);
// The command line shown before a run, and the manual: shared with the
// export wizard.
using platform::os::shown_command_line;
using VD_suite::find_manual;

// The text up to the first white space of a station list entry.
std::string first_word(const std::string &entry);
// The identifiers of the checked entries, each followed by a blank.
std::string checked_identifiers(const std::vector<std::string> &entries, const std::vector<bool> &checked);
// Select all: with no entry highlighted every entry takes state; else the
// highlighted ones take it and the others are unchecked.
std::vector<bool> select_all(const std::vector<bool> &highlighted, bool state);

// The region lists: NCDC states (1) and Canadian provinces (4); others none.
std::vector<std::string> region_list(int network);

class Import_run {
public:
  struct Services {
    // Shows a message (OK).
    std::function<void(const std::string &text, const std::string &caption)> inform;
    // Asks OK/Cancel; the answer is not needed to go on.
    std::function<void(const std::string &text, const std::string &caption)> warn;
    // Runs a convertor and waits: its exit status (none when it did not start
    // or end) and the last line it wrote on its standard error.
    std::function<platform::os::Ended_program(const std::vector<std::string> &argv)> run_waiting;
    // Shows the command line about to run.
    std::function<void(const std::string &line)> show_command;
    // After each file: its name (for the list) and the number done.
    std::function<void(const std::string &file_name, std::size_t done)> file_done;
  };

  Import_run(std::string ZEB_folder, std::string tabular_convertor, Nimbrel_Settings &settings, Services services)
      : ZEB_folder(std::move(ZEB_folder)),
        tabular_convertor(std::move(tabular_convertor)),
        settings(settings),
        services(std::move(services)) {}

  // Imports the files in the format (an index of standard_formats, or
  // tabular_route); answers false (with a message, nothing run) when the
  // target output folder cannot be written.
  bool import_files(int format, const std::vector<std::string> &files, const Import_choices &choices);
  // Writes the response file beside the source file (whole, or not at all)
  // and runs the convertor with it; false (with the cause in failures) when
  // the file could not be written or the convertor failed.
  bool write_response_file_and_run(const std::string &convertor, const std::string &source_file,
                                   const Import_choices &choices);
  bool run_legacy_import(const std::string &convertor, const std::string &source_file, const Import_choices &choices);
  // Writes the format-0 location file; false when it could not be written.
  bool write_location_file(const std::string &location_file, const std::string &daily_file,
                           const std::string &database);
  // Reads the last response file back: whether a geolocation was imported;
  // the use-station-name flag is taken into choices.
  bool read_response_status(Import_choices &choices) const;

  // The response file of the last source file ("convert.rsp" beside it).
  std::string response_file;
  // The lines that end a run: each failure "<file>: <cause>", a failed
  // convertor's cause ending in its own words when it gave any.
  std::vector<std::string> failures;
  // The folder of the database the last convertor run was given; empty when
  // none was run or its name has no folder.
  std::string output_folder;

private:
  bool run(const std::vector<std::string> &argv, const std::string &source_file);
  // The database a run of the source file is given, its folder kept.
  std::string database_of_run(const std::string &source_file, const Import_choices &choices);

  std::string ZEB_folder;
  std::string tabular_convertor;
  Nimbrel_Settings &settings;
  Services services;
};

}  // namespace Vollicrane
