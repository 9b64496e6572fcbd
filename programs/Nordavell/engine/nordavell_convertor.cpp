/*
 * Converts between fixed-width climate lines and ZEB databases, with one database per station or a
 * single named one. On import, daily values and hourly wind sums gather in a pending year that is
 * stored once its last day is given, while a 15-minute line is stored at once. A station's
 * database is opened by its first storable record and committed after its last line, and its
 * location file then follows from the catalogue row. Export gathers the records into ordered
 * containers and hands over all its files together. finish() must follow import(), because it
 * commits the stations still open and reports the failures.
 */
#include "programs/Nordavell/engine/nordavell_convertor.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>

#include "common/weather/location_parameters.h"
#include "convert/legacy/export_period.h"
#include "convert/stations/station_key.h"
#include "orvex/application/simulation_paths_legacy_tools.h"
#include "orvex/chronometry/calendar.h"
#include "orvex/container/text_list.h"
#include "orvex/parameters/document_save.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/string/ascii.h"
#include "orvex/string/text_line.h"
#include "platform/os/command_word.h"
#include "platform/os/file_system.h"
#include "platform/os/random_access_file.h"

namespace Nordavell {

namespace fs = std::filesystem;
using namespace legacy::ZEB;

namespace {

// The general comment that records the climate file a database was imported
// from: its export never replaces that file.
constexpr std::string_view imported_from = "Imported from ";

// Copies the comments out as strings. Import uses them to record its source once, and export to
// find the files it must leave alone.
std::vector<std::string> general_comments(ZEB_indexed_database &database) {
  ::ORVEX::Text_list texts;
  database.list_general_comments(texts);
  std::vector<std::string> comments;
  ::ORVEX::for_each_item(texts, [&](::ORVEX::Item *item) {
    std::string text;
    item->append_to_string(text);
    comments.push_back(std::move(text));
  });
  return comments;
}

// The one element whose hourly lines import stores, as daily sums. Export writes daily wind
// records back as hourly lines of this element.
constexpr std::uint16_t wind_speed_element = 76;
// Units code given to the daily wind sums on import and asked of wind records on export. Both
// sides must use the same code for a round trip to need no conversion.
constexpr std::uint32_t kilometres_per_day = 0x19802003;
// A time step code is the base for minutes plus the number of minutes. Export compares record
// steps with these two codes to tell hourly from 15-minute records.
constexpr std::uint32_t hourly_step = ::ZEB::UT_minutes_base + 60;
constexpr std::uint32_t quarter_hour_step = ::ZEB::UT_minutes_base + 15;
// Import rejects a longer line before parsing it. The longest layout has 691 characters, so no
// real record is lost.
constexpr std::size_t longest_line = 4096;
// A value group of the layout's missing value.
constexpr char missing_group[] = "-99999M";

// Columns count from 0. A negative month_at or day_at means that the line has no such field, and
// the parser then takes 1. The parser tests those two for their sign alone and reads the month at
// 11 and the day at 13, so a layout with other columns needs a change there too.
struct Layout_of_kind {
  std::size_t length;
  Record_kind kind;
  int month_at, day_at;
  std::size_t element_at, values;
};

// The length identifies the kind, so no two rows may share one. It is the element's column, plus 3
// for the element, plus 7 for each value: hourly gives 15 + 3 + 24 * 7 = 186. The 15-minute line
// has one trailing character more, 15 + 3 + 96 * 7 + 1 = 691.
constexpr Layout_of_kind kinds[] = {{98, Record_kind::monthly, -1, -1, 11, 12},
                                    {186, Record_kind::hourly, 11, 13, 15, 24},
                                    {233, Record_kind::daily_by_month, 11, -1, 13, 31},
                                    {691, Record_kind::fifteen_minutes, 11, 13, 15, 96}};

// The width is fixed by the layout: the loop unrolls, and every digit is
// read before the one test.
template <std::size_t width>
std::optional<int> digits(std::string_view line, std::size_t at) {
  int value = 0;
  bool all_digits = true;
  for (std::size_t i = at; i < at + width; ++i) {
    // A character below '0' wraps to a huge unsigned number, so the single test below 10 refuses
    // it as well as those above '9'. The index is not checked here: the caller must know that the
    // line reaches at + width.
    const unsigned digit = static_cast<unsigned char>(line[i]) - unsigned{'0'};
    all_digits &= digit < 10;
    value = value * 10 + static_cast<int>(digit);
  }
  if (!all_digits) return std::nullopt;
  return value;
}

// The station of a line: its first 7 characters less trailing blanks.
std::string_view station_of(std::string_view line) {
  const std::string_view station = line.substr(0, 7);
  // For seven blanks find_last_not_of gives npos, and adding 1 wraps it to 0, so the station is
  // the empty string.
  return station.substr(0, station.find_last_not_of(' ') + 1);
}

// The lines of the source, each without its line end (and the first
// without a byte-order mark): from the file's bytes in memory where it can
// be mapped, else read from the stream, as getline reads them.
class Source_lines {
public:
  // False, with the cause on errors, when the file cannot be read.
  bool open(const std::string &name, std::ostream &errors) {
    // The mapping is used when the file opens, has bytes in memory and still holds them. If one of
    // these fails, the lines come from the stream instead.
    if (mapped.open(name) && mapped.mapped_bytes() && mapped.holds_mapped_bytes()) {
      bytes = reinterpret_cast<const char *>(mapped.mapped_bytes());
      size = static_cast<std::size_t>(mapped.mapped_size());
      return true;
    }
    return open_stream(name, errors);
  }
  // From the first line again. A file that no longer holds its bytes in
  // memory (it was cut short) is read from the stream; false when it
  // cannot be, or when the lines may not be those read before.
  bool rewind(const std::string &name, std::ostream &errors) {
    number = 0;
    at = 0;
    if (bytes && !mapped.holds_mapped_bytes()) {
      bytes = nullptr;
      open_stream(name, errors);
      return false;
    }
    // Reading to the end has left the stream failed, and a failed stream ignores seekg, so the
    // state is cleared first. With mapped bytes the stream is not used and this has no effect on
    // the lines.
    stream.clear();
    stream.seekg(0);
    return true;
  }
  bool next(std::string_view &line) {
    if (bytes) {
      // A file that ends in a line end gives no empty line after it, as with getline. The view
      // handed out for a stream points into text, so it lasts until the next call.
      if (at >= size) return false;
      const char *const start = bytes + at;
      const auto *const end = static_cast<const char *>(std::memchr(start, '\n', size - at));
      const std::size_t length = end ? static_cast<std::size_t>(end - start) : size - at;
      at += length + (end ? 1 : 0);
      line = std::string_view(start, length);
    } else {
      if (!std::getline(stream, text)) return false;
      line = text;
    }
    ++number;
    line = ORVEX::without_line_end(line);
    // The count has just been raised, so the first line is number 1. The mark has to go, since it
    // would shift every column by 3 and change the length that picks the layout.
    if (number == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    return true;
  }
  std::size_t number = 0;

private:
  bool open_stream(const std::string &name, std::ostream &errors) {
    // Read in large pieces: a climate file holds years of every station.
    read_buffer.reset(new char[read_size]);
    // The buffer is handed over before the file is opened, because a file stream may ignore one
    // given later.
    stream.rdbuf()->pubsetbuf(read_buffer.get(), static_cast<std::streamsize>(read_size));
    return legacy::open_source(name, stream, errors);
  }

  static constexpr std::size_t read_size = std::size_t{64} << 10;
  platform::os::Random_access_file mapped;
  // Tells the two ways of reading apart: set, the lines come from the mapping; null, they come
  // from the stream.
  const char *bytes = nullptr;
  std::size_t size = 0;
  std::size_t at = 0;
  std::ifstream stream;
  std::unique_ptr<char[]> read_buffer;
  std::string text;
};

// Where each station's lines end: the numbers of the lines after which no
// line names the station, in their order, with the station. Empty when two
// stations differ only in case (their files may be one).
std::vector<std::pair<std::size_t, std::string>> last_lines_of_stations(Source_lines &source) {
  std::map<std::string, std::size_t, std::less<>> last;
  std::string station;
  std::string_view text;
  std::size_t run_end = 0;
  while (source.next(text)) {
    if (text.empty()) continue;
    const std::string_view named = station_of(text);
    // The map is touched when the station changes, not for each line, so a long run of one station
    // costs one comparison per line.
    if (named != station) {
      if (run_end != 0) last[station] = run_end;
      station.assign(named);
    }
    run_end = source.number;
  }
  // The last run has no following station to close it. A run_end of 0 means that no line was read
  // that is not empty.
  if (run_end != 0) last[station] = run_end;
  std::vector<std::pair<std::size_t, std::string>> ends;
  std::map<std::string, std::size_t> by_case;
  for (const auto &[name, line] : last) {
    // With an empty result import commits no station early, and all of them stay open until
    // finish().
    if (++by_case[::ORVEX::ascii::to_lower(name)] > 1) return {};
    ends.emplace_back(line, name);
  }
  // The map gave the order of the names. Import walks this list alongside the line numbers, so it
  // has to be in line order.
  std::sort(ends.begin(), ends.end());
  return ends;
}

// Five characters as one word, the first in the lowest byte whatever the
// machine's order.
std::uint64_t five_bytes(const char *text) {
  std::uint64_t bytes = 0;
  for (unsigned i = 0; i < 5; ++i) bytes |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
  return bytes;
}

constexpr std::uint64_t five_zeros = 0x3030303030;

// Zero when every character of the word is a decimal digit: its high nibble
// is 3, and stays 3 with 6 added.
std::uint64_t not_digits(std::uint64_t bytes) {
  // The first half accepts 0x30 to 0x3F, the second refuses 0x3A and above: '9' is 0x39 and
  // becomes 0x3F, while ':' is 0x3A and becomes 0x40. A byte of 0xFA or more carries into its
  // neighbour when 6 is added, but its own high nibble has then failed the first half already.
  constexpr std::uint64_t high_nibbles = 0xF0F0F0F0F0;
  return ((bytes & high_nibbles) ^ five_zeros) | (((bytes + 0x0606060606) & high_nibbles) ^ five_zeros);
}

// The number that five digits write, as digits<5> reads it: the digits
// moved to the last five places of eight, then joined into pairs, fours and
// the whole.
int five_digit_number(std::uint64_t bytes) {
  // For "12345" the bytes become 0 0 0 1 2 3 4 5. The pairs are 0, 1, 23 and 45, the fours are 1
  // and 2345, and the last step gives 1 * 10000 + 2345 = 12345. Other characters give a
  // meaningless number, so the caller must also test not_digits.
  std::uint64_t word = (bytes - five_zeros) << 24;
  word = (word * 10 + (word >> 8)) & 0x00FF00FF00FF00FF;
  word = ((word * (1 + (100ULL << 16))) >> 16) & 0x0000FFFF0000FFFF;
  word = (word * (1 + (10000ULL << 32))) >> 32;
  return static_cast<int>(word);
}

std::uint16_t day_of_year(std::int16_t year, std::uint8_t month, std::uint8_t day) {
  // The days of the months before (all twelve after December), February's
  // 29th counted in a leap year.
  static constexpr std::uint16_t before[14] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
  // The table holds the days of a common year. 1 March 2000 is 59 + 1 + 1 = 61, and 1 March 1999
  // is 60.
  const bool leap_day_before = month > 2 && ::ORVEX::date_leap_year(year);
  return static_cast<std::uint16_t>(before[std::min<std::uint8_t>(month, 13)] + leap_day_before + day);
}

// Year, month and day of a day of the year.
void month_and_day(std::int16_t year, std::uint16_t doy, std::uint8_t &month, std::uint8_t &day) {
  // Takes whole months off until the rest fits: day 60 is 29 February in 2000 and 1 March in 1999.
  // The loop stops at December, so the day of the year must be within the year for the day to be a
  // real one.
  month = 1;
  while (month < 12 && doy > ::ORVEX::date_days_in_month(year, month))
    doy = static_cast<std::uint16_t>(doy - ::ORVEX::date_days_in_month(year, month++));
  day = static_cast<std::uint8_t>(doy);
}

// The day of the date number YYYYDDD moved by days.
void advance(std::int16_t &year, std::uint16_t &doy, long days) {
  // Works in a long so that it can pass either end of the year before it is brought back. Day 365
  // of 1999 moved by 1 gives 366, which is more than 365, and so day 1 of 2000.
  long d = doy + days;
  while (d > ::ORVEX::date_days_in_year(year)) d -= ::ORVEX::date_days_in_year(year++);
  while (d < 1) d += ::ORVEX::date_days_in_year(--year);
  doy = static_cast<std::uint16_t>(d);
}

}  // namespace

// Fills a fresh Element_line for a caller that wants one result. Import calls the form below with
// one object for all its lines, which lets the vectors keep their memory.
std::optional<Element_line> parse_element_line(std::string_view line, std::string &cause) {
  Element_line parsed;
  if (!parse_element_line(line, parsed, cause)) return std::nullopt;
  return parsed;
}

// Picks the layout by the length, checks the date, then reads the value groups of 7 characters: a
// sign, five digits and a flag. On false, cause says why and parsed may be partly overwritten, so
// its fields must not be used.
bool parse_element_line(std::string_view line, Element_line &parsed, std::string &cause) {
  const Layout_of_kind *layout = nullptr;
  for (const Layout_of_kind &candidate : kinds)
    if (candidate.length == line.size()) layout = &candidate;
  if (!layout) {
    cause = "a line of " + std::to_string(line.size()) + " characters is no record (98, 186, 233 or 691)";
    return false;
  }
  parsed.kind = layout->kind;
  parsed.station_ID.assign(station_of(line));
  const std::optional<int> year = digits<4>(line, 7);
  // A layout without a month or day counts as the first, so the date checks below pass and
  // day_of_year has a valid day to work with.
  const std::optional<int> month = layout->month_at < 0 ? std::optional<int>(1) : digits<2>(line, 11);
  const std::optional<int> day = layout->day_at < 0 ? std::optional<int>(1) : digits<2>(line, 13);
  const std::optional<int> element = digits<3>(line, layout->element_at);
  if (!year || !month || !day || !element || *month < 1 || *month > 12) {
    cause = "the year, month, day or element is not readable";
    return false;
  }
  parsed.year = static_cast<std::int16_t>(*year);
  parsed.month = static_cast<std::uint8_t>(*month);
  parsed.day = static_cast<std::uint8_t>(*day);
  // The month must be known to be 1 to 12 before the length of the month is asked for, hence this
  // second test.
  if (*day < 1 || *day > ::ORVEX::date_days_in_month(parsed.year, parsed.month)) {
    cause = "the day " + std::to_string(*day) + " is not in the month";
    return false;
  }
  parsed.element = static_cast<std::uint16_t>(*element);
  const float factor = element_conversion(parsed.element).normalization_factor;
  // flag_conversion of every byte, worked out once.
  static const std::array<std::uint8_t, 256> flag_qualities = [] {
    std::array<std::uint8_t, 256> table{};
    for (std::size_t c = 0; c < table.size(); ++c) table[c] = flag_conversion(static_cast<char>(c));
    return table;
  }();
  const std::size_t count = layout->values;
  parsed.values.resize(count);
  parsed.qualities.resize(count);
  // Through local pointers: a quality byte stored may alias anything, which
  // would make every value reload the vectors and the layout.
  float *const values = parsed.values.data();
  std::uint8_t *const qualities = parsed.qualities.data();
  const char *const groups = line.data() + layout->element_at + 3;
  // Every group is read before the one test of their digits.
  std::uint64_t refused = 0;
  const char *group = groups;
  for (std::size_t i = 0; i < count; ++i, group += 7) {
    const std::uint64_t bytes = five_bytes(group + 1);
    refused |= not_digits(bytes);
    // With a factor of 0.1 the group "-00123 " gives 123, then 12.3, and the sign bit makes it
    // -12.3.
    const int magnitude = five_digit_number(bytes);
    const float value = static_cast<float>(magnitude) * factor;
    // The sign's bit set without a branch: the signs of a month's days follow no pattern.
    const auto negative = static_cast<std::uint32_t>(group[0] == '-') << 31;
    values[i] = std::bit_cast<float>(std::bit_cast<std::uint32_t>(value) ^ negative);
    // A magnitude of 99999 means missing whatever the flag says. This is why the writer keeps real
    // values at 99998 or less.
    qualities[i] =
        magnitude == 99999 ? std::uint8_t(ZEB_missing) : flag_qualities[static_cast<unsigned char>(group[6])];
  }
  if (refused != 0) {
    // Runs on the refused line alone, to name the first bad value, counted from 1. The search
    // stops at the last group without testing it: if all before it are digits, it must be the bad
    // one.
    std::size_t i = 0;
    while (i + 1 < count && not_digits(five_bytes(groups + 7 * i + 1)) == 0) ++i;
    cause = "value " + std::to_string(i + 1) + " is not 5 digits";
    return false;
  }
  parsed.trailing = layout->kind == Record_kind::fifteen_minutes ? line[690] : ' ';
  return true;
}

// The reverse of parse_element_line. values and qualities must have the same length, and that
// length must suit the kind, because the number of groups is written as given.
std::string element_record_line(const std::string &station_ID, Record_kind kind, std::int16_t year, std::uint8_t month,
                                std::uint8_t day, std::uint16_t element, const std::vector<float> &values,
                                const std::vector<std::uint8_t> &qualities, char trailing) {
  std::string line;
  if (station_ID.size() < 6) line.assign(6 - station_ID.size(), '0');
  line += station_ID;
  char stamp[32];
  switch (kind) {
    case Record_kind::daily_by_month:
      std::snprintf(stamp, sizeof stamp, "%04d%02u", year, unsigned(month));
      break;
    case Record_kind::monthly:
      std::snprintf(stamp, sizeof stamp, "%04d", year);
      break;
    default:
      std::snprintf(stamp, sizeof stamp, "%04d%02u%02u", year, unsigned(month), unsigned(day));
      break;
  }
  line += stamp;
  // The remainder keeps the element to three columns, so the groups after it stay in their places.
  std::snprintf(stamp, sizeof stamp, "%03u", unsigned(element % 1000));
  line += stamp;
  const float factor = element_conversion(element).normalization_factor;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The value itself is ignored here, so whatever number a missing day holds does not reach the
    // file.
    if (qualities[i] >= ZEB_not_valid) {
      line += missing_group;
      continue;
    }
    // Truncated to whole magnitudes; the float's last bits (10.3 / 0.1 =
    // 102.99999) do not take one off.
    const long long magnitude =
        factor > 0 ? std::min(Export::whole_toward_zero(std::fabs(double(values[i])) / double(factor)), 99998LL) : 0;
    std::snprintf(stamp, sizeof stamp, "%c%05lld%c", values[i] < 0 ? '-' : '0', magnitude, quality_flag(qualities[i]));
    line += stamp;
  }
  if (kind == Record_kind::fifteen_minutes) line += trailing;
  return line;
}

// Ties the catalogue's columns to the members of the row. The result is the base class's own; the
// columns named here do not alter it.
bool Nordavell_station_record::expect_structure(bool for_write) {
  const bool result = ::ORVEX::Data_record::expect_structure(for_write);
  expect_string("STATIONID", STATIONID, 7);
  expect_string("NAME", NAME, 80);
  expect_string("PROVINCE", PROVINCE, 4);
  expect_float64("LATDD", LATDD);
  expect_float64("LONGDD", LONGDD);
  expect_float64("ELEV", ELEV);
  set_has_structure(true);
  return result;
}

// Null means that the catalogue cannot be used, and cause says why. A catalogue that comes back
// together with a cause is damaged but usable, so the caller must test the pointer first and the
// cause second.
std::unique_ptr<::ORVEX::Dynamic_string_indexed_dBase_data_source> open_station_catalogue(const std::string &file_name,
                                                                                          std::string &cause) {
  // The failure text belongs to the last system call, so it is taken at once, before another call
  // can replace it.
  if (!platform::os::is_regular_file(file_name)) {
    cause = "is not a file: " + platform::os::last_failure().text;
    return nullptr;
  }
  auto catalogue = std::make_unique<::ORVEX::Dynamic_string_indexed_dBase_data_source>(file_name, "STATIONID", 1);
  catalogue->field_names_upper_case = true;
  if (!catalogue->initialize()) {
    cause = "does not read as a dBase table";
    return nullptr;
  }
  if (!catalogue->lookup_field("STATIONID")) {
    cause = "has no field STATIONID";
    return nullptr;
  }
  if (!catalogue->damage().empty()) cause = catalogue->damage();
  return catalogue;
}

Nordavell_format_convertor::Nordavell_format_convertor(std::string preferred_ZEB_filename_,
                                                       std::string target_filename_,
                                                       const std::string &catalogue_filename_, std::ostream &out_,
                                                       std::ostream &errors_)
    : preferred_ZEB_filename(std::move(preferred_ZEB_filename_)),
      target_filename(std::move(target_filename_)),
      catalogue_filename(catalogue_filename_),
      out(out_),
      errors(errors_) {
  // A catalogue that is not there is no error: the pointer stays null, and the import goes on
  // without location files and without comparing places.
  if (catalogue_filename.empty() || !platform::os::exists(catalogue_filename)) return;
  std::string cause;
  station_catalogue = open_station_catalogue(catalogue_filename, cause);
  if (!station_catalogue)
    errors << "warning: " << platform::os::native_path(catalogue_filename) << ": the station catalogue " << cause
           << "; no location files are written" << std::endl;
  else if (!cause.empty())
    errors << "warning: " << platform::os::native_path(catalogue_filename) << ": the station catalogue is damaged ("
           << cause << "); the stations before the damage are used" << std::endl;
}

namespace {

// The database's full name, as its location file records it.
fs::path absolute_database(const std::string &ZEB_filename) {
  std::error_code ec;
  return fs::absolute(ZEB_filename, ec);
}

// The location file beside the station's database.
std::string location_file_of(const std::string &ZEB_filename) {
  // The extension is replaced, not added: "one.zeb" gives "one.loc" in the same folder.
  return absolute_database(ZEB_filename).replace_extension("loc").string();
}

}  // namespace

// The files that no output of the run may replace. In an export the climate file's name is empty,
// and export_ adds the database itself.
platform::os::Run_inputs Nordavell_format_convertor::run_inputs() const {
  return platform::os::Run_inputs{target_filename, catalogue_filename};
}

// Adds the database under its full name, since the location file is written beside it and must not
// take its place.
platform::os::Run_inputs Nordavell_format_convertor::location_inputs(const std::string &ZEB_filename) const {
  platform::os::Run_inputs inputs = run_inputs();
  inputs.add(absolute_database(ZEB_filename).string());
  return inputs;
}

// Writes the station's location file from its catalogue row, once its database is in place. True
// also covers the cases with nothing to write; on false, failure holds the whole message.
bool Nordavell_format_convertor::export_location_parameters(const std::string &station_ID,
                                                            const std::string &ZEB_filename, std::string &failure) {
  // Without a catalogue, or for a station it does not list, there is no place to record, and the
  // import counts as complete.
  if (!station_catalogue || !station_catalogue->find_record(station_ID, true)) return true;
  Nordavell_station_record row;
  if (!station_catalogue->get(row)) return true;
  const fs::path database = absolute_database(ZEB_filename);
  const std::string location_file = location_file_of(ZEB_filename);
  Location_parameters location(true);
  location.use_version_4_3_0_keys();
  ::ORVEX::VV_File file(location_file.c_str(), true);
  file.use_legacy_tools_rules(true);
  // A location file there already keeps what the tool does not set: the
  // generator's parameters fitted for the station and the user's lines.
  if (platform::os::is_regular_file(location_file)) file.get(location);
  location.set_preserve_unexpected_entries(true);
  // The existing file has been read by now, so these assignments win over its entries while the
  // rest is kept. Reading it afterwards would bring the old place back.
  Geolocation &geolocation = *location.geolocation;
  geolocation.station_number = 0;
  geolocation.station_ID = row.STATIONID;
  geolocation.station_name = row.NAME;
  geolocation.country = "Canada";
  geolocation.state = row.PROVINCE;
  geolocation.set_latitude_dec_deg(row.LATDD);
  geolocation.set_longitude_dec_deg(row.LONGDD);
  geolocation.set_elevation_meter(static_cast<float>(row.ELEV));
  // The same place goes into the second set of fields too, so that the two agree. A column added
  // to one belongs in the other.
  Location_parameters::Version_4_3_0 &written = location.version_4_3_0;
  written.LOC_ID = 0;
  written.station_name = row.NAME;
  written.country = "Canada";
  written.state = row.PROVINCE;
  written.latitude = row.LATDD;
  written.longitude = row.LONGDD;
  written.elevation = row.ELEV;
  written.database.set(database.string());
  location.description = row.STATIONID + " " + row.NAME + " " + row.PROVINCE + " Canada";
  // A console run: it waits for another program's lock, saying so. Neither
  // the database nor a file the run reads is replaced by the location file.
  ::ORVEX::Document_save door(location_inputs(ZEB_filename), ::ORVEX::Document_save::Waiting::with_line);
  if (!door.save(file, location)) {
    failure = "error: " + location_file + ": the location file cannot be written: " + door.failure_cause();
    return false;
  }
  // With several stations the last location file written is the one that run() saves in the
  // settings.
  nimbrel_options.location = location_file;
  return true;
}

Nordavell_format_convertor::~Nordavell_format_convertor() = default;

// Gives the station's open database, opening it on first use. Null means that its records are to
// be skipped. Any refusal is remembered in refused_stations, so the message appears once and not
// for every line.
ZEB_indexed_database *Nordavell_format_convertor::get_station_database(const std::string &station_ID,
                                                                       const std::string &filter) {
  if (const auto found = encountered_station_databases.find(station_ID); found != encountered_station_databases.end())
    return &found->second->database();
  if (refused_stations.count(station_ID)) return nullptr;
  // A filter that names this station puts it into the database named on the command line. With
  // "all" or no filter each station has a file of its own, and any other filter drops the station
  // silently.
  const bool single = filter == station_ID;
  if (!single && filter != "all" && !filter.empty()) {
    refused_stations[station_ID] = true;
    return nullptr;
  }
  std::string file_name = preferred_ZEB_filename;
  if (!single) {
    if (!::ZEB::is_plain_file_name(station_ID)) {
      errors << "warning: " << target_filename << ": the station identifier \"" << station_ID
             << "\" cannot name a database file; its records are skipped" << std::endl;
      refused_stations[station_ID] = true;
      return nullptr;
    }
    // Into the folder of the database named, when the name has one; a bare
    // name leaves them beside the source.
    const fs::path named_folder = fs::path(preferred_ZEB_filename).parent_path();
    // For "out/one.zeb" and station 3012345 the file is "out/3012345.zeb".
    const fs::path folder = named_folder.empty() ? fs::path(target_filename).parent_path() : named_folder;
    file_name = (folder / (station_ID + ".zeb")).string();
  }
  auto station = std::make_unique<legacy::Station_database>(station_ID, file_name);
  out << "Openning and indexing database...\r" << std::flush;
  std::string cause;
  // Before waiting for another program, the stations this run holds are
  // put in place and let go (a later line opens its database again).
  const auto commit_held = [&] {
    // commit_station removes entries from the map, so the names are copied out before the first
    // commit. Walking the map itself would leave the loop on an erased entry.
    std::vector<std::string> held;
    for (const auto &[held_ID, database] : encountered_station_databases) held.push_back(held_ID);
    for (const std::string &held_ID : held) commit_station(held_ID);
  };
  // The database records its station, so that another station's import
  // into it is refused.
  Geolocation identity;
  identity.presence = Geolocation::station_ID_present;
  identity.station_ID = station_ID;
  // The catalogue's place of the station, where it lists it, is compared too.
  Nordavell_station_record row;
  if (station_catalogue && station_catalogue->find_record(station_ID, true) && station_catalogue->get(row)) {
    identity.set_latitude_dec_deg(row.LATDD);
    identity.set_longitude_dec_deg(row.LONGDD);
    identity.set_elevation_meter(static_cast<float>(row.ELEV));
    identity.presence |= Geolocation::geocoordinate_present;
    // The location file written beside the database once it is in place
    // never replaces a file the run reads: checked before any value goes in.
    const std::string location_file = location_file_of(file_name);
    if (const std::optional<std::string> refused = location_inputs(file_name).refusal(location_file)) {
      errors << "error: " << location_file << ": the location file cannot be written: " << *refused
             << "; the station's records are skipped" << std::endl;
      refused_stations[station_ID] = true;
      stations_not_stored = true;
      return nullptr;
    }
  }
  std::optional<std::string> other;
  // admit is asked only after the database has opened. Its answer goes into other and the reason
  // of a failed open into cause, which is how the message below picks the right one.
  if (!station->open(run_inputs(), cause, commit_held) || (other = station->admit(identity))) {
    errors << "error: " << file_name << ": " << (other ? *other : cause) << "; the station's records are skipped"
           << std::endl;
    refused_stations[station_ID] = true;
    stations_not_stored = true;
    return nullptr;
  }
  std::error_code ec;
  nimbrel_options.database = fs::absolute(file_name, ec).string();
  ZEB_indexed_database &database = station->database();
  // The full name lets a later export, run from another folder, recognise the file. It is added
  // once, however often the same file is imported.
  const std::string source = std::string(imported_from) + fs::absolute(target_filename, ec).string();
  const std::vector<std::string> comments = general_comments(database);
  if (std::find(comments.begin(), comments.end(), source) == comments.end())
    database.write_general_comment(source.c_str());
  // Moving the pointer into the map does not move the database it owns, so the reference taken
  // above stays good to return.
  encountered_station_databases.emplace(station_ID, std::move(station));
  return &database;
}

// Stores one complete year of daily values. values and qualities hold one entry per day of the
// year, starting at 1 January.
void Nordavell_format_convertor::write_annual_record(const std::string &station, std::int16_t year,
                                                     std::uint16_t element, std::uint32_t units,
                                                     const std::vector<float> &values,
                                                     const std::vector<std::uint8_t> &qualities, bool with_progress,
                                                     const std::string &filter) {
  const Element_conversion &row = element_conversion(element);
  if (with_progress) out << year << ' ' << row.description << '\n';
  ZEB_indexed_database *database = get_station_database(station, filter);
  if (!database) return;
  const ZEB_data_record_creation_layout layout(ZEB_data_set_year_var_units, row.var_code, units, ::ZEB::UT_day,
                                               ::ZEB::UT_year, ZEB_measured);
  // Asked before anything is located or created, so a refused record leaves no empty one behind.
  if (!accept_record(*database, station, std::to_string(year), year * 1000.0 + 1, ::ZEB::UT_day, element, units))
    return;
  const double first_day = year * 1000.0 + 1;
  // The year's values go into the record that holds the year, located once,
  // when it holds every day of it in these units; else value by value.
  bool created = false;
  auto *annual = dynamic_cast<ZEB_data_record *>(database->locate_or_create_data_record(
      ZEB_time_query_single_date(first_day, ::ZEB::UT_day, ::ZEB::Time_query::at), layout, created));
  // Each value's set_value would store it at its index there: the record
  // takes them all in one store.
  const auto last = static_cast<std::int32_t>(values.size()) - 1;
  // The record must start on 1 January and hold 31 December at the right index: for 1999, last is
  // 364 and the date 1999365 must be at index 364. A record that covers a part of the year, or has
  // other units, goes through the loop below.
  if (annual && annual->get_units_code() == units && annual->is_data_set() &&
      annual->get_time_step() == ::ZEB::UT_day && annual->older_time_step_index(first_day) == 0 &&
      annual->older_time_step_index(first_day + last) == last) {
    annual->store_values(0, values, qualities, true);
    values_stored += values.size();
    // commit_station drops the database of a station that is not in this set, so both ways of
    // storing must add to it.
    stations_with_values.insert(station);
    return;
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::uint8_t quality = qualities[i];
    // Adding i to the date stays within the year, because there is one value per day: 1999001 +
    // 364 = 1999365.
    const ZEB_time_query_single_date query(first_day + static_cast<double>(i), ::ZEB::UT_day, ::ZEB::Time_query::at);
    database->set_value(values[i], query, units, quality, layout, created, true);
    ++values_stored;
  }
  stations_with_values.insert(station);
}

// Says whether a record may be stored, and reports it when it may not. A refusal makes import()
// return false at the end, though the other records are still stored.
bool Nordavell_format_convertor::accept_record(ZEB_indexed_database &database, const std::string &station,
                                               const std::string &when, double first_date, std::uint32_t step,
                                               std::uint16_t element, std::uint32_t units) {
  const Element_conversion &row = element_conversion(element);
  // The first element to bring a variable for this station, date and step holds it for the whole
  // run. The same element may come again and overwrite its own values; a different one with the
  // same variable is refused, since it would replace them.
  const auto [claim, first] = record_elements.try_emplace({station, first_date, step, row.var_code}, element);
  if (!first && claim->second != element) {
    const Element_conversion &holder = element_conversion(claim->second);
    errors << "error: " << target_filename << ": station " << station << ", " << when << ": " << row.description
           << " (element " << element << ") has the variable of " << holder.description << " (element " << claim->second
           << "), which this run stored first; it is not stored" << std::endl;
    records_refused = true;
    return false;
  }
  // A record of the variable already in the database in units the values
  // do not convert to would take none of them.
  if (units != 0) {
    // Goes in as the units wanted and is compared afterwards: a change shows that the record found
    // has units the values cannot be converted to.
    std::uint32_t found_units = units;
    std::uint8_t quality = 0;
    const ZEB_time_query_single_date query(first_date, step, ::ZEB::Time_query::at);
    database.get_no_create(step == ::ZEB::UT_day ? ZEB_data_set_year_var_units : ZEB_data_set_date_var_units,
                           row.var_code, query, found_units, quality);
    if (found_units != units) {
      errors << "error: " << target_filename << ": station " << station << ", " << when << ": " << row.description
             << " (element " << element << "): the database holds this variable in units its values do not "
             << "convert to; it is not stored" << std::endl;
      records_refused = true;
      return false;
    }
  }
  return true;
}

// Sends one parsed line on by its kind. Daily and hourly lines are gathered by station, year and
// element until the year is full; a 15-minute line holds its whole day and needs no gathering.
void Nordavell_format_convertor::import_line(const Element_line &line, const std::string &filter) {
  const Element_conversion &row = element_conversion(line.element);
  switch (line.kind) {
    case Record_kind::monthly:
      return;  // parsed, not stored
    case Record_kind::daily_by_month:
    case Record_kind::hourly: {
      const bool hourly = line.kind == Record_kind::hourly;
      if (hourly && line.element != wind_speed_element) {
        if (line.element != last_omitted)
          out << "Omitting records not used by Nimbrel..." << line.element << ' ' << row.element_number << ' '
              << row.description << '\r' << std::flush;
        last_omitted = line.element;
        return;
      }
      const std::uint16_t days = ::ORVEX::date_days_in_year(line.year);
      // The entry used last is tried before the map is searched. It has to be set to end()
      // whenever its entry is erased, as is done below.
      if (last_pending == pending.end() || std::get<1>(last_pending->first) != line.year ||
          std::get<2>(last_pending->first) != line.element || std::get<0>(last_pending->first) != line.station_ID)
        last_pending = pending.try_emplace({line.station_ID, line.year, line.element}).first;
      Daily_data_record &annual = last_pending->second;
      // Empty vectors mark an entry just made. It gets 365 or 366 days, all missing, so the array
      // positions match the days of the year from 0.
      if (annual.values.empty()) {
        annual.units = hourly ? kilometres_per_day : row.units_code;
        annual.values.assign(days, 0.0f);
        annual.qualities.assign(days, ZEB_missing);
        annual.days_completed.assign(days, 0);
      }
      // A day given twice takes the later value but is counted once, so completed is the number of
      // different days given.
      auto complete = [&](std::size_t index, float value, std::uint8_t quality) {
        annual.values[index] = value;
        annual.qualities[index] = quality;
        if (!annual.days_completed[index]) ++annual.completed;
        annual.days_completed[index] = 1;
      };
      if (hourly) {
        // Adds up the valid hours: 24 hours at 10 make 240 for the day. The day takes the highest
        // quality code of its hours, so one hour that is not valid makes the whole day so,
        // whatever the sum.
        float sum = 0;
        std::uint8_t quality = 0;
        for (std::size_t h = 0; h < 24; ++h) {
          if (line.qualities[h] < ZEB_not_valid) sum += line.values[h];
          quality = std::max(quality, line.qualities[h]);
        }
        complete(day_of_year(line.year, line.month, line.day) - 1u, sum, quality);
      } else {
        // The month's days taken at once.
        const std::size_t first = day_of_year(line.year, line.month, 1) - 1u;
        const std::uint8_t month_days = ::ORVEX::date_days_in_month(line.year, line.month);
        std::copy_n(line.values.begin(), month_days, annual.values.begin() + static_cast<std::ptrdiff_t>(first));
        std::copy_n(line.qualities.begin(), month_days, annual.qualities.begin() + static_cast<std::ptrdiff_t>(first));
        std::uint8_t *const given = annual.days_completed.data() + first;
        for (std::uint8_t d = 0; d < month_days; ++d) {
          // The mark is 0 or 1, so this adds 1 for a day not given before and 0 for a month that
          // is repeated.
          annual.completed += given[d] ^ 1u;
          given[d] = 1;
        }
      }
      if (annual.completed == days) {
        // annual refers into the entry, so its contents are moved out before the erase. The call
        // below takes station, year and element from the line, because the key is gone by then.
        const Daily_data_record done = std::move(annual);
        pending.erase(last_pending);
        last_pending = pending.end();
        write_annual_record(line.station_ID, line.year, line.element, done.units, done.values, done.qualities, !hourly,
                            filter);
      }
      return;
    }
    case Record_kind::fifteen_minutes: {
      out << line.year << ' ' << row.description << '\n';
      ZEB_indexed_database *database = get_station_database(line.station_ID, filter);
      if (!database) return;
      const ZEB_data_record_creation_layout layout(ZEB_data_set_date_var_units, row.var_code, row.units_code,
                                                   quarter_hour_step, ::ZEB::UT_day, ZEB_measured);
      // The date is YYYYDDD and the time is a fraction of the day: 3 January 1999 is 1999003, and
      // its value 48 of 96 lies at 1999003.5.
      const double date = line.year * 1000.0 + day_of_year(line.year, line.month, line.day);
      char day[16];
      std::snprintf(day, sizeof day, "%04d-%02u-%02u", line.year, unsigned(line.month), unsigned(line.day));
      if (!accept_record(*database, line.station_ID, day, date, quarter_hour_step, line.element, row.units_code))
        return;
      for (std::size_t i = 0; i < line.values.size(); ++i) {
        std::uint8_t quality = line.qualities[i];
        bool created = false;
        const ZEB_time_query_single_date query(date + static_cast<double>(i) / 96.0, quarter_hour_step,
                                               ::ZEB::Time_query::at);
        database->set_value(line.values[i], query, row.units_code, quality, layout, created, true);
        ++values_stored;
      }
      // Marks the station as having values, without which its database would be dropped at the
      // commit.
      stations_with_values.insert(line.station_ID);
      return;
    }
  }
}

// Reads the source twice: once to find where each station ends, once to import. False means that
// nothing was stored or that something was refused; values already accepted are still written by
// finish().
bool Nordavell_format_convertor::import(const std::string &station_filter) {
  Source_lines source;
  if (!source.open(target_filename, errors)) return false;
  // A station's database is written once its last line is read: one
  // station's records are held at a time.
  std::vector<std::pair<std::size_t, std::string>> station_ends = last_lines_of_stations(source);
  // A file changed since is read as it is now, each station written at the end.
  if (!source.rewind(target_filename, errors)) station_ends.clear();
  // Moves forward through the sorted ends together with the lines, so each station is looked at
  // once.
  auto station_end = station_ends.begin();
  std::string cause;
  std::string_view text;
  // One line's fields, read again for each line.
  Element_line line;
  line_number = 0;
  while (source.next(text)) {
    line_number = source.number;
    for (; station_end != station_ends.end() && station_end->first < line_number; ++station_end)
      commit_station(station_end->second);
    if (text.empty()) continue;
    bool parsed = false;
    if (text.size() <= longest_line)
      parsed = parse_element_line(text, line, cause);
    else
      cause = "a line of " + std::to_string(text.size()) + " characters is no record";
    if (!parsed) {
      // A bad line is skipped with a warning and does not by itself make the run fail.
      errors << "warning: " << target_filename << ": line " << line_number << ": " << cause << "; skipped" << std::endl;
      continue;
    }
    import_line(line, station_filter);
  }
  // What is left here are years with days not given. They were held back from the database, and
  // this warning is their only trace.
  for (const auto &[key, annual] : pending)
    errors << "warning: " << target_filename << ": station " << std::get<0>(key) << ", " << std::get<1>(key) << ", "
           << element_conversion(std::get<2>(key)).description << ": " << annual.completed << " of "
           << annual.values.size() << " days given; the year is not stored" << std::endl;
  if (values_stored == 0) {
    errors << "error: nothing was imported from " << target_filename << std::endl;
    return false;
  }
  return !records_refused && !stations_not_stored;
}

// Puts the station's database in place and lets it go, then keeps the outcome for finish(). A
// station that is not open is passed over, so calling it again does no harm.
void Nordavell_format_convertor::commit_station(const std::string &station_ID) {
  const auto found = encountered_station_databases.find(station_ID);
  if (found == encountered_station_databases.end()) return;
  // A station that stored no value leaves nothing: its working copy goes.
  if (!stations_with_values.count(station_ID)) {
    encountered_station_databases.erase(found);
    return;
  }
  // Taken before the entry is erased, because the location file and the message both need the
  // name.
  const std::string file_name = found->second->get_file_name();
  std::string cause, failure;
  // The location file is written only after the database is in place, so it does not describe one
  // that failed. failure stays empty when both succeed.
  if (!found->second->commit(cause))
    failure = "error: " + file_name + ": " + cause;
  else
    export_location_parameters(station_ID, file_name, failure);
  committed_stations[station_ID] = failure;
  encountered_station_databases.erase(found);
}

bool Nordavell_format_convertor::finish() {
  // Every open station gets its entry now, so that commit_station in the loop below finds the key
  // there and adds none to the map being walked.
  for (const auto &[station_ID, database] : encountered_station_databases) committed_stations.try_emplace(station_ID);
  // Every station's failure is named at the end, in the order of the stations.
  bool written = true;
  for (auto &[station_ID, failure] : committed_stations) {
    // commit_station writes its message into the same entry that failure refers to, so the next
    // line already sees the new outcome.
    if (encountered_station_databases.count(station_ID)) commit_station(station_ID);
    if (failure.empty()) continue;
    errors << failure << std::endl;
    written = false;
  }
  committed_stations.clear();
  return written;
}

namespace {

// The values of one line to write. The positions of real days and times
// start missing until the database gives them a value; the groups after
// the month's last day are zero with a blank flag.
struct Export_record {
  std::vector<float> values;
  std::vector<std::uint8_t> qualities;
  Export_record(std::size_t count, std::size_t real) : values(count, 0.0f), qualities(count, 0) {
    std::fill_n(qualities.begin(), std::min(real, count), std::uint8_t(ZEB_missing));
  }
};

using Export_container = std::map<std::pair<std::int16_t, std::uint16_t>, Export_record>;

// Finds or makes the line of this year and element. count and real matter when the line is made;
// later records of the same month or day fill the same line.
Export_record &record_in(Export_container &container, std::int16_t year, std::uint16_t element, std::size_t count,
                         std::size_t real) {
  return container.try_emplace({year, element}, count, real).first->second;
}

}  // namespace

// Collects the database's values by month or day, builds the text of each file, and writes them
// together at the end. Any return before that leaves no file changed.
bool Nordavell_format_convertor::export_(const std::string &ZEB_filename) {
  out << "Openning and indexing database...\r" << std::flush;
  if (const std::optional<std::string> problem = Export::database_file_problem(ZEB_filename)) {
    errors << "error: " << ZEB_filename << ": " << *problem << std::endl;
    return false;
  }
  ZEB_indexed_database database(ZEB_filename.c_str(), true);
  if (!database.initialize()) {
    errors << "error: " << ZEB_filename << ": is not a readable ZEB database" << std::endl;
    return false;
  }
  const fs::path path(ZEB_filename);
  // At most seven characters of the name without its extension. It names the wind file, and it is
  // the station identifier when the database records none.
  const std::string short_name = path.stem().string().substr(0, 7);
  export_station_ID = short_name;
  if (const ZEB_location_record *location = database.get_location_record())
    if (!location->get_geolocation().station_ID.empty()) export_station_ID = location->get_geolocation().station_ID;
  std::string wind = "Date\tWindspeed\nYYYYDDD\tkm/day\n";
  // The wind table has no marker for a missing day: such days are left out and named.
  const std::string wind_name = (path.parent_path() / (short_name + ".windspeed")).string();
  const std::string wind_element = "wind speed";
  Export::Missing_days wind_missing(wind_name, "left out", errors);
  out << "Indexing completed." << std::endl;
  // Indexed by month 1 to 12 and, below, by day of the year 1 to 366, so index 0 stays empty. Each
  // container is sorted by year and then element, which gives the order of the lines in the files.
  std::array<Export_container, 13> month_daily;
  std::array<Export_container, 367> day_hourly, day_15min;
  std::size_t values_exported = 0;
  database.goto_BOF();
  for (auto *record = database.goto_next_data_record(); record; record = database.goto_next_data_record()) {
    const Element_conversion &row = element_of_variable(record->get_variable_code());
    const double stamp = record->get_time_stamp();
    // The stamp is YYYYDDD with the time as a fraction: 1999032.5 gives the year 1999, day 32 and
    // noon.
    std::int16_t year = static_cast<std::int16_t>(std::floor(stamp / 1000.0));
    std::uint16_t doy = static_cast<std::uint16_t>(static_cast<long>(std::floor(stamp)) % 1000);
    // A stamp without a real day of its year cannot be placed in a line, so the record is passed
    // over.
    if (doy == 0 || doy > ::ORVEX::date_days_in_year(year)) continue;
    out << year << ' ' << row.description << '\n';
    const std::uint32_t record_units = record->get_units_code();
    const bool wind_speed = record->get_variable_code() == ZEB_STD_VC_wind_speed;
    const std::uint32_t target_units = wind_speed ? kilometres_per_day : row.units_code;
    const std::uint32_t step = record->get_time_step();
    const std::size_t count = record->get_values().size();
    bool refused = false;
    // Turns the start time into steps since midnight: a fraction of 0.25 is step 6 of 24 or step
    // 24 of 96. Rounding absorbs the inexact fraction of the stamp. Daily records do not use it.
    const long start_steps = std::lround((stamp - std::floor(stamp)) * (step == hourly_step ? 24.0 : 96.0));
    for (std::size_t i = 0; i < count && !refused; ++i) {
      float value = record->value_at(static_cast<std::int32_t>(i));
      const std::uint8_t quality = record->quality_at(static_cast<std::int32_t>(i));
      // Units of 0 on either side mean that there is nothing to convert, and the value is taken as
      // it is.
      if (target_units != 0 && record_units != 0 && target_units != record_units) {
        float converted = 0;
        if (!database.convert(value, record_units, converted, target_units)) {
          errors << "warning: " << ZEB_filename << ": the values of " << row.description
                 << " cannot be converted to the file's units; the record is not exported" << std::endl;
          refused = true;
          break;
        }
        value = converted;
      }
      std::int16_t y = year;
      std::uint16_t d = doy;
      std::uint8_t month = 0, dom = 0;
      if (step == ::ZEB::UT_day) {
        advance(y, d, static_cast<long>(i));
        month_and_day(y, d, month, dom);
        if (wind_speed) {
          if (quality < ZEB_not_valid) {
            char line[64];
            std::snprintf(line, sizeof line, "%04d%03u\t%g\n", y, unsigned(d), double(value));
            wind += line;
            wind_missing.valid(wind_element);
          } else {
            wind_missing.missing(wind_element, Export::day_of(y, d));
          }
          // The daily total is spread evenly, the reverse of the sum made on import: 240 gives 24
          // hours of 10, with their quality marked as calculated.
          Export_record &hours = record_in(day_hourly[d], y, wind_speed_element, 24, 24);
          for (std::size_t h = 0; h < 24; ++h) {
            hours.values[h] = value / 24.0f;
            hours.qualities[h] = ZEB_calculated_from(quality);
          }
        } else {
          Export_record &days =
              record_in(month_daily[month], y, row.element_number, 31, ::ORVEX::date_days_in_month(y, month));
          days.values[dom - 1u] = value;
          days.qualities[dom - 1u] = quality;
        }
      } else if (step == hourly_step || step == quarter_hour_step) {
        const long per_day = step == hourly_step ? 24 : 96;
        // Counts from midnight of the first day. A start at step 6 of 24 and value 20 make 26,
        // which is slot 2 of the next day.
        const long steps = start_steps + static_cast<long>(i);
        advance(y, d, steps / per_day);
        Export_record &slots = record_in(step == hourly_step ? day_hourly[d] : day_15min[d], y, row.element_number,
                                         static_cast<std::size_t>(per_day), static_cast<std::size_t>(per_day));
        slots.values[static_cast<std::size_t>(steps % per_day)] = value;
        slots.qualities[static_cast<std::size_t>(steps % per_day)] = quality;
      } else {
        // The step belongs to the whole record, so the first value settles it and the rest need no
        // look.
        break;  // other steps are not exported
      }
      ++values_exported;
    }
  }
  if (values_exported == 0) {
    errors << "error: " << ZEB_filename << ": holds no daily, hourly or 15-minute values; nothing written" << std::endl;
    return false;
  }
  // Every output or none.
  std::vector<Export::Output> outputs;
  // Only collects the text under the database's name with another extension; nothing is written to
  // disk yet.
  auto write = [&](const std::string &extension, const std::string &text) {
    outputs.push_back({fs::path(ZEB_filename).replace_extension(extension).string(), text});
  };
  std::string text;
  for (std::uint8_t month = 1; month <= 12; ++month)
    for (const auto &[key, record] : month_daily[month])
      text += element_record_line(export_station_ID, Record_kind::daily_by_month, key.first, month, 1, key.second,
                                  record.values, record.qualities) +
              '\n';
  if (!text.empty()) write(".DLY04", text);
  // Both kinds are built alike, day by day and then by year and element, and a kind without lines
  // gets no file.
  for (const auto *days : {&day_hourly, &day_15min}) {
    text.clear();
    const bool hourly = days == &day_hourly;
    for (std::uint16_t d = 1; d <= 366; ++d)
      for (const auto &[key, record] : (*days)[d]) {
        if (d > ::ORVEX::date_days_in_year(key.first)) continue;
        std::uint8_t month = 0, dom = 0;
        month_and_day(key.first, d, month, dom);
        text += element_record_line(export_station_ID, hourly ? Record_kind::hourly : Record_kind::fifteen_minutes,
                                    key.first, month, dom, key.second, record.values, record.qualities) +
                '\n';
      }
    if (!text.empty()) write(hourly ? ".HLY15" : ".FIF21", text);
  }
  wind_missing.finish();
  // Added even when the database has no wind records, in which case the file holds just its two
  // heading lines.
  outputs.push_back({wind_name, wind});
  // The climate file the database was imported from is never replaced: its
  // lines of years the database did not take exist nowhere else.
  for (const std::string &comment : general_comments(database)) {
    // Tests whether the comment begins with the prefix; the text after it is the file name as
    // import recorded it.
    if (comment.rfind(imported_from, 0) != 0) continue;
    const std::string source = comment.substr(imported_from.size());
    for (const Export::Output &output : outputs)
      if (platform::os::same_file(output.name, source)) {
        errors << "error: " << output.name << ": the database " << ZEB_filename
               << " was imported from this file; it is not replaced, nothing is written" << std::endl;
        return false;
      }
  }
  // The database is named here as well, so that it counts among the files the outputs may not
  // replace.
  platform::os::Run_inputs inputs = run_inputs();
  inputs.add(ZEB_filename);
  return Export::write_outputs(outputs, inputs, errors);
}

// Checks the words, the settings file and the catalogue, then runs one import or export. Returns 0
// when all was done and 1 otherwise.
int run(const std::vector<std::string> &words, const std::string &program_path, std::ostream &out,
        std::ostream &errors) {
  const char usage[] =
      "usage: Nordavell import <database.zeb> <climate file> [all | <station>]\n"
      "       Nordavell export <database.zeb> [<first year> <last year>]\n";
  if (const auto answered = legacy::ZEB::Export::answer_help(words, usage, out)) return *answered;
  const std::string command = words.empty() ? std::string() : ORVEX::ascii::to_lower(words[0]);
  const bool importing = command == "import";
  const std::size_t most = 4;
  // An import needs the command, the database and the climate file, an export the command and the
  // database. words[1] and words[2] are used below without another test, so these limits must
  // hold.
  if ((command != "import" && command != "export") || words.size() < (importing ? 3u : 2u) || words.size() > most) {
    if (!command.empty() && command != "import" && command != "export")
      errors << "error: the command \"" << words[0] << "\" is neither import nor export\n";
    else if (words.size() > most)
      errors << "error: a word too many: " << platform::os::said_word(words[most]) << "\n";
    errors << usage;
    return 1;
  }
  // The years of an export (as the export wizard gives them) are numbers.
  for (std::size_t i = 2; !importing && i < words.size(); ++i)
    if (words[i].empty() || words[i].find_first_not_of("0123456789") != std::string::npos) {
      errors << "error: \"" << words[i] << "\" is no year\n" << usage;
      return 1;
    }
  const Legacy_tools_simulation_paths paths(false, "Nordavell", master_simulation_folder());
  const std::string catalogue = platform::os::native_path(paths.database_weather_CC_StationCat_dbf.text());
  const std::string settings = legacy::program_settings_file(program_path);
  // The settings, written at the end of a run that succeeds, never replace
  // a file the run reads: the climate source, the database or the catalogue.
  const platform::os::Run_inputs read{importing ? words[2] : std::string(), words[1], catalogue};
  // Asked before any work, so that a long import does not end with settings that cannot be saved.
  std::optional<std::string> fault = read.refusal(settings);
  if (!fault) fault = legacy::write_problem(settings);
  if (fault) {
    errors << "error: " << settings << ": cannot be written: " << *fault << "; nothing is done" << std::endl;
    return 1;
  }
  if (!platform::os::exists(catalogue))
    out << "Unable to find the file: " << catalogue << "\n"
        << " This file is not required, however if it is available,\n"
        << " The import mode may be able to create a location parameter file.\n";
  Nordavell_format_convertor convertor(words[1], importing ? words[2] : std::string(), catalogue, out, errors);
  // The old settings are read first, so that what this run does not set is written back unchanged.
  legacy::read_nimbrel_options(convertor.nimbrel_options, settings);
  bool done = importing ? convertor.import(words.size() > 3 ? words[3] : std::string()) : convertor.export_(words[1]);
  // Called even after an import that reported failure, because stations with stored values may
  // still be open and have to be committed. After an export there are none, and it returns true.
  if (!convertor.finish()) done = false;
  // The settings record a run that did what it was asked.
  if (done && !legacy::write_nimbrel_options(convertor.nimbrel_options, settings)) {
    errors << "error: " << settings << ": cannot be written: " << platform::os::last_failure().text << std::endl;
    done = false;
  }
  return done ? 0 : 1;
}

}  // namespace Nordavell
