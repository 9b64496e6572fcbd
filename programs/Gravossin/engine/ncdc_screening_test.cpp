// The value screening of the NCDC importer's build takes its definitions
// from that build's own table.

#include <gtest/gtest.h>

#include <algorithm>

#include "convert/stations/weather_validator.h"
#include "zeb/library/std_codes_station_importers.h"

TEST(NCDC_importer_screening, EveryScreenedVariableIsARowOfTheImportersTable) {
  const auto &rows = ZEB::station_importers::NCDC_importer_definitions();
  const auto &table = Weather_validator::station_importers_profile().table;
  ASSERT_EQ(table.size(), 26u);
  for (const Weather_validator::Entry &entry : table)
    EXPECT_NE(std::find(rows.begin(), rows.end(), &entry.definition), rows.end()) << entry.definition.abbreviation;
  // Solar radiation as the day's average, and the build's deficit codes.
  const Weather_validator validator(Weather_validator::station_importers_profile());
  for (const std::uint32_t code : {0x01860201u, 0x01830601u, 0x02830601u})
    EXPECT_NE(validator.find_definition(code), nullptr) << std::hex << code;
  for (const std::uint32_t code : {0x05860201u, 0x01830607u, 0x02830604u})
    EXPECT_EQ(validator.find_definition(code), nullptr) << std::hex << code;
}
