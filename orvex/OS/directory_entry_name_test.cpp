/*
 * Pins down the behaviour of concrete entry names: splitting Windows and POSIX texts, composing
 * them again from chosen components, and deriving parents, relative paths and rebased paths. Most
 * of this is decided by text alone, so drive letters that exist nowhere can be used; the tests
 * near the end write into a temporary folder to check what the engine adds, namely types, the
 * working folder and lookup without regard to case. A recurring distinction is that a name's own
 * text keeps its separators, while the composing functions write the separator they are given or
 * '/'.
 */
#include "orvex/OS/directory_entry_name.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvex/OS/file_system_engine.h"
#include "orvex/container/text_list.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using ORVEX::OS::Directory_entry_name;
using ORVEX::OS::Directory_entry_name_concrete;
namespace Component = ORVEX::OS::Component;

// Fixes the last argument to false, so that the table rows differ in components and separator
// alone.
std::wstring composed(const Directory_entry_name &name, ORVEX::OS::Components components, wchar_t separator) {
  return name.get_components_wstring(components, separator, false);
}

// Gives "(none)" for a null parent, which lets a table row expect that a name has no parent.
std::wstring parent_text(const Directory_entry_name &name) {
  const Directory_entry_name *parent = name.get_parent_directory_name();
  return parent ? parent->w_str() : L"(none)";
}

// A trailing separator leaves the text but shows in the type: "C:\data\" becomes "C:\data" with
// type 4. Only the last dot of the last part counts, so "archive.tar.gz" has the extension "gz"
// and the folder "a.b" gives "file" none. With the default split rule ".profile" is an empty name
// with the extension "profile", but "." and ".." are names.
TEST(Directory_entry_name_concrete, DecomposesWindowsAndPosixTexts) {
  struct Case {
    const char *text;
    const wchar_t *full;
    const wchar_t *name;
    const wchar_t *extension;
    ORVEX::OS::Entry_type type;
    bool root;
    const wchar_t *parent;
  };
  const std::vector<Case> cases = {
      {"C:\\data\\", L"C:\\data", L"data", L"", 4, false, L"C:"},
      {"C:\\", L"C:", L"C:", L"", 4, true, L"(none)"},
      {"\\", L"\\", L"", L"", 4, true, L"(none)"},
      {"/", L"/", L"", L"", 4, true, L"(none)"},
      {"archive.tar.gz", L"archive.tar.gz", L"archive.tar", L"gz", 0, false, L"(none)"},
      {".profile", L".profile", L"", L"profile", 0, false, L"(none)"},
      {".", L".", L".", L"", 0, false, L"(none)"},
      {"..", L"..", L"..", L"", 0, false, L"(none)"},
      {"..\\..", L"..\\..", L"..", L"", 0, false, L".."},
      {"x/.", L"x/.", L".", L"", 0, false, L"x"},
      {"C:\\a.b\\file", L"C:\\a.b\\file", L"file", L"", 0, false, L"C:\\a.b"},
      {"C:\\data\\x.txt", L"C:\\data\\x.txt", L"x", L"txt", 0, false, L"C:\\data"},
      {"/home/user/x.txt", L"/home/user/x.txt", L"x", L"txt", 0, false, L"/home/user"},
      {"/x.txt", L"/x.txt", L"x", L"txt", 0, false, L"/"},
      {"data/sub\\f.csv", L"data/sub\\f.csv", L"f", L"csv", 0, false, L"data/sub"},
      {"/home/user/dir/", L"/home/user/dir", L"dir", L"", 4, false, L"/home/user"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    const Directory_entry_name_concrete name(c.text, 0);
    EXPECT_EQ(name.w_str(), std::wstring(c.full));
    EXPECT_EQ(name.get_name(), c.name);
    EXPECT_EQ(name.get_extension(), c.extension);
    // A 0 in the type column means that the type is not checked for that row.
    if (c.type) {
      EXPECT_EQ(name.get_type(), c.type);
    }
    EXPECT_EQ(name.has_root_designation(), c.root);
    EXPECT_EQ(parent_text(name), c.parent);
  }
}

// Follows the parents of "C:\data\x.txt" one by one: "C:\data", then "C:", then null. Code that
// climbs the chain relies on this null to stop.
TEST(Directory_entry_name_concrete, ParentChainEndsAtTheDrive) {
  const Directory_entry_name_concrete name("C:\\data\\x.txt");
  const Directory_entry_name *parent = name.get_parent_directory_name();
  // The assertions on pointers end the test before a null parent is dereferenced below.
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->get_type(), ORVEX::OS::entry_type_directory);
  const Directory_entry_name *drive = parent->get_parent_directory_name();
  ASSERT_NE(drive, nullptr);
  EXPECT_EQ(std::wstring(drive->w_str()), L"C:");
  EXPECT_TRUE(drive->has_root_designation());
  EXPECT_EQ(drive->get_parent_directory_name(), nullptr);
  EXPECT_TRUE(parent->has_root_parent());
  EXPECT_TRUE(name.is_qualified(true));
  // The argument true asks for a root at the end of the parents; with false, a folder in front of
  // the name is enough, so "data\x.txt" passes the second check and fails the first.
  EXPECT_FALSE(Directory_entry_name_concrete("data\\x.txt").is_qualified(true));
  EXPECT_TRUE(Directory_entry_name_concrete("data\\x.txt").is_qualified(false));
}

