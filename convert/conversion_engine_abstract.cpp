/*
 * Turns source files into ZEB databases and reports success as a chain of counts. By default go
 * reaches export_sources, which passes each path from list_sources to export_source; that asks the
 * derived engine for an emitter and a geolocation and hands both to export_to_target. There the
 * emitter fills a receiver, and the target is either committed or discarded. A count of 0 travels
 * back up as a failed source, and source_failed does the same for a source that did yield records.
 * Options are looked up in the process-wide arguments at each use, with defaults when there are
 * none.
 */
#include "convert/conversion_engine_abstract.h"

#include <algorithm>
#include <chrono>
#include <ostream>
#include <system_error>

#include "convert/zeb_receiver.h"
#include "orvex/command/arguments.h"
#include "orvex/string/string_conversion.h"
#include "zeb/library/geolocation_record.h"

namespace VD {

namespace {

// Today's date as a YYYYDDD date-time.
double today_date_time() {
  // The system clock counts in UTC, so the day changes at midnight UTC and not at local midnight.
  const auto now = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  const std::chrono::year_month_day date{now};
  const std::chrono::sys_days new_year{date.year() / std::chrono::January / 1};
  // Days since 1 January plus one, because day numbers start at 1. For 1 February 2010 that is 31
  // + 1 = 32, and the result is 2010032.
  const int day_of_year = static_cast<int>((now - new_year).count()) + 1;
  return static_cast<double>(static_cast<int>(date.year()) * 1000 + day_of_year);
}

}  // namespace

Conversion_engine_abstract::Conversion_engine_abstract(std::ostream &log_, std::ostream &errors_)
    : log(log_), errors(errors_) {}

bool Conversion_engine_abstract::go() { return initialize() && process() && finish(); }

bool Conversion_engine_abstract::is_verbose(std::uint8_t level) const {
  return ORVEX::global_arguments ? ORVEX::global_arguments->is_verbose(level) : level <= 2;
}

bool Conversion_engine_abstract::is_forced() const { return ORVEX::global_arguments && ORVEX::global_arguments->force; }

std::filesystem::path Conversion_engine_abstract::working_directory() const {
  std::string text;
  if (ORVEX::global_arguments) text = ORVEX::global_arguments->start_directory.c_str();
  std::error_code error;
  // An empty start directory counts as not given. With the error code, a failing current_path
  // returns an empty path instead of throwing.
  if (text.empty()) return std::filesystem::current_path(error);
  return std::filesystem::path(text);
}

std::unique_ptr<ORVEX::Inclusion> Conversion_engine_abstract::provide_source_filter() const {
  // The derived engine gives its extension without the dot: L"days" makes the pattern "*.days".
  std::string pattern = "*.";
  ORVEX::append_wstring_to_string(get_source_extension(), pattern);
  return std::make_unique<ORVEX::Inclusion>(pattern.c_str(), false);
}

std::vector<std::filesystem::path> Conversion_engine_abstract::list_sources() const {
  const std::unique_ptr<ORVEX::Inclusion> filter = provide_source_filter();
  std::vector<std::filesystem::path> sources;
  const std::filesystem::path top = working_directory();
  std::error_code error;
  const auto options = std::filesystem::directory_options::skip_permission_denied;
  // Bit 0 of the recursion directions descends into subfolders.
  const bool descend = !ORVEX::global_arguments || (ORVEX::global_arguments->recursion_mode & 1);
  // Errors end the walk without an exception: a top folder that cannot be opened gives an empty
  // list, and a failing step keeps what was found so far.
  for (std::filesystem::recursive_directory_iterator it(top, options, error), end; !error && it != end;
       it.increment(error)) {
    // This has to be said for each entry, since stepping the iterator turns descending back on.
    // Entries directly in the top folder have depth 0.
    if (!descend || it.depth() >= 255) it.disable_recursion_pending();
    std::error_code type_error;
    // An entry whose type cannot be read counts as not regular and is passed over.
    if (!it->is_regular_file(type_error)) continue;
    // Just the file name is matched, so folder names play no part in the choice.
    if (filter->is_included_path(it->path().filename().string(), false, false)) sources.push_back(it->path());
  }
  // A directory walk has no defined order; sorting makes the log and the order of export
  // repeatable.
  std::sort(sources.begin(), sources.end());
  return sources;
}

bool Conversion_engine_abstract::export_sources() {
  bool result = true;
  const std::vector<std::filesystem::path> sources = list_sources();
  if (reports_source_count && is_verbose(2)) log << "source count:" << sources.size() << std::endl;
  for (const auto &source : sources) {
    // Cleared for each source, because an override of export_source may set it and the flag must
    // not carry over to the next file.
    source_failed = false;
    // A failure is remembered but does not stop the loop. A target left alone because it exists
    // also returns 0, so it makes the run false; an empty list leaves it true.
    if (export_source(source) == 0 || source_failed) result = false;
  }
  return result;
}

std::uint32_t Conversion_engine_abstract::export_source(const std::filesystem::path &source) {
  if (is_verbose(1)) log << "file:" << source.string() << std::endl;
  std::string target_name = source.filename().string();
  const std::string extension = source.extension().string();
  // Cuts the extension off, so deep/er/station.days gives "station" and the target station.ZEB in
  // the working directory, not beside the source.
  target_name.resize(target_name.size() - extension.size());
  const std::filesystem::path target = working_directory() / (target_name + ".ZEB");
  std::uint32_t count = 0;
  std::error_code error;
  if (!is_forced() && std::filesystem::exists(target, error)) {
    if (is_verbose(1)) log << "Already exported:" << std::endl << target.string() << std::endl;
  } else {
    std::unique_ptr<ORVEX::Emitter> emitter = provide_emitter(source, nullptr);
    std::unique_ptr<Geolocation> location = provide_geolocation(source);
    if (emitter && location)
      count = export_to_target(*emitter, target_name, *location, source);
    else if (!location)
      errors << no_geolocation_message << std::endl;
  }
  if (is_verbose(1)) {
    if (count)
      log << count << " items" << std::endl;
    else
      log << "(not processed)" << std::endl;
  }
  return count;
}

std::uint32_t Conversion_engine_abstract::export_to_target(ORVEX::Emitter &emitter, const std::string &target_name,
                                                           const Geolocation &location,
                                                           const std::filesystem::path &source) {
  const std::string target = (working_directory() / target_name).string();
  // Both results are reset before the first early return, so they describe this call and not the
  // one before.
  last_emitted = 0;
  last_target_failed = false;
  ZEB::Receiver receiver(errors, {source.string()});
  if (!receiver.activate_target_of(target, location)) {
    errors << "error: target " << target << ".ZEB: " << receiver.get_current_target()->get_problem() << std::endl;
    // Said once: the receiver is not left to say it again as it closes.
    receiver.discard_target(target);
    last_target_failed = true;
    return 0;
  }
  // The database takes over a new record made from the location, before any value is emitted.
  receiver.get_database()->take_geolocation_record(std::make_unique<ZEB::Geolocation_record>(location));
  // Asks for values from period_start, which is 0 unless a derived engine changes it, up to today.
  const std::uint32_t count = emitter.emit(receiver, period_start, today_date_time());
  // Stored before the checks below, so a derived engine can still see the count when the target is
  // discarded.
  last_emitted = count;
  // emission_failed has to be asked after emit, since it tells how that emission went.
  if (count == 0 || emission_failed()) {
    receiver.discard_target(target);
    return 0;
  }
  ZEB::Target &written = *receiver.get_current_target();
  // Committing here, rather than leaving it to the receiver's end, lets a write failure be
  // reported and turned into a count of 0.
  if (!written.commit()) {
    errors << "error: target " << target << ".ZEB: " << written.get_problem() << std::endl;
    last_target_failed = true;
    return 0;
  }
  return count;
}

}  // namespace VD
