/*
 * Composes names for pairs of entry and base and compares the result with the expected text. The
 * pairs cover an unqualified base, an unqualified entry, shared folders and different drives;
 * further tests cover the unused qualification and the current folder.
 */
#include "orvex/OS/compose_relative_to.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "orvex/OS/directory_entry_name.h"

namespace {

using ORVEX::OS::compose_relative_to;
using ORVEX::OS::Directory_entry_name_concrete;

std::wstring composed(const char *entry, const char *base, std::uint32_t qualification = 0) {
  const Directory_entry_name_concrete entry_name(entry);
  const Directory_entry_name_concrete base_name(base, ORVEX::OS::entry_type_directory);
  std::unique_ptr<std::wstring> result = compose_relative_to(entry_name, base_name, qualification);
  return result ? *result : L"<none>";
}

TEST(compose_relative_to, ComposesAgainstAQualifiedBase) {
  struct Case {
    const char *entry;
    const char *base;
    const wchar_t *expected;
  };
  const Case cases[] = {
      {"file.txt", "data", L"<none>"},
      {"/srv/x/file.txt", "data", L"<none>"},
      {"file.txt", "/work", L"/work/file.txt"},
      {"file", "/work", L"/work/file"},
      {"sub/file.txt", "/work", L"/work/file.txt"},
      {"/work/a/b.txt", "/work", L"a/b.txt"},
      {"/work/b.txt", "/work/a/c", L"../../b.txt"},
      {"/srv/b.txt", "/work/a", L"../../srv/b.txt"},
      {"D:/b.txt", "C:/work", L"D:/b.txt"},
  };
  // /srv/b.txt from /work/a shares just the empty root component, hence two steps up before srv.
  for (const Case &c : cases) EXPECT_EQ(composed(c.entry, c.base), c.expected) << c.entry << " from " << c.base;
}

TEST(compose_relative_to, QualificationChangesNothingAndNamesStayUnchanged) {
  const Directory_entry_name_concrete entry("sub/file.txt");
  const Directory_entry_name_concrete base("/work", ORVEX::OS::entry_type_directory);
  // Both calls may be dereferenced directly because the base is qualified.
  EXPECT_EQ(*compose_relative_to(entry, base, 0), *compose_relative_to(entry, base, 0xFFFFFFFF));
  EXPECT_EQ(std::wstring(entry.w_str()), L"sub/file.txt");
  EXPECT_EQ(std::wstring(base.w_str()), L"/work");
}

TEST(compose_relative_to, AgainstTheCurrentFolder) {
  const Directory_entry_name_concrete entry("file.txt");
  std::unique_ptr<std::wstring> result = ORVEX::OS::compose_relative_to_current_directory(entry, 0);
  ASSERT_TRUE(result);
  // The current folder varies, so only the ending is checked: /file.txt has 9 characters. The
  // leading separator shows that the full path was used.
  EXPECT_EQ(result->substr(result->size() - 9), L"/file.txt");
  EXPECT_EQ(result->front(), L'/');
}

}  // namespace
