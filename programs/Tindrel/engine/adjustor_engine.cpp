/*
 * Reads dated adjustments from text files into one interpolator per element, then writes copies of
 * databases whose stored values have those adjustments applied. Reading comes first:
 * read_adjustment_file fills the list of interpolators, and adjust_database or adjust_directory
 * then draws on that list for any number of databases. A folder run walks the source tree and
 * hands its databases one by one to adjust_database, which opens an update of the target, lets
 * adjust_copy change the values and puts the result in place. Refusals go to the log and come back
 * as -1, false or the count in failed.
 */
#include "programs/Tindrel/engine/adjustor_engine.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/seclusion.h"
#include "orvex/chronometry/calendar.h"
#include "orvex/container/bidirectional_list.h"
#include "orvex/format/binary_record_file.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/quality/quality.h"
#include "orvex/string/string_conversion.h"
#include "orvex/string/text_line.h"
#include "orvex/tabular/sdf_list.h"
#include "platform/os/file_system.h"
#include "zeb/library/database_file_indexed.h"

namespace ZEB {

namespace {

using ORVEX::OS::Directory_entry_name;
using ORVEX::OS::Directory_entry_name_concrete;

using ORVEX::quality_forecasted;

// Changes the letters A to Z alone, so the result does not depend on the locale.
std::wstring lower_case(std::wstring text) {
  for (wchar_t &c : text)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  return text;
}

// Whole-token readers; none when the token is not entirely a number.
std::optional<std::int32_t> read_integer(std::string_view token) {
  std::int32_t number = 0;
  // from_chars skips no blanks and takes no plus sign, and a number too large for 32 bits comes
  // back as an error. The test of end refuses a token with something after the number, such as
  // 2021001x.
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), number);
  if (error != std::errc() || end != token.data() + token.size()) return std::nullopt;
  return number;
}

std::optional<float> read_float(std::string_view token) {
  // from_chars refuses a leading plus sign, which a delta such as +1.5 may well carry, so it is
  // dropped first.
  if (!token.empty() && token.front() == '+') token.remove_prefix(1);
  float number = 0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), number);
  // from_chars also reads inf and nan as numbers. They are refused here, since one of them would
  // spoil the values it is added to or multiplied with.
  if (error != std::errc() || end != token.data() + token.size() || !std::isfinite(number)) return std::nullopt;
  return number;
}

// A YYYYDDD date of a four-digit year whose day exists in that year.
bool is_valid_date(std::int32_t date) {
  // The range test comes first so that the year lies between 1000 and 9999 and fits the 16-bit
  // cast below. For example, 2021366 splits into year 2021 and day 366 and is refused, while
  // 2020366 passes because 2020 is a leap year.
  if (date < 1000001 || date > 9999366) return false;
  const int year = date / 1000;
  const int day = date % 1000;
  return day >= 1 && day <= ORVEX::date_days_in_year(static_cast<std::int16_t>(year));
}

// A pair read from a file, held back until the whole file has proved good.
struct Dated_value {
  std::int32_t date;
  float value;
};

// Splits the text at white space, keeping each token's line number.
struct Token {
  // A view into the text given to tokens_of, so that text must outlive the token.
  std::string_view text;
  int line;
};

// Line breaks separate tokens just as blanks do and are otherwise used for counting alone, so a
// date and its value may stand on different lines.
std::vector<Token> tokens_of(std::string_view text) {
  std::vector<Token> tokens;
  int line = 1;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++i;
    } else {
      const std::size_t start = i;
      while (i < text.size() && std::string_view(" \t\r\n\f\v").find(text[i]) == std::string_view::npos) ++i;
      tokens.push_back({text.substr(start, i - start), line});
    }
  }
  return tokens;
}

