/*
 * Pins the older ZEB code tables and conversions to literal numbers, so an edit that shifts them
 * fails here. The using directive brings in the legacy names, while a leading ::ZEB reaches the
 * current library, and some tests set the two side by side. Build::oldest picks the earlier of two
 * tables; a call without it takes the later one. Several tests run rows of input and expected
 * output through one loop, and one writes a record to disk and reads it back.
 */
#include "zeb/library/legacy_std_codes.h"

#include <gtest/gtest.h>

#include "orvex/format/binary_file_fstream.h"
#include "zeb/library/std_codes.h"
#include "zeb/library/zeb_test_support.h"

namespace {

using namespace legacy::ZEB;

// A derived quality is the old one shifted left two bits with the new kind in the low two:
// forecasted from 3 is 3 * 4 + 2 = 14. When the result would not be valid the input comes back
// unchanged, while 31 still fits as 31 * 4 + 3 = 127.
TEST(ZEB_quality_attribute, DerivedQualitiesKeepTheKindInTheLowBitsAndStayValid) {
  struct Case {
    std::uint8_t (*derive)(std::uint8_t);
    std::uint8_t quality, expected;
  };
  const Case cases[] = {
      {ZEB_estimated_from, 0, 1},     {ZEB_estimated_from, 1, 5},     {ZEB_estimated_from, 40, 40},  // 161 not valid
      {ZEB_calculated_from, 2, 9},    {ZEB_forecasted_from, 0, 2},    {ZEB_forecasted_from, 3, 14},
      {ZEB_generated_from, 0, 3},     {ZEB_generated_from, 130, 130}, {ZEB_generated_from, 31, 127},
      {ZEB_estimated_from, 128, 128},
  };
  for (const Case &c : cases) EXPECT_EQ(c.derive(c.quality), c.expected) << int(c.quality);
  EXPECT_EQ(ZEB_XXX_from_quality(191, 2), 191);
  std::uint8_t quality = ZEB_estimated;
  EXPECT_EQ(ZEB_invalidate(quality), 129);
  EXPECT_EQ(quality, 129);
}

TEST(ZEB_quality_attribute, ValidationStatusesMapToOutOfRangeQualities) {
  // The index is the status. Statuses 0 and 11 to 13 give 0, the same answer as 200, which lies
  // beyond the table.
  const std::uint8_t expected[14] = {0, 130, 135, 134, 136, 135, 134, 136, 132, 131, 133, 0, 0, 0};
  for (std::uint8_t status = 0; status < 14; ++status)
    EXPECT_EQ(validation_status_to_ZEB_quality_attribute(status), expected[status]) << int(status);
  EXPECT_EQ(validation_status_to_ZEB_quality_attribute(200), 0);
}

TEST(ZEB_identify_variable_code, LabelsAreComparedWithoutCaseAndEachBuildHasItsGroups) {
  struct Case {
    const char *label;
    std::uint32_t later, oldest;
  };
  // A code of 0 means no variable was found. Case is ignored but underscores count: RHavg is found
  // and rh_avg is not.
  const Case cases[] = {
      {"PRCP", 0x05820001, 0x05820001},
      {"Precip", 0x05820001, 0x05820001},
      {"rh_avg", 0, 0},
      {"Temperature(Max)", 0x02870001, 0x02870001},
      {"dew_point_temperature(min)", 0x03870002, 0x03870002},
      {"RHavg", 0x01830001, 0},
      {"wind_dir", 0x01A20002, 0},
      {"wind_velocity", 0x01A20001, 0x01A20001},
      {"SRAD", 0x01860201, 0x01860201},
      {"", 0, 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ZEB_identify_variable_code(c.label), c.later) << c.label;
    EXPECT_EQ(ZEB_identify_variable_code(c.label, Build::oldest), c.oldest) << c.label;
  }
}

TEST(ZEB_variable_abbreviation, SharedCodeGivesTheDaytimeAbbreviationAndUnknownCodesLeaveTheBuffer) {
  std::string buffer = "kept";
  EXPECT_EQ(ZEB_variable_abbreviation(0x01830601, buffer), "VPDdaytime");
  EXPECT_EQ(ZEB_variable_abbreviation(0x02830601, buffer), "VPD");
  // Set again because the two calls above overwrote it; an unknown code returns what the buffer
  // held before.
  buffer = "kept";
  EXPECT_EQ(ZEB_variable_abbreviation(0x05860201, buffer), "kept");  // the current library's solar radiation
  EXPECT_EQ(ZEB_variable_abbreviation(ZEB_STD_VC_wind_direction, buffer, Build::oldest), "kept");
  EXPECT_EQ(ZEB_variable_abbreviation(ZEB_STD_VC_wind_direction, buffer), "WindDir");
}

TEST(standard_variable_definitions, TablesDifferFromTheCurrentOneWhereTheOlderNumberingDoes) {
  EXPECT_EQ(standard_variable_definitions().size(), 26u);
  EXPECT_EQ(standard_variable_definitions(Build::oldest).size(), 24u);
  for (const ZEB_variable_format_0 *row : standard_variable_definitions(Build::oldest)) {
    // The check is by address, so it has meaning only while the tables point at the named
    // definitions and not at copies.
    EXPECT_NE(row, &ZEB_STD_VD_avg_relative_humidity);
    EXPECT_NE(row, &ZEB_STD_VD_wind_direction);
  }
  EXPECT_NE(ZEB_STD_VC_solar_radiation, ::ZEB::ZEB_STD_VC_solar_radiation_sum.get());
  EXPECT_EQ(::ZEB::ZEB_STD_VC_solar_radiation_sum.get(), 0x05860201u);
  // Error lows equal warning lows in every row.
  for (const ZEB_variable_format_0 *row : standard_variable_definitions())
    EXPECT_EQ(row->min_error, row->min_warning) << row->description;
  EXPECT_EQ(ZEB_STD_VD_max_relative_humidity.max_error, 110.0f);
  EXPECT_EQ(ZEB_STD_VD_wind_speed.get_preferred_units_code(), 0x16802000u);
}

TEST(convert_depricated_units, WholeCodesAndSixteenBitMeasuresAreReplaced) {
  struct Case {
    std::uint32_t code, expected;
  };
  // In a 16-bit code the high byte without bit 15 is the measure, and the low byte is kept: 0x2643
  // has measure 0x26, which becomes 0x20 and gives 0x2043.
  const Case cases[] = {
      {0x2305, 0x2005},         {0x0305, 0x0305},         {0x16802100, 0x16802000}, {0x29804C06, 0x28804C06},
      {0x31803200, 0x30803000}, {0x19802543, 0x19802043}, {0x2643, 0x2043},         {0x2943, 0x2843},
      {0x4A06, 0x4C06},         {0x4B00, 0x4C00},         {0xA643, 0x2043},  // bit 15 is not part of the measure
      {0x2243, 0x2243},         {0x26FF, 0x20FF},         {0x27FF, 0x27FF},         {0x12345678, 0x12345678},
  };
  for (const Case &c : cases) EXPECT_EQ(convert_depricated_units(c.code), c.expected) << std::hex << c.code;
}

TEST(current_units_code, RenumberedComponentsTranslateBothWaysWithThePerMark) {
  struct Case {
    std::uint32_t older, current;
  };
  // The per mark, 0x80 in the upper half, is set aside and put back: 0x0084 is 0x04 with the mark,
  // 0x04 becomes 0x14, and the result is 0x0094. The mapping has to stay one to one, as each row
  // is also checked in reverse.
  const Case cases[] = {
      {0x0001, 0x0004}, {0x0004, 0x0014},         {0x0010, 0x0020},         {0x1010, 0x1040},
      {0x2043, 0x2043}, {0x10902043, 0x10C02043}, {0x00042000, 0x00142000}, {0x00842000, 0x00942000},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(current_units_code(c.older), c.current) << std::hex << c.older;
    EXPECT_EQ(older_units_code(c.current), c.older) << std::hex << c.current;
  }
}

TEST(compare_timestep_units, OrderIsFinestFirstAndUnknownCodesTakeTheFirstPlace) {
  // Rank does not follow the numeric value: 0x1900 is the larger number yet sorts first.
  EXPECT_EQ(compare_timestep_units(0x1900, 0x1100), -1);  // day before week
  EXPECT_EQ(compare_timestep_units(0x1100, 0x1900), 1);
  EXPECT_EQ(compare_timestep_units(0x1800, 0x1800), 0);
  EXPECT_EQ(compare_timestep_units(0x7777, 0x8888), 0);
  EXPECT_EQ(compare_timestep_units(0x7777, 0), 0);
  EXPECT_EQ(compare_timestep_units(0x1A03, 0x1A02), 1);
}

TEST(ZEB_variable_definition_format_0_record, BodyIsTheCurrentRecordsAndReadsBackWithADescriptionLimit) {
  ZEB_variable_definition_format_0_record empty;
  EXPECT_EQ(empty.get_code(), 0x60);
  EXPECT_EQ(empty.definition.get_variable_code(), 0u);
  EXPECT_EQ(empty.definition.get_preferred_units_code(), 0xFFFFFFFFu);
  // The limits arrive as warning low, warning high, error low, error high, so -1 is min_error.
  ZEB_variable_definition_format_0_record given(0x05820001, ::ZEB::Units_definition(), 0, 10, -1, 20, "abc", "a");
  EXPECT_EQ(given.compute_record_body_size(), 28u);
  EXPECT_EQ(given.definition.get_preferred_units_code(), 0xFFFFFFFFu);
  EXPECT_EQ(given.definition.min_error, -1.0f);

  zeb_test::Temp_path path("definition.bin");
  ZEB_variable_definition_format_0_record long_one(ZEB_STD_VD_precipitation);
  long_one.definition.description.assign(1500, 'd');
  {
    // The inner block closes the writer before the same path is opened for reading.
    ORVEX::Binary_file_fstream file(path.str(), false, ORVEX::binary_mode_read_write);
    long_one.write(file, true);
    file.close();
  }
  ORVEX::Binary_file_fstream file(path.str(), false, ORVEX::binary_mode_read);
  ASSERT_TRUE(file.seek(0));
  ZEB_variable_definition_format_0_record read;
  read.read(file, true);
  ASSERT_TRUE(read.in_memory());
  EXPECT_EQ(read.definition.description.size(), 1000u);
  EXPECT_EQ(read.definition.get_variable_code(), 0x05820001u);
  EXPECT_EQ(read.definition.get_preferred_units_code(), 0x2043u);
}

TEST(ZEB_units_definition_format_0_record, BodySizeIsCodeAndBothTexts) {
  ZEB_units_definition_format_0_record record(0x2043, "millimeter", "mm");
  EXPECT_EQ(record.get_code(), 0x64);
  // Each text counts its terminating zero: 10 + 1 for millimeter and 2 + 1 for mm, after 4 bytes
  // of code.
  EXPECT_EQ(record.compute_record_body_size(), 4u + 11 + 3);
  const std::optional<::ZEB::Units_definition> composed = compose_units_definition(0x2043);
  ASSERT_TRUE(composed);
  EXPECT_FALSE(composed->description.empty());
  EXPECT_EQ(ZEB_units_definition_format_0_record(*composed).definition.description, composed->description);
}

}  // namespace
