/*
 * Checks how a Location_parameters record passes to and from a sectioned key=value file under its
 * default key set, and what a new or a reset record holds. The file tests write or read through a
 * VV_File and then look either at the raw text, split by section and key, or at the members of the
 * record. station.loc supplies the input for reading; the round trip loads it, changes two
 * members, writes a copy and compares a fresh record with the changed one. The tests of defaults
 * and of labels work in memory.
 */
#include "common/weather/location_parameters.h"

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// Gives the file tests their helpers. Each TEST_F runs on a new fixture object and so has its own
// folder member, which keeps new.loc and copy.loc of different tests apart.
class Location_parameters_file : public testing::Test {
protected:
  std::string path(const char *name) const { return folder / name; }

  // The VV_File is local, so it is destroyed before the caller opens the same path with text_of()
  // or read().
  static bool write(Location_parameters &record, const std::string &file_name) {
    ORVEX::VV_File file(file_name.c_str());
    return test_support::write_document(file, record);
  }
  static bool read(Location_parameters &record, const std::string &file_name) {
    ORVEX::VV_File file(file_name.c_str());
    return file.get(record);
  }
  // Binary mode keeps any carriage return in the text, which the check for '\r' relies on. A file
  // that cannot be opened gives "".
  static std::string text_of(const std::string &file_name) {
    std::ifstream in(file_name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Matches whole lines: "slope=1" is not found in "hargreaves_slope=1" or in "slope=10". The
  // newline put in front lets the first line match; a last line without its newline does not.
  static bool has_line(const std::string &text, const std::string &line) {
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
  }
  // The key=value lines of a file by section; "" for a line that is absent.
  struct Lines {
    // Keyed by section and key together, because "slope" and "intercept" occur in more than one
    // section. A pair that is repeated keeps its last value.
    std::map<std::pair<std::string, std::string>, std::string> values;
    // A key written with nothing after its equals sign gives "" too, so "" alone does not tell an
    // absent line from an empty value.
    std::string value(const std::string &section, const std::string &key) const {
      const auto found = values.find({section, key});
      return found == values.end() ? std::string() : found->second;
    }
  };
  static Lines lines_of(const std::string &text) {
    Lines lines;
    std::istringstream in(text);
    std::string line, section;
    while (std::getline(in, line)) {
      // The size is tested first because front() and back() are undefined on the empty string that
      // a blank line gives. Other lines split at their first equals sign, so "a=b=c" gives key "a"
      // and value "b=c"; a line with neither form is skipped.
      if (line.size() > 1 && line.front() == '[' && line.back() == ']')
        section = line.substr(1, line.size() - 2);
      else if (const auto equals = line.find('='); equals != std::string::npos)
        lines.values[{section, line.substr(0, equals)}] = line.substr(equals + 1);
    }
    return lines;
  }
  static double number_of(const std::string &text) {
    // from_chars leaves the value untouched when it finds no number, so an absent key gives
    // -12345. Starting from 0 would let a missing key pass where 0 is expected.
    double value = -12345;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
  }

  test_support::Temporary_folder folder;
};

TEST_F(Location_parameters_file, NewRecordWritesItsDefaults) {
  Location_parameters record(false);
  ASSERT_TRUE(write(record, path("new.loc")));
  const std::string text = text_of(path("new.loc"));
  const Lines lines = lines_of(text);
  struct Expected {
    const char *section, *key, *value;
  };
  // These values are compared as exact text; the numbers further down are parsed, so that their
  // printed form does not matter.
  for (const Expected &e :
       {Expected{"location", "description", "-"}, Expected{"solar_radiation", "wind_speed_classification", "medium"},
        Expected{"mean_peak_rainfall", "units", "mm"}})
    EXPECT_EQ(lines.value(e.section, e.key), e.value) << e.section << " " << e.key << "\n" << text;
  struct Number {
    const char *section, *key;
    double value;
  };
  // The tolerance of 1e-6 absorbs the float rounding of values such as 0.3 and 0.03. Both ends of
  // the months, 1 and 12, are looked up to catch a range that is off by one.
  for (const Number &n :
       {Number{"solar_radiation", "fitted_B", 0.3}, Number{"solar_radiation", "Tnc", 15},
        Number{"solar_radiation", "clear_sky_transmission_coef", 0.75}, Number{"ET", "hargreaves_slope", 1},
        Number{"ET", "hargreaves_intercept", 0}, Number{"vapor_pressure_deficit", "aridity_factor", 0.03},
        Number{"vapor_pressure_deficit", "slope", 1}, Number{"vapor_pressure_deficit", "intercept", 0},
        Number{"mean_peak_rainfall", "1", 0}, Number{"mean_peak_rainfall", "12", 0},
        Number{"vapor_pressure_nighttime", "slope", 1}, Number{"vapor_pressure_nighttime", "intercept", 0},
        Number{"vapor_pressure_nighttime", "random_range_slope", 1}, Number{"relative_humidity", "min_summer_low", 0},
        Number{"relative_humidity", "min_summer_high", 100}, Number{"relative_humidity", "max_spring_fall_low", 0},
        Number{"relative_humidity", "max_spring_fall_high", 100}})
    EXPECT_NEAR(number_of(lines.value(n.section, n.key)), n.value, 1e-6) << n.section << " " << n.key << "\n" << text;
  EXPECT_EQ(lines.value("mean_peak_rainfall", "0"), "") << "rainfall index 0 is not written";
  // The whole section is left out for a new record, not written with an empty value; the round
  // trip shows it present once parameterized_from is filled.
  EXPECT_EQ(text.find("region_database"), std::string::npos) << text;
  EXPECT_EQ(text.find('\r'), std::string::npos);
}

TEST_F(Location_parameters_file, ReadsEverySectionOfAStationFile) {
  Location_parameters record(false);
  ASSERT_TRUE(read(record, TESTDATA_DIR "/station.loc"));
  EXPECT_EQ(record.description, "Station near the coast");
  EXPECT_FLOAT_EQ(record.solar_radiation.fitted_B, 0.31f);
  EXPECT_FLOAT_EQ(record.solar_radiation.Tnc, 14.5f);
  EXPECT_FLOAT_EQ(record.solar_radiation.clear_sky_transmission_coef, 0.72f);
  EXPECT_EQ(record.wind_speed_classification.get(), 6u);  // "specified"
  EXPECT_FLOAT_EQ(record.hargreaves_slope, 1.1f);
  EXPECT_FLOAT_EQ(record.hargreaves_intercept, -0.2f);
  // "slope" and "intercept" of two sections bind different members.
  EXPECT_FLOAT_EQ(record.VPD_parameters.aridity_factor, 0.04f);
  EXPECT_FLOAT_EQ(record.VPD_parameters.VPDmax_slope, 0.9f);
  EXPECT_FLOAT_EQ(record.VPD_parameters.VPDmax_intercept, 0.1f);
  EXPECT_FLOAT_EQ(record.vapor_pressure_nighttime.slope, 0.8f);
  EXPECT_FLOAT_EQ(record.vapor_pressure_nighttime.intercept, 0.05f);
  EXPECT_FLOAT_EQ(record.vapor_pressure_nighttime.random_range_slope, 1.2f);
  EXPECT_FLOAT_EQ(record.mean_peak_rainfall[1], 10.5f);
  EXPECT_FLOAT_EQ(record.mean_peak_rainfall[6], 15.0f);
  EXPECT_FLOAT_EQ(record.mean_peak_rainfall[12], 21.25f);
  EXPECT_EQ(record.mean_peak_rainfall[0], 0.0f);
  using L = Location_parameters;
  // The first index picks the daily extreme and the second the season, so the key min_summer_low
  // belongs to [minimum][summer].low.
  EXPECT_FLOAT_EQ(record.relative_humidity[L::minimum][L::summer].low, 20.0f);
  EXPECT_FLOAT_EQ(record.relative_humidity[L::minimum][L::winter].high, 70.0f);
  EXPECT_FLOAT_EQ(record.relative_humidity[L::minimum][L::spring_fall].low, 25.0f);
  EXPECT_FLOAT_EQ(record.relative_humidity[L::maximum][L::summer].low, 80.0f);
  EXPECT_FLOAT_EQ(record.relative_humidity[L::maximum][L::winter].high, 99.0f);
  EXPECT_FLOAT_EQ(record.relative_humidity[L::maximum][L::spring_fall].high, 98.0f);
  EXPECT_FLOAT_EQ(record.relative_humidity[L::maximum][0].high, 100.0f);  // season 0 has no keys
  // The region database reaches a record that had none.
  EXPECT_EQ(record.parameterized_from, "Pacific Northwest");
}

TEST_F(Location_parameters_file, WrittenValuesReadBack) {
  Location_parameters written(false);
  ASSERT_TRUE(read(written, TESTDATA_DIR "/station.loc"));
  // Changed after loading, so that the copy has to carry the record's present values and not those
  // of station.loc.
  written.mean_peak_rainfall[3] = 33.5f;
  written.wind_speed_classification.set(Wind_speed_classification_clad::very_high);
  ASSERT_TRUE(write(written, path("copy.loc")));
  const std::string text = text_of(path("copy.loc"));
  EXPECT_TRUE(has_line(text, "[region_database]")) << text;
  EXPECT_TRUE(has_line(text, "parameterized_from=Pacific Northwest")) << text;
  // This key set writes the classification as its label; reading the copy turns very_high back
  // into 5.
  EXPECT_TRUE(has_line(text, "wind_speed_classification=very_high")) << text;

  Location_parameters read_back(false);
  ASSERT_TRUE(read(read_back, path("copy.loc")));
  EXPECT_EQ(read_back.description, written.description);
  EXPECT_EQ(read_back.parameterized_from, written.parameterized_from);
  EXPECT_EQ(read_back.wind_speed_classification.get(), 5u);
  EXPECT_FLOAT_EQ(read_back.solar_radiation.Tnc, written.solar_radiation.Tnc);
  EXPECT_FLOAT_EQ(read_back.VPD_parameters.VPDmax_slope, written.VPD_parameters.VPDmax_slope);
  EXPECT_FLOAT_EQ(read_back.vapor_pressure_nighttime.slope, written.vapor_pressure_nighttime.slope);
  for (int month = 1; month <= 12; ++month)
    EXPECT_FLOAT_EQ(read_back.mean_peak_rainfall[month], written.mean_peak_rainfall[month]) << month;
  // Seasons start at 1 because season 0 has no keys and its values do not travel through the file.
  for (int extreme = 0; extreme < 2; ++extreme)
    for (int season = 1; season < 4; ++season) {
      EXPECT_FLOAT_EQ(read_back.relative_humidity[extreme][season].low, written.relative_humidity[extreme][season].low);
      EXPECT_FLOAT_EQ(read_back.relative_humidity[extreme][season].high,
                      written.relative_humidity[extreme][season].high);
    }
}

TEST_F(Location_parameters_file, ScreeningHeightNearZeroBecomesTwoMetres) {
  struct Case {
    float height;
    float expected;
  };
  // A height within a small distance of zero, on either side, is replaced by 2 m: 0.05 and -0.05
  // are, 0.2 is not.
  for (const Case c : {Case{0.0f, 2.0f}, Case{0.05f, 2.0f}, Case{-0.05f, 2.0f}, Case{0.2f, 0.2f}, Case{10.0f, 10.0f}}) {
    // The constructor argument decides whether the record has a geolocation; with false the
    // pointer is null.
    Location_parameters record(true);
    ASSERT_NE(record.geolocation, nullptr);
    // Set before the read, since it is the read that applies the correction. The 10 m case also
    // shows that loading station.loc leaves a usable height alone.
    record.geolocation->screening_height = c.height;
    // Cleared so that a presence bit found afterwards can come only from the read.
    record.geolocation->presence = 0;
    ASSERT_TRUE(read(record, TESTDATA_DIR "/station.loc"));
    EXPECT_FLOAT_EQ(record.geolocation->screening_height, c.expected) << c.height;
    // The bit must be set exactly when the height was replaced. Comparing the floats for equality
    // is sound here, because an unchanged case uses the same literal twice.
    EXPECT_EQ((record.geolocation->presence & Geolocation::screening_height_present) != 0, c.expected != c.height)
        << c.height;
  }
  Location_parameters without(false);
  EXPECT_EQ(without.geolocation, nullptr);
  // Without a geolocation the correction has nothing to work on, and the read must still succeed.
  EXPECT_TRUE(read(without, TESTDATA_DIR "/station.loc"));
}

TEST(Location_parameters, DefaultsAndReset) {
  Location_parameters record(false);
  EXPECT_EQ(record.get_primary_section_name(), "location");
  EXPECT_STREQ(record.get_type_label(), "Verdano/Nimbrel location");
  EXPECT_EQ(record.wind_speed_classification.get(), 2u);
  // Every new record has usable coefficients, not only the weather provider's.
  EXPECT_EQ(record.VPD_parameters.aridity_factor, 0.03f);
  EXPECT_EQ(record.VPD_parameters.VPDmax_slope, 1.0f);
  EXPECT_EQ(record.solar_radiation.fitted_B, 0.3f);
  EXPECT_EQ(record.solar_radiation.Tnc, 15.0f);
  EXPECT_EQ(record.solar_radiation.clear_sky_transmission_coef, 0.75f);

  // Every member changed from here on differs from both its initial and its reset value, so the
  // checks after set_defaults() can tell a reset member from one left alone.
  record.mean_peak_rainfall[4] = 7.0f;
  record.wind_speed_classification.set(Wind_speed_classification_clad::high);
  record.parameterized_from = "kept";
  record.solar_radiation = {1.0f, 2.0f, 3.0f};
  record.relative_humidity[1][2] = {5.0f, 6.0f};
  record.VPD_parameters.aridity_factor = 0.5f;
  // A reset does not restore the state of a new record. fitted_B goes to 0 and not 0.3, the
  // aridity factor to 0 and not 0.03, while the transmission coefficient returns to 0.75 and
  // humidity to the range 0 to 100. Rainfall, wind class and parameterized_from keep what they
  // hold.
  record.set_defaults();
  EXPECT_EQ(record.solar_radiation.clear_sky_transmission_coef, 0.75f);
  EXPECT_EQ(record.solar_radiation.fitted_B, 0.0f);
  EXPECT_EQ(record.relative_humidity[1][2].low, 0.0f);
  EXPECT_EQ(record.relative_humidity[1][2].high, 100.0f);
  EXPECT_EQ(record.VPD_parameters.aridity_factor, 0.0f);
  EXPECT_EQ(record.mean_peak_rainfall[4], 7.0f);
  EXPECT_EQ(record.wind_speed_classification.get(), 4u);
  EXPECT_EQ(record.parameterized_from, "kept");
}

TEST(Wind_speed_classification_clad, LabelsByValue) {
  // The position in the array is the expected value, so the order matters: "medium" is 2 and
  // "specified" is 6.
  const char *const labels[] = {"very_low", "low", "medium", "medium_high", "high", "very_high", "specified"};
  Wind_speed_classification_clad classification;
  for (uint32_t value = 0; value < 7; ++value) {
    ASSERT_TRUE(classification.set_label(labels[value]));
    EXPECT_EQ(classification.get(), value);
    // Declared inside the loop because append_label_to() adds to the string; a shared one would
    // collect the labels of earlier passes.
    std::string text;
    classification.append_label_to(text);
    EXPECT_EQ(text, labels[value]);
  }
}

}  // namespace