// The comma-separated fields of a line as a CSV reader takes them: quotation
// marks optional, blanks and tabs around a field dropped. None unless the
// line holds exactly one comma, as a line of a date and a value does (the
// splitter would also end a field at a closing quote, "2021001" 0.95), and
// none for a line holding a zero byte (the splitter reads up to the first).
std::vector<std::string> date_and_value_fields(std::string_view line) {
  std::vector<std::string> fields;
  // An empty result is the refusal: the caller asks for exactly two fields and reports the line
  // otherwise.
  if (line.find('\0') != std::string_view::npos || std::count(line.begin(), line.end(), ',') != 1) return fields;
  constexpr std::string_view blanks = " \t";
  // The line holds its comma: it is no blank line.
  const std::size_t first = line.find_first_not_of(blanks);
  // Trims both ends at once: for a line of two blanks, a,b and one blank, first is 2 and the last
  // kept position is 4, so 3 characters remain.
  line = line.substr(first, line.find_last_not_of(blanks) + 1 - first);
  const ORVEX::SDF_List list(std::string(line).c_str());
  ORVEX::for_each_item(list, [&](ORVEX::Item *item) {
    std::string text;
    item->append_to_string(text);
    const std::size_t start = text.find_first_not_of(blanks);
    // A field of blanks alone stays in the list as an empty string, which keeps the fields in
    // position. The number readers then refuse it.
    fields.push_back(start == std::string::npos ? std::string()
                                                : text.substr(start, text.find_last_not_of(blanks) + 1 - start));
  });
  return fields;
}

// Cuts the quoted text at 40 bytes, so that a long or binary line cannot flood the log.
std::string quoted(std::string_view token) {
  std::string text = "\"";
  text.append(token.substr(0, 40));
  if (token.size() > 40) text += "...";
  return text + "\"";
}

}  // namespace

Adjustor_engine::Interpolator::Interpolator(int mode, std::uint32_t variable_code, std::int32_t adjustment_kind)
    : ORVEX::Interpolator_temporal(mode, 0.0f), variable_code(variable_code), adjustment_kind(adjustment_kind) {}

Adjustor_engine::Adjustor_engine(std::ostream &log) : log(log), interpolators(false, true), folder_engine(log) {}

// The extension csv decides by itself, whatever the name says. Otherwise the first word of the
// table found anywhere in the name wins, and a name without such a word is read as a hexadecimal
// code. Zero means that no element was recognised.
std::uint32_t adjustment_variable_code(const std::wstring &name, const std::wstring &extension) {
  if (lower_case(extension) == L"csv") return Adjustor_engine::code_solar_radiation;
  struct Rule {
    const wchar_t *word;
    std::uint32_t code;
  };
  // The order matters when a name holds several words: ws_tmax gives the maximum temperature,
  // because tmax is tried before ws. The words are matched in lower case as written here.
  static constexpr Rule rules[] = {
      {L"tmax", Adjustor_engine::code_max_temperature},
      {L"tmin", Adjustor_engine::code_min_temperature},
      {L"srad", Adjustor_engine::code_solar_radiation},
      {L"precip", Adjustor_engine::code_precipitation},
      {L"rhmax", Adjustor_engine::code_max_relative_humidity},
      {L"rhmin", Adjustor_engine::code_min_relative_humidity},
      {L"dpmax", Adjustor_engine::code_max_dew_point},
      {L"dpmin", Adjustor_engine::code_min_dew_point},
      {L"ws", Adjustor_engine::code_wind_speed},
  };
  for (const Rule &rule : rules)
    if (name.find(rule.word) != std::wstring::npos) return rule.code;
  std::string digits;
  ORVEX::wstring_to_string(name, digits);
  std::size_t start = digits.find_first_not_of(" \t");
  if (start == std::string::npos) return 0;
  // Steps over the optional prefix, so 0x1870200 and 1870200 give the same code.
  if (digits.compare(start, 2, "0x") == 0 || digits.compare(start, 2, "0X") == 0) start += 2;
  return ORVEX_str_to_uint32(digits.c_str() + start, 16);
}

float adjust_value(float value, float adjustment, std::int32_t kind, std::uint32_t variable_code) {
  // Bits 16 to 23 of the code tell a temperature: 0x1870200 shifted right by 16 is 0x187, whose
  // low byte is 0x87.
  const bool temperature = ((variable_code >> 16) & 0xFF) == 0x87;
  switch (kind) {
    case Adjustor_engine::kind_delta:
      // For elements other than temperature, zero stays zero under a delta: with a delta of 2,
      // precipitation of 5 becomes 7 but a dry day stays at 0. For a temperature zero is an
      // ordinary reading, so 0 becomes 2.
      if (temperature || std::fabs(value) > 1e-7f) return value + adjustment;
      return value;
    case Adjustor_engine::kind_scale:
      return value * adjustment;
    default:
      return value;
  }
}

