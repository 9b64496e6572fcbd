/*
 * Fetches station data from a web service into a cache file named for the day, or exports local
 * sources, and writes the imported values to a workbook laid out by a format description.
 * Import_parts checks the options first; initialize then refuses unusable service addresses and
 * format descriptions before process does any work. A download is written to a temporary file,
 * examined by answer_fault, and only then put in place as the cache that import_file reads.
 * Derived engines supply the service path, the station, the emitter and the test of an answer's
 * text. Failures are reported on the error stream and come back as false or a zero count.
 */
#include "VD_suite/web/import_engine_abstract.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <ostream>
#include <string_view>
#include <thread>

#include "VD_suite/data/receiver_TDF.h"
#include "orvex/chronometry/date_clad_32.h"
#include "orvex/chronometry/date_time_cowl.h"
#include "orvex/command/http_request.h"
#include "orvex/command/record_walk.h"
#include "orvex/string/ascii.h"
#include "orvex/string/string_conversion.h"
#include "orvex/string/text_line.h"
#include "platform/os/file_system.h"

namespace VD {

std::int32_t today_date() { return ORVEX::Date_time_clad<double>().get_date32(); }

// Keeps empty fields, so positions stay aligned with columns: "a,,b," gives "a", "", "b" and "".
// An empty line gives one empty field, hence the result always has at least one element.
std::vector<std::string> split_fields(const std::string &line, char delimiter) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t found = line.find(delimiter, start);
    fields.push_back(line.substr(start, found == std::string::npos ? std::string::npos : found - start));
    if (found == std::string::npos) return fields;
    start = found + 1;
  }
}

std::int32_t date_of(int year, int month, int day) {
  // Zero stands for no valid date. The bounds on year and month are tested before the casts below,
  // which would otherwise cut large numbers down to plausible ones.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return 0;
  const auto y = static_cast<std::int16_t>(year);
  const auto m = static_cast<std::uint8_t>(month);
  // The length is asked of the first of the month, a day that always exists. For April it is 30,
  // so day 31 gives 0. This also bounds the day before it is narrowed to eight bits.
  if (day > ORVEX::Date_clad_32(y, m, 1).days_in_month()) return 0;
  return ORVEX::Date_clad_32(y, m, static_cast<std::uint8_t>(day)).get_date32();
}

Import_parts::Import_parts(ORVEX::Arguments &record_) : Conversion_parts(record_), record(record_) {
  target.register_discoveries(record);
}

bool Import_parts::expect_structure(bool for_write) {
  if (!Conversion_parts::expect_structure(for_write)) return false;
  // Both spellings fill the same string. Each is declared in its own statement, so the second is
  // declared even if the first fails.
  const bool long_key = record.expect_string("-stations", stations, 32767) != nullptr;
  const bool short_key = record.expect_string("-sites", stations, 32767) != nullptr;
  return long_key && short_key;
}

