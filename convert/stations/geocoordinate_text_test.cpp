/*
 * Tests the coordinate reader and, in its last test, the file-name check. Both go through tables
 * of accepted and refused texts.
 */
#include "convert/stations/geocoordinate_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/stations/station_key.h"

namespace {

TEST(read_coordinate_text, ReadsDegreesMinutesSecondsAndDecimalDegrees) {
  struct Case {
    std::string text;
    std::optional<double> degrees;
  };
  // 28 + 0.533333 + 0.002778, about 28.536111 degrees.
  const double DMS = 28.0 + 32.0 / 60 + 10.0 / 3600;
  // The literals are split after \xB0 because a hexadecimal escape takes in every hexadecimal
  // digit that follows, and the degrees would swallow the minutes. "1e999" is refused without any
  // overflow: 1 is read, e counts as the letter E, and text after that letter is not allowed.
  const std::vector<Case> cases{
      {"28\xB0"
       "32'10\"S",
       -DMS},
      {"28\xC2\xB0"
       "32'10\" S",
       -DMS},
      {"28d 32' 10\" N", DMS},
      {"-28\xB0"
       "32'10\"",
       -DMS},
      {"31.5E", 31.5},
      {"31.5 W", -31.5},
      {"  -12.25 ", -12.25},
      {"45\xB0"
       "30'",
       45.5},
      {"", std::nullopt},
      {"north", std::nullopt},
      {"12\xB0"
       "75'",
       std::nullopt},
      {"12\xB0"
       "30'10\"5",
       std::nullopt},
      {"1e999", std::nullopt},
      {"N 12", std::nullopt},
  };
  for (const Case &c : cases) {
    const std::optional<double> read = ZEB::read_coordinate_text(c.text);
    // An assertion, since a value that is read but not expected would make the comparison below
    // dereference an empty optional.
    ASSERT_EQ(read.has_value(), c.degrees.has_value()) << c.text;
    if (read) {
      EXPECT_NEAR(*read, *c.degrees, 1e-9) << c.text;
    }
  }
}

TEST(is_plain_file_name, AcceptsOnlyOneComponentWithoutControlsOrTrailingBlank) {
  struct Case {
    const char *name;
    bool plain;
  };
  // Two dots are refused anywhere, so "a..b" fails although it could not lead to another folder.
  for (const Case &c : std::vector<Case>{{"012345", true},
                                         {"Empangeni 7", true},
                                         {"", false},
                                         {".", false},
                                         {"..", false},
                                         {"a..b", false},
                                         {"../x", false},
                                         {"a/b", false},
                                         {"a\\b", false},
                                         {"name ", false},
                                         {"name\r", false},
                                         {"tab\there", false}})
    EXPECT_EQ(ZEB::is_plain_file_name(c.name), c.plain) << '"' << c.name << '"';
}

}  // namespace