// Gives null when no adjustment file has been read for the code.
Adjustor_engine::Interpolator *Adjustor_engine::find_interpolator(std::uint32_t variable_code) const {
  return dynamic_cast<Interpolator *>(interpolators.find(variable_code));
}

// An interpolator made for the record's own code takes precedence. Failing that, a record with the
// stored solar radiation code uses the one for solar radiation; there is no such fallback the
// other way round.
Adjustor_engine::Interpolator *Adjustor_engine::interpolator_of_record(std::uint32_t variable_code) const {
  if (Interpolator *own = find_interpolator(variable_code)) return own;
  if (variable_code == code_solar_radiation_stored) return find_interpolator(code_solar_radiation);
  return nullptr;
}

// Returns the number of pairs taken, or -1 after logging the reason. A failed read leaves the
// interpolators and the list of adjustment files as they were, because both are touched only after
// the last check.
std::int32_t Adjustor_engine::read_adjustment_file(const Directory_entry_name &file_name, int mode, std::int32_t kind) {
  // The records and tokens below are views into this text, so it has to live until parsing ends.
  const std::optional<std::string> text = platform::os::read_file(file_name.c_str());
  if (!text) {
    log << "Cannot read adjustment file " << file_name.c_str() << ": " << platform::os::last_failure().text
        << std::endl;
    return -1;
  }
  // The element first: a file that adjusts nothing is refused before it is read.
  const std::uint32_t code = adjustment_variable_code(file_name.get_name(), file_name.get_extension());
  if (code == 0) {
    log << "Adjustment file " << file_name.c_str()
        << ": its name names no element (tmax, tmin, srad, precip, rhmax, rhmin, dpmax, dpmin, ws or a hexadecimal "
           "variable code)"
        << std::endl;
    return -1;
  }
  const bool comma_form = file_name.has_extension_wide(L"csv");
  std::vector<Dated_value> pairs;
  // Logs the place of the error and yields -1, so that a caller can end the read with one return
  // statement.
  auto fail = [&](int line, const std::string &what) {
    log << "Adjustment file " << file_name.c_str() << " line " << line << ": " << what << std::endl;
    return -1;
  };
  if (comma_form) {
    // A header line (a byte-order mark before it is skipped with it), then
    // lines of two fields, the date and the value, read as a CSV reader reads
    // them: "2021001",0.95 as written here, 2021001,0.95 as a spreadsheet
    // saves it again.
    std::string_view rest(*text);
    // Counts skipped lines too, so that the number in a message matches what an editor shows.
    int line = 0;
    while (!rest.empty()) {
      const std::size_t end = rest.find('\n');
      std::string_view record = rest.substr(0, end);
      // A last line without a line feed empties rest and ends the loop after it. A file that ends
      // with a line feed yields no extra empty record.
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
      ++line;
      record = ORVEX::without_line_end(record);
      // A blank line, and an empty spreadsheet row saved as its commas alone
      // (",", ",,"), hold no date and value.
      if (line == 1 || record.find_first_not_of(" \t,") == std::string_view::npos) continue;
      const std::vector<std::string> fields = date_and_value_fields(record);
      if (fields.size() != 2) return fail(line, "expected a date and a value, found " + quoted(record));
      const std::optional<std::int32_t> date = read_integer(fields[0]);
      if (!date || !is_valid_date(*date)) return fail(line, "expected a date (YYYYDDD), found " + quoted(record));
      const std::optional<float> value = read_float(fields[1]);
      if (!value) return fail(line, "expected a value, found " + quoted(std::string_view(fields[1])));
      // The carriage return without a line feed lets the next date overwrite this one on a
      // terminal, as a sign of progress.
      log << *date << '\r';
      pairs.push_back({*date, *value});
    }
  } else {
    const std::vector<Token> tokens = tokens_of(*text);
    // Tokens are taken in twos, date then value. If a value is left out, the next date is read in
    // its place: 2021001 2021002 1.5 fails at 1.5, which is no date.
    for (std::size_t i = 0; i < tokens.size(); i += 2) {
      const std::optional<std::int32_t> date = read_integer(tokens[i].text);
      if (!date || !is_valid_date(*date))
        return fail(tokens[i].line, "expected a date (YYYYDDD), found " + quoted(tokens[i].text));
      // Must come before the value is read, since an odd number of tokens leaves nothing at i + 1.
      if (i + 1 >= tokens.size()) return fail(tokens[i].line, "the date " + std::to_string(*date) + " has no value");
      const std::optional<float> value = read_float(tokens[i + 1].text);
      if (!value) return fail(tokens[i + 1].line, "expected a value, found " + quoted(tokens[i + 1].text));
      pairs.push_back({*date, *value});
    }
  }
  // Catches an empty file and a comma file with nothing but its header, which pass the loops above
  // without an error.
  if (pairs.empty()) {
    log << "Adjustment file " << file_name.c_str() << " holds no date and value" << std::endl;
    return -1;
  }
  // The file is taken whole or not at all.
  Interpolator *interpolator = find_interpolator(code);
  // A second file for the same element adds its pairs to the existing interpolator. The mode and
  // kind given with the first file then stay in force.
  if (!interpolator) {
    interpolator = new Interpolator(mode, code, kind);
    interpolators.append(interpolator);
  }
  // Kept so that adjust_database can name these files as inputs that must not be overwritten.
  adjustment_files.emplace_back(file_name.c_str());
  if (!interpolator->file_names.empty()) interpolator->file_names += ", ";
  interpolator->file_names += file_name.c_str();
  for (const Dated_value &pair : pairs) interpolator->add_observation(ORVEX::Date_clad_32(pair.date), pair.value);
  return static_cast<std::int32_t>(pairs.size());
}

