/*
 * Feeds short texts through the ICASA reader and checks the model that comes out, from the
 * splitting of single lines up to whole weather and soil files. A helper reads the text in its
 * constructor, so a test body only inspects the finished units, groups, records and horizons. Two
 * tests build their input from seeded random numbers and compare the reader with a second, simpler
 * reading of the same text. Sizes are asserted before elements are indexed in many places, so keep
 * that order when adding checks.
 */
#include "ICASA/icasa_file.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ICASA/soil_unit.h"
#include "ICASA/weather_unit.h"
#include "orvex/string/string_conversion.h"

namespace {

using Group = ICASA::Weather_unit::Group;

// The text is copied into stream, and file keeps a reference to stream, so stream must be declared
// first: it is then built before file and destroyed after it.
struct Read_file {
  explicit Read_file(const std::string &text, const char *default_unit = "WEATHER")
      : stream(text), file(stream, default_unit) {
    file.read();
  }
  std::istringstream stream;
  ICASA::File file;
};

// The four daily rows cover a five-digit date, a -99, a seven-digit date with one value only, and
// a row of blanks. Tests look the rows up by index, so a row added in between shifts their
// expectations.
const char *const weather_file =
    "*WEATHER DATA : Some place\n"
    "! a comment\n"
    "@ INSI      LAT     LONG  ELEV   TAV   AMP REFHT WNDHT\n"
    "  ABCD   12.340  -56.780    40  21.5  10.0   2.0   3.0\n"
    "@WBYR WBDAY WTYR WTDAY\n"
    "1982 1 1982 365\n"
    "@DATE  SRAD  TMAX  TMIN  RAIN\n"
    "82001  12.5  25.0  10.0   3.2\n"
    "82002  12.0  24.0   9.0   -99\n"
    "1982003  5.0\n"
    "   \n";

TEST(ICASA_File, SplitsUnitAndGroupLines) {
  struct Case {
    const char *text, *name, *ID, *description;
  };
  // Text directly after the colon is the identifier; a blank after the colon means there is none,
  // and all that follows is description. Without a colon the name is empty, the first word is the
  // identifier and the rest keeps its inner blanks, as in the UFGA210001 line.
  for (const Case &c : {Case{"WEATHER DATA : Some place", "WEATHER DATA", "", "Some place"},
                        Case{"WEATHER:ABCD Some place", "WEATHER", "ABCD", "Some place"},
                        Case{"ABCD000001 some description", "", "ABCD000001", "some description"},
                        Case{"UFGA210001  SCS         S      203 Millhopper Fine Sand", "", "UFGA210001",
                             "SCS         S      203 Millhopper Fine Sand"},
                        Case{"WEATHER", "", "WEATHER", ""}, Case{"SOIL: some text", "SOIL", "", "some text"}}) {
    const ICASA::Block_line parts = ICASA::split_block_line(c.text);
    EXPECT_EQ(parts.name, c.name) << c.text;
    EXPECT_EQ(parts.ID, c.ID) << c.text;
    EXPECT_EQ(parts.description, c.description) << c.text;
  }
  // Over-long names and identifiers are cut to the model's limits.
  const ICASA::Block_line long_line = ICASA::split_block_line(std::string(40, 'N') + ":" + std::string(40, 'I') + " d");
  // Both runs are 40 characters long and are cut to 31.
  EXPECT_EQ(long_line.name.size(), ICASA::max_name_length);
  EXPECT_EQ(long_line.ID.size(), ICASA::max_name_length);
}

TEST(ICASA_File, ResolvesCodesAndAliases) {
  ASSERT_EQ(ICASA::variable_dictionary().size(), 83u);
  // An alias leads to the entry of the code it stands for, so the code found differs from the one
  // asked for: DEWP gives TDEW.
  EXPECT_STREQ(ICASA::find_variable_definition("DEWP")->code, "TDEW");
  EXPECT_STREQ(ICASA::find_variable_definition("DTR")->code, "SRAD");
  EXPECT_STREQ(ICASA::find_variable_definition("AMP")->code, "TAMP");
  EXPECT_EQ(ICASA::find_variable_definition("TMAX")->units_code, 0x100u);
  EXPECT_EQ(ICASA::find_variable_definition("PAR"), nullptr);
  // The header has six words but five columns, because "SCS FAMILY" is one code with a blank
  // inside. Split into two, it would shift the values of the columns behind it.
  const ICASA::Data_cluster_scalar family("SITE COUNTRY LAT LONG SCS FAMILY");
  ASSERT_EQ(family.columns.size(), 5u);
  EXPECT_STREQ(family.columns[4]->code, "SCS FAMILY");
  // A header ending in white space has one more column, with the empty code.
  EXPECT_EQ(ICASA::Data_cluster_scalar("DATE SRAD ").columns.size(), 3u);
}

TEST(ICASA_File, ReadsAWeatherFileWithoutUnitLines) {
  Read_file read(weather_file);
  ASSERT_EQ(read.file.weather_units.size(), 1u);
  ICASA::Weather_unit &unit = *read.file.weather_units.front();
  // No "$" line opened this unit, so its identifier and description are placeholders rather than
  // empty texts.
  EXPECT_EQ(unit.ID, "no_ID");
  EXPECT_EQ(unit.description, "no_description");
  ASSERT_EQ(unit.station_groups.size(), 1u);
  const Group &group = *unit.station_groups.front();
  // The group line has a blank after its colon, hence no identifier; ABCD comes from the INSI
  // column and is stored as the station's, not the group's.
  EXPECT_EQ(group.ID, "");
  EXPECT_EQ(group.description, "Some place");
  EXPECT_EQ(group.comments, "\" a comment\"");
  const Group::Geolocation_info &info = group.geolocation_info;
  EXPECT_EQ(info.station_ID, "ABCD");
  EXPECT_EQ(info.latitude, 12.34f);
  EXPECT_EQ(info.longitude, -56.78f);
  EXPECT_EQ(info.elevation, 40.0f);
  EXPECT_FLOAT_EQ(info.annual_average_temperature, 21.5f);
  EXPECT_FLOAT_EQ(info.temperature_amplitude, 10);
  EXPECT_FLOAT_EQ(info.reference_height, 2);
  EXPECT_FLOAT_EQ(info.wind_height, 3);
  EXPECT_EQ(group.record_period.begin_year, 1982);
  EXPECT_EQ(group.record_period.end_day, 365);
  ASSERT_EQ(group.daily_records.size(), 4u);
  const Group::Daily_weather &first = group.daily_records[0];
  EXPECT_EQ(first.raw_date, 82001);
  // A two-digit year is completed for date_number while raw_date keeps the number as written:
  // 82001 becomes 1982001.
  EXPECT_DOUBLE_EQ(first.date_number(), 1982001);
  EXPECT_FLOAT_EQ(first.elements[Group::solar_radiation], 12.5f);
  EXPECT_FLOAT_EQ(first.elements[Group::precipitation], 3.2f);
  EXPECT_EQ(first.elements[Group::dew_point], 0.0f);
  // Each element owns the bit 1u << element. The header has SRAD, TMAX, TMIN and RAIN, which are
  // the bits 0 to 3; dew point has no column, so its value stays 0 and its bit clear.
  EXPECT_EQ(first.given, 0b1111u);
  // "-99" reads as the number and is marked missing.
  const Group::Daily_weather &second = group.daily_records[1];
  EXPECT_FLOAT_EQ(second.elements[Group::precipitation], -99);
  EXPECT_EQ(second.missing, 1u << Group::precipitation);
  // The seven-digit form gives the same kind of date; a short line leaves the rest.
  EXPECT_DOUBLE_EQ(group.daily_records[2].date_number(), 1982003);
  EXPECT_EQ(group.daily_records[2].given, 1u << Group::solar_radiation);
  // A line of blanks is a record of nothing, at date 0.
  EXPECT_EQ(group.daily_records[3].given, 0u);
  EXPECT_DOUBLE_EQ(group.daily_records[3].date_number(), 0);
}

// CR LF, and CR CR LF (a CR LF file converted once more), read as LF does.
TEST(ICASA_File, CarriageReturnLineEndsReadTheSame) {
  Read_file plain(weather_file);
  const Group &a = *plain.file.weather_units.front()->station_groups.front();
  for (const std::string line_end : {"\r\n", "\r\r\n"}) {
    SCOPED_TRACE(testing::PrintToString(line_end));
    std::string text;
    for (const char c : std::string(weather_file)) text += c == '\n' ? line_end : std::string(1, c);
    Read_file windows(text);
    const Group &b = *windows.file.weather_units.front()->station_groups.front();
    // The description runs to the end of the line, so a "\r" left behind would show up here as
    // "Some place\r".
    EXPECT_EQ(b.description, "Some place");
    EXPECT_EQ(b.geolocation_info.wind_height, a.geolocation_info.wind_height);
    // The last row holds nothing but blanks before its line end, and it must still count as one
    // record. The assertion also keeps the loop below within both lists.
    ASSERT_EQ(b.daily_records.size(), a.daily_records.size());
    for (std::size_t i = 0; i < a.daily_records.size(); ++i)
      EXPECT_EQ(b.daily_records[i].given, a.daily_records[i].given);
  }
  EXPECT_EQ(ICASA::Data_cluster_scalar("SITE COUNTRY LAT LONG SCS FAMILY").columns.size(), 5u);
}

TEST(ICASA_File, SortsUnitsAndGroupsByKind) {
  Read_file read(
      "$WEATHER: first\n"
      "*WEATHER:ABCD Some place\n"
      "@WEYR WEDAY SRAD TMAX TMIN RAIN DEWP\n"
      "1990 32 10 20 5 0 8\n"
      "*weather: X\n"
      "*STATION: X\n"
      "@PAR\n"
      "1 2 3\n"
      "=\n"
      "$SOILS: other\n"
      "$WEATHER DATA: other\n"
      "$SOIL: some text\n"
      "*ABCD000001 some description\n");
  // Units go by the exact name: SOILS and WEATHER DATA are neither SOIL nor WEATHER and end up in
  // other_units. Group names are taken more loosely, since "*weather: X" in small letters still
  // makes a station group, whereas STATION makes a generic one.
  ASSERT_EQ(read.file.weather_units.size(), 1u);
  ICASA::Weather_unit &unit = *read.file.weather_units.front();
  ASSERT_EQ(unit.station_groups.size(), 2u);
  EXPECT_EQ(unit.station_groups[0]->ID, "ABCD");
  EXPECT_EQ(unit.station_groups[1]->ID, "");
  ASSERT_EQ(unit.groups.size(), 1u);
  // A generic group keeps the texts of its clusters.
  EXPECT_EQ(unit.groups[0]->clusters.at(0)->values.at(0), "1");
  const Group::Daily_weather &day = unit.station_groups[0]->daily_records.at(0);
  // Without a DATE column the date is put together from WEYR and WEDAY: 1990 * 1000 + 32 =
  // 1990032. raw_date belongs to DATE and stays 0.
  EXPECT_DOUBLE_EQ(day.date_number(), 1990032);
  EXPECT_EQ(day.raw_date, 0);
  EXPECT_FLOAT_EQ(day.elements[Group::dew_point], 8);
  EXPECT_EQ(read.file.other_units.size(), 2u);
  ASSERT_EQ(read.file.soil_units.size(), 1u);
  EXPECT_EQ(read.file.soil_units[0]->station_groups.at(0)->ID, "ABCD000001");
  EXPECT_EQ(read.file.soil_units[0]->station_groups.at(0)->description, "some description");
}

TEST(ICASA_File, AByteOrderMarkAtTheStartChangesNothing) {
  const std::string bom = "\xEF\xBB\xBF";
  // A weather file and a soil file, with and without the mark.
  Read_file weather(bom + "*WEATHER:ABCD Some place\r\n@DATE  TMAX\r\n82001  25.0\r\n");
  ASSERT_EQ(weather.file.weather_units.size(), 1u);
  ASSERT_EQ(weather.file.weather_units[0]->station_groups.size(), 1u);
  EXPECT_EQ(weather.file.weather_units[0]->station_groups[0]->ID, "ABCD");
  EXPECT_EQ(weather.file.weather_units[0]->station_groups[0]->daily_records.size(), 1u);
  Read_file soil(bom + "*SOIL:IBAB910012 Sample profile\n@  SLB  SLLL\n   15 0.10\n", "SOIL");
  ASSERT_EQ(soil.file.soil_units.size(), 1u);
  EXPECT_EQ(soil.file.soil_units[0]->station_groups.at(0)->ID, "IBAB910012");
  // Only at the start of the file.
  Read_file later("*WEATHER:ABCD Some place\n" + bom + "*WEATHER:EFGH Other place\n");
  // The second group line begins with the byte 0xEF and not with "*", so it opens no group and the
  // count stays at 1.
  EXPECT_EQ(later.file.weather_units.at(0)->station_groups.size(), 1u);
}

TEST(ICASA_File, ReadsSoilProfiles) {
  Read_file read(
      "$SOIL: profiles\n"
      "*SOIL:IBAB910012 Sample profile\n"
      "@SITE        COUNTRY          LAT     LONG SCS FAMILY\n"
      " Someplace   Nowhere   12.340  -56.780 Loamy\n"
      "@ SCOM  SALB  SLU1  SLDR  SLRO  SLNF  SLPF  SMHB  SMPX  SMKE\n"
      "    BK  0.20   8.0  0.50  70.0  1.00  1.00 XY001 SAP01 SAK01\n"
      "@ SLDP SLTX\n"
      "  150 lo\n"
      "@  SLB  SLMH  SLLL  SDUL\n"
      "    15  1  0.10  0.25\n"
      "    30  2  0.12  0.27\n"
      "@  SLB  SLPX  SLPT\n"
      "    15  3.0  40\n"
      "    30  2.0  30\n"
      "    60  1.0  20\n",
      "SOIL");
  ASSERT_EQ(read.file.soil_units.size(), 1u);
  const ICASA::Soil_unit::Group &profile = *read.file.soil_units[0]->station_groups.at(0);
  // The identifier comes from the profile line, while name, country and position come from the
  // SITE table; that table therefore replaces the name but leaves the identifier alone.
  EXPECT_EQ(profile.site.station_ID, "IBAB910012");
  EXPECT_EQ(profile.site.station_name, "Someplace");
  EXPECT_EQ(profile.site.country, "Nowhere");
  EXPECT_NEAR(profile.site.latitude, 12.34, 1e-4);
  EXPECT_EQ(profile.properties.family, "Loamy");
  EXPECT_EQ(profile.properties.color, 0);
  EXPECT_FLOAT_EQ(profile.properties.albedo, 0.2f);
  EXPECT_EQ(profile.properties.SMHB_text, "XY001");
  EXPECT_EQ(profile.properties.phosphorus_method.label(), "SAP01");
  // The method's code is a number inside the model: SAK01 is 1, and a text that is not recognised
  // is 0.
  EXPECT_EQ(profile.properties.potassium_method.get_int32(), 1);
  EXPECT_EQ(profile.properties.depth, 150);
  EXPECT_EQ(profile.properties.texture.label(), "LO");
  // The first layer table has the depths 15 and 30, the second repeats them and adds 60, which
  // makes three horizons. The third has phosphorus values only.
  EXPECT_EQ(profile.horizon_count, 3);
  EXPECT_EQ(profile.horizons[2].base_depth, 30);
  EXPECT_FLOAT_EQ(profile.horizons[2].drained_upper_limit, 0.27f);
  EXPECT_FLOAT_EQ(profile.horizons[2].extractable_phosphorus, 2.0f);
  EXPECT_FLOAT_EQ(profile.horizons[3].total_phosphorus, 20);
  // Each block knows the line that opened it; every value read as a number was one.
  EXPECT_EQ(read.file.soil_units[0]->line_number, 1);
  EXPECT_EQ(profile.line_number, 2);
  std::vector<int> cluster_lines;
  for (const auto &cluster : profile.clusters) {
    cluster_lines.push_back(cluster->line_number);
    // Texts such as "BK", "lo" and "XY001" stand in columns that are not read as numbers, so they
    // must not be noted either.
    EXPECT_TRUE(cluster->unreadable_values.empty()) << cluster->line_number;
  }
  EXPECT_EQ(cluster_lines, (std::vector<int>{3, 5, 7, 9, 12}));
}

TEST(ICASA_File, ValuesThatAreNoNumbersAreKeptWithTheirLines) {
  std::string text =
      "*SOIL:IB01 Damaged\r\n"
      "@  SLB  SLMH  SLLL  SDUL  SSAT  SRGF  SSKS  SBDM  SLOC  SLCL  SLSI\r\n"
      "    15  A     0.1x   -99  0.40  1.00  2.00  1.30  1.00  20.0  30.0\r\n"
      "    3O  B     0.12     .  0.40  1.00  2.00  1.30  1.00  20.0  30.0\r\n";
  // Ten of the eleven columns are read as numbers, so 17 rows give 170 unreadable values. With the
  // two from the rows above that makes 172, well over the limit of 100.
  for (int i = 0; i < 17; ++i) text += "     x  C     x     x     x     x     x     x     x     x     x\r\n";
  Read_file read(text, "SOIL");
  const ICASA::Soil_unit::Group &profile = *read.file.soil_units.at(0)->station_groups.at(0);
  ASSERT_EQ(profile.clusters.size(), 1u);
  const auto &values = profile.clusters[0]->unreadable_values;
  // The horizon code (SLMH) is no number; the first 100 of the others are kept.
  ASSERT_EQ(values.size(), ICASA::Data_cluster_scalar::max_unreadable_values);
  // Lines count from 1 over the whole file: the profile line is 1, the header 2, the first row 3.
  // The "-99" in the same row and the "." in the next are markers and are passed over.
  EXPECT_EQ(values[0].line_number, 3);
  EXPECT_EQ(values[0].code, std::string("SLLL"));
  EXPECT_EQ(values[0].text, "0.1x");
  EXPECT_EQ(values[1].line_number, 4);
  EXPECT_EQ(values[1].code, std::string("SLB"));
  EXPECT_EQ(values[2].line_number, 5);
}

// The value texts of lines of any bytes: those between the C library's
// white space, each cut to the token length, empty past the end.
// Daily lines of numbers in every form, markers and damaged texts read as
// their rules say: an element's text as from_chars reads it (after one "+"),
// any other as strtod reads it, given when it is a number or a marker; a
// date as strtol reads it.
TEST(ICASA_File, DailyTextsReadAsFromCharsAndTheCLibraryReadThem) {
  // The seed is fixed, so in the same build a line number in a failure message names the same text
  // on every run.
  std::mt19937 random(1982);
  const auto pick = [&](std::size_t count) { return static_cast<std::size_t>(random() % count); };
  const auto digits = [&](std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += static_cast<char>('0' + pick(10));
    return text;
  };
  // The list holds near misses of the rules. "-099" reads as -99 but is no marker, because the
  // marker must start with "-99"; "+-99" stores -99 yet counts as neither a number nor a marker;
  // "0x10" and "1e400" are not read whole by from_chars and fall to strtod.
  const char *const odd[] = {"*",    "-",    ".",   "-99", "-99.", "-99.0", "-99.000", "-099",  "+1.5",  "+-1.5",
                             "1e3",  "1E-2", ".5",  "5.",  "-.5",  "--1",   "1.2.3",   "nan",   "inf",   "-inf",
                             "0x10", "12a",  "1,5", "+",   "++1",  "1e400", "-0",      "-0.0",  "00.10", "1.5\x01",
                             "\x80", "-99a", "1-",  "12.", "1e",   "+.5",   "+-99",    "-99.01"};
  const auto element_text = [&]() -> std::string {
    switch (pick(6)) {
      case 0:
        return odd[pick(std::size(odd))];
      case 1:  // more digits than a double holds exactly
        return (pick(2) ? "-" : "") + digits(1 + pick(12)) + "." + digits(1 + pick(12));
      default:
        return (pick(4) == 0 ? "-" : "") + digits(1 + pick(4)) + (pick(5) ? "." + digits(1 + pick(3)) : "");
    }
  };
  const auto date_text = [&]() -> std::string {
    switch (pick(8)) {
      case 0:
        return odd[pick(std::size(odd))];
      case 1:
        return digits(1 + pick(12));
      default:
        // Two or four digits of year and three of day give the five- and seven-digit forms. The
        // day is any three digits, so it may be out of range for a calendar.
        return digits(2) + (pick(2) ? "" : digits(2)) + digits(3);
    }
  };
  const char *const blanks[] = {" ", "  ", "   ", "\t", " \v", "\f "};
  const std::string header = "@DATE  SRAD  TMAX  TMIN  RAIN  WIND  TDEW  RHUM  VPRS  XXXX  ELEV\n";
  // Entry e belongs to the header column e + 1, as DATE comes first. XXXX and ELEV at the end of
  // the header have no entry, and the comparison of the whole bit masks shows that they set
  // nothing.
  const Group::Element order[] = {Group::solar_radiation,   Group::max_temperature, Group::min_temperature,
                                  Group::precipitation,     Group::wind_speed,      Group::dew_point,
                                  Group::relative_humidity, Group::vapor_pressure};
  std::string text = "*WEATHER: A\n" + header;
  std::vector<std::vector<std::string>> lines;
  for (int line = 0; line < 20000; ++line) {
    std::vector<std::string> fields{date_text()};
    for (std::size_t e = 0; e < 10; ++e) fields.push_back(element_text());
    // Some lines end early, some in blanks.
    fields.resize(pick(6) == 0 ? pick(fields.size()) : fields.size());
    // The row has to begin with a blank: a date text such as "*" in the first position would turn
    // the row into a group line.
    std::string row = blanks[pick(std::size(blanks))];
    for (const std::string &field : fields) row += field + blanks[pick(std::size(blanks))];
    // Drops one character of the last blank, so that some rows end directly in a value. A row
    // without fields is left as it is, since it could become an empty line instead of a line of
    // blanks.
    if (!fields.empty() && pick(3) == 0) row.pop_back();
    text += row + "\n";
    lines.push_back(fields);
  }
  Read_file read(text);
  const Group &group = *read.file.weather_units.at(0)->station_groups.at(0);
  // Every generated row must give exactly one record, rows of blanks included; otherwise the
  // comparison by index below would pair the wrong lines.
  ASSERT_EQ(group.daily_records.size(), lines.size());
  for (std::size_t line = 0; line < lines.size(); ++line) {
    const std::vector<std::string> &fields = lines[line];
    const Group::Daily_weather &record = group.daily_records[line];
    const std::string where = "line " + std::to_string(line) + ":";
    const std::string date = fields.empty() ? "" : fields[0];
    if (!date.empty()) {
      const long number = std::strtol(date.c_str(), nullptr, 10);
      EXPECT_EQ(record.raw_date, static_cast<std::int32_t>(number)) << where << date;
      // The day is taken from the number before it is narrowed. Where long has 64 bits, 4294967297
      // gives raw_date 1 but day 297.
      EXPECT_EQ(record.date_day, static_cast<std::int16_t>(std::labs(number) % 1000)) << where << date;
    } else {
      EXPECT_EQ(record.raw_date, 0) << where;
    }
    std::uint32_t given = 0, missing = 0;
    for (std::size_t e = 0; e < std::size(order); ++e) {
      // A field that a short line lacks is treated as an empty text, for which the value is 0.
      const std::string field = e + 1 < fields.size() ? fields[e + 1] : "";
      std::string_view unsigned_text = field;
      // from_chars does not accept a leading "+", so one is taken off first. A second sign behind
      // it still rules the text out as a number: "+-1.5" has the value -1.5 but no given bit.
      const bool plus = unsigned_text.starts_with('+');
      if (plus) unsigned_text.remove_prefix(1);
      double amount = 0;
      const auto [end, error] =
          std::from_chars(unsigned_text.data(), unsigned_text.data() + unsigned_text.size(), amount);
      // The whole text must be used up: "12a" stops at the "a", so its value is the leading 12
      // from text_to_double instead.
      const bool whole = error == std::errc() && end == unsigned_text.data() + unsigned_text.size();
      const bool number = whole ? std::isfinite(amount) && !(plus && unsigned_text.starts_with('-'))
                                : ORVEX::number_in_field(field).has_value();
      if (!whole) amount = ICASA::text_to_double(field);
      const float value = record.elements[order[e]];
      // The expected value goes through double and then float, as one direct step to float could
      // round long digit strings differently. NaN is unequal to itself and needs its own test, for
      // the text "nan".
      EXPECT_TRUE(value == static_cast<float>(amount) || (std::isnan(value) && std::isnan(amount)))
          << where << field << " read as " << value;
      const bool marker = ICASA::is_missing_marker(field);
      // A marker sets both bits, even "*", which is no number. A text that is neither sets none,
      // though its leading part may be stored.
      if (marker || number) given |= 1u << order[e];
      if (marker) missing |= 1u << order[e];
    }
    EXPECT_EQ(record.given, given) << where;
    EXPECT_EQ(record.missing, missing) << where;
  }
}

TEST(Value_texts, TakesTheTextsBetweenWhiteSpaceOfAnyLine) {
  const auto is_blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  std::mt19937 random(82);
  // The NUL is appended on its own because a string literal passed as a C string ends at the first
  // one. The bytes \x80 and \xff are negative where char is signed, and would index the table of
  // blanks wrongly without the cast to unsigned char.
  const std::string alphabet = std::string("  \t\r\v\f\n\x01\x1f\x7f\x80\xff!-.09aZ") + '\0';
  for (int line_number = 0; line_number < 3000; ++line_number) {
    std::string line;
    const int length = static_cast<int>(random() % 140);
    for (int i = 0; i < length; ++i)
      line += random() % 4 == 0 ? alphabet[random() % alphabet.size()] : static_cast<char>('0' + random() % 10);
    // A run of at least 150 characters is returned as its first 99; the rest must be skipped and
    // not come back as the next text.
    if (line_number % 7 == 0) line += std::string(150, '9');
    std::vector<std::string_view> expected;
    for (std::size_t at = 0; at < line.size();) {
      while (at < line.size() && is_blank(line[at])) ++at;
      const std::size_t start = at;
      while (at < line.size() && !is_blank(line[at])) ++at;
      // Blanks at the end of the line leave an empty run, which is not a text. The 99 is written
      // out, so a change of max_token_length makes this test fail.
      if (at > start) expected.push_back(std::string_view(line).substr(start, std::min<std::size_t>(at - start, 99)));
    }
    ICASA::Value_texts texts(line);
    for (const std::string_view text : expected) ASSERT_EQ(texts.next(), text) << line_number;
    EXPECT_TRUE(texts.next().empty()) << line_number;
  }
}

TEST(ICASA_File, DamagedTextIsCutAndIgnored) {
  std::string header = "@DATE " + std::string(300, 'X');
  // With DATE and the long code the header has 62 columns, 12 more than max_columns.
  for (int i = 0; i < 60; ++i) header += " C" + std::to_string(i);
  const std::string text = "*WEATHER: A\n" + header + "\n" + std::string(500, '9') + " " + std::string(200, '1') + "\n";
  Read_file read(text);
  const Group &group = *read.file.weather_units.at(0)->station_groups.at(0);
  // The date of 500 digits is far beyond any integer type, and the row must still give its one
  // record.
  ASSERT_EQ(group.daily_records.size(), 1u);
  EXPECT_EQ(group.clusters.size(), 1u);
  EXPECT_LE(group.clusters[0]->columns.size(), ICASA::max_columns);
  for (const std::string &value : group.clusters[0]->values) EXPECT_LE(value.size(), ICASA::max_token_length);
}

}  // namespace
