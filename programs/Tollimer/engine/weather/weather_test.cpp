/*
 * Runs the daily weather, its database, the hourly curves, the sun geometry and the reference
 * evapotranspiration against small files that the tests write themselves. Most tests turn a CSV
 * into a temporary weather file, open a database on it, hand that to a Weather and call set_date,
 * which loads the day; values, codes and evapotranspiration are read after that. Weather holds a
 * raw pointer to its database, so the database has to outlive it. Values written back are held in
 * the database's memory, and several tests compare the file's bytes to show that it is unchanged.
 * Others compare with an independent Python computation, with a pinned digest, or with a second
 * Weather that takes no shortcuts.
 */
#include "programs/Tollimer/engine/weather/weather.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include "common/weather/atmospheric_pressure.h"
#include "common/weather/daily_weather_access.h"
#include "platform/os/testdata/run_program.h"
#include "programs/Tollimer/engine/weather/verdano_et.h"
#include "programs/Tollimer/engine/weather/weather_test_fixture.h"

namespace Tollimer {
namespace {

namespace wq = weather_quality;
using weather_test::Temp_file;

// Reads the whole file in binary mode, so that a comparison covers every byte and no line ends are
// translated. A file that cannot be opened gives an empty string.
std::string bytes_of(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The July days of testdata/example_july.csv at the FAO-56 example station
// (50.8° N, 100 m, wind measured at 10 m), with the calibrator's weather.
struct July_weather {
  // The order of the members matters, since they are destroyed in reverse: the weather goes first,
  // then the database it points to, and the file last, when nothing has it open.
  Temp_file file{"july.zeb"};
  std::unique_ptr<Weather_ZEB_database> database;
  std::unique_ptr<Weather> weather;

  // The quality is written into the file with its values, whereas the measured override acts on
  // what Weather loads from it. A test can thus store estimated values and see whether they are
  // reported as such.
  explicit July_weather(bool measured_override = true, int32_t quality = 0,
                        std::unique_ptr<Weather_location_parameters> location = nullptr) {
    weather_fixture::Station station;
    station.screening_height = 10.0f;
    weather_fixture::write_zeb_from_csv(std::filesystem::path(TESTDATA_DIR) / "example_july.csv", file.path, station,
                                        quality);
    open(measured_override, std::move(location));
  }
  void open(bool measured_override, std::unique_ptr<Weather_location_parameters> location = nullptr) {
    // The weather is dropped before the database is replaced, because it holds a plain pointer to
    // the old one.
    weather.reset();
    database = std::make_unique<Weather_ZEB_database>(file.path.string(), 1, 0, std::move(location));
    weather = std::make_unique<Weather>(database.get(), nullptr, true, true, measured_override);
  }
};

TEST(Weather, LoadsTheDayWithItsQualities) {
  July_weather july;
  ASSERT_TRUE(july.database->is_open());
  Weather &w = *july.weather;
  // Dates are year · 1000 + day of the year, so 2023187 is 6 July 2023, the day of FAO-56 example
  // 18.
  EXPECT_EQ(w.set_date(2023187), 2023187);
  EXPECT_DOUBLE_EQ(w.get_air_temperature_max(), 21.5);
  EXPECT_NEAR(w.get_air_temperature_min(), 12.3, 1e-5);
  EXPECT_NEAR(w.get_solar_radiation(), 22.07, 1e-5);
  // The file holds metres per second and Weather answers metres per day: 2.78 · 86400 = 240192.
  EXPECT_NEAR(w.get_wind_speed_m_per_day(), 2.78 * 86400, 0.1);
  EXPECT_EQ(w.get_wind_speed_quality(), 0);
  int32_t q = 0;
  EXPECT_NEAR(w.get_relative_humidity_min(q), 63.0, 1e-5);
  EXPECT_EQ(q, 0);
  // Dew points derived from the humidities, calculated.
  EXPECT_NEAR(w.get_dew_point_temperature_max(q), dew_point_of_relative_humidity(63.0, 21.5), 1e-4);
  EXPECT_EQ(q, 1);
  EXPECT_DOUBLE_EQ(w.get_air_temperature_avg(), (21.5 + w.get_air_temperature_min()) / 2.0);
  EXPECT_NEAR(w.get_latitude_deg(), 50.8, 1e-5);
  EXPECT_DOUBLE_EQ(w.Wind::measurement_height, 10.0);
  EXPECT_TRUE(w.has_valid_data());
  // The neighbouring days are read from the database while the current day stays 2023187, so these
  // reads need no set_date of their own.
  EXPECT_NEAR(w.get_air_temperature_min_tomorrow(), 14.0, 1e-5);
  EXPECT_NEAR(w.get_air_temperature_max_of(2023186), 20.0, 1e-5);
  EXPECT_NEAR(w.get_precipitation_of(2023186), 0.0032, 1e-8);
}

// A location record that holds only an identifier gives no place: the site
// is as without a record (the sun at 0 degrees, the pressure of the
// standard 200 m), never at the record's unset coordinates and 840 m.
TEST(Weather, ALocationRecordWithoutCoordinatesGivesNoSite) {
  Temp_file file{"named.zeb"};
  weather_fixture::Station station;
  station.placed = false;
  weather_fixture::write_zeb_from_csv(std::filesystem::path(TESTDATA_DIR) / "example_july.csv", file.path, station);
  Weather_ZEB_database database(file.path.string(), 1, 0);
  ASSERT_TRUE(database.is_open());
  // The location record still exists, so a test for a non-null geolocation does not tell whether
  // the site has coordinates; get_place does.
  ASSERT_NE(database.get_geolocation(), nullptr);
  EXPECT_EQ(database.get_place(), nullptr);
  Weather w(&database, nullptr, true, true, true);
  w.set_date(2023187);
  EXPECT_EQ(w.get_latitude_deg(), 0.0);
  EXPECT_NEAR(w.get_atmospheric_pressure(), Atmospheric_pressure(200.0).calc_pressure(), 1e-9);
}

TEST(Weather, FaoExample18ReferenceEvapotranspiration) {
  July_weather july;
  Weather &w = *july.weather;
  w.set_date(2023187);
  Verdano_ET et(w, Reference_ET_FAO::penman_monteith, 1.26);
  et.update();
  // The published example gives 3.9 mm for this day and 3 % is allowed for differences in the
  // intermediate steps. Index 2 is Penman-Monteith, and index 0 repeats it here because it is the
  // method asked for and it is valid. Its code is estimated from measured input, 4 + 0 · 8 = 4.
  EXPECT_NEAR(et.get_ET_mm(2), 3.9, 3.9 * 0.03);
  EXPECT_DOUBLE_EQ(et.get_ET_mm(0), et.get_ET_mm(2));
  EXPECT_EQ(et.get_quality(2), wq::derived(wq::estimated, 0));
  EXPECT_EQ(et.chosen_index, 2);
  EXPECT_DOUBLE_EQ(et.ET_m, et.get_ET_mm(2) * 0.001);
  // FAO-56 example 14: 3.2 m/s at 10 m is about 2.4 m/s at 2 m.
  EXPECT_NEAR(w.wind_speed_at_2m(3.2), 2.4, 0.01);
  EXPECT_NEAR(w.get_atmospheric_pressure(), 100.1, 0.05);
}

TEST(Weather, MissingWindGetsTheClassEstimateAndPriestleyTaylorServes) {
  July_weather july(false);
  july.weather->set_date(2023188);
  // 259200 m per day is 3 m/s · 86400. Its code 37 is 5 + 4 · 8, kind 5 derived from an estimate,
  // and it is visible here because the override is off.
  EXPECT_DOUBLE_EQ(july.weather->get_wind_speed_m_per_day(), 259200.0);  // class 2 without location parameters
  EXPECT_EQ(july.weather->get_wind_speed_quality(), 37);
  // The measured override relabels the estimate in memory.
  july.open(true);
  Weather &w = *july.weather;
  w.set_date(2023188);
  EXPECT_EQ(w.get_wind_speed_quality(), 0);
  // An estimated wind invalidates nothing, a missing one would: make it so.
  w.wind_speed_quality = wq::missing;
  Verdano_ET et(w, Reference_ET_FAO::penman_monteith, 1.26);
  et.update();
  EXPECT_EQ(et.get_quality(2), wq::not_valid);
  EXPECT_EQ(et.get_quality(0), wq::undetermined);
  EXPECT_DOUBLE_EQ(et.get_ET_mm(2), 0.0);
  EXPECT_EQ(et.chosen_index, 1);
  EXPECT_DOUBLE_EQ(et.ET_m, et.get_ET_mm(1) * 0.001);
  EXPECT_GE(et.get_ET_mm(1), 0.05);
}

TEST(Weather, MissingSolarRadiationIsEstimatedAndHeldButTheFileKeepsEveryByte) {
  July_weather july(false);
  const std::string before = bytes_of(july.file.path);
  {
    Weather &w = *july.weather;
    w.set_date(2023186);
    EXPECT_EQ(w.get_solar_radiation_quality(), 52);  // estimated from measured temperatures
    const double estimate = w.get_solar_radiation();
    EXPECT_GT(estimate, 0.0);
    int32_t q = 0;
    // The estimate does not stay in Weather alone: asking the database for the same day gives it
    // back with its code 52, which is 4 + 6 · 8. Later reads of that day thus find a value where
    // the file has none.
    EXPECT_NEAR(july.database->get_solar_radiation(q, 2023186), estimate, 1e-5);
    EXPECT_EQ(q, 52);
    // Valid radiation stays as stored, whatever the temperatures.
    w.set_date(2023187);
    EXPECT_NEAR(w.get_solar_radiation(), 22.07, 1e-5);
    for (int day = 184; day <= 191; ++day) w.set_date(2023000 + day);
    EXPECT_GT(july.database->get_held_count(), 0u);
  }
  // Both objects are closed before the file is read again, so that anything written on closing
  // would show up in the comparison. The weather goes first because it points to the database.
  july.weather.reset();
  july.database.reset();
  EXPECT_EQ(bytes_of(july.file.path), before);
}

TEST(Weather, ValuesWrittenBackAreHeldForTheirOwnDayOnly) {
  July_weather july(false);
  Weather_ZEB_database &db = *july.database;
  using E = Weather_ZEB_database::Element;
  // Days of the file, the ends of years, and numbers that are no day of a
  // year: each holds its own value, and each day counts once.
  const int32_t dates[] = {2023186, 2023184, 2022365, 2024366, 2025001, 2023000, 2023400};
  size_t held = db.get_held_count();
  for (const int32_t date : dates) {
    SCOPED_TRACE(date);
    int32_t q = 0;
    db.get(E::air_temperature_max, q, date);
    const int32_t file_quality = q;
    EXPECT_EQ(db.set(E::air_temperature_max, date, date % 1000 + 0.5, wq::measured), date % 1000 + 0.5);
    // The second set has the same code as the first and replaces it, by the same rule as in a
    // single parameter. The count goes up by one for the two of them, because it counts held days
    // of an element and not calls.
    EXPECT_EQ(db.set(E::air_temperature_max, date, date % 1000 + 0.75, wq::measured), date % 1000 + 0.75);
    EXPECT_EQ(db.get_held_count(), ++held);
    EXPECT_EQ(db.get(E::air_temperature_max, q, date), date % 1000 + 0.75);
    EXPECT_EQ(q, wq::measured);
    // Another element of the day is untouched.
    db.get(E::air_temperature_min, q, date);
    // The minimum must be missing exactly on those days on which the file had no maximum either.
    // Holding a maximum must not make an entry for the minimum of the same day.
    EXPECT_EQ(q == wq::missing, file_quality == wq::missing);
  }
  int32_t q = 0;
  EXPECT_DOUBLE_EQ(db.get(E::air_temperature_max, q, 2023185), 23.5);  // a neighbour keeps the file's value
  EXPECT_EQ(q, 0);
  // A worse quality than the day's changes nothing.
  EXPECT_DOUBLE_EQ(db.set(E::air_temperature_max, 2023185, 30.0, wq::missing), 23.5);
  EXPECT_EQ(db.get_held_count(), held);
  // The day after 2023400, which holds a value by now, was not written to. It answers 0 with the
  // missing code, so a number beyond the end of the year does not pick up its neighbour's value.
  EXPECT_EQ(db.get(E::air_temperature_max, q, 2023401), 0.0);
  EXPECT_EQ(q, wq::missing);
}

// A database opened after another was closed answers the file, not what the
// closed one held (its year arrays are reused).
TEST(Weather, ADatabaseOpenedAfterAnotherAnswersOnlyTheFile) {
  July_weather july(false);
  using E = Weather_ZEB_database::Element;
  std::vector<std::pair<double, int32_t>> stored;
  // The sixteen days reach beyond those in the file, so that days with and without a stored value
  // are both covered. On a day without one, 0 + 7.25 is held as measured and would be easy to spot
  // after the reopening.
  for (int32_t date = 2023180; date <= 2023195; ++date) {
    int32_t q = 0;
    const double value = july.database->get(E::air_temperature_max, q, date);
    stored.emplace_back(value, q);
    july.database->set(E::air_temperature_max, date, value + 7.25, wq::measured);
    july.database->set(E::dew_point_temperature_avg, date, 9.5, wq::calculated);
  }
  july.open(false);
  for (int32_t date = 2023180; date <= 2023195; ++date) {
    int32_t q = 0;
    EXPECT_EQ(july.database->get(E::air_temperature_max, q, date), stored[date - 2023180].first) << date;
    EXPECT_EQ(q, stored[date - 2023180].second) << date;
    EXPECT_EQ(july.database->get(E::dew_point_temperature_avg, q, date), 0.0) << date;
    EXPECT_EQ(q, wq::missing) << date;
  }
  EXPECT_EQ(july.database->get_held_count(), 0u);
}

TEST(Weather, AnElementTheFileLacksIsMissingUntilAValueIsWrittenBack) {
  July_weather july(false);
  Weather_ZEB_database &db = *july.database;
  using E = Weather_ZEB_database::Element;
  int32_t q = 0;
  // Missing on a day read first, the value written back on its day, missing
  // on another day read after.
  const auto written_back_alone = [&](E element, int32_t first, int32_t written, double value, int32_t after) {
    EXPECT_EQ(db.get(element, q, first), 0.0);
    EXPECT_EQ(q, wq::missing);
    EXPECT_EQ(db.set(element, written, value, wq::calculated), value);
    EXPECT_EQ(db.get(element, q, written), value);
    EXPECT_EQ(q, wq::calculated);
    EXPECT_EQ(db.get(element, q, after), 0.0);
    EXPECT_EQ(q, wq::missing);
  };
  written_back_alone(E::dew_point_temperature_avg, 2023186, 2023186, 9.5, 2023187);
  // In a year with nothing held, a code worse than missing changes nothing,
  // and a better one is held.
  const size_t held = db.get_held_count();
  // Code 191 is worse than the 130 that stands for a missing value, so even an empty day refuses
  // it and the set returns 0. Code 1 is better and is taken, which raises the count by one.
  EXPECT_EQ(db.set(E::dew_point_temperature_avg, 2024010, 4.0, wq::undetermined), 0.0);
  EXPECT_EQ(db.get_held_count(), held);
  EXPECT_EQ(db.get(E::dew_point_temperature_avg, q, 2024010), 0.0);
  EXPECT_EQ(q, wq::missing);
  EXPECT_EQ(db.set(E::dew_point_temperature_avg, 2024010, 4.0, wq::calculated), 4.0);
  EXPECT_EQ(db.get_held_count(), held + 1);
  EXPECT_EQ(db.get(E::dew_point_temperature_avg, q, 2024010), 4.0);
  EXPECT_EQ(q, wq::calculated);
  EXPECT_EQ(db.get(E::dew_point_temperature_avg, q, 2025010), 0.0);
  EXPECT_EQ(q, wq::missing);
  // A day that is no day of a year holds what is written back too.
  written_back_alone(E::dew_point_temperature_max, 2023186, 2023400, 41.0, 2023186);
}

// An hour read alone, before the day's hours are filled, is the hour the
// fill gives, bit for bit.
TEST(Weather_hours, AnHourReadAloneIsTheHourOfTheFilledDay) {
  July_weather july;
  Weather &w = *july.weather;
  Weather_hours &hours = *w.get_weather_hours();
  for (const int32_t date : {2023185, 2023186, 2023187}) {
    w.set_date(date);
    std::vector<float> temperatures, humidities;
    w.fill_time_step_temperatures(Weather_base::hour_time_step, temperatures);
    w.humidity_estimator(Weather_base::hour_time_step)->fill(humidities);
    // These single reads have to come before the loop over all hours below, which goes through the
    // filled day. The comparison is of bits and not of values, so that a difference between 0 and
    // −0 would count and a NaN would equal itself.
    for (int e : {0, 4, 5, 12, 13, 14, 23}) {
      EXPECT_EQ(std::bit_cast<uint32_t>(static_cast<float>(hours.get_hourly_temperature(e))),
                std::bit_cast<uint32_t>(temperatures[e]))
          << date << " " << e;
      EXPECT_EQ(std::bit_cast<uint32_t>(hours.relative_humidities[e]), std::bit_cast<uint32_t>(humidities[e]))
          << date << " " << e;
    }
    for (size_t e = 0; e < temperatures.size(); ++e) EXPECT_EQ(hours.temperatures[e], temperatures[e]) << e;
  }
}

TEST(Weather_hours, HoursReadLateAreThoseOfTheDayTheyAreReadOn) {
  July_weather july;
  Weather &w = *july.weather;
  Weather_hours &hours = *w.get_weather_hours();
  // Days pass without the hours being read.
  for (const int32_t date : {2023185, 2023186, 2023187}) w.set_date(date);
  const double radiation = w.get_solar_radiation();
  // The doubled value is set on the weather directly, without a new date. The hours are first read
  // after that, yet they must still be those of the radiation with which the day began.
  w.solar_radiation = radiation * 2.0;  // a change after the day started is not the day's
  std::vector<float> expected;
  w.fill_time_step_temperatures(Weather_base::hour_time_step, expected);
  ASSERT_EQ(hours.temperatures.size(), expected.size());
  for (size_t e = 0; e < expected.size(); ++e) EXPECT_EQ(hours.temperatures[e], expected[e]) << e;
  w.humidity_estimator(Weather_base::hour_time_step)->fill(expected);
  ASSERT_EQ(hours.relative_humidities.size(), expected.size());
  for (size_t e = 0; e < expected.size(); ++e) EXPECT_EQ(hours.relative_humidities[e], expected[e]) << e;
  double total = 0.0;
  for (int e = 0; e < 24; ++e) {
    // Each hour gets its share of the day's radiation in proportion to the radiation outside the
    // atmosphere. The shares add up to 1, so the hours add up to the daily value again, and within
    // an hour direct and diffuse add up to the global radiation exactly.
    EXPECT_EQ(hours.global.global[e], radiation * hours.extraterrestrial.get_fraction(e)) << e;
    EXPECT_EQ(hours.global.direct[e] + hours.global.diffuse[e], hours.global.global[e]) << e;
    total += hours.global.global[e];
  }
  EXPECT_NEAR(total, radiation, 1e-9 * radiation);
  // Asked for now, the hours take the radiation as it now stands.
  hours.global.update();
  EXPECT_NEAR(hours.global.global.get()[12], radiation * 2.0 * hours.extraterrestrial.get_fraction(12), 1e-12);
}

TEST(Weather, TheSunsElevationFollowsTheDateHowEverItIsReached) {
  July_weather stepped, set;
  stepped.weather->set_date(2023184);
  const double first = stepped.weather->get_solar_elevation_rad();
  // Three steps from day 184 lead to day 187, the date that the other weather is set to directly.
  // The check against the first elevation is needed as well, since an elevation that was not
  // renewed after a step could otherwise go unnoticed.
  for (int i = 0; i < 3; ++i) stepped.weather->advance_time_step();
  ASSERT_EQ(stepped.weather->get_date_value(), 2023187);
  set.weather->set_date(2023187);
  EXPECT_DOUBLE_EQ(stepped.weather->get_solar_elevation_rad(), set.weather->get_solar_elevation_rad());
  EXPECT_NE(stepped.weather->get_solar_elevation_rad(), first);
  // The limit of 0.9 rad is about 51.6 degrees. At noon the sun stands at about 90 − 50.8 + 22.7,
  // or 62 degrees, there at this time of the year.
  EXPECT_GT(first, 0.9);  // near noon in early July at 50.8° N
}

TEST(Weather, MinimumAboveMaximumMakesBothUndetermined) {
  July_weather july;
  Weather &w = *july.weather;
  w.set_date(2023189);
  // With the two extremes in contradiction neither is trusted, so both get code 191, while the
  // average keeps its value of 11.0. Penman-Monteith is then not valid, but the chosen
  // evapotranspiration must still be a finite number that is not negative.
  EXPECT_EQ(w.get_air_temperature_max_quality(), wq::undetermined);
  EXPECT_EQ(w.get_air_temperature_min_quality(), wq::undetermined);
  EXPECT_DOUBLE_EQ(w.air_temperature_avg, 11.0);
  Verdano_ET et(w, Reference_ET_FAO::penman_monteith, 1.26);
  et.update();
  EXPECT_EQ(et.get_quality(2), wq::not_valid);
  EXPECT_TRUE(std::isfinite(et.ET_m));
  EXPECT_GE(et.ET_m, 0.0);
}

TEST(Weather, OneMissingExtremeIsNoMinimumAboveMaximumAndABadScreeningHeightIsTwoMetres) {
  Temp_file file("one_extreme.zeb");
  {
    // The inner block closes the stream, and so flushes the CSV, before the converter reads it.
    std::ofstream csv(file.path.string() + ".csv");
    csv << "year,doy,tmax,tmin\n2023,150,,15\n";
  }
  weather_fixture::Station station;
  station.screening_height = 0.0f;
  weather_fixture::write_zeb_from_csv(file.path.string() + ".csv", file.path, station);
  std::filesystem::remove(file.path.string() + ".csv");
  Weather_ZEB_database database(file.path.string());
  Weather w(&database, nullptr, true, false, false);
  EXPECT_DOUBLE_EQ(w.Wind::measurement_height, 2.0);
  w.set_date(2023150);
  // A missing maximum reads as 0, and the minimum of 15 lies above that. The codes therefore have
  // to be looked at before the two are compared, or the valid minimum would be marked undetermined
  // too.
  EXPECT_EQ(w.get_air_temperature_max_quality(), wq::missing);
  EXPECT_EQ(w.get_air_temperature_min_quality(), 0);  // the valid minimum is kept
  EXPECT_DOUBLE_EQ(w.get_air_temperature_min(), 15.0);
}

// A stored maximum temperature or radiation that is no finite number, with a
// measured code: the day's element is missing (or estimated), never taken as
// measured, and the reference ET of a day with valid data is finite.
TEST(Weather, AStoredValueThatIsNoFiniteNumberIsNotValidWhateverItsCode) {
  for (const char *stored : {"nan", "inf", "-inf"}) {
    SCOPED_TRACE(stored);
    Temp_file file("no_number.zeb");
    {
      std::ofstream csv(file.path.string() + ".csv");
      // The first day has the bad number as its maximum temperature and the second as its
      // radiation, so each row tests one element while the rest of the day is good. The override
      // is off further down, so that the codes seen are not relabelled as measured.
      csv << "year,doy,tmax,tmin,srad,precip_mm,rhmax,rhmin,wind_m_s\n"
          << "2023,190," << stored << ",13.5,23.0,0,82,52,2.4\n"
          << "2023,191,26.0,14.5," << stored << ",1.0,83,54,2.0\n";
    }
    weather_fixture::write_zeb_from_csv(file.path.string() + ".csv", file.path, weather_fixture::Station{});
    std::filesystem::remove(file.path.string() + ".csv");
    Weather_ZEB_database database(file.path.string());
    int32_t q = 0;
    // The database itself turns the stored number into 0 with the missing code. The code is what
    // matters to a caller, since 0 is also a possible temperature.
    EXPECT_EQ(database.get(Weather_ZEB_database::Element::air_temperature_max, q, 2023190), 0.0);
    EXPECT_EQ(q, wq::missing);
    Weather w(&database, nullptr, true, true, false);
    Verdano_ET et(w, Reference_ET_FAO::penman_monteith, 1.26);
    for (const int32_t date : {2023190, 2023191}) {
      w.set_date(date);
      et.update();
      EXPECT_TRUE(std::isfinite(w.get_air_temperature_max()));
      EXPECT_TRUE(std::isfinite(w.get_solar_radiation()));
      EXPECT_TRUE(w.has_valid_data());
      EXPECT_TRUE(std::isfinite(et.ET_m));
    }
    w.set_date(2023190);
    EXPECT_FALSE(wq::is_valid(w.get_air_temperature_max_quality()));
    w.set_date(2023191);
    EXPECT_EQ(w.get_solar_radiation_quality(), 52);  // estimated from measured temperatures
  }
}

// A station whose elevation is no finite number has no given height: the
// pressure is that of the standard 200 m, as without a place, the clear sky
// is that of sea level, and the reference ET of days with temperatures alone
// (Priestley-Taylor over the estimated radiation) is finite.
TEST(Weather, AnElevationThatIsNoFiniteNumberIsNotGiven) {
  // All three kinds are needed because they compare differently: a NaN fails every ordering test,
  // whereas the infinities pass one on their side. A check of the range in one direction would let
  // some of them through.
  for (const float elevation : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(elevation);
    Temp_file file("no_height.zeb");
    {
      std::ofstream csv(file.path.string() + ".csv");
      csv << "year,doy,tmax,tmin\n";
      for (int doy = 184; doy < 194; ++doy) csv << "2023," << doy << ",22,12\n";
    }
    weather_fixture::Station station;
    station.elevation = elevation;
    weather_fixture::write_zeb_from_csv(file.path.string() + ".csv", file.path, station);
    std::filesystem::remove(file.path.string() + ".csv");
    Weather_ZEB_database database(file.path.string());
    ASSERT_NE(database.get_place(), nullptr);
    Weather w(&database, nullptr, true, true, true);
    Verdano_ET et(w, Reference_ET_FAO::penman_monteith, 1.26);
    for (int32_t date = 2023184; date < 2023194; ++date) {
      SCOPED_TRACE(date);
      w.set_date(date);
      et.update();
      // The two answers differ on purpose: the pressure is that of 200 m, while the elevation is
      // reported as 0.
      EXPECT_NEAR(w.get_atmospheric_pressure(), Atmospheric_pressure(200.0).calc_pressure(), 1e-9);
      EXPECT_EQ(w.get_elevation_m(), 0.0);
      ASSERT_TRUE(w.has_valid_data());
      EXPECT_TRUE(std::isfinite(et.ET_m));
      EXPECT_EQ(et.chosen_index, Reference_ET_FAO::priestley_taylor);
      EXPECT_TRUE(wq::is_valid(et.get_quality(Reference_ET_FAO::priestley_taylor)));
      // The lower limit is the floor of 0.05 mm, multiplied by 0.001 because ET_m is in metres.
      EXPECT_GE(et.ET_m, 0.05 * 0.001);
    }
  }
}

// A method whose result is no finite number (here Priestley-Taylor with a
// coefficient or multiplier that is none) is not valid, so it is never the
// chosen ET while another method is; the ET the crop receives stays finite.
TEST(Reference_ET_FAO, AResultThatIsNoFiniteNumberIsNotValid) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct Case {
    const char *what;
    double coefficient, multiplier;
    bool wind;
  } cases[] = {{"no coefficient, Penman-Monteith valid", nan, 1.0, true},
               {"no multiplier, Penman-Monteith valid", 1.26, nan, true},
               {"no coefficient, no wind", nan, 1.0, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    July_weather july;
    Weather &w = *july.weather;
    w.set_date(2023187);
    // The wind is marked missing after the date is set, because loading the day would overwrite
    // the code. This makes Penman-Monteith not valid, so that in the third case neither of the two
    // methods has a valid result.
    if (!c.wind) w.wind_speed_quality = wq::missing;
    Verdano_ET et(w, Reference_ET_FAO::penman_monteith, c.coefficient);
    et.PT_multiplier = c.multiplier;
    et.update();
    for (uint8_t method = 0; method < 5; ++method)
      EXPECT_TRUE(std::isfinite(et.get_ET_mm(method)) || !wq::is_valid(et.get_quality(method))) << int(method);
    EXPECT_EQ(et.get_quality(Reference_ET_FAO::priestley_taylor), wq::not_valid);
    EXPECT_TRUE(std::isfinite(et.ET_m));
    // Penman-Monteith is the chosen method in all three cases. In the first two it is valid; in
    // the third nothing better is found and the choice stays on the method asked for, with a code
    // that is not valid and a finite value. A valid result thus has to be recognised by its code.
    EXPECT_EQ(et.chosen_index, Reference_ET_FAO::penman_monteith);
    EXPECT_EQ(wq::is_valid(et.get_quality(et.chosen_index)), c.wind);
  }
}

// A year of an element is read from its records at once: each day answers
// as its lookup would, the second variable of solar radiation filling the
// days its first variable lacks, within and after the first's stored days.
TEST(Weather, AYearReadAtOnceAnswersEveryDayAsItsLookup) {
  Temp_file file("two_variables.zeb");
  {
    ::Weather_ZEB_database database(file.path.string().c_str(), 3, 0, nullptr);
    ZEB::Database_file_indexed &zeb = *database.get_database();
    using L = Common_weather_creators;
    weather_test::store(zeb, L::solar_radiation, 2023184, 21.0);
    weather_test::store(zeb, L::solar_radiation, 2023186, 23.0);  // 185 lies between, missing
    // The second variable copies the layout of solar radiation and differs from it in the variable
    // code. Its values are 30 on day 184 up to 34 on day 188, well away from the first variable's
    // 21 and 23, so each answer shows where it came from.
    ZEB::Data_record_creation_layout second = common_weather_creators()[L::solar_radiation];
    second.variable_code = 0x01860201;
    for (int32_t day = 184; day <= 188; ++day) {
      ORVEX::Quality_clad quality(0);
      bool created = false;
      zeb.set_value(30.0f + static_cast<float>(day - 184),
                    ZEB::Time_query_single_date(2023000.0 + day, 0x1900, ZEB::Time_query::at),
                    second.preferred_units_code, quality, second, created, true);
    }
  }
  // On days 184 and 186 the first variable wins over the 30 and 32 of the second. Day 185 is
  // filled from the second between the stored days of the first, and days 187 and 188 are filled
  // after them. The days on either side have neither and are missing.
  const std::pair<int32_t, double> expected[] = {{2023183, 0.0},  {2023184, 21.0}, {2023185, 31.0}, {2023186, 23.0},
                                                 {2023187, 33.0}, {2023188, 34.0}, {2023189, 0.0}};
  for (const int32_t first : {2023001, 2023185, 2023188}) {  // the year read from its start, or from a later day
    SCOPED_TRACE(first);
    // Each start day gets a new database, so that its first read is the one that loads the year.
    // The answers must not depend on which day was asked for first.
    Weather_ZEB_database database(file.path.string());
    int32_t q = 0;
    database.get(Weather_ZEB_database::Element::solar_radiation, q, first);
    for (const auto &[date, value] : expected) {
      EXPECT_NEAR(database.get(Weather_ZEB_database::Element::solar_radiation, q, date), value, 1e-5) << date;
      EXPECT_EQ(q, value == 0.0 ? wq::missing : 0) << date;
    }
  }
}

TEST(Weather, AYearInOtherUnitsReadAtOnceAnswersEveryDayAsItsLookup) {
  // Rain stored in mm, answered in m: many values repeat, hundreds differ,
  // some days are missing, estimated or no finite number.
  Temp_file file("rain_mm.zeb");
  {
    ::Weather_ZEB_database database(file.path.string().c_str(), 3, 0, nullptr);
    for (int32_t day = 1; day <= 365; ++day) {
      if (day % 17 == 0) continue;
      // The order of the conditions matters: day 15 is divisible by 3 and by 5 and gets 0, day 10
      // gets a NaN, and day 7 gets 0.1 · 259 = 25.9 mm with code 4. Days divisible by 17 are left
      // out altogether.
      const double mm = day % 3 == 0 ? 0.0 : day % 5 == 0 ? std::nan("") : 0.1 * ((day * 37) % 400);
      weather_test::store(*database.get_database(), Common_weather_creators::precipitation, 2021000 + day, mm,
                          day % 7 == 0 ? 4 : 0);
    }
  }
  ::Weather_ZEB_database lookups(file.path.string().c_str(), 1, 0, nullptr);
  Weather_ZEB_database database(file.path.string());
  // Day 366 does not exist in 2021, so the loop also asks for one number past the end of the year.
  for (int32_t day = 1; day <= 366; ++day) {
    const int32_t date = 2021000 + day;
    SCOPED_TRACE(date);
    ORVEX::Quality_clad stored(wq::missing);
    // The expected value is read singly from a second database on the same file, converted to
    // metres. It is a float that is widened to double, and the database must answer the same bits;
    // a NaN in the file counts as missing and answers 0.
    const float expected =
        daily_weather::read_value(*lookups.get_database(), 0x05820001, date, daily_weather::units::metre, stored);
    int32_t quality = 0;
    const double value = database.get(Weather_ZEB_database::Element::precipitation, quality, date);
    if (!stored.is_valid() || !std::isfinite(expected)) {
      EXPECT_EQ(quality, wq::missing);
      EXPECT_EQ(value, 0.0);
    } else {
      EXPECT_EQ(quality, stored.get_code());
      EXPECT_EQ(std::bit_cast<uint64_t>(value), std::bit_cast<uint64_t>(static_cast<double>(expected)));
    }
  }
}

TEST(Weather, MeasuredOverrideMarksLoadedValuesMeasuredOnlyInMemory) {
  July_weather july(true, 4);  // every value of the file estimated
  const std::string before = bytes_of(july.file.path);
  Weather &w = *july.weather;
  w.set_date(2023185);
  EXPECT_EQ(w.get_air_temperature_max_quality(), 0);
  w.set_date(2023186);  // leaving the day writes the temperatures back
  // The start value of 99 is no code that the test expects, so the check below cannot pass unless
  // the read sets the code.
  int32_t q = 99;
  EXPECT_NEAR(july.database->get_air_temperature_max(q, 2023185), 23.5, 1e-5);
  EXPECT_EQ(q, 0);
  july.weather.reset();
  july.database.reset();
  EXPECT_EQ(bytes_of(july.file.path), before);
  // A fresh run reads the file's own quality again.
  july.open(false);
  july.weather->set_date(2023185);
  EXPECT_EQ(july.weather->get_air_temperature_max_quality(), 4);
}

TEST(Weather, WithoutWeatherNothingIsReadAndNothingCrashes) {
  Temp_file missing("absent.zeb");
  Weather_ZEB_database database(missing.path.string());
  EXPECT_FALSE(database.is_open());
  // The cast is needed because a braced list must have one element type, and a bare nullptr beside
  // a pointer to the database would not compile. The loop thus covers a database that did not open
  // as well as none at all.
  for (Weather_ZEB_database *source : {&database, static_cast<Weather_ZEB_database *>(nullptr)}) {
    Weather w(source, nullptr, true, true, true);
    w.set_date(2023100);
    EXPECT_FALSE(w.has_valid_data());
    EXPECT_DOUBLE_EQ(w.get_air_temperature_max(), 0.0);
    EXPECT_DOUBLE_EQ(w.get_wind_speed_m_per_day(), 259200.0);
    Verdano_ET et(w, Reference_ET_FAO::penman_monteith, 1.26);
    et.update();
    EXPECT_TRUE(std::isfinite(et.ET_m));
    for (int i = 0; i < 24; ++i) EXPECT_TRUE(std::isfinite(w.get_weather_hours()->get_hourly_temperature(i)));
    w.set_date(2023101);
  }
  // The database was opened on a path without a file, and neither opening it nor using it may
  // create one.
  EXPECT_FALSE(std::filesystem::exists(missing.path));
}

TEST(Weather, SeasonQuarterByHemisphere) {
  struct Case {
    int day;
    uint8_t north, south;
  };
  // The days 60 and 61, 244 and 245 lie on the two sides of a change of quarter. The south is two
  // quarters away from the north, so 1 goes with 3 and 2 with 4. Latitude 0 counts as north here.
  const Case cases[] = {{100, 1, 3}, {200, 2, 4}, {300, 3, 1}, {20, 4, 2}, {60, 4, 2},
                        {61, 1, 3},  {244, 2, 4}, {245, 3, 1}, {335, 4, 2}};
  for (const float latitude : {0.0f, 45.0f, -30.0f}) {
    Weather_location_parameters *location = nullptr;
    auto owned = std::make_unique<Weather_location_parameters>(true);
    location = owned.get();
    location->geolocation->set_latitude_and_presence(latitude);
    // The file does not exist, so no weather comes from it, but the location handed to the
    // database still gives the latitude on which the quarter depends.
    Weather_ZEB_database database("no such file.zeb", 1, 0, std::move(owned));
    Weather w(&database, nullptr, true, false, true);
    for (const Case &c : cases) {
      w.set_date(2023000 + c.day);
      EXPECT_EQ(w.get_season_quarter(), latitude >= 0.0f ? c.north : c.south) << latitude << " " << c.day;
    }
  }
}

TEST(Weather, WindClassesAndTheSpecifiedSeasons) {
  struct Case {
    uint32_t wind_class;
    int day;
    double expected;
  };
  // Classes 0, 4 and 5 stand for 1, 6 and 8 m/s, multiplied by 86400. Class 6 takes the two
  // specified speeds, 2 m/s on day 100 and 5 m/s on day 300 in the north. Class 9 ends at the
  // lower limit of 0.0001 m per day and not at 0.
  for (const Case &c : {Case{0, 100, 86400}, Case{4, 100, 518400}, Case{5, 100, 691200}, Case{6, 100, 2.0 * 86400},
                        Case{6, 300, 5.0 * 86400}, Case{9, 100, 0.0001}}) {
    auto location = std::make_unique<Weather_location_parameters>(true);
    location->geolocation->set_latitude_and_presence(40.0f);
    location->wind_speed_classification.set(c.wind_class);
    location->wind_speed_spring_summer = 2.0f;
    location->wind_speed_fall_winter = 5.0f;
    Weather_ZEB_database database("no such file.zeb", 1, 0, std::move(location));
    Weather w(&database, nullptr, true, false, true);
    w.set_date(2023000 + c.day);
    EXPECT_DOUBLE_EQ(w.get_wind_speed_m_per_day(), c.expected) << c.wind_class << " " << c.day;
  }
}

TEST(Weather, AWindSpeedInUnitsThatCannotBeConvertedIsRefused) {
  Temp_file file("wind_in_percent.zeb");
  {
    ::Weather_ZEB_database writer(file.c_str(), 3, 0, nullptr);
    const ZEB::Data_record_creation_layout percent_wind(32, 0x01A20001, 0x0003, 0x1900, 0x1A00, 0);
    const ZEB::Time_query_single_date query(2023150.0, 0x1900, ZEB::Time_query::at);
    ORVEX::Quality_clad quality(0);
    bool created = false;
    writer.get_database()->set_value(40.0f, query, 0x0003, quality, percent_wind, created, true);
  }
  Weather_ZEB_database database(file.path.string());
  int32_t q = 0;
  // The code is not_valid and not missing: there is a value on that day, but it cannot be turned
  // into metres per day. Weather treats both alike and falls back on the class estimate of 3 m/s
  // with code 37.
  EXPECT_DOUBLE_EQ(database.get_wind_speed_m_per_day(q, 2023150), 0.0);
  EXPECT_EQ(q, wq::not_valid);
  Weather w(&database, nullptr, true, false, false);
  w.set_date(2023150);
  EXPECT_DOUBLE_EQ(w.get_wind_speed_m_per_day(), 259200.0);
  EXPECT_EQ(w.get_wind_speed_quality(), 37);
}

TEST(Weather, NearZeroWindSpeedIsReplacedByTheClassEstimate) {
  for (const double stored : {0.000005, 0.00002}) {
    July_weather july(false);
    // The speed is put into the database before the date is set, because set_date is what loads
    // it. Below 0.00001 m per day it counts as no measurement and is replaced by the estimate;
    // 0.00002 passes as measured and is raised to the lower limit of 0.0001.
    july.database->set_wind_speed(2023185, stored, 0);
    july.weather->set_date(2023185);
    if (stored < 0.00001) {
      EXPECT_DOUBLE_EQ(july.weather->get_wind_speed_m_per_day(), 259200.0);
      EXPECT_EQ(july.weather->get_wind_speed_quality(), 37);
    } else {
      EXPECT_NEAR(july.weather->get_wind_speed_m_per_day(), 0.0001, 1e-12);  // never below 0.0001 m per day
      EXPECT_EQ(july.weather->get_wind_speed_quality(), 0);
    }
  }
}

TEST(Weather, EstimatorsAreMadeOncePerTimeStepAndNotForZeroMinutes) {
  July_weather july;
  Weather &w = *july.weather;
  w.set_date(2023187);
  Min_max_to_timestep_estimator *hourly = w.temperature_estimator(0x1800);
  ASSERT_NE(hourly, nullptr);
  // The second request must return the same object, so an estimator stays usable for callers that
  // kept its pointer.
  EXPECT_EQ(w.temperature_estimator(0x1800), hourly);
  // The low byte of this code is a number of minutes: 0x0F is 15, and 1440 / 15 = 96 intervals.
  // With a low byte of 0 there would be no interval length, so there is no estimator, and a
  // temperature asked for by that code is 0.
  EXPECT_EQ(w.temperature_estimator(0x140F)->intervals, 96);
  EXPECT_EQ(w.temperature_estimator(0x1400), nullptr);
  EXPECT_DOUBLE_EQ(w.get_time_step_temperature(0x1400, 3), 0.0);
  // Yesterday's maximum and tomorrow's minimum from the database.
  auto &temperature = static_cast<Temperature_estimator &>(*w.temperature_estimator(0x1700));
  EXPECT_NEAR(temperature.max_yesterday, 20.0, 1e-5);
  EXPECT_NEAR(temperature.min_tomorrow, 14.0, 1e-5);
  std::vector<float> minutes;
  w.fill_time_step_temperatures(0x1700, minutes);
  EXPECT_EQ(minutes.size(), 1440u);
}

TEST(Weather, HourlyTemperaturesFollowTheDailyExtremes) {
  July_weather july;
  Weather &w = *july.weather;
  w.set_date(2023187);
  Weather_hours &hours = *w.get_weather_hours();
  double highest = -100, lowest = 100;
  for (int i = 0; i < 24; ++i) {
    highest = std::max(highest, hours.get_hourly_temperature(i));
    lowest = std::min(lowest, hours.get_hourly_temperature(i));
    EXPECT_NEAR(w.get_hourly_temperature(i), hours.get_hourly_temperature(i), 1e-5) << i;
  }
  EXPECT_LE(highest, 21.5 + 1e-4);
  // The hourly values are samples of a curve and may miss its peak, so the highest one is only
  // required to lie between 20.0 and the daily maximum of 21.5.
  EXPECT_GT(highest, 20.0);
  EXPECT_GE(lowest, 12.0 - 1e-4);
  // Hour 24 is one past the last and answers 0 instead of reading beyond the array.
  EXPECT_DOUBLE_EQ(hours.get_hourly_temperature(24), 0.0);
  // Next day: the estimator shifted to the new extremes.
  w.set_date(2023188);
  EXPECT_NEAR(*std::max_element(hours.temperatures.begin(), hours.temperatures.end()), 24.0, 0.5);
}

TEST(Sun_days, SunDaysAtTheSolsticeAndNewYear) {
  const Sun_days days(10.0, 10.0);
  EXPECT_NEAR(days.sin_declination(172), 0.39778, 5e-5);
  EXPECT_NEAR(days.declination(172) * 180.0 / 3.141592653589793, 23.44, 0.01);
  EXPECT_NEAR(days.distance_factor(172), 0.96753, 5e-5);
  EXPECT_NEAR(days.solar_noon(172), 12.0264, 5e-4);
  EXPECT_NEAR(days.sin_declination(1), -0.39195, 5e-5);
  EXPECT_NEAR(days.distance_factor(1), 1.03338, 5e-5);
  EXPECT_NEAR(days.solar_noon(1), 12.0566, 5e-4);
  // The two arguments work by their difference: equal ones leave the noon at 12.0264, while 0 and
  // 15 move it one hour earlier, 15 degrees being one hour of the sun's way.
  const Sun_days east(0.0, 15.0);
  EXPECT_NEAR(east.solar_noon(172), 11.0264, 5e-4);
}

TEST(Sun_hours, ZenithAnglesAndExtraterrestrialHoursAt45North) {
  const Sun_days days(0.0, 0.0);
  const Sun_hours hours(days, 45.0);
  const double half_pi = 3.141592653589793 / 2.0;
  // Hours in which the sun is below the horizon are set to exactly 90 degrees instead of a larger
  // angle, so that their cosine cannot take radiation away from the day.
  for (int e : {0, 1, 2, 3, 19, 20, 21, 22, 23}) EXPECT_DOUBLE_EQ(hours.zenith(172, e), half_pi) << e;
  int smallest = 0;
  for (int e = 1; e < 24; ++e)
    if (hours.zenith(172, e) < hours.zenith(172, smallest)) smallest = e;
  EXPECT_EQ(smallest, 11);
  // The smallest angle is the latitude less the declination, 45 − 23.44 = 21.56 degrees.
  EXPECT_NEAR(hours.zenith(172, 11) * 180.0 / 3.141592653589793, 21.56, 0.01);
  Extraterrestrial_solar_irradiance_hour extraterrestrial(days, hours);
  extraterrestrial.update(172);
  EXPECT_NEAR(extraterrestrial.get_daily_total(), 40.38, 0.01);
  double sum = 0.0;
  for (int e = 0; e < 24; ++e) sum += extraterrestrial.get_fraction(e);
  EXPECT_NEAR(sum, 1.0, 1e-12);
  // Polar night: no sun in any hour, fractions and total 0.
  const Sun_hours polar(days, 80.0);
  Extraterrestrial_solar_irradiance_hour night(days, polar);
  night.update(1);
  // With a total of 0 the share of an hour would be 0 / 0, so the fractions have to be 0 and not
  // NaN.
  EXPECT_DOUBLE_EQ(night.get_daily_total(), 0.0);
  EXPECT_DOUBLE_EQ(night.get_fraction(11), 0.0);
}

// The hourly sun table is shared between sun hours of the same inputs; any
// other latitude, sun days or distance factor gives its own values.
TEST(Sun_hours, ASharedTableAnswersOnlyTheInputsItWasMadeFrom) {
  const Sun_days days(0.0, 0.0);
  const Sun_hours first(days, 45.0);
  const Sun_hours again(days, 45.0);
  // The tables are compared by address: the same inputs share one table, and another pair of sun
  // days gets its own even at the same latitude.
  EXPECT_EQ(first.table, again.table);
  const Sun_days east(0.0, 15.0);
  const Sun_hours shifted(east, 45.0);
  const Sun_hours south(days, -30.0);
  EXPECT_NE(shifted.table, first.table);
  EXPECT_NE(shifted.zenith(172, 11), first.zenith(172, 11));
  EXPECT_NE(south.zenith(172, 11), first.zenith(172, 11));
  Extraterrestrial_solar_irradiance_hour shared(days, first);
  shared.update(172);
  // Sun days changed after the table was made: their distance factor holds.
  Sun_days farther = days;
  // The row changed here holds the distance factors. Raising one by 1 % raises the total by 1.01 ·
  // 1.01, since the factor enters squared, and leaves each hour's fraction alone because it
  // cancels out. The changed copy must not be answered from what the original days gave.
  farther.table[2][172] *= 1.01;
  Extraterrestrial_solar_irradiance_hour own(farther, first);
  own.update(172);
  EXPECT_NEAR(own.get_daily_total(), shared.get_daily_total() * 1.01 * 1.01, 1e-9);
  for (int e = 0; e < 24; ++e) EXPECT_NEAR(own.get_fraction(e), shared.get_fraction(e), 1e-15) << e;
}

TEST(Weather_hours, DiffuseShareAndCloudinessFactor) {
  July_weather july;
  Weather &w = *july.weather;
  w.set_date(2023187);
  Weather_hours &hours = *w.get_weather_hours();
  w.solar_radiation = hours.get_daily_extraterrestrial() * 0.9;  // clearer than 0.8
  // The radiation was set directly on the weather, so the hours have to be told to take it over;
  // without this call they would still be those of the loaded day.
  hours.global.update();
  for (int e = 0; e < 24; ++e)
    if (hours.global.global[e] > 0) {
      EXPECT_NEAR(hours.global.diffuse[e] / hours.global.global[e], 0.18127, 5e-6);
    }
  w.solar_radiation = 20.0;
  // The factor behaves as 1.35 times a ratio less 0.35, with the ratio limited to 1: 20 / 20 and
  // 20 / 10 both give 1, and 0 / 20 gives −0.35. An argument of 0 would divide by zero and must
  // still give a finite number.
  EXPECT_DOUBLE_EQ(w.get_cloudiness_factor(20.0), 1.0);
  EXPECT_DOUBLE_EQ(w.get_cloudiness_factor(10.0), 1.0);
  w.solar_radiation = 0.0;
  EXPECT_DOUBLE_EQ(w.get_cloudiness_factor(20.0), -0.35);
  EXPECT_TRUE(std::isfinite(w.get_cloudiness_factor(0.0)));
}

TEST(Weather, SolarRadiationEstimateForms) {
  // Tmax equal to Tmin: 0 by the latitude form, 0.8 by the fitted form.
  Temp_file file("flat.zeb");
  {
    std::ofstream csv(file.path.string() + ".csv");
    csv << "year,doy,tmax,tmin\n2023,150,15,15\n2023,151,25,10\n";
  }
  weather_fixture::write_zeb_from_csv(file.path.string() + ".csv", file.path, weather_fixture::Station{});
  std::filesystem::remove(file.path.string() + ".csv");
  {
    Weather_ZEB_database database(file.path.string());
    Weather w(&database, nullptr, true, false, false);
    w.set_date(2023150);
    EXPECT_DOUBLE_EQ(w.get_solar_radiation(), 0.0);
    EXPECT_EQ(w.get_solar_radiation_quality(), 52);
    w.set_date(2023151);
    const double ra = w.Solar_irradiance_day::get_extraterrestrial_radiation(151);
    const double ra30 = w.Solar_irradiance_day::get_extraterrestrial_radiation(181);
    const double b = 0.2970111;  // 0.282 φ^-0.431 at 50.8° N, φ = 0.886627 rad
    // The temperature range of 25 − 10 = 15 enters squared as 225, and the divisor is the
    // radiation outside the atmosphere 30 days later, on day 181. With equal extremes the exponent
    // is 0 and the bracket is 1 − 1, which explains the 0 on day 150.
    EXPECT_NEAR(w.get_solar_radiation(), ra * 0.75 * (1.0 - std::exp(-b * 225.0 / ra30)), 1e-5);
  }
  auto location = std::make_unique<Weather_location_parameters>();
  // A fitted value in the location is what switches to the other form, which answers 0.8 for the
  // same day with equal extremes.
  location->solar_radiation.fitted_B = 0.1f;
  Weather_ZEB_database database(file.path.string(), 1, 0, std::move(location));
  Weather w(&database, nullptr, true, false, true);
  w.set_date(2023150);
  EXPECT_NEAR(w.get_solar_radiation(), 0.8, 1e-7);
}

}  // namespace
}  // namespace Tollimer

namespace Tollimer {
namespace {

// Hargreaves and Penman–Monteith of our weather against an independent
// computation in Python from the same CSV, to 1e-4 relative.
TEST(Reference_ET_FAO, AgreesWithTheIndependentPythonComputation) {
  July_weather july;
  const std::string csv = std::string(TESTDATA_DIR) + "/example_july.csv";
  const test_support::Program_output run = test_support::run_program(
      {"/usr/bin/python3", std::string(TESTDATA_DIR) + "/reference_et.py", csv, "50.8", "4.35", "100", "10"});
  ASSERT_EQ(run.status, 0) << run.output;
  std::istringstream lines(run.output);
  int compared = 0;
  for (std::string line; std::getline(lines, line);) {
    int32_t date = 0;
    double hargreaves = 0, penman_monteith = 0;
    // The count of converted fields is checked, so a line in another format, such as an error
    // message, ends the test instead of being compared as zeros.
    ASSERT_EQ(std::sscanf(line.c_str(), "%d,%lf,%lf", &date, &hargreaves, &penman_monteith), 3) << line;
    july.weather->set_date(date);
    Reference_ET_FAO et(*july.weather, Reference_ET_FAO::all_methods);
    et.update();
    EXPECT_NEAR(et.get_ET_mm(Reference_ET_FAO::hargreaves), hargreaves, 1e-4 * hargreaves) << date;
    EXPECT_NEAR(et.get_ET_mm(Reference_ET_FAO::penman_monteith), penman_monteith, 1e-4 * penman_monteith) << date;
    ++compared;
  }
  // Without this count the test would pass on empty output, as the loop would not compare
  // anything.
  EXPECT_EQ(compared, 5);
}

// The hourly temperatures of a run day after day against the same curve in
// Python from the CSV's neighbouring days.
TEST(Weather_hours, HourlyTemperaturesAgreeWithThePythonComputation) {
  July_weather july;
  const test_support::Program_output run =
      test_support::run_program({"/usr/bin/python3", std::string(TESTDATA_DIR) + "/reference_et.py", "--hourly",
                                 std::string(TESTDATA_DIR) + "/example_july.csv"});
  ASSERT_EQ(run.status, 0) << run.output;
  // The first day is set before the loop so that the hours are taken from a run that moves from
  // day to day, and not from a single day loaded on its own.
  july.weather->set_date(2023184);
  std::istringstream lines(run.output);
  int days = 0;
  for (std::string line; std::getline(lines, line); ++days) {
    std::istringstream fields(line);
    std::string field;
    std::getline(fields, field, ',');
    july.weather->set_date(std::stoi(field));
    const Weather_hours &hours = *july.weather->get_weather_hours();
    for (int e = 0; e < 24; ++e) {
      ASSERT_TRUE(std::getline(fields, field, ','));
      const double expected = std::stod(field);
      // The small absolute part is needed for temperatures near 0 °C, where a purely relative
      // tolerance would shrink to nothing.
      EXPECT_NEAR(hours.get_hourly_temperature(e), expected, 1e-4 * std::fabs(expected) + 1e-6) << line << " " << e;
    }
  }
  EXPECT_EQ(days, 6);
}

TEST(Reference_ET_FAO, MethodsAndTheirQualities) {
  July_weather july(false);
  Weather &w = *july.weather;
  w.set_date(2023187);
  {
    // Either humidity source keeps Penman–Monteith valid: here the full-day
    // deficit, once derived.
    int32_t deficit_quality = 0;
    // This read is not a check of the deficit but a preparation: it must be derived while the
    // humidity is still valid, because the next step marks the maximum humidity as missing. The
    // evapotranspiration then takes its code from the deficit; a deficit of code 1 would give 4 +
    // 1 · 8 = 12.
    w.get_vapor_pressure_deficit_fullday(deficit_quality);
    ASSERT_TRUE(wq::is_valid(deficit_quality));
    w.relative_humidity_max.quality = wq::missing;
    Reference_ET_FAO et(w, Reference_ET_FAO::penman_monteith);
    et.update();
    EXPECT_EQ(et.get_quality(2), wq::derived(wq::estimated, deficit_quality));
    EXPECT_GT(et.get_ET_mm(2), 0.0);
    // Only Penman–Monteith was asked for.
    EXPECT_EQ(et.get_quality(4), wq::undetermined);
  }
  {
    // No location parameters: adjusted Hargreaves stays 0, not valid.
    Reference_ET_FAO et(w, Reference_ET_FAO::all_methods);
    et.update();
    EXPECT_GT(et.get_ET_mm(4), 0.0);
    EXPECT_EQ(et.get_quality(4), 4);
    EXPECT_DOUBLE_EQ(et.get_ET_mm(3), 0.0);
    EXPECT_EQ(et.get_quality(3), wq::not_valid);
    EXPECT_DOUBLE_EQ(et.get_ET_m(4), et.get_ET_mm(4) * 0.001);
  }
  // Equal extremes give a Hargreaves value of 0; a location adjusts it.
  auto location = std::make_unique<Weather_location_parameters>();
  location->hargreaves_slope = 1.5f;
  location->hargreaves_intercept = 0.25f;
  // Opening replaces both the database and the weather, so the reference w from above must not be
  // used any more; the new weather gets a name of its own.
  july.open(false, std::move(location));
  Weather &adjusted = *july.weather;
  adjusted.set_date(2023187);
  Reference_ET_FAO et(adjusted, Reference_ET_FAO::all_methods);
  et.update();
  EXPECT_NEAR(et.get_ET_mm(3), et.get_ET_mm(4) * 1.5 + 0.25, 1e-9);
  // The minimum is set on the parameter itself and the date is not set again, as that would load
  // the day's own value. The following update works from the changed minimum, and a temperature
  // range of 0 makes the Hargreaves value 0.
  adjusted.air_temperature_min.value = adjusted.air_temperature_max.value;
  et.update();
  EXPECT_DOUBLE_EQ(et.get_ET_mm(4), 0.0);
}

TEST(Wind, WindAtTwoMetresIsNotConverted) {
  Wind two(2.0);
  EXPECT_DOUBLE_EQ(two.wind_speed_at_2m(3.0), 3.0);
  Wind ten(10.0);
  EXPECT_NEAR(ten.wind_speed_at_2m(2.78), 2.078, 0.002);  // FAO-56 example 18
  // Calm air: resistance 1e-6 with quality 2; the smooth surface assumes 3 m/s.
  EXPECT_DOUBLE_EQ(two.crop_height_resistance(0.0, 0.12), 1e-6);
  EXPECT_EQ(two.quality, 2);
  two.update(0.0);
  EXPECT_EQ(two.quality, 4);
  EXPECT_NEAR(two.get_aerodynamic_resistance(),
              std::log(2.001 / 0.001) * std::log(2.0002 / 0.0002) / (3.0 * 0.41 * 0.41), 1e-9);
  // Grass: ra ≈ 208 / u2 (s/m), FAO-56 equation 4, for the speed at 2 m
  // whatever height the anemometer stands at.
  EXPECT_NEAR(two.crop_height_resistance(2.0, 0.12), 208.0 / 2.0, 0.5);
  // The speed passed in is already the one at 2 m. An instrument height of 10 m must therefore not
  // convert it a second time, and both objects give the same resistance.
  EXPECT_DOUBLE_EQ(ten.crop_height_resistance(2.0, 0.12), two.crop_height_resistance(2.0, 0.12));
}

TEST(Reference_ET_FAO, PriestleyTaylorCoefficientFloorAndChoice) {
  July_weather july;
  Weather &w = *july.weather;
  w.set_date(2023187);
  Verdano_ET et(w, Reference_ET_FAO::penman_monteith, 1.26);
  et.update();
  // The argument selects the coefficient: 0.8 keeps the 1.26 given to the constructor, while 2.0
  // uses 1.52, a result about 1.206 times as large. These calls work from the net radiation, slope
  // and constants left by update, so update has to come first.
  const double base = et.calc_priestley_taylor(0.8);
  EXPECT_NEAR(et.calc_priestley_taylor(2.0) / base, 1.52 / 1.26, 1e-12);
  EXPECT_NEAR(base, (et.net_radiation * et.slope * 1.26 / (et.slope + et.psychrometric_constant) / et.latent_heat),
              1e-12);
  EXPECT_EQ(et.get_quality(1), 4);
  // Negative net radiation would make the result negative; it is raised to the floor of 0.05 mm
  // instead.
  et.net_radiation = -1.0;
  EXPECT_DOUBLE_EQ(et.calc_priestley_taylor(1.0), 0.05);
  EXPECT_STREQ(et.get_label(), "et");
}

}  // namespace
}  // namespace Tollimer

namespace Tollimer {
namespace {

// A season whose days hold different sets of humidity elements (none, the
// humidity extremes, the dew points, their average, the deficit, estimated
// codes), read through the whole parameter network day by day. The digest
// pins every value and code the weather model gave for it.
uint64_t season_digest(bool with_location, bool measured_override) {
  weather_test::Temp_file file("season.zeb");
  {
    std::ofstream csv(file.path.string() + ".csv");
    csv << "year,doy,tmax,tmin,srad,precip_mm,rhmax,rhmin,wind_m_s,tdew_max,tdew_min,tdew_avg,vpd,quality\n";
    for (int doy = 60; doy <= 300; ++doy) {
      const double wave = std::sin(2 * M_PI * (doy - 110) / 365.0);
      // As 7 and 9 have no common factor, nine days in a row meet all nine kinds. Day 60 has 420 %
      // 9 = 6, with a minimum and an average dew point but no radiation; day 61 has 427 % 9 = 4,
      // with the maximum humidity alone.
      const int kind = (doy * 7) % 9;
      csv << 2011 << ',' << doy << ',';
      if (kind != 8) csv << 19 + 9 * wave + (doy % 5) * 0.3;
      csv << ',' << 7 + 6 * wave + (doy % 3) * 0.4 << ',';
      if (kind % 3 != 0) csv << 11 + 9 * wave;
      csv << ',' << (doy % 4 == 0 ? 6.5 : 0.0) << ',';
      if (kind == 1 || kind == 4) csv << 88 + doy % 10;
      csv << ',';
      if (kind == 1 || kind == 5) csv << 38 + doy % 13;
      csv << ',';
      if (kind != 2) csv << 1.5 + (doy % 6) * 0.4;
      csv << ',';
      if (kind == 3) csv << 9 + 5 * wave;
      csv << ',';
      if (kind == 3 || kind == 6) csv << 4 + 4 * wave;
      csv << ',';
      if (kind == 7 || kind == 6) csv << 6 + 4 * wave;
      csv << ',';
      if (kind == 5 || kind == 0) csv << 0.9 + (doy % 7) * 0.1;
      csv << ',' << (doy % 11 == 0 ? 4 : 0) << '\n';
    }
  }
  weather_fixture::write_zeb_from_csv(file.path.string() + ".csv", file.path, weather_fixture::Station{});
  std::filesystem::remove(file.path.string() + ".csv");
  auto location = with_location ? std::make_unique<Weather_location_parameters>(true) : nullptr;
  Weather_ZEB_database database(file.path.string(), 1, 0, std::move(location));
  Weather w(&database, nullptr, true, true, measured_override);
  uint64_t digest = 14695981039346656037ull;
  const auto add = [&digest](double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // The bytes are taken by shifting, lowest first, so the digest does not depend on the byte
    // order of the machine.
    for (int i = 0; i < 8; ++i) digest = (digest ^ ((bits >> (8 * i)) & 0xFF)) * 1099511628211ull;
  };
  // The loop starts two days before the first stored day and ends two days after the last, so the
  // digest also covers days on which everything is missing.
  for (int doy = 58; doy <= 302; ++doy) {
    w.set_date(2011000 + doy);
    // The getters can derive what is lacking, so their order is part of the result. The codes are
    // collected here and added after all the values.
    int32_t q[8] = {};
    add(w.get_air_temperature_max());
    add(w.get_air_temperature_min());
    add(w.get_solar_radiation());
    add(w.get_precipitation_m());
    add(w.get_wind_speed_m_per_day());
    add(w.get_dew_point_temperature_max(q[0]));
    add(w.get_dew_point_temperature_min(q[1]));
    add(w.get_relative_humidity_max(q[2]));
    add(w.get_relative_humidity_min(q[3]));
    add(w.get_vapor_pressure_max(q[4]));
    add(w.get_vapor_pressure_min(q[5]));
    add(w.get_vapor_pressure_deficit_max(q[6]));
    add(w.get_vapor_pressure_deficit_fullday(q[7]));
    add(w.get_vapor_pressure_actual());
    add(w.get_vapor_pressure_deficit_daytime());
    add(w.get_atmospheric_pressure());
    add(w.get_weather_hours()->get_hourly_temperature(6));
    add(w.get_weather_hours()->get_hourly_temperature(15));
    for (const int32_t code : q) add(code);
    for (const int32_t code :
         {w.get_air_temperature_max_quality(), w.get_air_temperature_min_quality(), w.get_solar_radiation_quality(),
          w.get_wind_speed_quality(), w.get_dew_point_temperature_avg_quality(),
          w.get_vapor_pressure_deficit_fullday_quality()})
      add(code);
  }
  return digest;
}

TEST(Weather, EveryValueAndCodeOfASeasonStaysAsItWas) {
  EXPECT_EQ(season_digest(false, false), 16923963934596486082u);
  EXPECT_EQ(season_digest(true, false), 17954414640256909351u);
  EXPECT_EQ(season_digest(true, true), 4046120866045175144u);
}

}  // namespace
}  // namespace Tollimer

namespace Tollimer {
namespace {

// Days with and without humidity elements, with missing or estimated
// temperatures and minima above maxima, so that the network meets many
// states of codes, dry and not.
void write_mixed_days(const std::filesystem::path &zeb) {
  const std::string csv_path = zeb.string() + ".csv";
  {
    std::ofstream csv(csv_path);
    csv << "year,doy,tmax,tmin,srad,rhmax,rhmin,tdew_max,tdew_min,tdew_avg,vpd,quality\n";
    for (int doy = 1; doy <= 365; ++doy) {
      const double wave = std::sin(2 * M_PI * (doy - 110) / 365.0);
      // As 5 and 13 have no common factor, 13 days in a row meet every kind. Kinds 1 and 2 lack
      // one extreme and kinds 4 and 5 are marked estimated. Kinds 9 to 12 carry humidity elements
      // in different mixtures, and the others have none.
      const int kind = (doy * 5) % 13;
      const bool humid = kind >= 9;
      csv << 2013 << ',' << doy << ',';
      if (kind != 1) csv << 18 + 9 * wave;
      csv << ',';
      // The maximum temperature is at most 18 + 9 = 27, so a minimum of 30 lies above it on every
      // day of kind 3, whatever the season.
      if (kind != 2) csv << (kind == 3 ? 30.0 : 6 + 6 * wave);
      csv << ",12,";
      if (humid && kind != 12) csv << 90;
      csv << ',';
      if (kind == 9 || kind == 10) csv << 40;
      csv << ',';
      if (kind == 11) csv << 8 + 4 * wave;
      csv << ',';
      if (kind == 11 || kind == 12) csv << 3 + 3 * wave;
      csv << ',';
      if (kind == 12) csv << 5 + 3 * wave;
      csv << ',';
      if (kind == 10) csv << 1.1;
      csv << ',' << (kind == 4 || kind == 5 ? 4 : 0) << '\n';
    }
  }
  weather_fixture::write_zeb_from_csv(csv_path, zeb, weather_fixture::Station{});
  std::filesystem::remove(csv_path);
}

// Kind 0 gives no location, kind 1 a location without a place, and kind 2 one with a place and
// aridity factors. The caller owns the result and passes it on to one database, so two databases
// need two calls.
std::unique_ptr<Weather_location_parameters> location_of(int kind) {
  if (kind == 0) return nullptr;
  auto location = std::make_unique<Weather_location_parameters>(kind == 2);
  if (kind == 2) location->seasonal_aridity_factors.fill(0.05f);  // the deficit can be estimated
  return location;
}

TEST(Weather_base, ADaysShortcutGivesWhatTheNetworkGives) {
  Temp_file file("mixed.zeb");
  write_mixed_days(file.path);
  for (int location = 0; location <= 2; ++location)
    for (const bool measured_override : {false, true}) {
      SCOPED_TRACE(testing::Message() << "location " << location << ", measured override " << measured_override);
      Weather_ZEB_database reused_database(file.path.string(), 1, 0, location_of(location));
      Weather_ZEB_database run_database(file.path.string(), 1, 0, location_of(location));
      Weather reused(&reused_database, nullptr, true, true, measured_override);
      Weather run(&run_database, nullptr, true, true, measured_override);
      // The shortcuts are turned off before the first date is set, so this weather works through
      // the network on each day and serves as the reference. Each of the two has a database of its
      // own, because values written back by one would otherwise be found by the other.
      run.network_shortcuts = false;
      const auto parameters_of = [](Weather &w) {
        return std::array<Weather_parameter *, 12>{
            &w.vapor_pressure_deficit_max, &w.vapor_pressure_max,    &w.vapor_pressure_min,
            &w.air_temperature_max,        &w.air_temperature_min,   &w.dew_point_temperature_max,
            &w.dew_point_temperature_avg,  &w.relative_humidity_max, &w.relative_humidity_min,
            &w.dew_point_temperature_min,  &w.vapor_pressure_actual, &w.vapor_pressure_deficit_fullday};
      };
      for (int pass = 0; pass < 2; ++pass)  // the second year meets every state again
        for (int doy = 1; doy <= 366; ++doy) {
          // After day 365 the date goes to the first day of 2014, for which the file has nothing,
          // and the second pass then jumps back to the start of 2013. The step also leaves the
          // last day, so that its values are written back.
          const int32_t date = doy <= 365 ? 2013000 + doy : 2014001;
          for (Weather *w : {&reused, &run}) {
            w->set_date(date);
            // Some days are read as the calibrator reads them, others whole.
            if (doy % 4 == 0) {
              int32_t quality = 0;
              w->get_vapor_pressure_deficit_max(quality);
              w->get_vapor_pressure_actual();
              w->get_dew_point_temperature_min(quality);
            }
            w->get_weather_hours()->get_hourly_temperature(14);
          }
          const auto mine = parameters_of(reused), theirs = parameters_of(run);
          for (size_t i = 0; i < mine.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "day " << date << ", parameter " << i);
            // Bits are compared so that a NaN equals itself and −0 differs from 0. The changed
            // flag is compared too, as a difference there could stay hidden on this day and show
            // on a later set.
            EXPECT_EQ(std::bit_cast<uint64_t>(mine[i]->value), std::bit_cast<uint64_t>(theirs[i]->value));
            EXPECT_EQ(mine[i]->quality, theirs[i]->quality);
            EXPECT_EQ(mine[i]->changed, theirs[i]->changed);
          }
          ASSERT_EQ(reused.humidity_estimators.size(), run.humidity_estimators.size());
          for (size_t i = 0; i < reused.humidity_estimators.size(); ++i) {
            std::vector<float> mine_steps(24), their_steps(24);
            reused.humidity_estimators[i]->estimator->fill(mine_steps);
            run.humidity_estimators[i]->estimator->fill(their_steps);
            EXPECT_EQ(mine_steps, their_steps);
          }
          ASSERT_EQ(reused_database.get_held_count(), run_database.get_held_count());
        }
      // The values held for the whole year are compared once both passes are over. This catches a
      // difference in what was written back on leaving a day, which the parameters of the current
      // day no longer show.
      for (int doy = 1; doy <= 365; ++doy)
        for (const auto element :
             {Weather_ZEB_database::Element::air_temperature_max, Weather_ZEB_database::Element::relative_humidity_max,
              Weather_ZEB_database::Element::relative_humidity_min,
              Weather_ZEB_database::Element::dew_point_temperature_max,
              Weather_ZEB_database::Element::dew_point_temperature_min}) {
          int32_t mine = 0, theirs = 0;
          EXPECT_EQ(std::bit_cast<uint64_t>(reused_database.get(element, mine, 2013000 + doy)),
                    std::bit_cast<uint64_t>(run_database.get(element, theirs, 2013000 + doy)));
          EXPECT_EQ(mine, theirs);
        }
    }
}

}  // namespace
}  // namespace Tollimer