// The checks run from cheap to costly, and the target is replaced in the last step alone. False
// means that the reason is already in the log.
bool Adjustor_engine::adjust_database(const Directory_entry_name &source, const Directory_entry_name &target) {
  if (const std::optional<std::string> fault = database_fault(source.c_str())) {
    log << "Cannot adjust " << source.c_str() << ": " << *fault << std::endl;
    return false;
  }
  // A target that exists must be a file to replace.
  if (const int type = platform::os::entry_type(target.c_str()); type != 0 && type != 8) {
    // Type 4 is a folder, as in adjust_directory, and gets the system's own wording for that
    // error.
    log << "Cannot copy " << source.c_str() << " to " << target.c_str() << ": "
        << (type == 4 ? platform::os::error_text(EISDIR) : std::string("not a regular file")) << std::endl;
    return false;
  }
  // The adjusted copy is made under the target's writer's lock, beside the
  // file the target names, and replaces it only when whole: another program
  // updating the target meanwhile finishes first, or waits and then works on
  // the adjusted copy.
  std::string cause;
  // The copy is the source's station: a target of another station is
  // refused and left as it was, as is the source itself (never adjusted in
  // place) and an adjustment file.
  platform::os::Run_inputs inputs(adjustment_files);
  inputs.add(source.c_str());
  // With start_from the update begins as a copy of the source, so adjust_copy reads the source's
  // values and changes them in the same file.
  std::optional<ZEB::Database_update> update =
      ZEB::Database_update::begin(target.c_str(), ZEB::Station_written::of_database(source.c_str()), inputs, cause,
                                  {.waiting = &log, .start_from = source.c_str()});
  if (!update) {
    log << "Cannot copy " << source.c_str() << " to " << target.c_str() << ": " << cause << std::endl;
    return false;
  }
  // Leaving here skips put_in_place, so a failed adjustment does not replace the target.
  if (!adjust_copy(source, target, *update)) return false;
  if (!update->put_in_place(cause)) {
    log << "Cannot replace " << target.c_str() << ": " << cause << std::endl;
    return false;
  }
  return true;
}

