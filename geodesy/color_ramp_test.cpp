/*
 * Checks the colours of falling, rising, single-entry and empty ramps against values worked out by
 * hand.
 */
#include "geodesy/color_ramp.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t rgb(uint32_t red, uint32_t green, uint32_t blue) { return red | green << 8 | blue << 16; }

TEST(Color_ramp_2points, EightStepsStopShortOfTheEndColour) {
  const ORVEX::Color_ramp_2points ramp(8, rgb(204, 255, 204), rgb(0, 153, 0));
  const ORVEX::Color_ramp &interface = ramp;
  ASSERT_EQ(interface.get_count(), 8);
  // Red moves by (0 - 204) / 8 = -25.5 and green by (153 - 255) / 8 = -12.75; fractions are
  // dropped, so entry 1 is 178 and 242.
  const uint32_t expected[8] = {
      rgb(204, 255, 204), rgb(178, 242, 178), rgb(153, 229, 153), rgb(127, 216, 127),
      rgb(102, 204, 102), rgb(76, 191, 76),   rgb(51, 178, 51),   rgb(25, 165, 25),
  };
  for (uint16_t i = 0; i < 8; ++i) EXPECT_EQ(interface.get_color(i), expected[i]) << i;
  EXPECT_EQ(interface.get_color(8), expected[7]);
  // The largest index a uint16_t can hold still gives the last entry.
  EXPECT_EQ(interface.get_color(65535), expected[7]);
}

TEST(Color_ramp_2points, RisingChannelsAndClearedTopByte) {
  // The steps are +50 for red, 0 for green and -50 for blue. The expected colours have a zero top
  // byte although both inputs set it.
  const ORVEX::Color_ramp_2points ramp(4, 0xFF000000u | rgb(0, 100, 255), 0xFF000000u | rgb(200, 100, 55));
  EXPECT_EQ(ramp.get_color(0), rgb(0, 100, 255));
  EXPECT_EQ(ramp.get_color(1), rgb(50, 100, 205));
  EXPECT_EQ(ramp.get_color(3), rgb(150, 100, 105));
}

TEST(Color_ramp_2points, SingleEntryAndEmptyRampGiveTheStartColour) {
  const ORVEX::Color_ramp_2points one(1, rgb(10, 20, 30), rgb(200, 200, 200));
  EXPECT_EQ(one.get_count(), 1);
  for (const uint16_t index : {0, 1, 7}) EXPECT_EQ(one.get_color(index), rgb(10, 20, 30));
  const ORVEX::Color_ramp_2points none(0, rgb(10, 20, 30), rgb(200, 200, 200));
  EXPECT_EQ(none.get_count(), 0);
  EXPECT_EQ(none.get_color(0), rgb(10, 20, 30));
}

}  // namespace
