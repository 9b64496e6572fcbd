/*
 * Pins the variable tables of three station importers, and the units table of one of them, to
 * numbers written out here. Each table test passes its table to expect_rows, which compares order,
 * codes and abbreviations with a literal list, and then to expect_newest_units_and_ranges, which
 * compares units and limits with the newest table. Single checks on descriptions and limits
 * follow; they find a row by its fixed place, so adding or moving a row means new indexes there
 * too. The last two tests stand apart: one walks the units table, the other sizes a single
 * definition.
 */
#include "zeb/library/std_codes_station_importers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>

#include "zeb/library/std_codes.h"

using ZEB::Variable_format_0;

namespace {

// One expected row. The code alone does not identify it: VPDdaytime and VPDfullday both have
// 0x01830607 in the ICASA importer's table, so the abbreviation is needed to tell them apart.
struct Row {
  std::uint32_t code;
  const char *abbreviation;
};

// Compares by position, so two swapped rows fail even when the table holds the right set. The size
// check comes first because the loop indexes table by the length of rows. When it fails, it leaves
// this helper only, and the calling test goes on with its next line. Messages count from 1: "row
// 27" is table[26].
void expect_rows(std::span<const Variable_format_0 *const> table, std::span<const Row> rows) {
  ASSERT_EQ(table.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(table[i]->get_variable_code(), rows[i].code) << "row " << i + 1;
    EXPECT_EQ(table[i]->abbreviation, rows[i].abbreviation) << "row " << i + 1;
  }
}

// A row that the newest table holds under the same code has its units and ranges.
void expect_newest_units_and_ranges(std::span<const Variable_format_0 *const> table) {
  // The inner loop does not stop at a match, so a code that several newest rows share is compared
  // with each of them.
  for (const Variable_format_0 *row : table)
    for (const Variable_format_0 *newest : ZEB::standard_variable_definitions()) {
      // A row whose code the newest table lacks gets no comparison and passes. Descriptions are
      // left out of the comparison, since the builds word some of them differently.
      if (newest->get_variable_code() != row->get_variable_code()) continue;
      EXPECT_EQ(row->get_preferred_units_code(), newest->get_preferred_units_code()) << row->abbreviation;
      EXPECT_EQ(row->min_warning, newest->min_warning) << row->abbreviation;
      EXPECT_EQ(row->max_warning, newest->max_warning) << row->abbreviation;
      EXPECT_EQ(row->min_error, newest->min_error) << row->abbreviation;
      EXPECT_EQ(row->max_error, newest->max_error) << row->abbreviation;
    }
}

}  // namespace

TEST(station_importers_definitions, ICASA_importer_table_in_order) {
  const auto &table = ZEB::station_importers::ICASA_importer_definitions();
  // The top byte of a code tells the statistic: 02 a maximum, 03 a minimum, 01 an average, 05 a
  // total. Srad is therefore 0x05860201 here, a daily total, but 0x01860201 in the two tables
  // below.
  static const Row rows[] = {{0x00000001, "date"},
                             {0x05820001, "precip"},
                             {0x02870001, "Tmax"},
                             {0x03870001, "Tmin"},
                             {0x01870001, "Tavg"},
                             {0x00870001, "Tobs"},
                             {0x02870002, "Tdewmax"},
                             {0x03870002, "Tdewmin"},
                             {0x01870002, "Tdewavg"},
                             {0x02830001, "RHmax"},
                             {0x03830001, "RHmin"},
                             {0x01830001, "RHavg"},
                             {0x05860201, "Srad"},
                             {0x05860203, "rad_net"},
                             {0x01860209, "SradAvgHr"},
                             {0x0586020A, "sunhours"},
                             {0x01A20001, "ws"},
                             {0x01A20002, "WindDir"},
                             {0x05830003, "ETpot"},
                             {0x05830002, "ETact"},
                             {0x05830402, "ETpan"},
                             {0x05830004, "PMETref"},
                             {0x05830005, "PTETref"},
                             {0x05830006, "HarETref"},
                             {0x05830007, "EWRIETrefshort"},
                             {0x05830008, "EWRIETreftall"},
                             {0x01830607, "VPDdaytime"},
                             {0x01830607, "VPDfullday"},
                             {0x02830604, "VPD"},
                             {0x01830010, "cloud_cover"},
                             {0x05820002, "snow_fall"},
                             {0x00820003, "snow_depth"}};
  expect_rows(table, rows);
  expect_newest_units_and_ranges(table);
  EXPECT_EQ(table[10]->description, "min. relative_humidity");
  EXPECT_EQ(table[11]->description, "avg. relative_humidity");
  // Indexes 9 to 11 are RHmax, RHmin and RHavg. Their lower error limit lies just above zero, so a
  // reading of 0 % falls below it.
  for (int i = 9; i < 12; ++i) EXPECT_EQ(table[i]->min_error, 0.01f) << i;
  // Rows 27 and 28: one code, the same ranges.
  EXPECT_EQ(table[26]->max_warning, table[27]->max_warning);
  EXPECT_EQ(table[26]->max_error, table[27]->max_error);
  EXPECT_EQ(table[27]->description, "fullday vapor pressure deficit");
  EXPECT_EQ(table[31]->max_warning, 100000.0f);
}

