/*
 * Checks that a weather database name takes its name from the given text, or "noname" without one,
 * and its extension, caption and filter from the class.
 */
#include "programs/Bellitrop/engine/zeb_file_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ZEB_File_name, IsOfTheDatabaseKindAndNamedNonameWithoutAName) {
  struct Case {
    std::string given;
    const wchar_t *name;
  } cases[] = {{"noname", L"noname"}, {"station", L"station"}, {"/data/valley_plot", L"valley_plot"}};
  // The folder part is dropped: "/data/valley_plot" gives "valley_plot", and none of the given
  // names carries the extension.
  for (const Case &c : cases) {
    const ZEB::ZEB_File_name name(c.given);
    EXPECT_EQ(name.get_name(), c.name) << c.given;
    EXPECT_EQ(name.get_extension(), L"ZEB") << c.given;
  }
  const ZEB::ZEB_File_name unnamed;
  EXPECT_EQ(unnamed.get_name(), L"noname");
  std::string text;
  EXPECT_EQ(unnamed.get_default_extension(text), "ZEB");
  EXPECT_EQ(unnamed.get_default_caption(text), "Database");
  const auto *type = dynamic_cast<const ORVEX::OS::File_type_description *>(unnamed.get_file_types().get_at(0));
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->filter, L"*.ZEB");
}

}  // namespace
