#include "orvex/OS/directory_entry_name_console.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ORVEX::OS {
namespace {

TEST(Directory_entry_name_console, TypeOfAWideNameFollowsTheParentPathText) {
  struct Case {
    const char *parent;
    Entry_type given;
    Entry_type expected;
    const wchar_t *full;
  };
  for (const Case &c : {Case{"C:\\data\\", 0, entry_type_directory, L"C:\\data\\x.txt"},
                        Case{"C:\\data", 0, entry_type_undetermined, L"C:\\data\\x.txt"},
                        Case{"in/", 0, entry_type_directory, L"in/x.txt"}, Case{"", 0, entry_type_directory, L"x.txt"},
                        Case{"C:\\data\\", entry_type_file, entry_type_file, L"C:\\data\\x.txt"},
                        Case{nullptr, 0, entry_type_undetermined, L"x.txt"}}) {
    const Directory_entry_name_console name(c.parent, std::wstring(L"x.txt"), c.given);
    EXPECT_EQ(name.get_type(), c.expected) << (c.parent ? c.parent : "(null)");
    EXPECT_EQ(name.full_name(), c.full) << (c.parent ? c.parent : "(null)");
  }
}

TEST(Directory_entry_name_console, NarrowTextsKeepTheGivenType) {
  const Directory_entry_name_console file("C:\\data\\", "x.txt", entry_type_file);
  EXPECT_EQ(file.get_type(), entry_type_file);
  EXPECT_EQ(file.full_name(), L"C:\\data\\x.txt");
  EXPECT_EQ(file.get_name(), L"x");
  EXPECT_EQ(file.get_extension(), L"txt");
  const Directory_entry_name_console undetermined("C:\\data\\", "x.txt", entry_type_undetermined);
  EXPECT_EQ(undetermined.get_type(), entry_type_undetermined);
}

TEST(Directory_entry_name_console, ComposeComponentsGivesANewString) {
  const Directory_entry_name_console name("C:\\data\\", "x.txt", entry_type_file);
  const std::unique_ptr<std::wstring> bare = name.compose_components(Component::name, L'/');
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(*bare, L"x");
  EXPECT_EQ(*name.compose_components(Component::name | Component::dot | Component::extension, L'/'), L"x.txt");
}

}  // namespace
}  // namespace ORVEX::OS