TEST(station_importers_definitions, NCDC_importer_table_in_order) {
  const auto &table = ZEB::station_importers::NCDC_importer_definitions();
  // One row longer than the ICASA importer's list because of isoLWnetrad. The order differs too:
  // SradAvgHr and sunhours follow Srad directly, and rad_net comes after isoLWnetrad, so from
  // index 13 on the two tables' indexes do not match.
  static const Row rows[] = {{0x00000001, "date"},        {0x05820001, "precip"},         {0x02870001, "Tmax"},
                             {0x03870001, "Tmin"},        {0x01870001, "Tavg"},           {0x00870001, "Tobs"},
                             {0x02870002, "Tdewmax"},     {0x03870002, "Tdewmin"},        {0x01870002, "Tdewavg"},
                             {0x02830001, "RHmax"},       {0x03830001, "RHmin"},          {0x01830001, "RHavg"},
                             {0x01860201, "Srad"},        {0x01860209, "SradAvgHr"},      {0x0586020A, "sunhours"},
                             {0x01860202, "isoLWnetrad"}, {0x01860203, "rad_net"},        {0x01A20001, "ws"},
                             {0x01A20002, "WindDir"},     {0x05830003, "ETpot"},          {0x05830002, "ETact"},
                             {0x05830402, "ETpan"},       {0x05830004, "PMETref"},        {0x05830005, "PTETref"},
                             {0x05830006, "HarETref"},    {0x05830007, "EWRIETrefshort"}, {0x05830008, "EWRIETreftall"},
                             {0x01830601, "VPDdaytime"},  {0x01830601, "VPDfullday"},     {0x02830601, "VPD"},
                             {0x01830010, "cloud_cover"}, {0x05820002, "snow_fall"},      {0x00820003, "snow_depth"}};
  expect_rows(table, rows);
  expect_newest_units_and_ranges(table);
  EXPECT_EQ(table[10]->description, "min. relative_humidity");
  // Index 29 is VPD. A deficit of 9 passes the warning limit but not the error limit.
  EXPECT_EQ(table[29]->max_warning, 8.0f);
  EXPECT_EQ(table[29]->max_error, 10.0f);
  // Index 27 is VPDdaytime. The literal units code holds even if the newest table has no row with
  // this code, a case in which the comparison above checks nothing.
  EXPECT_EQ(table[27]->get_preferred_units_code(), 0x5803u);
}

TEST(station_importers_definitions, Ilvandra_importer_table_in_order) {
  const auto &table = ZEB::station_importers::Ilvandra_importer_definitions();
  // Without SradAvgHr and sunhours, indexes 13 and 14 of the NCDC importer's table, the later rows
  // move up by two: WindDir from 18 to 16 and VPD from 29 to 27. The single checks below use the
  // moved places.
  static const Row rows[] = {{0x00000001, "date"},          {0x05820001, "precip"},
                             {0x02870001, "Tmax"},          {0x03870001, "Tmin"},
                             {0x01870001, "Tavg"},          {0x00870001, "Tobs"},
                             {0x02870002, "Tdewmax"},       {0x03870002, "Tdewmin"},
                             {0x01870002, "Tdewavg"},       {0x02830001, "RHmax"},
                             {0x03830001, "RHmin"},         {0x01830001, "RHavg"},
                             {0x01860201, "Srad"},          {0x01860202, "isoLWnetrad"},
                             {0x01860203, "rad_net"},       {0x01A20001, "ws"},
                             {0x01A20002, "WindDir"},       {0x05830003, "ETpot"},
                             {0x05830002, "ETact"},         {0x05830402, "ETpan"},
                             {0x05830004, "PMETref"},       {0x05830005, "PTETref"},
                             {0x05830006, "HarETref"},      {0x05830007, "EWRIETrefshort"},
                             {0x05830008, "EWRIETreftall"}, {0x01830601, "VPDdaytime"},
                             {0x01830601, "VPDfullday"},    {0x02830601, "VPD"},
                             {0x01830010, "cloud_cover"},   {0x05820002, "snow_fall"},
                             {0x00820003, "snow_depth"}};
  expect_rows(table, rows);
  expect_newest_units_and_ranges(table);
  EXPECT_EQ(table[10]->description, "min. relative_humidity");
  // A relative humidity maximum of 106 % is suspicious but not wrong; so is
  // a wind direction of 360.5.
  EXPECT_LT(table[9]->max_warning, 106.0f);
  EXPECT_GT(table[9]->max_error, 106.0f);
  EXPECT_LT(table[16]->max_warning, 360.5f);
  EXPECT_GT(table[16]->max_error, 360.5f);
  EXPECT_EQ(table[27]->max_warning, 8.0f);
}

TEST(station_importers_definitions, Ilvandra_importer_units_table_has_52_rows_without_degree_days) {
  const auto units = ZEB::station_importers::Ilvandra_importer_units();
  // Must stop the test on a mismatch, because the loop uses this size to index the newest table as
  // well.
  ASSERT_EQ(units.size(), 52u);
  for (std::size_t row = 0; row < units.size(); ++row) {
    EXPECT_EQ(units[row].code, U_standard_definition_table[row].code) << row;
    // The code of the Celsius degree days, the row at which this table has to end.
    EXPECT_NE(units[row].code, 0x19000100u) << row;
  }
}

TEST(station_importers_definitions, Definition_record_body_is_description_and_25_bytes) {
  // The description "Tmax" adds its 4 characters to the 25 fixed bytes, which gives 29.
  const Variable_format_0 Tmax_alone(0x02870001, 0x0100, -50, 50, -100, 100, "Tmax", "Tmax");
  EXPECT_EQ(Tmax_alone.compute_variable_format_size(), 29u);
}
