/*
 * Imports fixed-size binary records of daily maximum temperature into one ZEB database per
 * station. import reads the file block by block, parse_record decodes a block, and
 * import_Galvorran_record chooses the database by station code, checks that it belongs to the same
 * station and stores the days of the year. values_stored links the steps to the program's end: run
 * reads it after the conversion to decide whether the databases are kept and which exit status is
 * returned. Export is refused with a message.
 */
#include "programs/Galvorran/engine/galvorran_convertor.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "convert/convertor.h"
#include "orvex/chronometry/calendar.h"
#include "orvex/command/argument_vector.h"
#include "orvex/string/ascii.h"

namespace Galvorran {

namespace {

// The station identifiers' two-digit state numbers by FIPS state code; 99
// for a code that is no state. No two states share a number: the number
// names the station's database.
constexpr std::uint8_t state_numbers[57] = {99, 1,  50, 99, 2,  3,  4,  99, 5,  6,  7,  99, 8,  9,  99, 51, 10, 11, 12,
                                            13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
                                            32, 33, 34, 35, 36, 99, 37, 38, 39, 40, 41, 42, 43, 44, 99, 45, 46, 47, 48};
constexpr std::uint8_t no_state = 99;

// Both words mark a missing day. They are compared as raw unsigned words, before the signed
// reading that would turn them into -8194 and -8193.
constexpr std::uint16_t missing_word_1 = 0xDFFE;
constexpr std::uint16_t missing_word_2 = 0xDFFF;
constexpr std::uint32_t degrees_fahrenheit = 0x8100;
constexpr float feet_factor = 0.32808398950131235f;

// Puts the low byte first whatever the byte order of the host: 34 12 gives 0x1234. The casts to
// unsigned char keep a byte of 0x80 or more from being sign-extended into the upper bits. The
// caller makes sure that at + 1 lies within bytes.
std::uint16_t u16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

float f32(std::string_view bytes, std::size_t at) {
  std::uint32_t bits = 0;
  // Starts at the fourth byte, the most significant one, and shifts down to the first.
  for (int i = 3; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  float value = 0;
  // Copying the bits reinterprets them as a float without an aliasing violation or an alignment
  // demand on the source.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

Galvorran_record parse_record(std::string_view bytes) {
  Galvorran_record record;
  // A short block gives a default record, whose parameter 0 import_Galvorran_record turns away.
  // Past this check all the fixed offsets below are within range.
  if (bytes.size() < record_size) return record;
  auto u8 = [&](std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); };
  record.ID = u16(bytes, 0);
  record.station_name = std::string(bytes.substr(2, 23));
  record.county = std::string(bytes.substr(25, 20));
  record.latitude = std::string(bytes.substr(45, 4));
  record.longitude = std::string(bytes.substr(49, 5));
  record.parameter = u8(54);
  record.start_month = u8(55);
  record.start_year_1800 = u8(56);
  record.end_month = u8(57);
  record.end_year_1800 = u8(58);
  record.observation_time = u8(59);
  record.miss_days_critrn = u8(60);
  record.miss_mons_critrn = u8(61);
  // Byte 62 is not read, hence the step from 61 to 63.
  record.state_FIPS = u8(63);
  record.year_1800 = u8(64);
  record.record_years = static_cast<std::int16_t>(u16(bytes, 65));
  record.percent_coverage = f32(bytes, 67);
  record.elevation = f32(bytes, 71);
  // Months lie one after another with 31 two-byte slots each, whatever their length. 1 February is
  // at 75 + 2 * 31 = 137, and the last slot at 75 + 2 * 371 = 817 ends the 819 bytes exactly.
  for (std::size_t month = 0; month < 12; ++month)
    for (std::size_t day = 0; day < 31; ++day) record.data[month][day] = u16(bytes, 75 + 2 * (month * 31 + day));
  return record;
}

std::uint8_t FIPS_to_NCDC_state_number(std::uint8_t FIPS) {
  // A code of 57 or more lies beyond the table and is answered as no state instead of being used
  // as an index.
  return FIPS < std::size(state_numbers) ? state_numbers[FIPS] : no_state;
}

std::string station_ID_code(const Galvorran_record &record) {
  char code[16];
  // State code 17 has the state number 11, so its station 42 becomes "110042".
  std::snprintf(code, sizeof code, "%02u%04u", unsigned(FIPS_to_NCDC_state_number(record.state_FIPS)),
                unsigned(record.ID));
  return code;
}

std::optional<float> deg_minute_to_dec_deg(std::string_view text) {
  const std::string digits(ORVEX::ascii::trimmed(text, " "));
  // Refusing blanks, signs and other characters here means std::stol has digits to read and throws
  // no invalid_argument; the callers' four or five characters cannot overflow it.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const long n = std::stol(digits);
  // The last two digits are minutes: "4530" is 45 + 30/60 = 45.5 degrees.
  return static_cast<float>(n / 100) + static_cast<float>(n % 100) * (1.0f / 60.0f);
}

int Galvorran_ZEB_convertor::import() {
  const std::string &source = parameters.target_filename;
  std::error_code ec;
  std::ifstream file;
  if (!legacy::open_source(source, file, errors)) return -1;
  // A size that cannot be told only suppresses the warning; the records are read all the same.
  const auto size = std::filesystem::file_size(source, ec);
  if (!ec && size % record_size != 0) {
    errors << "warning: " << source << ": " << size << " bytes are no whole number of " << record_size
           << "-byte records; the last " << size % record_size << " bytes are skipped" << std::endl;
    press_return_before_exit = true;
  }
  int reads = 0;
  std::string bytes(record_size, '\0');
  // A partial block at the end makes the read fail and ends the loop, so its bytes are not parsed.
  // A file of 1650 bytes gives two records and leaves 12 bytes.
  while (file.read(bytes.data(), static_cast<std::streamsize>(record_size))) {
    // Counts records read, not stored, so refused ones are included; the first record is number 1
    // in messages.
    ++reads;
    import_Galvorran_record(parse_record(bytes), static_cast<std::size_t>(reads));
  }
  return reads;
}

// Returns 0 when no database can take the record, and 1 when its days were handed to one or it is
// of another parameter. import ignores this result and goes on with the next record.
int Galvorran_ZEB_convertor::import_Galvorran_record(const Galvorran_record &record, std::size_t number) {
  // A record of another parameter stores nothing: it opens no station's database.
  if (record.parameter != 4) {
    errors << "unrecognized parameter encountered:" << unsigned(record.parameter) << " (" << parameters.target_filename
           << ", record " << number << ")" << std::endl;
    press_return_before_exit = true;
    return 1;
  }
  const std::string code = station_ID_code(record);
  // The insertion comes second in the test, so only codes of no state enter the set, and each is
  // warned of once in a run.
  if (FIPS_to_NCDC_state_number(record.state_FIPS) == no_state && warned_states.insert(record.state_FIPS).second) {
    errors << "warning: " << parameters.target_filename << ": record " << number << ": the state code "
           << unsigned(record.state_FIPS) << " is no state; station " << record.ID << " is stored as " << code
           << std::endl;
    press_return_before_exit = true;
  }
  // The station as its record gives it: stored as its first record is, a
  // state code 0 being no code.
  Geolocation station;
  station.presence = Geolocation::station_ID_present | Geolocation::station_number_present;
  if (record.state_FIPS != 0) station.presence |= Geolocation::geopolitical_codes_present;
  station.station_ID = code;
  station.station_number = record.ID;
  station.state_code = record.state_FIPS;
  station.station_name = std::string(ORVEX::ascii::trimmed(record.station_name, " "));
  if (!station.station_name.empty()) station.presence |= Geolocation::station_name_present;
  // Its place, where the record gives one, is compared too.
  const std::optional<float> latitude = deg_minute_to_dec_deg(record.latitude);
  const std::optional<float> longitude = deg_minute_to_dec_deg(record.longitude);
  // The vendor's stations lie west of Greenwich, its longitudes without a
  // sign: stored west negative (0 - x keeps 0 positive).
  const float west = 0.0f - longitude.value_or(0.0f);
  // Zero latitude, longitude and elevation together count as no place given, so such a record is
  // not compared by position.
  const bool placed = latitude && longitude && (*latitude != 0 || west != 0 || record.elevation != 0);
  if (placed) {
    station.latitude = *latitude;
    station.longitude = west;
    station.elevation = record.elevation * feet_factor;
    station.presence |= Geolocation::geocoordinate_present;
  }
  // Set when this call opens the database for the first time in the run, which does not mean that
  // the file is new; same_station asks existed_before for that.
  bool created = false;
  // Named by the state and number: equal numbers of two states are two stations.
  legacy::ZEB::ZEB_indexed_database *database = get_station_ZEB_file(code, created, &station);
  if (!database) return 0;
  // Must come before anything is stored, so that a database of another station found on disk is
  // left untouched.
  if (created && !same_station(*database, code, record)) return 0;
  // Within the run too, a record of another station never goes into the
  // database the first one opened (two codes that are no state share a code).
  if (!created)
    if (const legacy::ZEB::ZEB_location_record *held = database->get_location_record())
      if (const std::optional<std::string> other = ::ZEB::other_station(held->get_geolocation(), station)) {
        errors << "error: " << station_file_name(code) << ": record " << number << ": this run stores " << *other
               << " there; the record is not stored" << std::endl;
        press_return_before_exit = true;
        record_not_written();
        return 0;
      }
  // The location record is written with the first record the database accepts in this run; later
  // records of the station only add days.
  if (created) {
    auto location = std::make_unique<legacy::ZEB::ZEB_location_record>();
    Geolocation &where = location->ref_geolocation();
    where.presence = 0;
    if (!latitude || !longitude) {
      errors << "warning: " << parameters.target_filename << ": record " << number << ": the coordinates \""
             << record.latitude << "\" \"" << record.longitude << "\" are not digits; stored without coordinates"
             << std::endl;
      press_return_before_exit = true;
    }
    where.latitude = latitude.value_or(0.0f);
    where.longitude = west;
    where.elevation = record.elevation * feet_factor;
    // Presence flags tell a value that was given from a zero that only fills the field.
    if (where.latitude != 0 || where.longitude != 0 || where.elevation != 0)
      where.presence |= Geolocation::geocoordinate_present;
    where.country_code = 840;
    where.state_code = record.state_FIPS;
    if (record.state_FIPS != 0) where.presence |= Geolocation::geopolitical_codes_present;
    location->set_county_name(std::string(ORVEX::ascii::trimmed(record.county, " ")));
    where.station_number = record.ID;
    if (record.ID != 0) where.presence |= Geolocation::station_number_present;
    location->set_station_ID_code(code);
    location->set_station_name(std::string(ORVEX::ascii::trimmed(record.station_name, " ")));
    // Ownership passes to the database here, so the fields reached through where and location have
    // to be filled before this line.
    database->take_location_record(std::move(location));
  }
  const auto &layout = creators[legacy::Common_weather_creators::max_temperature];
  // A stored 196 is the year 1996.
  const auto year = static_cast<std::int16_t>(record.year_1800 + 1800);
  std::uint16_t day_of_year = 0;
  for (std::uint8_t month = 1; month <= 12; ++month) {
    // The calendar's month length stops the loop short of the unused slots, 30 and 31 February for
    // instance, and takes leap years into account.
    for (std::uint8_t day = 1; day <= ::ORVEX::date_days_in_month(year, month); ++day) {
      // Runs on across the months: 1 March 1996 is day 31 + 29 + 1 = 61.
      ++day_of_year;
      const std::uint16_t word = record.data[month - 1u][day - 1u];
      const bool missing = word == missing_word_1 || word == missing_word_2;
      std::uint8_t quality = missing ? legacy::ZEB::ZEB_missing : legacy::ZEB::ZEB_measured;
      // Read as signed, so that temperatures below zero come out right: 0xFFF6 is -10.
      const float value = missing ? 0.0f : static_cast<float>(static_cast<std::int16_t>(word));
      // The date is year and day of year in one number, 1996061 for 1 March 1996.
      const legacy::ZEB::ZEB_time_query_single_date query(year * 1000.0 + day_of_year, ::ZEB::UT_day,
                                                          ::ZEB::Time_query::at);
      bool record_created = false;
      database->set_value(value, query, degrees_fahrenheit, quality, layout, record_created, false);
      // Missing days are counted too, so a record adds 365 or 366.
      ++values_stored;
    }
  }
  return 1;
}

bool Galvorran_ZEB_convertor::same_station(legacy::ZEB::ZEB_indexed_database &database, const std::string &code,
                                           const Galvorran_record &record) {
  // Relies on get_station_ZEB_file having entered the code, since at throws for an unknown key. A
  // database new in this run has no earlier station to contradict.
  if (!station_databases.at(code)->existed_before()) return true;
  const std::string file_name = station_file_name(code);
  const legacy::ZEB::ZEB_location_record *location = database.get_location_record();
  if (location) {
    const Geolocation &held = location->get_geolocation();
    // Both must agree, because a station number is unique only within its state.
    if (held.state_code == record.state_FIPS && held.station_number == record.ID) return true;
    errors << "error: " << file_name << ": holds station " << held.station_number << " of the state code "
           << held.state_code << " (" << held.station_name << "), not station " << record.ID << " of the state code "
           << unsigned(record.state_FIPS) << " (" << ORVEX::ascii::trimmed(record.station_name, " ")
           << "); nothing is stored there" << std::endl;
  } else {
    errors << "error: " << file_name << ": holds no location record to show that it is station " << record.ID
           << " of the state code " << unsigned(record.state_FIPS) << "; nothing is stored there" << std::endl;
  }
  press_return_before_exit = true;
  station_not_written(code);
  return false;
}

int Galvorran_ZEB_convertor::export_() {
  errors << "error: " << response_filename << ": the command \"" << parameters.operation << "\" is no import"
         << std::endl;
  errors << "Export from ZEB databases to the vendor's daily binary format is not supported." << std::endl;
  errors << "The vendor offers no way to import files of that format, so such an export is not needed." << std::endl;
  errors << "Choose another export format for the data of this database." << std::endl;
  press_return_before_exit = true;
  return -1;
}

int run(const std::vector<std::string> &words, std::ostream &out, std::ostream &errors) {
  ORVEX::Argument_vector arguments("Galvorran", words);
  // A request for help, or another word answered here, ends the program with that status before a
  // convertor is built.
  if (const auto answered = ::ZEB::answer_help_or_option_word(arguments.argc(), arguments.argv(), out, errors))
    return *answered;
  Galvorran_ZEB_convertor convertor(arguments.argc(), arguments.argv(), out, errors);
  int result = convertor.convert();
  const bool imported = result >= 0 && convertor.parameters.operation == "import";
  if (imported) out << "records read: " << result << std::endl;
  // Reached, for example, by a file whose records are all of other parameters: the count of
  // records is printed, then this error, and the status is 1.
  if (imported && convertor.values_stored == 0) {
    errors << "error: nothing was imported from " << convertor.parameters.target_filename << std::endl;
  }
  // A run that imported nothing writes nothing.
  const bool kept = imported && convertor.values_stored > 0;
  // Called outside the final condition so that it runs after a failed import as well, with kept
  // telling it the outcome. Status 0 needs both stored values and a successful finish.
  const bool finished = convertor.finish(kept);
  return kept && finished ? 0 : 1;
}

}  // namespace Galvorran
