// Qualified, designated and relative names resolved by the engine.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/file_system_engine.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using ORVEX::OS::Directory_entry_name_concrete;
using ORVEX::OS::file_system_engine;

using Working_directory = test_support::Working_folder;

// Gives the rendered text, with "(none)" in place of a null result so that failures fit into the
// same table.
std::string qualified(const char *name, const std::string &base) {
  const auto result = file_system_engine->render_qualified_name(Directory_entry_name_concrete(name),
                                                                Directory_entry_name_concrete(base));
  return result ? result->c_str() : "(none)";
}

// Compares the files behind two paths rather than their spelling. The error_code overload returns
// false for a path such as "(none)" instead of throwing.
bool same_file(const std::string &a, const std::string &b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec);
}

TEST(render_qualified_name, RelativeNamesAgainstABase) {
  struct Case {
    const char *name;
    const char *base;
    const char *expected;
  };
  // Relative names with leading "." or ".." come back joined by '/', since they are rebuilt from
  // components, while "sub\f.txt" and "f.txt" keep the backslashes of the input. "x\..\f.txt" has
  // no result because ".." follows an ordinary folder.
  const std::vector<Case> cases = {
      {"..\\..\\x\\f.txt", "C:\\l1\\l2\\l3", "C:/l1/x/f.txt"},
      {".\\sub\\f.txt", "/base", "/base/sub/f.txt"},
      {"./f.txt", "/base/dir", "/base/dir/f.txt"},
      {"sub\\f.txt", "/base", "/base/sub\\f.txt"},
      {"f.txt", "C:\\base", "C:\\base\\f.txt"},
      {"x\\..\\f.txt", "/base", "(none)"},
      {"/abs/f.txt", "/base", "/abs/f.txt"},
      {"C:\\abs\\f.txt", "/base", "C:\\abs\\f.txt"},
      // Never above the root of the base.
      {"..\\..\\f.txt", "C:\\l1", "C:/f.txt"},
      // A name from the root takes its "." and ".." from its own root.
      {"/abs/dir/../f.txt", "/base", "/abs/f.txt"},
      {"/abs/./f.txt", "/base", "/abs/f.txt"},
      {"/abs/x/./../../f.txt", "/base", "/f.txt"},
      {"/../f.txt", "/base", "/f.txt"},
  };
  for (const Case &c : cases) EXPECT_EQ(qualified(c.name, c.base), c.expected) << c.name << " in " << c.base;
}

TEST(render_qualified_name, FindsAWindowsNameWithoutRegardToCase) {
  test_support::Temporary_folder folder;
  folder.write("soil/x.sil", "soil");
  // Both parts differ in case from the stored soil/x.sil. The rendered text isn't compared; it
  // only has to lead to an existing file.
  const auto name = file_system_engine->render_qualified_name(Directory_entry_name_concrete("SOIL\\X.SIL"),
                                                              Directory_entry_name_concrete(folder.path().string()));
  ASSERT_NE(name, nullptr);
  EXPECT_TRUE(file_system_engine->exists(*name));
  EXPECT_EQ(file_system_engine->identify_type(*name), ORVEX::OS::entry_type_file);
}

TEST(render_qualified_name, UnresolvableDesignatorsGiveNone) {
  test_support::Environment_override environment;
  environment.set("ORVEX_TEST_UNSET_VARIABLE", std::nullopt);
  test_support::Temporary_folder folder;
  const Working_directory inside(folder.path().string());
  // The names fail for different reasons: "~FOO:" is not the accepted variable, "^" and
  // "~CONTEXT:" have no component to search for, "~user" ends in neither ':' nor '~', and the rest
  // name an unset variable or a missing file.
  for (const char *name : {"~FOO:\\x.txt", "^", "$ORVEX_TEST_UNSET_VARIABLE\\x.txt", "~CONTEXT:", "^\\missing.txt",
                           "<2\\missing.txt", ">\\missing.txt", "~user\\x.txt"})
    EXPECT_EQ(qualified(name, "/base"), "(none)") << name;
}

TEST(render_qualified_name, HomeDesignator) {
  test_support::Environment_override environment;
  test_support::Temporary_folder folder;
  environment.set("HOME", folder.path().string());
  // A lone "~" is both first and last character of its designator, which selects the home form;
  // the base plays no part.
  EXPECT_EQ(qualified("~", "/base"), folder.path().string());
  EXPECT_EQ(qualified("~\\data\\f.txt", "/base"), folder / "data/f.txt");
  environment.set("HOME", std::nullopt);
  // An unset HOME stands for the root, and what follows is appended to it.
  EXPECT_EQ(qualified("~", "/base"), "/");
  EXPECT_EQ(qualified("~/f.txt", "/base"), "/f.txt");
}

