#include "zeb/library/std_codes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A build's differences: an absent row goes only with its exact code, a
// description and a code change every row of their abbreviation, and every
// other field stays the newest row's.
TEST(standard_variable_definitions_differing, AppliesEachKindOfDifferenceToItsRowsOnly) {
  const ZEB::Standard_row absent[] = {{"Srad", 0x05860201}, {"Tmax", 0x01870001}};
  const ZEB::Standard_row_description reworded[] = {{"rad_net", "net radiation of the build"}};
  const ZEB::Standard_row recoded[] = {{"VPD", 0x02830601}};
  const std::vector<ZEB::Variable_format_0> rows =
      ZEB::standard_variable_definitions_differing({absent, reworded, recoded});
  const auto &newest = ZEB::standard_variable_definitions();
  // The solar radiation sum goes; "Tmax" has no row of that code and stays.
  ASSERT_EQ(rows.size(), newest.size() - 1);
  std::size_t kept = 0;
  for (const ZEB::Variable_format_0 *row : newest) {
    if (row->abbreviation == "Srad" && row->is_variable(0x05860201)) continue;
    const ZEB::Variable_format_0 &own = rows[kept++];
    EXPECT_EQ(own.abbreviation, row->abbreviation);
    EXPECT_EQ(own.description, row->abbreviation == "rad_net" ? "net radiation of the build" : row->description);
    EXPECT_EQ(own.get_variable_code(), row->abbreviation == "VPD" ? 0x02830601u : row->get_variable_code());
    EXPECT_EQ(own.get_preferred_units_code(), row->get_preferred_units_code());
    EXPECT_EQ(own.min_warning, row->min_warning);
    EXPECT_EQ(own.max_error, row->max_error);
  }
  // Nothing asked, the newest table itself.
  EXPECT_EQ(ZEB::standard_variable_definitions_differing({}).size(), newest.size());
}

}  // namespace