// The given separator is put between components, and 0 joins them with nothing: "C:", "data" and
// "x.txt" give "C:datax.txt". The root of a text that begins with '\' is composed as "/" even when
// '\' is the separator asked for.
TEST(Directory_entry_name_concrete, ComposesChosenComponents) {
  struct Case {
    const char *text;
    ORVEX::OS::Components components;
    wchar_t separator;
    const wchar_t *expected;
  };
  const std::vector<Case> cases = {
      {"C:\\data\\x.txt", Component::all, L'\\', L"C:\\data\\x.txt"},
      {"C:\\data\\x.txt", Component::name_with_extension, L'\\', L"x.txt"},
      {"C:\\data\\x.txt", Component::root, L'\\', L"C:"},
      {"C:\\data\\x.txt", Component::path, L'/', L"C:/data/x.txt"},
      {"C:\\data\\x.txt", Component::name, L'\\', L"x"},
      // The extension is written only with the dot bit.
      {"C:\\data\\x.txt", Component::name | Component::extension, L'\\', L"x"},
      {"C:\\data\\x.txt", Component::parent, L'\\', L"data"},
      {"C:\\data\\x.txt", Component::all, 0, L"C:datax.txt"},
      {"\\", Component::all, L'\\', L"/"},
      {"\\x.txt", Component::all, L'\\', L"/x.txt"},
      {"/home/u/x.txt", Component::all, L'/', L"/home/u/x.txt"},
      {"/home/u/x.txt", Component::folders, L'/', L"/home/u"},
      {"rel/sub/x.txt", Component::all, L'/', L"rel/sub/x.txt"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(composed(Directory_entry_name_concrete(c.text), c.components, c.separator), c.expected);
  }
}

// These functions compose the text anew with '/', although the name was given with '\'. The last
// check shows that the name's own text is left as it was.
TEST(Directory_entry_name_concrete, TextFormsUseTheComposedSeparator) {
  const Directory_entry_name_concrete name("C:\\data\\x.txt");
  std::wstring full;
  EXPECT_EQ(name.append_full_name_to(full), L"C:/data/x.txt");
  std::string item_text;
  EXPECT_STREQ(name.append_to_string(item_text), "C:/data/x.txt");
  std::wstring slashes;
  // The flag true puts a '/' in front of a drive; a text that already begins with '/' gets no
  // second one, as the POSIX case shows.
  EXPECT_EQ(name.append_path_with_slashes_to(slashes, true), L"/C:/data/x.txt");
  std::wstring posix;
  EXPECT_EQ(Directory_entry_name_concrete("/home/u/x.txt").append_path_with_slashes_to(posix, true), L"/home/u/x.txt");
  // The buffer already holds a folder, so a '/' is put between it and the name, whatever separator
  // the folder itself uses.
  std::wstring buffer = L"C:\\dir";
  EXPECT_EQ(name.append_name_with_extension_to(buffer), L"C:\\dir/x.txt");
  std::wstring trailing;
  // The last argument true ends the composed text with the separator, so that a name can be
  // appended directly.
  name.get_parent_directory_name()->append_components_to(trailing, Component::all, L'\\', true);
  EXPECT_EQ(trailing, L"C:\\data\\");
  EXPECT_STREQ(name.c_str(), "C:\\data\\x.txt");
}

// The folder is given with a trailing '\', yet one separator stands before the placed name. The
// placed name uses the '\' of its parent.
TEST(Directory_entry_name_concrete, ConstructorsWithAParentPlaceTheNameInIt) {
  const Directory_entry_name_concrete folder("C:\\data\\");
  const Directory_entry_name_concrete by_text(folder, std::wstring(L"x.txt"));
  EXPECT_EQ(std::wstring(by_text.w_str()), L"C:\\data\\x.txt");
  EXPECT_EQ(by_text.get_name(), L"x");
  EXPECT_EQ(parent_text(by_text), L"C:\\data");

  // No such file exists; the type 8 handed to the constructor is what get_type gives back.
  const Directory_entry_name_concrete by_parts(folder, std::wstring(L"report"), std::wstring(L"csv"), 8);
  EXPECT_EQ(std::wstring(by_parts.w_str()), L"C:\\data\\report.csv");
  EXPECT_EQ(by_parts.get_type(), 8);

  // A name holding folders of its own lies below the parent: its parent is
  // its own folder, so composing keeps every level.
  const Directory_entry_name_concrete nested(folder, Directory_entry_name_concrete("sub\\y.dat"));
  EXPECT_EQ(std::wstring(nested.w_str()), L"C:\\data\\sub\\y.dat");
  EXPECT_EQ(parent_text(nested), L"C:\\data\\sub");
  EXPECT_EQ(composed(nested, Component::all, L'\\'), L"C:\\data\\sub\\y.dat");

  // The root's text is itself a separator, so none is added: the result is "/etc" and not "//etc".
  const Directory_entry_name_concrete in_root(Directory_entry_name_concrete("/"), std::wstring(L"etc"));
  EXPECT_EQ(std::wstring(in_root.w_str()), L"/etc");

  const Directory_entry_name_concrete selected(by_text, Component::name_with_extension);
  EXPECT_EQ(std::wstring(selected.w_str()), L"x.txt");
}

// Extensions are compared whole and without regard to case, with or without their dot, so "tx"
// does not match "txt". A null extension asks whether the name has none: true for "report", false
// for "report.txt".
TEST(Directory_entry_name_concrete, PredicatesOnTexts) {
  const Directory_entry_name_concrete report("report.txt");
  EXPECT_TRUE(report.has_extension_wide(L".TXT"));
  EXPECT_TRUE(report.has_extension_wide(L"txt"));
  EXPECT_TRUE(report.has_extension_narrow("TxT"));
  EXPECT_FALSE(report.has_extension_wide(L"tx"));
  EXPECT_FALSE(report.has_extension_wide(nullptr));
  EXPECT_TRUE(Directory_entry_name_concrete("report").has_extension_wide(nullptr));

  // Checks the text passed in, not the name it is called on. A ':' is refused here, while is_valid
  // accepts the one that belongs to a drive in a full path.
  EXPECT_FALSE(report.is_valid_name(L"a:b"));
  EXPECT_FALSE(report.is_valid_name(L"a?b"));
  EXPECT_TRUE(report.is_valid_name(L"a\\b"));
  EXPECT_FALSE(Directory_entry_name_concrete("").is_valid());
  EXPECT_FALSE(Directory_entry_name_concrete("a|b").is_valid());
  EXPECT_TRUE(Directory_entry_name_concrete("C:\\a b\\c.txt").is_valid());

  // Only a text that starts from a dot folder counts as relative; a bare "x.txt" does not,
  // although it has no root either.
  EXPECT_TRUE(Directory_entry_name_concrete("..\\x.txt").is_relative());
  EXPECT_TRUE(Directory_entry_name_concrete("./x.txt").is_relative());
  EXPECT_FALSE(Directory_entry_name_concrete("C:\\x.txt").is_relative());
  EXPECT_FALSE(Directory_entry_name_concrete("x.txt").is_relative());

  // The designating character has to come first: "~" is designated, "x~" is not.
  for (const char *designated : {"~", "^\\x", "<2\\x", ">\\x", "$PATH:\\x"})
    EXPECT_TRUE(Directory_entry_name_concrete(designated).is_designated()) << designated;
  EXPECT_FALSE(Directory_entry_name_concrete("x~").is_designated());

  std::wstring found;
  // With true as the last argument a part of a component is enough, so "run" finds "run2", and the
  // whole component is written to the string. With false the component must match entirely.
  EXPECT_TRUE(Directory_entry_name_concrete("C:\\data\\run2\\x.txt")
                  .find_path_component_cstr("run", found, Component::folders, true));
  EXPECT_EQ(found, L"run2");
  EXPECT_FALSE(
      Directory_entry_name_concrete("C:\\data\\run2\\x.txt").has_path_component_cstr("run", Component::folders, false));
}

// The double quotes around the text are stripped here, which the logical name does not do. No
// piece of the old text may survive: name, extension and parent are all checked after the change.
TEST(Directory_entry_name_concrete, SettingTextReplacesTheDecomposition) {
  Directory_entry_name_concrete name("C:\\old\\a.txt");
  name.set_cstr("\"C:\\new folder\\b.csv\"");
  EXPECT_EQ(std::wstring(name.w_str()), L"C:\\new folder\\b.csv");
  EXPECT_EQ(name.get_name(), L"b");
  EXPECT_EQ(name.get_extension(), L"csv");
  EXPECT_EQ(parent_text(name), L"C:\\new folder");

  // Replaces the name alone; the folder and the extension "csv" stay, and the full text is
  // composed again from them.
  name.set_name_cstr("c");
  EXPECT_EQ(std::wstring(name.w_str()), L"C:\\new folder\\c.csv");

  Directory_entry_name_concrete copy("x");
  copy.set(name);
  EXPECT_EQ(std::wstring(copy.w_str()), L"C:\\new folder\\c.csv");
  EXPECT_EQ(parent_text(copy), L"C:\\new folder");
}

// Each folder of the base below the shared part becomes one "../", followed by what the name has
// below that part: "C:\a\b\c\f.txt" and "C:\a\x" share "C:\a", so leaving "x" gives "../" and then
// "b/c/f.txt". When the drives differ, mode 0 leaves the drive out and mode 1 keeps it; mode 2
// puts "./" before a bare name.
TEST(Directory_entry_name_concrete, ComposesRelativeToABase) {
  struct Case {
    const char *name;
    const char *base;
    std::uint8_t mode;
    const wchar_t *expected;
    bool result;
  };
  const std::vector<Case> cases = {
      {"C:\\a\\b\\c\\f.txt", "C:\\a\\x", 0, L"../b/c/f.txt", true},
      {"C:\\a\\b\\c\\f.txt", "C:\\a\\b\\c", 0, L"f.txt", true},
      {"C:\\a\\f.txt", "C:\\a\\b\\c", 0, L"../../f.txt", true},
      {"/home/u/data/f.txt", "/home/u/run", 0, L"../data/f.txt", true},
      {"D:\\a\\f.txt", "C:\\a", 0, L"a/f.txt", true},
      {"D:\\a\\f.txt", "C:\\a", 1, L"D:/a/f.txt", true},
      {"f.txt", "C:\\a", 2, L"./f.txt", true},
      {"f.txt", "C:\\a", 0, L"f.txt", true},
      // An unqualified base gives the full name and false.
      {"C:\\a\\f.txt", "a\\b", 0, L"C:/a/f.txt", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.name) + " against " + c.base);
    std::wstring buffer;
    // The buffer is filled even when the result is false, so a caller that needs a truly relative
    // path must look at the result and not at the text.
    EXPECT_EQ(Directory_entry_name_concrete(c.name).compose_relative_to(Directory_entry_name_concrete(c.base), buffer,
                                                                        c.mode),
              c.result);
    EXPECT_EQ(buffer, c.expected);
  }
}

