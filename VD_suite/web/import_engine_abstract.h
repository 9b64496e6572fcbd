#pragma once
// The engine of the web importers: for a web source it downloads the
// service's answer into a cache file of the day (kept only when the service
// answered with data) and imports it; otherwise it imports the local source
// files below the working folder. A file is imported through an emitter into
// the workbook of the target's tabular format description (TDF), one sheet
// per station. A derived engine names the service (path, query, station,
// extension) and supplies the emitter.
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "orvex/command/argument_vector.h"
#include "orvex/command/command_options_data_source.h"

#include "VD_suite/data/element_selection.h"
#include "convert/conversion_arguments.h"
#include "convert/conversion_engine_abstract.h"
#include "orvex/spreadsheet/workbook_instantiation.h"

namespace VD {

// The conversion options and the station list ("-stations", "-sites":
// codes separated by ","). Station codes name cache files, so a code that
// is not plain (letters, digits, "_", "-", "."; not beginning with ".") is
// refused at the end of reading. The target's discoveries name the output
// ("--target_filename", a "*.TDF" word).
class Import_parts : public Conversion_parts {
public:
  explicit Import_parts(ORVEX::Arguments &record);
  bool expect_structure(bool for_write);
  bool get_end();
  static bool author(std::string &text);

  std::string stations;
  std::vector<std::string> station_list;
  // How the lines of the format description are taken.
  ORVEX::VV_Data_source::Line_rules parameter_file_rules;

private:
  ORVEX::Arguments &record;  // not owned
};

class Import_engine_abstract : public Conversion_engine_abstract {
public:
  // The importers' options over the console build of the arguments.
  class Arguments : public Conversion_record_console<Import_parts> {};
  // The same over the importer generation of the arguments.
  class Importer_arguments : public Conversion_record_importer<Import_parts> {};

  // Whether the code may name a file in the arguments' folder.
  static bool is_plain_code(const std::string &code);

  // The record of either generation and its import parts (one object).
  Import_engine_abstract(ORVEX::Arguments &record, Import_parts &arguments, std::ostream &log, std::ostream &errors);
  ~Import_engine_abstract() override;

  // Reads the target's format description.
  bool initialize() override;
  // Saves the workbook; false (reported) when the output is not complete.
  bool finish() override;
  // The download and import for a web source, else the local source files.
  bool process() override;
  std::uint32_t export_source(const std::filesystem::path &source) override { return import_file(source); }

  // The cache file of the day: reused unless replacing, else downloaded into
  // a temporary file beside it that takes its place only when the service
  // answered 2xx with a body. Then imported when a TDF or the ZEB target was
  // named.
  virtual bool download_and_import();
  // The number of data lines read (0: failed).
  virtual std::uint32_t import_file(const std::filesystem::path &file);

  virtual std::string get_service_path() const = 0;
  // The service base, the path, "?" and the query.
  virtual std::string compose_URL() const;
  virtual std::string get_station() const { return {}; }
  // get_station, "_", the day as YYYYDDD, ".", the source extension.
  virtual std::string compose_cache_name() const;
  // Why a downloaded answer (or a day's cache) is no usable answer of the
  // service (unreadable, cut short, binary, without data), or none: the file
  // opened as a regular file and its text judged by answer_text_fault.
  std::optional<std::string> answer_fault(const std::string &file) const;
  // Why a text is no whole answer of the service, or none. Base: none.
  virtual std::optional<std::string> answer_text_fault(std::istream &) const { return std::nullopt; }
  virtual std::unique_ptr<ORVEX::Emitter> provide_stream_emitter(std::istream &stream,
                                                                 const ORVEX::Element_selection *selection) = 0;

  std::unique_ptr<ORVEX::Emitter> provide_emitter(const std::filesystem::path &,
                                                  const ORVEX::Element_selection *) override {
    return nullptr;
  }
  std::unique_ptr<Geolocation> provide_geolocation(const std::filesystem::path &) override { return nullptr; }
  std::unique_ptr<Geolocation> parse_geolocation(const std::string &) override { return nullptr; }

  bool is_web_source() const { return arguments.source.web && arguments.source.web->is_web; }
  ORVEX::Workbook_instantiation &workbook_instantiation() { return *instantiation; }
  // A format description (a "*.TDF" word, format_filename= or one found) names the output.
  bool has_format_file() const { return workbook_arguments.format_file.has_value(); }

  // The service base (scheme, host, path), set by the derived engine.
  std::string service_base;

protected:
  // "-url" when given, else "https://", the host the environment variable
  // names (the default host when it names none), and the path.
  std::string choose_service_base(const char *host_variable, const char *default_host, const char *path) const;

  ORVEX::Arguments &record;  // not owned
  Import_parts &arguments;   // not owned

private:
  ORVEX::Workbook_instantiation::Arguments workbook_arguments;
  std::unique_ptr<ORVEX::Workbook_instantiation> instantiation;
};

// The day as YYYYDDD.
std::int32_t today_date();

// The fields of a line between the delimiters; an empty field keeps its place.
std::vector<std::string> split_fields(const std::string &line, char delimiter);
// The date of a year, month and day as YYYYDDD; 0 when there is no such day.
std::int32_t date_of(int year, int month, int day);

// The program of an importer: its arguments from the command-line words
// (without the program's name; the help first when there are none), then the
// engine's run; the exit code. Help, log and errors go to err.
template <class Engine>
int run_importer(const std::string &program, const std::vector<std::string> &words, std::ostream &out,
                 std::ostream &err);

}  // namespace VD

template <class Engine>
int VD::run_importer(const std::string &program, const std::vector<std::string> &words, std::ostream &,
                     std::ostream &err) {
  ORVEX::Argument_vector argv(program, words);
  ORVEX::Command_options_data_source source(argv.argc(), argv.argv());
  // Arguments that say faults of their own words take the error stream.
  auto arguments = [&] {
    if constexpr (std::is_constructible_v<typename Engine::Arguments, std::ostream &>)
      return typename Engine::Arguments(err);
    else
      return typename Engine::Arguments();
  }();
  // The library's parts of the options (response files, option words,
  // stations) say their faults there too.
  arguments.set_errors(err);
  ORVEX::global_arguments = &arguments;
  if (words.empty()) arguments.write_help(err);
  bool success = source.get(arguments) && arguments.finished;
  // Help (written while reading) is all a run asking for it does; an option
  // nothing knows stops the run before anything is read or written. The
  // key=value words of a web query are its parameters, whatever their keys.
  const bool query_keys = arguments.source.web && arguments.source.web->is_web;
  if (arguments.help || !arguments.refuse_unrecognized_options(query_keys)) {
    err.flush();
    ORVEX::global_arguments = nullptr;
    return arguments.help ? 0 : 1;
  }
  if (success) {
    Engine engine(arguments, err, err);
    success = engine.go();
  }
  err.flush();
  ORVEX::global_arguments = nullptr;
  return success ? 0 : 1;
}