bool Import_parts::get_end() {
  // Starting from an empty list keeps a repeated completion from adding the codes twice.
  station_list.clear();
  bool plain = true;
  std::size_t start = 0;
  // A start equal to the size is still allowed, since substr accepts it and yields an empty code.
  // For "A,B" the codes are at 0 and 2, then start becomes 4 and the loop ends; for "A," the
  // second round finds an empty code and skips it. The loop goes on after a bad code, so each one
  // is reported.
  while (!stations.empty() && start <= stations.size()) {
    const std::size_t comma = std::min(stations.find(',', start), stations.size());
    const std::string code = stations.substr(start, comma - start);
    if (!code.empty()) {
      if (Import_engine_abstract::is_plain_code(code))
        station_list.push_back(code);
      else {
        record.get_errors() << "error: the station code \"" << code
                            << "\" is not plain (letters, digits, \"_\", \"-\" and \".\" only)\n";
        plain = false;
      }
    }
    start = comma + 1;
  }
  // An option word ("-" or "--" before its key) that no part declared would
  // otherwise be dropped without a word. The framework's own assignments are
  // taken as they are read (the importer generation keeps them as entries too).
  static constexpr std::string_view framework_keys[] = {"--response", "--verbose",  "--recursion",
                                                        "--depth",    "--language", "--success"};
  const auto framework_key = [](const std::string &key) {
    return key.find("--progress") != std::string::npos ||
           std::find(std::begin(framework_keys), std::end(framework_keys), key) != std::end(framework_keys);
  };
  bool known = true;
  ORVEX::for_each_section(record, [&](ORVEX::VV_Section &section) {
    ORVEX::for_each_entry_of(section, [&](ORVEX::VV_abstract_entry &entry) {
      std::string key;
      entry.get_key(key);
      // Only dashed words that no part declared are refused; plain words pass without a message
      // here.
      if (entry.get_type() == ORVEX::VV_type::unexpected && !key.empty() && key.front() == '-' && !framework_key(key)) {
        record.get_errors() << "error: the option \"" << key << "\" is not one this program takes\n";
        known = false;
      }
      return true;
    });
    return true;
  });
  // The base completion comes first in the expression, so it runs even when a station code or an
  // option was refused.
  return Conversion_parts::get_end() && plain && known;
}

bool Import_parts::author(std::string &text) {
  text = "VD suite developers";
  return true;
}

// Accepts 1 to 64 characters. Since "/" is not in the permitted set and a leading "." is refused,
// a plain code can be neither a path nor "..", while "A.1" passes.
bool Import_engine_abstract::is_plain_code(const std::string &code) {
  if (code.empty() || code.size() > 64 || code.front() == '.') return false;
  for (const char c : code)
    if (!(ORVEX::ascii::is_alnum(c) || c == '_' || c == '-' || c == '.')) return false;
  return true;
}

Import_engine_abstract::Import_engine_abstract(ORVEX::Arguments &record_, Import_parts &arguments_, std::ostream &log_,
                                               std::ostream &errors_)
    : Conversion_engine_abstract(log_, errors_),
      record(record_),
      arguments(arguments_),
      workbook_arguments(arguments_.target.workbook_arguments.instantiation_arguments()),
      instantiation(nullptr) {
  // The rules have to be in the workbook arguments before the instantiation is constructed from
  // them, which is why the member starts as null and is made in this body.
  workbook_arguments.format_rules = arguments.parameter_file_rules;
  instantiation = std::make_unique<ORVEX::Workbook_instantiation>(workbook_arguments, 2, errors);
  period_start = 1880001.0;
}

Import_engine_abstract::~Import_engine_abstract() = default;

std::string Import_engine_abstract::choose_service_base(const char *host_variable, const char *default_host,
                                                        const char *path) const {
  // A URL from the options is taken whole and path is not added to it. Otherwise the host comes
  // from the environment variable, or from default_host when that is unset.
  if (arguments.source.web && !arguments.source.web->URL.empty()) return arguments.source.web->URL;
  return "https://" + platform::os::environment_variable(host_variable).value_or(default_host) + path;
}

bool Import_engine_abstract::initialize() {
  // The request routine takes only a host whose last label is a known
  // top-level domain or a country code: any other address is refused here,
  // before anything is asked or written.
  if (is_web_source()) {
    // service_base must already be set when this runs. The message shows the address without its
    // credentials, so they do not end up in a log.
    const ORVEX::OS::Uniform_resource_identifier address(service_base);
    const auto *authority = address.get_authority();
    if (!authority || !authority->get_host()) {
      std::string shown;
      address.append_without_credentials_to(shown);
      errors << "error: the service address " << shown
             << " names no host that can be asked: a host name must end in a known top-level domain or a "
                "two-letter country code (IP addresses and single-label names are not taken)"
             << std::endl;
      return false;
    }
  }
  if (workbook_arguments.format_file) {
    const std::string &file = *workbook_arguments.format_file;
    if (!platform::os::is_regular_file(file)) {
      errors << "error: the format description " << file << " cannot be read: " << platform::os::last_failure().text
             << std::endl;
      return false;
    }
    if (platform::os::file_size(file).value_or(0) == 0) {
      errors << "error: the format description " << file << " is empty" << std::endl;
      return false;
    }
  }
  // The column count below is asked of the instantiation's own format, so it has to wait for this
  // call. Without a format file no columns are demanded.
  if (!instantiation->initialize(true)) return false;
  // A description that declares no column would write empty tables.
  if (workbook_arguments.format_file && instantiation->format().columns.count() == 0) {
    errors << "error: the format description " << *workbook_arguments.format_file << " declares no column" << std::endl;
    return false;
  }
  return true;
}

