#include "convert/tabular/tabular_text_target.h"

#include <gtest/gtest.h>

#include <string>

#include "convert/tabular/tdf_convertor_test_support.h"
#include "platform/os/testdata/temporary_folder.h"

namespace ZEB {
namespace {

// Detail lines of fields and lines composed elsewhere keep their order and
// bytes, also over the many blocks of a long file; carriage control starts
// only the detail lines of fields with a blank.
TEST(Tabular_text_target, WritesTheLinesInTheirOrderAndForm) {
  struct Case {
    std::string carriage_control;
    int lines;
  };
  for (const Case &c : {Case{"native", 3}, Case{"ASA", 3}, Case{"native", 20000}}) {
    SCOPED_TRACE(c.carriage_control + " " + std::to_string(c.lines));
    const test_support::Temporary_folder folder;
    ORVEX::Table_definition format;
    format.carriage_control = c.carriage_control;
    format.detail_lines.separation.delimiter = ",";
    const std::string file = (folder.path() / "t.txt").string();
    std::string expected;
    {
      Tabular_text_target target(file, format);
      ASSERT_TRUE(target.is_open());
      const std::string blank = c.carriage_control == "ASA" ? " " : "";
      for (int k = 0; k < c.lines; ++k) {
        EXPECT_TRUE(target.write_detail_line({{std::to_string(k), false, true}, {"text", true, false}}));
        EXPECT_TRUE(target.write_composed_line("composed " + std::to_string(k)));
        expected += blank + std::to_string(k) + ",text\ncomposed " + std::to_string(k) + "\n";
      }
      EXPECT_TRUE(target.commit());
    }
    EXPECT_EQ(tdf_test::read_text(file), expected);
  }
}

}  // namespace
}  // namespace ZEB
