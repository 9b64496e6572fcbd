#include "orvex/command/progress_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvex/units/units_convertor.h"
#include "orvex/units/units_identify.h"

namespace {

using ORVEX::Progress_parameter;
namespace element = ORVEX::layout_element;

TEST(Progress_parameter, LayoutWordsInOrder) {
  struct Case {
    std::vector<std::string> values;
    std::vector<uint8_t> elements;
    uint8_t element_set;
    bool step_only;
    std::string glyphs;
    uint8_t glyph_count;
    bool last_result;
  };
  const std::vector<Case> cases = {
      {{"count", "bar:#."}, {element::count, element::bar}, 33, false, "#.", 2, true},
      {{"throbber"}, {element::throbber}, 4, false, "|/-\\", 1, true},
      {{"bar"}, {element::bar}, 32, false, "_|", 1, true},
      {{"step"}, {}, 0, true, "", 1, true},
      {{"step", "percent"}, {element::percent}, 16, false, "", 1, true},
      {{"%", "elapsed", "remaining", "marquee"},
       {element::percent, element::elapsed, element::remaining, element::marquee},
       16 | 2 | 64 | 8,
       false,
       "",
       1,
       true},
      {{"etc"}, {}, 0, false, "", 1, false},
      {{"etc "}, {element::estimated_completion}, 128, false, "", 1, true},
      {{"ETC"}, {element::estimated_completion}, 128, false, "", 1, true},
      {{"Count"}, {}, 0, false, "", 1, false},
      {{"step", "unknown"}, {}, 0, true, "", 1, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.values));
    Progress_parameter progress;
    bool result = false;
    for (const auto &value : c.values) result = progress.take_option("--progress", value);
    EXPECT_EQ(result, c.last_result);
    EXPECT_EQ(std::vector<uint8_t>(progress.elements.begin(), progress.elements.begin() + progress.element_count),
              c.elements);
    EXPECT_EQ(progress.element_set, c.element_set);
    EXPECT_EQ(progress.step_only, c.step_only);
    EXPECT_EQ(progress.glyphs, c.glyphs);
    EXPECT_EQ(progress.glyph_count, c.glyph_count);
  }
}

TEST(Progress_parameter, NinthElementIsNotStoredPastTheArray) {
  Progress_parameter progress;
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(progress.set_layout("count"));
  EXPECT_TRUE(progress.set_layout("bar"));
  EXPECT_EQ(progress.element_count, 8);
  EXPECT_EQ(progress.elements[7], element::count);
  EXPECT_EQ(progress.element_set, element::count | element::bar);
}

TEST(Progress_parameter, FrequencyAndItsUnits) {
  Progress_parameter progress;
  EXPECT_TRUE(progress.take_option("--progress-frequency", "10"));
  EXPECT_EQ(progress.frequency, 10u);
  EXPECT_EQ(progress.frequency_units.get(), 2u);

  Progress_parameter timed;
  EXPECT_TRUE(timed.take_option("--progress-frequency", "10:second"));
  const ORVEX::Units_code second = U_identify_units_code("second");
  EXPECT_EQ(timed.frequency_units.get(), second);
  float expected = 10;
  ORVEX::units_convertor().convert(10.0f, second, expected, Progress_parameter::frequency_code);
  EXPECT_EQ(timed.frequency, static_cast<uint32_t>(expected));

  EXPECT_FALSE(progress.take_option("--progress-rate", "3"));
}

TEST(provide_progress_display, CreatesOneDisplay) {
  ORVEX::Progress_display &first = ORVEX::provide_progress_display();
  EXPECT_TRUE(ORVEX::has_progress_display());
  EXPECT_EQ(&first, &ORVEX::provide_progress_display());
}

}  // namespace