bool Import_engine_abstract::finish() { return instantiation->finish(); }

bool Import_engine_abstract::process() { return is_web_source() ? download_and_import() : export_sources(); }

std::string Import_engine_abstract::compose_URL() const {
  std::string url = service_base + get_service_path() + "?";
  if (arguments.source.web) url += arguments.source.web->query;
  return url;
}

// The date in the name makes a new day miss yesterday's cache and download again. The extension is
// wide text and is converted as it is appended.
std::string Import_engine_abstract::compose_cache_name() const {
  std::string name = get_station() + "_" + std::to_string(today_date()) + ".";
  ORVEX::append_wstring_to_string(get_source_extension(), name);
  return name;
}

// No value means the file is usable. A fault is worded as the end of a sentence, because
// download_and_import prints it straight after "the answer of" and the URL.
std::optional<std::string> Import_engine_abstract::answer_fault(const std::string &file) const {
  std::ifstream stream;
  if (!platform::os::open_regular(file, stream)) return "cannot be read: " + platform::os::last_failure().text;
  // No answer of a service is text without line ends: it is never gathered whole.
  if (const std::uint64_t line = ORVEX::first_line_longer_than(stream); line != 0)
    return "line " + std::to_string(line) + " is longer than " + std::to_string(ORVEX::longest_text_line) + " bytes";
  return answer_text_fault(stream);
}

bool Import_engine_abstract::download_and_import() {
  const std::string name = compose_cache_name();
  // The name always contains "_" and ".", even for an empty station, so front() has a character to
  // read.
  if (name.find('/') != std::string::npos || name.front() == '.') {
    errors << "error: the cache file name \"" << name << "\" would leave the working folder" << std::endl;
    return false;
  }
  const std::string cache = (working_directory() / name).string();
  const std::string url = compose_URL();
  // Trial mode stops before the cache is examined or the service asked. It returns false, as
  // nothing was imported.
  if (record.dry_run) {
    log << "create: " << cache << " # download disabled for trial mode " << std::endl;
    return false;
  }
  std::error_code error;
  bool downloaded_now = false;
  // A day's cache that is no whole answer is fetched again.
  const bool cache_usable = std::filesystem::exists(cache, error) && !answer_fault(cache);
  if (cache_usable && !record.replace) {
    if (is_verbose(2)) log << "info: already downloaded: ";
    if (is_verbose(3)) log << ": " << cache << std::endl;
  } else {
    if (is_verbose(1))
      log << "info: download weather element grid, please wait (should take less than a minute)\n"
          << "file: " << cache << "\nURI: " << url << "\n"
          << std::endl;
    bool downloaded = false;
    // The answer goes to a separate file, so an interrupted or faulty download leaves an existing
    // cache as it was.
    const std::optional<std::string> temporary = platform::os::make_file_beside(cache);
    if (!temporary) {
      errors << "error: cannot create a file beside " << cache << ": " << platform::os::last_failure().text
             << std::endl;
    } else {
      bool answered = false;
      std::string cause = "the answer could not be written";
      {
        // The inner block ends the stream's life before the file is measured and read. Buffered
        // bytes may reach the disk only at close(), so the stream's state is tested once more
        // after it; a full disk then counts as a failed answer.
        std::ofstream out(*temporary, std::ios::binary | std::ios::trunc);
        answered = out && ORVEX::http_request(false, ORVEX::OS::Uniform_resource_identifier(url), nullptr, nullptr, out,
                                              &cause);
        out.close();
        answered = answered && !out.fail();
      }
      if (!answered) errors << "error: failed Internet request: " << url << ": " << cause << std::endl;
      const std::optional<std::uint64_t> size = platform::os::file_size(*temporary);
      // The answer is read before it becomes the day's cache.
      const std::optional<std::string> fault = answered ? answer_fault(*temporary) : std::nullopt;
      // The order gives each failure one message. A failed request was reported above and has no
      // fault, so it falls through every branch; an empty answer is named as empty even if
      // answer_fault also objects to it. Only an answer that passes all tests and is put in place
      // counts as downloaded.
      if (answered && size.value_or(0) == 0)
        errors << "error: download empty (deleting): " << cache << std::endl;
      else if (fault)
        errors << "error: the answer of " << url << " " << *fault << "; it is not kept" << std::endl;
      else if (answered && !platform::os::put_in_place(*temporary, cache))
        errors << "error: cannot put the download in place of " << cache << ": " << platform::os::last_failure().text
               << std::endl;
      else if (answered)
        downloaded = true;
      // Removed on every failing path; after success the temporary file has already become the
      // cache.
      if (!downloaded) platform::os::remove_file(*temporary);
    }
    downloaded_now = downloaded;
    if (!downloaded) {
      std::this_thread::sleep_for(std::chrono::seconds(arguments.source.web ? arguments.source.web->delay : 0));
      errors << "error: failed to download, attempts exhausted." << std::endl;
      return false;
    }
  }
  // With neither kind of output requested, having the day's cache is the whole task and counts as
  // success.
  if (!arguments.target.ZEB_output && !workbook_arguments.format_file) return true;
  const bool imported = import_file(cache) != 0;
  // An answer of this run that held no data is no cache for later runs.
  if (!imported && downloaded_now && workbook_arguments.format_file) platform::os::remove_file(cache);
  return imported;
}

