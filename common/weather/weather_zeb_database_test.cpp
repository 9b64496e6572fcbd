/*
 * Exercises the weather database against real temporary ZEB files, some through its own methods
 * and some by writing or reading the underlying records directly, so that a mistake made alike in
 * storing and reading would still show. Where a test needs to know what reached the file, it ends
 * the writing object first, since its destructor commits, and then opens the file again. Dates are
 * year and day of year in one number, with the time of day as a fraction. Quality 0 stands for a
 * good value, higher codes for worse ones, and 130 for a missing one.
 */
#include "common/weather/weather_zeb_database.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iostream>
#include <memory>

#include "common/weather/weather_provider.h"
#include "common/weather/weather_test_support.h"
#include "orvex/chronometry/date_clad_32.h"
#include "platform/os/testdata/lock_holder.h"

namespace {

using weather_test::Temp_file;

// A provider for day 187 of 2023, which is 6 July, with the objects it is built from. Members are
// initialized in the order they are declared, so today, where and ra must stay above day.
struct Day_fixture {
  ORVEX::Date_clad_32 today{2023187};
  Geocoordinate where;
  weather_test::Fixed_extraterrestrial ra{41.09};
  Weather_provider day{today, where, 10.0, ra, nullptr, std::cerr};
};

// Values go in with mixed codes, 0 and 1, so that a code landing on the wrong element has a chance
// to show.
TEST(Weather_ZEB_database, SetDayThenGetDayRoundTrip) {
  Temp_file file("round_trip.zeb");
  Day_fixture written;
  written.day.precipitation.set_qualified(0.0125, 0);
  written.day.air_temperature_max.set_qualified(21.5, 0);
  written.day.air_temperature_min.set_qualified(12.3, 0);
  written.day.air_temperature_avg.set_qualified(16.9, 1);
  written.day.solar_radiation.set_qualified(22.07, 0);
  written.day.relative_humidity_max.set_qualified(84.0, 0);
  written.day.relative_humidity_min.set_qualified(63.0, 0);
  written.day.wind_speed.set_qualified(2.78, 0);
  written.day.dew_point_temperature_max.set_qualified(14.5, 0);
  written.day.dew_point_temperature_min.set_qualified(10.5, 0);
  written.day.dew_point_temperature_avg.set_qualified(12.5, 1);
  written.day.vapor_pressure_deficit_fullday.set_qualified(0.589, 1);
  written.day.vapor_pressure_deficit_daytime.set_qualified(0.75, 1);
  written.day.ET_reference.set_qualified(0.0039, 1);
  {
    // The inner block ends the writer before the file is opened for reading: the destructor
    // commits, and until then the writer holds the file.
    Weather_ZEB_database database(file.c_str(), 3, 0, nullptr);
    ASSERT_TRUE(database.is_open());
    EXPECT_TRUE(database.set_day(written.day));
    // The precipitation record holds millimetres.
    int32_t quality = 0;
    // Read past the class, straight from the record, to prove the unit conversion: 0.0125 m times
    // 1000 is 12.5 mm. A round trip alone would also pass if both directions left the factor out.
    EXPECT_FLOAT_EQ(weather_test::read(*database.get_database(), 0x05820001, 0x2043, 2023187, quality), 12.5f);
  }
  Weather_ZEB_database database(file.c_str(), 1, 0, nullptr);
  ASSERT_TRUE(database.is_open());
  Day_fixture read;
  EXPECT_TRUE(database.get_day(read.day));
  struct Expected {
    const VD::Parameter_float64 &element;
    double value;
    int32_t quality;
  };
  const Expected expected[] = {
      {read.day.precipitation, 0.0125, 0},
      {read.day.air_temperature_max, 21.5, 0},
      {read.day.air_temperature_min, 12.3, 0},
      {read.day.air_temperature_avg, 16.9, 1},
      {read.day.solar_radiation, 22.07, 0},
      {read.day.relative_humidity_max, 84.0, 0},
      {read.day.relative_humidity_min, 63.0, 0},
      {read.day.wind_speed, 2.78, 0},
      {read.day.dew_point_temperature_max, 14.5, 0},
      {read.day.dew_point_temperature_min, 10.5, 0},
      {read.day.dew_point_temperature_avg, 12.5, 1},
      {read.day.vapor_pressure_deficit_fullday, 0.589, 1},
      {read.day.vapor_pressure_deficit_daytime, 0.75, 1},
      {read.day.ET_reference, 0.0039, 1},
  };
  for (const Expected &e : expected) {
    // Values are stored as floats, so doubles such as 12.3 do not come back exactly. The tolerance
    // is relative above 1 and absolute below: 22.07 may differ by about 0.00022, and 0.0039 by
    // 0.00001.
    EXPECT_NEAR(e.element.get_amount(), e.value, 1e-5 * std::max(1.0, e.value));
    EXPECT_EQ(e.element.get_code(), e.quality);
  }
  // The maximum deficit is not stored.
  EXPECT_FALSE(read.day.vapor_pressure_deficit_max.is_valid());
}

// The phenology tool's generation knows no ontological definitions: a file
// holding one opens, and the record is left unread.
TEST(Weather_ZEB_database, OntologicalDefinitionsAreLeftUnreadWhereTheyAreNotKnown) {
  Temp_file file("ontological.zeb");
  Day_fixture written;
  written.day.air_temperature_max.set_qualified(21.5, 0);
  {
    // Writes a normal daily record first and closes the file, so that the record appended below
    // follows committed data and reading has something to find besides it.
    Weather_ZEB_database database(file.c_str(), 3, 0, nullptr);
    ASSERT_TRUE(database.set_day(written.day));
  }
  {
    // An ontological variable definition (0x63): variable, units, empty text.
    std::ofstream out(file.c_str(), std::ios::binary | std::ios::app);
    const unsigned char record[] = {0x63, 0, 9, 0, 0, 0, 0x01, 0, 0x87, 0x02, 0, 0x01, 0, 0, 0};
    out.write(reinterpret_cast<const char *>(record), sizeof record);
  }
  // Both passes open the same file for reading only, so the first cannot change what the second
  // sees.
  for (const bool known : {true, false}) {
    SCOPED_TRACE(known ? "known" : "not known");
    Weather_ZEB_database database(file.c_str(), 1, 0, nullptr, known);
    ASSERT_TRUE(database.is_open());
    // The extra record can be found only when the definitions are known. The temperature checked
    // below must be readable in both cases.
    EXPECT_EQ(database.get_database()->instanciate_record(0x63) != nullptr, known);
    Day_fixture read;
    EXPECT_TRUE(database.get_day(read.day));
    EXPECT_NEAR(read.day.air_temperature_max.get_amount(), 21.5, 1e-5);
  }
}

// One value is stored on day 100 and day 187 of the same year is read, so the maximum temperature
// has data, but not on the day asked for, while wind speed has none at all. Both must come out as
// missing.
TEST(Weather_ZEB_database, DayWithoutDataIsMissing) {
  Temp_file file("empty_day.zeb");
  Weather_ZEB_database database(file.c_str(), 3, 0, nullptr);
  weather_test::store(*database.get_database(), Common_weather_creators::max_air_temperature, 2023100, 20.0);
  Day_fixture read;
  EXPECT_FALSE(database.get_day(read.day));
  EXPECT_EQ(read.day.air_temperature_max.get_code(), 130);
  EXPECT_EQ(read.day.wind_speed.get_code(), 130);
  // The amount of a missing precipitation is 0.0, the same as on a dry day. Only the code tells
  // them apart.
  EXPECT_EQ(read.day.precipitation.get_amount(), 0.0);
}

// The average is written directly under 0x01860201 with a hand-made layout. The first query of
// get_day, for 0x05860201, then finds nothing and the second one has to supply the 18.5. That
// value alone must also make the day count as having data.
TEST(Weather_ZEB_database, AverageSolarRadiationStandsInForTheSum) {
  Temp_file file("srad_avg.zeb");
  Weather_ZEB_database database(file.c_str(), 3, 0, nullptr);
  const ZEB::Data_record_creation_layout average(32, 0x01860201, 0x28804C06, 0x1900, 0x1A00, 0);
  const ZEB::Time_query_single_date query(2023187.0, 0x1900, ZEB::Time_query::at);
  ORVEX::Quality_clad quality(0);
  bool created = false;
  database.get_database()->set_value(18.5f, query, 0x28804C06, quality, average, created, false);
  Day_fixture read;
  EXPECT_TRUE(database.get_day(read.day));
  EXPECT_FLOAT_EQ(static_cast<float>(read.day.solar_radiation.get_amount()), 18.5f);
}

// Three stores of the same day: 21.5 with code 0 is kept, 30.0 with code 4 is turned away, and the
// same 30.0 goes in once replacement is enabled.
TEST(Weather_ZEB_database, WorseQualityKeepsTheStoredValueUnlessReplacementIsEnabled) {
  Temp_file file("quality.zeb");
  Weather_ZEB_database database(file.c_str(), 3, 0, nullptr);
  Day_fixture day;
  day.day.air_temperature_max.set_qualified(21.5, 0);
  database.set_day(day.day);
  day.day.air_temperature_max.set_qualified(30.0, 4);
  database.set_day(day.day);
  int32_t quality = 0;
  EXPECT_FLOAT_EQ(weather_test::read(*database.get_database(), 0x02870001, 0x0100, 2023187, quality), 21.5f);
  EXPECT_EQ(quality, 0);
  // No get_day may come between this and the next set_day, because it would turn replacement off
  // again.
  database.enable_replacement();
  database.set_day(day.day);
  EXPECT_FLOAT_EQ(weather_test::read(*database.get_database(), 0x02870001, 0x0100, 2023187, quality), 30.0f);
  EXPECT_EQ(quality, 4);
}

// Starts with neither a location file nor a geolocation record, where the description must be an
// empty string rather than null, and then adds a record whose station ID takes over.
TEST(Weather_ZEB_database, DescriptionFallsBackOnTheStationCode) {
  Temp_file file("description.zeb");
  Weather_ZEB_database database(file.c_str(), 3, 0, nullptr);
  std::string text;
  EXPECT_STREQ(database.get_description(text), "");
  EXPECT_EQ(database.get_geolocation(), nullptr);
  Geolocation location;
  location.station_ID = "BRU01";
  location.set_latitude_and_presence(50.8f);
  location.presence |= Geolocation::station_ID_present;
  database.take_geolocation_record(std::make_unique<ZEB::Geolocation_record>(location));
  EXPECT_STREQ(database.get_description(text), "BRU01");
  // Widened byte by byte as is_file_named does it, so the comparison also holds for a temporary
  // path with characters outside ASCII.
  std::wstring wide_name;
  for (char c : file.path.string()) wide_name.push_back(static_cast<unsigned char>(c));
  EXPECT_TRUE(database.is_file_named(wide_name));
}

// Covers both outcomes: a location file that is there is read into the parameters, and one that is
// not leaves them null without keeping the database from opening.
TEST(Weather_ZEB_database, LoadsAnExistingLocationFile) {
  Temp_file file("with_location.zeb");
  Temp_file location("station.VD_location");
  {
    // The stream lives in its own block so that it is flushed and closed before the database reads
    // the file.
    std::ofstream out(location.path);
    out << "[location]\ndescription=Uccle test station\n[solar_radiation]\nfitted_B=0.5\nTnc=12\n";
  }
  Weather_ZEB_database database(file.c_str(), 3, 0, location.c_str());
  ASSERT_NE(database.get_location_parameters(), nullptr);
  EXPECT_FLOAT_EQ(database.get_location_parameters()->solar_radiation.fitted_B, 0.5f);
  std::string text;
  EXPECT_STREQ(database.get_description(text), "Uccle test station");
  // Without a geolocation record the location's own geolocation stands in.
  EXPECT_NE(database.get_geolocation(), nullptr);

  Temp_file other("without_location.zeb");
  Weather_ZEB_database without(other.c_str(), 3, 0, "/nonexistent/station.VD_location");
  EXPECT_TRUE(without.is_open());
  EXPECT_EQ(without.get_location_parameters(), nullptr);
}

// Stores both series through the class and reads the values back one at a time from record type
// 44, each at its own moment. This checks the start and the time step together.
TEST(Weather_ZEB_database, SubDailySeriesAreStoredFromTheirStart) {
  Temp_file file("intervals.zeb");
  Weather_ZEB_database database(file.c_str(), 3, 0, nullptr);
  const ORVEX::Date_clad_32 day(2023187);
  ORVEX::Quality_clad measured(0);
  EXPECT_TRUE(database.set_temperature_intervals(day, {10.0f, 11.5f, 13.0f}, 60, measured));
  EXPECT_TRUE(database.set_precipitation_intervals(day, 6 * 3600, {0.2f, 1.4f}, 30, measured));
  // The expected start of each series: the temperatures begin at midnight, the precipitation at 6
  // * 3600 seconds, a quarter of a day, hence 2023187.25.
  const struct {
    uint32_t variable;
    uint32_t units;
    double start;
    double interval;  // minutes
    std::vector<float> values;
  } series[] = {{0x00870001, 0x0100, 2023187.0, 60.0, {10.0f, 11.5f, 13.0f}},
                {0x05820001, 0x2043, 2023187.25, 30.0, {0.2f, 1.4f}}};
  for (const auto &s : series)
    for (std::size_t i = 0; i < s.values.size(); ++i) {
      // A day has 1440 minutes, so the second precipitation value lies at 2023187.25 + 30 / 1440,
      // about 2023187.2708, which is 06:30.
      const ZEB::Time_query_single_date query(s.start + static_cast<double>(i) * s.interval / 1440.0, 0,
                                              ZEB::Time_query::at);
      uint32_t units = s.units;
      ORVEX::Quality_clad quality(130);
      EXPECT_FLOAT_EQ(database.get_database()->get_value(44, s.variable, query, units, quality), s.values[i]);
      EXPECT_EQ(quality.get_code(), 0);
    }
}

// Three cases: the average as the setter writes it, a daily sum written by hand, and a day with
// neither.
TEST(Weather_ZEB_database, NetRadiationReadsWhatWasStored) {
  Temp_file file("net_radiation.zeb");
  const ORVEX::Date_clad_32 day(2023187);
  {
    Weather_ZEB_database database(file.c_str(), 3, 0, nullptr);
    ORVEX::Quality_clad measured(0);
    database.set_net_radiation(day, 11.25, measured);
  }
  // Opened anew, so the value has to come from the file and not from the memory of the object that
  // stored it.
  Weather_ZEB_database database(file.c_str(), 3, 0, nullptr);
  ORVEX::Quality_clad quality(130);
  EXPECT_FLOAT_EQ(database.get_net_radiation(quality, day), 11.25f);
  EXPECT_EQ(quality.get_code(), 0);

  // Files that hold it as the daily sum still read.
  const ZEB::Data_record_creation_layout sum(32, 0x05860203, 0x28804C06, 0x1900, 0x1A00, 0);
  // Another year, for which no average was stored, so that the first query fails and the sum has
  // to answer.
  const ORVEX::Date_clad_32 other_year(2022010);
  const ZEB::Time_query_single_date query(2022010.0, 0x1900, ZEB::Time_query::at);
  ORVEX::Quality_clad stored(0);
  bool created = false;
  database.get_database()->set_value(7.5f, query, 0x28804C06, stored, sum, created, false);
  ORVEX::Quality_clad quality_of_sum(130);
  EXPECT_FLOAT_EQ(database.get_net_radiation(quality_of_sum, other_year), 7.5f);
  EXPECT_EQ(quality_of_sum.get_code(), 0);
  // Starts as a valid code on purpose: the check below passes only if the call itself marks the
  // value as missing.
  ORVEX::Quality_clad nothing(0);
  database.get_net_radiation(nothing, ORVEX::Date_clad_32(2021100));
  EXPECT_FALSE(nothing.is_valid());
}

// Four values of 30 minutes from 06:00 cover the time up to 08:00, so a series from 07:00 would
// start at the third of them.
TEST(Weather_ZEB_database, SeriesStartingInsideAStoredSeriesIsRefused) {
  Temp_file file("overlapping_intervals.zeb");
  Weather_ZEB_database database(file.c_str(), 3, 0, nullptr);
  const ORVEX::Date_clad_32 day(2023187);
  ORVEX::Quality_clad measured(0);
  ASSERT_TRUE(database.set_precipitation_intervals(day, 6 * 3600, {0.2f, 1.4f, 0.6f, 0.1f}, 30, measured));
  // 07:00 lies inside the series from 06:00: it cannot be stored there, and
  // the call must say so instead of dropping it.
  EXPECT_FALSE(database.set_precipitation_intervals(day, 7 * 3600, {9.0f, 9.0f}, 30, measured));
  // The refused call must also leave the stored series as it was: had it written in part, a 9.0
  // would appear in place of 0.6 or 0.1.
  const float expected[] = {0.2f, 1.4f, 0.6f, 0.1f};
  for (std::size_t i = 0; i < 4; ++i) {
    const ZEB::Time_query_single_date query(2023187.25 + static_cast<double>(i) * 30.0 / 1440.0, 0,
                                            ZEB::Time_query::at);
    uint32_t units = 0x2043;
    ORVEX::Quality_clad quality(130);
    EXPECT_FLOAT_EQ(database.get_database()->get_value(44, 0x05820001, query, units, quality), expected[i]) << i;
  }
}

// The single-value setters and getters, the replacement switch, the date
// range and the release of old records, on one file.
TEST(Weather_ZEB_database, SingleValuesDateRangeAndRelease) {
  Temp_file file("single_values.zeb");
  // Held by pointer so that the test can end this object partway and open the file again. The
  // reference below must not be used after that.
  auto opened = std::make_unique<Weather_ZEB_database>(file.c_str(), 3, 0, nullptr);
  Weather_ZEB_database &database = *opened;
  ASSERT_TRUE(database.is_open());
  EXPECT_TRUE(database.start());
  const ORVEX::Date_clad_32 first(2022150), second(2023187);
  ORVEX::Quality_clad measured(0);
  // The setters answer what the record holds afterwards, so an equal value shows that the store
  // was accepted.
  EXPECT_FLOAT_EQ(database.set_cloud_cover(first, 62.5, measured), 62.5f);
  EXPECT_FLOAT_EQ(database.set_reference_ET(second, 4.25, measured), 4.25f);
  EXPECT_FLOAT_EQ(database.set_vapor_pressure_deficit(second, 1.125, measured), 1.125f);
  ORVEX::Quality_clad quality(130);
  EXPECT_FLOAT_EQ(database.get_cloud_cover(quality, first), 62.5f);
  EXPECT_EQ(quality.get_code(), 0);
  // Starts as missing, so the 0 expected below must come from the record. The variable read is the
  // one get_day uses for the full-day deficit.
  int32_t code = 130;
  EXPECT_FLOAT_EQ(weather_test::read(*database.get_database(), 0x01830605, 0x5803, 2023187, code), 1.125f);
  EXPECT_EQ(code, 0);
  // get_parameter_on fills a valid value with the stored ET (mm), in its own units (m).
  VD::Parameter_float64 reference_ET(false, 0.0, 0x2000, 130);
  EXPECT_TRUE(database.get_parameter_on(reference_ET, 0x05830004, second));
  EXPECT_NEAR(reference_ET.get_amount(), 0.00425, 1e-7);
  // Starts with code 0, so a false answer comes from the missing record and not from the code the
  // element began with.
  VD::Parameter_float64 nothing(false, 0.0, 0x2000, 0);
  EXPECT_FALSE(database.get_parameter_on(nothing, 0x05830004, ORVEX::Date_clad_32(2021001)));

  // A worse quality replaces the stored value only with replacement set.
  ORVEX::Quality_clad worse(4);
  EXPECT_FLOAT_EQ(database.set_cloud_cover(first, 10.0, worse), 62.5f);
  database.set_replacement(true);
  // A fresh quality object, because the database may have changed the one passed to the refused
  // store.
  ORVEX::Quality_clad worse_again(4);
  EXPECT_FLOAT_EQ(database.set_cloud_cover(first, 10.0, worse_again), 10.0f);
  database.set_replacement(false);

  EXPECT_EQ(database.get_earliest_date(), 2022001);  // the year record starts on 1 January
  EXPECT_LE(database.get_earliest_date_time(0, 0), 2022150.0);
  // Only bounds are checked: the latest time must reach the last stored day and stay within 2023.
  EXPECT_GE(database.get_latest_date_time(0, 0), 2023187.0);
  EXPECT_LT(database.get_latest_date_time(0, 0), 2024001.0);

  // Records that start before a date are written back and released: gone
  // from this session, found again after the file is reopened.
  EXPECT_TRUE(database.release_data_before(ORVEX::Date_clad_32(2023001)));
  // Begins as valid, so that finding it invalid proves the lookup failed.
  ORVEX::Quality_clad released(0);
  database.get_cloud_cover(released, first);
  EXPECT_FALSE(released.is_valid());
  ORVEX::Quality_clad kept(130);
  EXPECT_FLOAT_EQ(database.set_reference_ET(second, 4.25, kept), 4.25f);
  // Commits the change and lets go of the file. The next line opens it for writing and would be
  // refused while this object still held it.
  opened.reset();
  Weather_ZEB_database reopened(file.c_str(), 3, 0, nullptr);
  ORVEX::Quality_clad again(130);
  // The value put in by replacement, 10.0 with code 4, and not the earlier 62.5, is what the file
  // must hold.
  EXPECT_FLOAT_EQ(reopened.get_cloud_cover(again, first), 10.0f);
  EXPECT_EQ(again.get_code(), 4);
}

// A writer goes through the editors' door: it holds the file from its open
// to its end, so that another program neither writes nor reads it
// meanwhile; it never waits for another program holding the file, nor
// writes into a file that is no database, and is then not open.
TEST(Weather_ZEB_database, AWriterHoldsTheFileForItsLifeAndNeverWaits) {
  Temp_file file("held.zeb");
  // Tries the lock from another process, as a second program would, and answers whether it was
  // granted. The second function runs only once the child has its lock, so answer becomes 1 only
  // then.
  const auto another_program_locks = [&](int kind) {
    int answer = -1;
    const int status = test_support::with_holder(
        [&] {
          const int fd = ::open(file.c_str(), O_RDONLY);
          // LOCK_NB makes the attempt fail at once. A waiting one would hang the test, since the
          // writer is not destroyed until this call returns.
          return fd >= 0 && ::flock(fd, kind | LOCK_NB) == 0;
        },
        [&](const std::function<void()> &) { answer = 1; });
    if (status == -2) answer = 0;  // the child could not take its lock
    return answer == 1;
  };
  {
    Weather_ZEB_database writer(file.c_str(), 3, 0, nullptr);
    ASSERT_TRUE(writer.is_open());
    // A shared lock is refused only where an exclusive one is held, so this shows that readers are
    // kept out too, not just other writers.
    EXPECT_FALSE(another_program_locks(LOCK_SH));
  }
  // The same attempt succeeds once the writer is gone. This also shows that the refusal above came
  // from the writer and not from the attempt itself.
  EXPECT_TRUE(another_program_locks(LOCK_SH));
  // The roles are swapped: the child holds an exclusive lock while this process tries to open a
  // writer. The constructor has to return at once with the object not open; if it waited, the test
  // would not get past it.
  const int status = test_support::with_holder(
      [&] {
        const int fd = ::open(file.c_str(), O_RDONLY);
        return fd >= 0 && ::flock(fd, LOCK_EX) == 0;
      },
      [&](const std::function<void()> &) {
        Weather_ZEB_database writer(file.c_str(), 3, 0, nullptr);
        EXPECT_FALSE(writer.is_open());
      });
  ASSERT_EQ(status, 0);
  Temp_file text("text.zeb");
  // The unnamed stream is destroyed at the end of this statement, so the text is on disk before
  // the writer looks at it.
  std::ofstream(text.path) << "not a database\n";
  {
    Weather_ZEB_database writer(text.c_str(), 3, 0, nullptr);
    EXPECT_FALSE(writer.is_open());
  }
  // Checked after the writer is destroyed, since a commit would happen in its destructor. The
  // bytes must be the same as before.
  EXPECT_EQ(test_support::read_file(text.str()), "not a database\n");
}

}  // namespace