// Changes the values of the update's copy record by record. It succeeds only if the database held
// a record for the interpolators in the list and the changes could be written out.
bool Adjustor_engine::adjust_copy(const Directory_entry_name &source, const Directory_entry_name &target,
                                  const ZEB::Database_update &update) {
  Database_file_indexed database(update.access(), false);
  log << "adjusting: source=" << source.c_str() << " target=" << target.c_str() << std::endl;
  database.goto_BOF();
  std::unordered_set<const Interpolator *> reached;
  while (Binary_data_record_cowl *record = database.goto_next_data_record()) {
    const std::uint32_t code = record->get_variable_code();
    Interpolator *interpolator = interpolator_of_record(code);
    if (!interpolator || interpolator->adjustment_kind <= 0) continue;
    // Noted before the test for valid values: a record with nothing but missing values still shows
    // that the database holds the element.
    reached.insert(interpolator);
    // Dates here are YYYYDDD with the time of day as a fraction, so trunc turns 2021100.75 into
    // the day 2021100.
    const double first = std::trunc(record->get_earliest_date_time(no_earliest_date_time));
    const double last = std::trunc(record->get_latest_date_time(no_latest_date_time));
    if (first > last) continue;  // no valid value
    const ORVEX::Date_clad_32 first_date(static_cast<std::int32_t>(first));
    const ORVEX::Date_clad_32 last_date(static_cast<std::int32_t>(last));
    std::string first_text, last_text;
    first_date.append_to_string(first_text);
    last_date.append_to_string(last_text);
    // A 32-bit code needs at most 8 hexadecimal digits and the closing zero, so 16 bytes are
    // enough.
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(code));
    log << "variable code:" << hex << '\t' << first_text << '-' << last_text << std::endl;
    // Each stored value once; values that are not valid (missing) keep
    // their value and quality.
    const auto adjust = [&](float value, double date_time) {
      // The adjustment is looked up by day, so values at different hours of one day get the same
      // adjustment.
      const ORVEX::Date_clad_32 day(static_cast<std::int32_t>(std::trunc(date_time)));
      const float adjustment = interpolator->get_value_at(day, false);
      return adjust_value(value, adjustment, interpolator->adjustment_kind, code);
    };
    // A data set holds many values reached by index; the other records hold one value at their
    // time stamp.
    if (record->is_data_set()) {
      const auto count = static_cast<std::int32_t>(record->get_values().size());
      for (std::int32_t i = 0; i < count; ++i) {
        // Quality codes are ordered here: those from quality_not_valid upwards mark values to be
        // left alone.
        if (record->quality_at(i) >= quality_not_valid) continue;
        const double date_time = record->get_date_time_for_index(static_cast<std::uint16_t>(i));
        // An adjusted value is no longer a measurement as stored, so it is marked forecasted
        // whatever its quality was before.
        ORVEX::Quality_clad quality(quality_forecasted);
        record->set_at(i, adjust(record->value_at(i), date_time), quality, true);
      }
    } else {
      ORVEX::Quality_clad quality(ORVEX::quality_unknown);
      const double date_time = record->get_time_stamp();
      // The quality starts as unknown and is filled in by this call, so it may be tested only
      // afterwards.
      const float value = record->get_value(quality, date_time);
      if (quality.get_code() < quality_not_valid) {
        ORVEX::Quality_clad forecasted(quality_forecasted);
        record->set_value(adjust(value, date_time), forecasted, date_time, true);
      }
    }
  }
  // Every element asked for is in the database, or nothing is written.
  bool complete = true;
  // This check has to wait for the end of the walk, since the record for an element may be the
  // last one in the database.
  const auto items = interpolators.iterator();
  for (ORVEX::Item *item = items->first(); item; item = items->next()) {
    const auto *interpolator = dynamic_cast<const Interpolator *>(item);
    if (!interpolator || reached.contains(interpolator)) continue;
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(interpolator->variable_code));
    // For solar radiation the message names a second code, because a record with the stored code
    // would also have reached this interpolator through interpolator_of_record.
    log << "Cannot adjust " << source.c_str() << ": it holds no record of the element " << hex
        << (interpolator->variable_code == code_solar_radiation ? " (nor 1860201)" : "") << " that "
        << interpolator->file_names << " adjusts" << std::endl;
    // The loop goes on after the first gap, so that one run reports all the elements the database
    // lacks.
    complete = false;
  }
  if (!complete) return false;
  // The changes must be written out before adjust_database puts the copy in place, so a failure
  // here stops the replacement.
  if (!database.finish()) {
    log << "Cannot write the adjusted database " << target.c_str() << ": " << platform::os::last_failure().text
        << std::endl;
    return false;
  }
  return true;
}