// Looks for a folder name that both paths have and hangs the rest of the first path below it in
// the second. "C:\data\2010\run\x.txt" and "D:\proj\2010" share "2010", so "run/x.txt" moves below
// "D:/proj/2010". Without a shared folder the result is null. A name rebased onto itself keeps its
// own separators.
TEST(Directory_entry_name_concrete, RebasesOntoTheDeepestSharedFolder) {
  struct Case {
    const char *name;
    const char *other;
    const wchar_t *expected;  // null: no result
  };
  const std::vector<Case> cases = {
      {"C:\\data\\2010\\run\\x.txt", "D:\\proj\\2010", L"D:/proj/2010/run/x.txt"},
      {"/data/2010/run/x.txt", "/proj/2010", L"/proj/2010/run/x.txt"},
      {"C:\\a\\x.txt", "D:\\b", nullptr},
      {"C:\\a\\x.txt", "C:\\a\\x.txt", L"C:\\a\\x.txt"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const auto rebased =
        Directory_entry_name_concrete(c.name).render_rebased_onto(Directory_entry_name_concrete(c.other));
    if (!c.expected) {
      EXPECT_EQ(rebased, nullptr);
      continue;
    }
    ASSERT_NE(rebased, nullptr);
    EXPECT_EQ(std::wstring(rebased->w_str()), c.expected);
    // The parent chain built with it composes to the same text.
    EXPECT_EQ(composed(*rebased, Component::all, L'/'),
              composed(Directory_entry_name_concrete(c.expected), Component::all, L'/'));
  }
}

// The name and its extension form one entry, so three texts come out and not four. A POSIX root is
// listed as "/", and the folders selection leaves the file name out.
TEST(Directory_entry_name_concrete, ListsComponentsOutermostFirst) {
  ORVEX::Text_list list;
  Directory_entry_name_concrete("C:\\data\\x.txt").list_path_components(list, Component::all);
  ASSERT_EQ(list.count(), 3u);
  std::wstring texts;
  list.append_to_wstring(texts, L'|');
  EXPECT_EQ(texts, L"C:|data|x.txt");

  ORVEX::Text_list posix;
  Directory_entry_name_concrete("/home/x.txt").list_path_components(posix, Component::folders);
  std::wstring posix_texts;
  posix.append_to_wstring(posix_texts, L'|');
  EXPECT_EQ(posix_texts, L"/|home");
}

// The last two texts of the list are the name and the extension; those before them are folders,
// the root first. Narrowing the last argument to name and extension drops the folders, and the dot
// is written although its bit is not given, unlike when components are composed.
TEST(Directory_entry_name_concrete, BuildsFromAComponentList) {
  ORVEX::Text_list list;
  for (const wchar_t *text : {L"C:", L"data", L"run", L"x", L"txt"}) list.add_wstring(text);
  const Directory_entry_name_concrete all(list, Component::all, Component::all);
  EXPECT_EQ(std::wstring(all.w_str()), L"C:/data/run/x.txt");
  EXPECT_EQ(all.get_name(), L"x");
  EXPECT_EQ(all.get_extension(), L"txt");
  EXPECT_EQ(parent_text(all), L"C:/data/run");

  const Directory_entry_name_concrete leaf_only(list, Component::all, Component::name | Component::extension);
  EXPECT_EQ(std::wstring(leaf_only.w_str()), L"x.txt");
}

// The type is looked up on disk when none is given, and a missing entry is undetermined rather
// than an error. The default constructor takes the working folder, which must come out with a
// root.
TEST(Directory_entry_name_concrete, AsksTheEngineForTypeAndWorkingDirectory) {
  test_support::Temporary_folder folder;
  folder.write("soil/x.sil", "soil");
  EXPECT_EQ(Directory_entry_name_concrete(folder / "soil").get_type(), ORVEX::OS::entry_type_directory);
  EXPECT_EQ(Directory_entry_name_concrete(folder / "soil/x.sil").get_type(), ORVEX::OS::entry_type_file);
  EXPECT_EQ(Directory_entry_name_concrete(folder / "missing").get_type(), ORVEX::OS::entry_type_undetermined);

  const Directory_entry_name_concrete cwd;
  EXPECT_EQ(cwd.get_type(), ORVEX::OS::entry_type_directory);
  EXPECT_TRUE(cwd.is_qualified(true));
}

// The file is written as "soil/x.sil" and looked up as "SOIL\X.SIL". The lookup must accept both
// the other letter case and the '\', but the name is not rewritten to what is on disk: get_name
// still gives "X".
TEST(Directory_entry_name_concrete, FindsAWindowsNameWithoutRegardToCase) {
  test_support::Temporary_folder folder;
  folder.write("soil/x.sil", "soil");
  const Directory_entry_name_concrete directory(folder.path().string(), ORVEX::OS::entry_type_directory);
  const Directory_entry_name_concrete name(directory, std::wstring(L"SOIL\\X.SIL"));
  EXPECT_TRUE(ORVEX::OS::file_system_engine->exists(name));
  EXPECT_TRUE(name.is_file());
  EXPECT_EQ(name.get_name(), L"X");
  EXPECT_TRUE(name.has_extension_narrow("sil"));
}

}  // namespace
