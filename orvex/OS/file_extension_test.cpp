#include "orvex/OS/file_extension.h"

#include <gtest/gtest.h>

namespace {

using ORVEX::OS::Extension_rule;
using ORVEX::OS::has_extension;

TEST(has_extension, TakesTheLastDotOfTheLastNameInAnyLetterCaseAndEachRuleAddsItsCase) {
  const Extension_rule plain;
  const Extension_rule whole{.whole_name = true};
  const Extension_rule leading{.leading_dot_in_name = true};
  const Extension_rule dots{.leading_dot_in_name = true, .doubled_dot_in_name = true};
  const struct {
    const char *name;
    const char *extension;
    Extension_rule rule;
    bool has;
  } cases[] = {
      {"a.zeb", "zeb", plain, true},
      {"a.ZEB", "zeb", plain, true},
      {"X.Zeb", ".ZEB", plain, true},  // the dot of the extension may be given
      {"dir/b.Zeb", "zeb", plain, true},
      {"C:\\data\\b.zeb", "ZEB", plain, true},
      {"a.zeb.txt", "zeb", plain, false},  // only the last dot counts
      {"a.zeb/b", "zeb", plain, false},    // a folder's dot is no extension
      {"a.zeb\\b", "zeb", plain, false},
      {"dir.x/zeb", "zeb", plain, false},
      {"a_zeb", "zeb", plain, false},
      {"zeb", "zeb", plain, false},
      {"a.zebx", "zeb", plain, false},
      {"a.ze", "zeb", plain, false},
      {"", "zeb", plain, false},
      {"a.", "", plain, false},  // an empty extension is nobody's
      {"a", "", plain, false},
      {"a.\xC9", "\xE9", plain, false},  // only ASCII letters fold
      {".zeb", "zeb", plain, true},
      {"a..zeb", "zeb", plain, true},
      // The whole name may stand for the extension.
      {"VD_geolocation", "VD_geolocation", plain, false},
      {"dir/VD_geolocation", "VD_geolocation", whole, true},
      {"dir/vd_GEOLOCATION", "VD_geolocation", whole, true},
      {"dir/site.VD_geolocation", "VD_geolocation", whole, true},
      {"dir/VD_geolocation.txt", "VD_geolocation", whole, false},
      // A leading dot, and a doubled one, may start no extension.
      {".zeb", "zeb", leading, false},
      {"dir/.zeb", "zeb", leading, false},
      {"a.zeb", "zeb", leading, true},
      {"a..zeb", "zeb", leading, true},
      {"a..vdn", "vdn", dots, false},
      {".vdn", "vdn", dots, false},
      {"a.b.vdn", "vdn", dots, true},
  };
  for (const auto &c : cases)
    EXPECT_EQ(has_extension(c.name, c.extension, c.rule), c.has)
        << '"' << c.name << "\" \"" << c.extension << "\" " << c.rule.whole_name << c.rule.leading_dot_in_name
        << c.rule.doubled_dot_in_name;
}

}  // namespace