// Returns the number of databases adjusted and leaves the number of failures in failed. A result
// of 0 can mean an empty tree or a refusal, and failed tells them apart.
std::int32_t Adjustor_engine::adjust_directory(const Directory_entry_name &source_folder,
                                               const Directory_entry_name &target_folder) {
  // Reset here and not in adjust_tree, which calls itself and would lose the failures of the
  // folders done before.
  failed = 0;
  const std::optional<std::string> source_path = platform::os::real_path(source_folder.c_str());
  if (!source_path || platform::os::entry_type(*source_path) != 4) {
    log << "The source folder " << source_folder.c_str()
        << " cannot be read: " << (source_path ? std::string("it is not a folder") : platform::os::last_failure().text)
        << std::endl;
    ++failed;
    return 0;
  }
  // Checked before the target folder is made: a refused run makes nothing.
  std::error_code error;
  // The target may not exist yet: weakly_canonical resolves the part of the path that does and
  // keeps the remainder, which makes it comparable with the resolved source path.
  const std::filesystem::path target_path =
      std::filesystem::weakly_canonical(platform::os::native_path(target_folder.c_str()), error);
  const std::string target_text = target_path.string();
  // The slash keeps neighbours apart: with the source /data/a, the target /data/a/out is refused
  // but /data/ab is accepted. A target inside the source would put new copies into the tree being
  // walked.
  if (!error && (target_text == *source_path || target_text.starts_with(*source_path + "/"))) {
    log << "The target folder " << target_folder.c_str() << " lies inside the source folder " << source_folder.c_str()
        << std::endl;
    ++failed;
    return 0;
  }
  return adjust_tree(source_folder, target_folder);
}

// Mirrors one folder and then its subfolders by calling itself. The return value adds up the
// adjusted databases of the whole branch, while failures gather in the member failed.
std::int32_t Adjustor_engine::adjust_tree(const Directory_entry_name &source_folder,
                                          const Directory_entry_name &target_folder) {
  // Done before the files, whose copies are written into this folder. A source folder without
  // databases gets its counterpart too.
  folder_engine.provide_directory(target_folder);
  ORVEX::Bidirectional_list files(false, true);
  ORVEX::Bidirectional_list folders(false, true);
  const ORVEX::Inclusion every_file(std::wstring(L"*"), false);
  const ORVEX::Inclusion every_folder(std::wstring(L"*/"), false);
  folder_engine.list_entry_names(source_folder, &files, nullptr, every_file, 0, 0, nullptr);
  folder_engine.list_entry_names(source_folder, nullptr, &folders, every_folder, 0, 0, nullptr);
  std::int32_t count = 0;
  const auto file_items = files.iterator();
  for (ORVEX::Item *item = file_items->first(); item; item = file_items->next()) {
    const auto *file = dynamic_cast<const Directory_entry_name *>(item);
    // Files with other extensions are neither copied nor counted as failures.
    if (!file || !file->has_extension_wide(L"ZEB")) continue;
    // The copy keeps the name as the source has it, the extension's case too.
    std::wstring name;
    file->get_name_with_extension(name);
    const Directory_entry_name_concrete target(target_folder, name, ORVEX::OS::entry_type_file);
    // One failed database does not stop the run; the walk goes on with the next file.
    if (adjust_database(*file, target))
      ++count;
    else
      ++failed;
  }
  const auto folder_items = folders.iterator();
  for (ORVEX::Item *item = folder_items->first(); item; item = folder_items->next()) {
    const auto *folder = dynamic_cast<const Directory_entry_name *>(item);
    if (!folder) continue;
    std::wstring name;
    folder->get_name_with_extension(name);
    const Directory_entry_name_concrete target(target_folder, name, ORVEX::OS::entry_type_directory);
    // The subfolder keeps its name under the target folder, so a/b/x.ZEB in the source ends up as
    // a/b/x.ZEB in the target.
    count += adjust_tree(*folder, target);
  }
  return count;
}

}  // namespace ZEB