TEST(render_qualified_name, SearchesUpAndDownFromTheWorkingDirectory) {
  test_support::Temporary_folder folder;
  // f.txt lies above and in the start folder a/b/c, and g.txt in and below it, so a search has to
  // choose between two candidates; only.txt and deep.txt exist once.
  folder.write("a/f.txt", "upper");
  folder.write("a/b/c/f.txt", "lower");
  folder.write("a/b/only.txt", "x");
  folder.write("a/b/c/d/deep.txt", "x");
  folder.write("a/b/c/d/g.txt", "down");
  folder.write("a/b/c/g.txt", "here");
  {
    const Working_directory inside(folder / "a/b/c");
    // Upper folders are listed first: the highest one holding the file wins.
    EXPECT_TRUE(same_file(qualified("<2\\f.txt", "/base"), folder / "a/f.txt"));
    // One level reaches a/b, which has no f.txt, so the working directory's own file is found.
    EXPECT_TRUE(same_file(qualified("<1\\f.txt", "/base"), folder / "a/b/c/f.txt"));
    EXPECT_TRUE(same_file(qualified("<\\only.txt", "/base"), folder / "a/b/only.txt"));
    EXPECT_TRUE(same_file(qualified(">\\deep.txt", "/base"), folder / "a/b/c/d/deep.txt"));
    // The working directory's own files come first.
    EXPECT_TRUE(same_file(qualified(">\\g.txt", "/base"), folder / "a/b/c/g.txt"));
    // Zero levels leave out a/b/c/d, where deep.txt lies.
    EXPECT_EQ(qualified(">0\\deep.txt", "/base"), "(none)");
    // The nearest folder up that holds it.
    EXPECT_TRUE(same_file(qualified("^\\only.txt", "/base"), folder / "a/b/only.txt"));
    EXPECT_TRUE(same_file(qualified("^\\f.txt", "/base"), folder / "a/b/c/f.txt"));
  }
}

TEST(render_qualified_name, EnvironmentPathDesignators) {
  test_support::Environment_override environment;
  test_support::Temporary_folder folder;
  folder.write("y/f.txt", "x");
  folder.make_folder("x");
  folder.make_folder("y/deep/er");
  // The ':' list needs a platform whose path list separator is ':'. The folder x holds no f.txt,
  // so the search moves on to y.
  environment.set("ORVEX_TEST_FOLDERS", folder / "x" + ":" + folder / "y");
  EXPECT_EQ(qualified("$ORVEX_TEST_FOLDERS\\f.txt", "/base"), folder / "y/f.txt");
  EXPECT_EQ(qualified("$ORVEX_TEST_FOLDERS:\\f.txt", "/base"), folder / "y/f.txt");
  // f.txt is not in y/deep/er but two folders above it, so it is found through the ancestors.
  environment.set("ORVEX_TEST_FOLDERS", folder / "x" + ";" + folder / "y/deep/er");
  EXPECT_EQ(qualified("$ORVEX_TEST_FOLDERS\\f.txt", "/base"), folder / "y/f.txt");

  environment.set("CONTEXT", folder / "y");
  // The upward search from x does not enter its sibling y, so the result has to come through
  // CONTEXT.
  const Working_directory inside(folder / "x");
  EXPECT_EQ(qualified("~CONTEXT:\\f.txt", "/base"), folder / "y/f.txt");
}

TEST(compose_relative_path, PathOfANameFromABase) {
  struct Case {
    const char *name;
    const char *base;
    const wchar_t *expected;
  };
  // From /home/u/run/out the folders run and out are left behind, which gives "../../data/x.txt";
  // from /home/u nothing is left behind and only the folders below it remain.
  const std::vector<Case> cases = {
      {"C:\\a\\b\\x.txt", "C:\\a\\c", L"../b/x.txt"},
      {"C:\\a\\x.txt", "C:\\a", L"x.txt"},
      {"/home/u/data/x.txt", "/home/u/run/out", L"../../data/x.txt"},
      {"/home/u/data/sub/x", "/home/u", L"data/sub/x"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = file_system_engine->compose_relative_path(Directory_entry_name_concrete(c.name),
                                                                  Directory_entry_name_concrete(c.base));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(std::wstring(result->w_str()), c.expected);
  }
}

}  // namespace
