/*
 * Feeds the calibrator sine years with a known average, phase and amplitude and checks that
 * calibrate finds them again. Most tests pass the days straight to append_day; one goes through a
 * database written for it, and the last has no data at all. The expected values allow for the
 * method's whole-day phases and its amplitude steps of 0.1.
 */
#include "zeb/library/temperature_amplitude_and_phase_calibrator.h"

#include "zeb/library/testdata/written_database.h"
#include "zeb/library/zeb_date_time.h"
#include "zeb/library/zeb_test_support.h"

#include <cmath>
#include <iostream>
#include <sstream>

namespace {

using namespace ZEB;
using zeb_test::Temp_path;

constexpr double two_pi_per_year = 0.01721420632103996;

TEST(Temperature_amplitude_and_phase_calibrator, FitsASineYear) {
  VD::Temperature_amplitude_and_phase_calibrator calibrator(std::cerr);
  // The wave crests a quarter year after its phase, at 100 + 91.25, so day 191 is the warmest and
  // leads back to phase 100.
  for (std::uint16_t day = 1; day <= 365; ++day)
    calibrator.append_day(day, static_cast<float>(10.0 + 15.0 * std::sin((day - 100) * two_pi_per_year)));
  float average = 0, amplitude = 0;
  std::int16_t phase = 0;
  ASSERT_TRUE(calibrator.calibrate(average, phase, amplitude));
  EXPECT_NEAR(average, 10.0f, 0.05f);
  EXPECT_EQ(phase, 100);
  EXPECT_NEAR(amplitude, 15.0f, 1e-4f);
}

// Expected values from the algorithm written out in Python (float32 where
// the calibrator keeps float32).
TEST(Temperature_amplitude_and_phase_calibrator, AWarmestWeekAcrossTheNewYearTakesInLateDecember) {
  VD::Temperature_amplitude_and_phase_calibrator calibrator(std::cerr);
  for (std::uint16_t day = 1; day <= 365; ++day)
    calibrator.append_day(day, static_cast<float>(10.0 + 15.0 * std::cos((day - 1) * two_pi_per_year)));
  float average = 0, amplitude = 0;
  std::int16_t phase = 0;
  // Phases 274 and 275 both put the highest whole day on day 1; the search stops at the first.
  ASSERT_TRUE(calibrator.calibrate(average, phase, amplitude));
  // The week around 1 January (29 December to 4 January) is the warmest.
  EXPECT_EQ(phase, 274);
  // Adding 0.1 to 10 fifty times in float gives slightly more than 15.
  EXPECT_NEAR(amplitude, 15.00002f, 1e-4f);
}

TEST(Temperature_amplitude_and_phase_calibrator, TheHalfAmplitudeIsClampedToItsSteps) {
  // Amplitudes below and above the range tried, with the first and the last step as the nearest
  // ones.
  const struct {
    double amplitude;
    float reported;
  } cases[] = {{6.0, 10.0f}, {25.0, 19.90004f}};
  for (const auto &c : cases) {
    VD::Temperature_amplitude_and_phase_calibrator calibrator(std::cerr);
    for (std::uint16_t day = 1; day <= 365; ++day)
      calibrator.append_day(day, static_cast<float>(10.0 + c.amplitude * std::sin((day - 100) * two_pi_per_year)));
    float average = 0, amplitude = 0;
    std::int16_t phase = 0;
    ASSERT_TRUE(calibrator.calibrate(average, phase, amplitude));
    EXPECT_EQ(phase, 100) << c.amplitude;
    EXPECT_NEAR(amplitude, c.reported, 1e-5f) << c.amplitude;
  }
}

TEST(Temperature_amplitude_and_phase_calibrator, ReadsValidDaysOfADatabaseOnly) {
  Temp_path path("calibrator");
  {
    const Data_record_creation_layout max_layout(0x20, 0x02870001, 0x0100, UT_day, UT_year, 0);
    const Data_record_creation_layout min_layout(0x20, 0x03870001, 0x0100, UT_day, UT_year, 0);
    // The writer and its file live in this block only, so both are closed before the calibrator
    // opens the path.
    zeb_test::Written_database writing(path.c_str());
    Database_file_indexed file(writing.access(), false);
    file.initialize();
    for (double date = 2021001.0; date <= 2021365.0; date = add_days(date, 1)) {
      const std::uint16_t day = day_of_year_of(date);
      if (day % 5 == 0) continue;  // missing days must not count as 0 degrees
      const auto mean = static_cast<float>(10.0 + 15.0 * std::sin((day - 100) * two_pi_per_year));
      const Time_query_single_date query(date, UT_day, Time_query::at);
      ORVEX::Quality_clad q1(0), q2(0);
      bool created = false;
      // Offsets of +5 and -5 cancel in the daily mean, so the fit sees the plain sine.
      file.set_value(mean + 5.0f, query, 0x0100, q1, max_layout, created, false);
      file.set_value(mean - 5.0f, query, 0x0100, q2, min_layout, created, false);
    }
  }
  VD::Temperature_amplitude_and_phase_calibrator calibrator(std::cerr);
  EXPECT_TRUE(calibrator.read_weather_file(path.c_str()));
  float average = 0, amplitude = 0;
  std::int16_t phase = 0;
  ASSERT_TRUE(calibrator.calibrate(average, phase, amplitude));
  EXPECT_NEAR(average, 10.0f, 0.1f);
  // The gaps shift the warmest week. Around day 192 it lacks days 190 and 195, and the five left
  // lie closest to the crest at 191.25, which gives phase 101.
  EXPECT_NEAR(phase, 100, 1);
  EXPECT_NEAR(amplitude, 15.0f, 0.15f);
}

TEST(Temperature_amplitude_and_phase_calibrator, ReportsFailureWithoutData) {
  std::ostringstream errors;
  VD::Temperature_amplitude_and_phase_calibrator calibrator(errors);
  Temp_path path("calibrator_missing");
  calibrator.read_weather_file(path.c_str());
  // Values that no fit would give, to show that a failed calibration leaves the outputs alone.
  float average = -1, amplitude = -1;
  std::int16_t phase = -1;
  EXPECT_FALSE(calibrator.calibrate(average, phase, amplitude));
  EXPECT_EQ(errors.str(), "Unable to calculate average annual temperature. ZEB file missing or incomplete.\n");
  EXPECT_EQ(average, -1);
  EXPECT_EQ(phase, -1);
}

}  // namespace