// Returns the number the emitter reports, and zero for every failure, which the caller takes as
// not imported.
std::uint32_t Import_engine_abstract::import_file(const std::filesystem::path &file) {
  std::ifstream stream;
  if (!platform::os::open_regular(file.string(), stream, std::ios::in)) {
    errors << "error: cannot read " << file.string() << ": " << platform::os::last_failure().text << std::endl;
    return 0;
  }
  std::uint32_t count = 0;
  if (workbook_arguments.format_file) {
    ORVEX::Workbook *workbook = instantiation->workbook();
    if (!workbook) {
      errors << "error: no workbook can be written for the target" << std::endl;
      return 0;
    }
    // The selection is derived from the format's columns and handed to the emitter, which sends
    // its values to the receiver for the period from period_start to today. The receiver counts
    // values it could not convert; these bring a warning but do not make the import fail.
    const ORVEX::Element_selection selection = ORVEX::Element_selection::of_format(instantiation->format());
    std::unique_ptr<ORVEX::Emitter> emitter = provide_stream_emitter(stream, &selection);
    Receiver_TDF receiver(instantiation->format(), *workbook);
    count = emitter->emit(receiver, period_start, today_date());
    if (receiver.failed_conversions)
      errors << "warning: " << receiver.failed_conversions << " values of " << file.string()
             << " could not be converted to their column's units and were not stored" << std::endl;
  }
  if (arguments.target.ZEB_output) {
    std::unique_ptr<Geolocation> location = provide_geolocation(file);
    if (!location) errors << "Geocoordinate failed to render" << std::endl;
  }
  // The count is also zero when no format was given, so that case is tested first and gets its own
  // message instead of being blamed on missing data lines.
  if (!workbook_arguments.format_file)
    errors << "error: " << file.string()
           << ": no tabular format description (a \"*.TDF\" word or format_filename=) names its output" << std::endl;
  else if (count == 0)
    errors << "error: no data lines were imported from " << file.string() << std::endl;
  return count;
}

}  // namespace VD
