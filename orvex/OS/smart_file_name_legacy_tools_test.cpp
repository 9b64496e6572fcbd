// The path names of the legacy import and export tools.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "orvex/OS/smart_file_name.h"
#include "orvex/container/bidirectional_list.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using legacy::ORVEX::Directory_entry_name;
using legacy::ORVEX::Filtered_file_name;
using legacy::ORVEX::Smart_directory_name;
using legacy::ORVEX::Smart_file_name;

// Gives the tests a name that reads extensions and fragments by the legacy tools' rules. The rules
// pointer refers to a static constant and is copied with the name, so it stays valid in the
// returned value.
Smart_file_name legacy_name(const std::string &text) {
  Smart_file_name name(text);
  name.rules = &legacy::ORVEX::legacy_tools_path_rules;
  return name;
}

TEST(Directory_entry_name, LegacyToolsPartitionANameIntoItsParts) {
  // Here the drive begins at 0, the path at 2, the name at 8 and the extension at 15:
  // get_folder_path gives the text from 2 up to 8, get_path all of it up to 8.
  const Smart_file_name name = legacy_name("C:\\data\\station.zeb");
  std::string folders;
  EXPECT_TRUE(name.has_drive());
  EXPECT_EQ(name.get_folder_path(folders), "\\data\\");
  EXPECT_EQ(name.get_path(), "C:\\data\\");
  EXPECT_EQ(name.get_name(false), "station");
  EXPECT_EQ(name.get_ext(), ".zeb");
  // A dot in a folder is no extension of the file (the older build took the
  // folder's dot and, renaming, cut the folder off).
  Smart_file_name dotted = legacy_name("c:\\a.b\\file");
  // The last separator is at 6, so the name begins at 7 and the dot at 4 lies before it. Without a
  // dot in the name the extension position is the text's length, 11, and set_ext appends there.
  EXPECT_EQ(dotted.get_ext(), "");
  dotted.set_ext("zeb");
  EXPECT_EQ(dotted.text(), "c:\\a.b\\file.zeb");
}

TEST(Directory_entry_name, ExtIsIgnoresCaseAndTheDot) {
  const Smart_file_name name = legacy_name("/data/Station.zeb");
  for (const char *extension : {"ZEB", ".zeb", ".ZEB", "zeb"}) EXPECT_TRUE(name.ext_is(extension)) << extension;
  // The whole extension must agree: neither a shorter text ("ze") nor a longer one (".zebra")
  // matches.
  for (const char *extension : {"ze", "", ".zebra", "dat"}) EXPECT_FALSE(name.ext_is(extension)) << extension;
  // An empty extension matches a name without one, though it fails above for a name that has one.
  EXPECT_TRUE(legacy_name("/data/station").ext_is(""));
}

TEST(Directory_entry_name, QualifyClimbsFromTheWorkingFolderWithoutChangingIt) {
  test_support::Temporary_folder folder;
  const std::string inner = folder.make_folder("a/b");
  test_support::Working_folder working(inner);
  const fs::path before = fs::current_path();
  // From a/b the single leading "..\" climbs one folder, so x.dat lands in a.
  Smart_file_name name = legacy_name("..\\x.dat");
  ASSERT_TRUE(name.qualify());
  // The expected side is made canonical because the system reports the current folder with links
  // resolved; a temporary folder reached through a link would otherwise compare unequal.
  EXPECT_EQ(fs::path(name.text()).lexically_normal(), (fs::canonical(folder.path()) / "a" / "x.dat"));
  EXPECT_EQ(fs::current_path(), before);
  // A name with a drive counts as absolute on any platform, so the current folder is not put in
  // front of it.
  Smart_file_name rooted = legacy_name("C:\\x.dat");
  ASSERT_TRUE(rooted.qualify());
  EXPECT_EQ(rooted.text(), "C:\\x.dat");
}

TEST(Directory_entry_name, SetPathWithRespectToFindsTheNameBesideAMovedReference) {
  test_support::Temporary_folder folder;
  const std::string root = fs::canonical(folder.path()).string();
  folder.write("proj/Database/w.zeb", "x");
  const std::string reference_text = root + "/proj/scen/x.vdn";
  Smart_file_name reference = legacy_name(reference_text);

  // The file x.vdn is never written: equal texts are answered before anything is looked up.
  Smart_file_name same = legacy_name(reference_text);
  EXPECT_EQ(same.set_path_with_respect_to(reference), "matches");

  // The ".." is left out of this name's folders. The match comes when the reference's folders
  // reach proj and this name adds Database; proj/w.zeb, tried with ".." alone, does not exist.
  Smart_file_name moved = legacy_name("..\\Database\\w.zeb");
  EXPECT_EQ(moved.set_path_with_respect_to(reference), "new path assigned");
  EXPECT_EQ(moved.text(), root + "/proj/Database/w.zeb");

  Smart_file_name missing = legacy_name("..\\Database\\none.zeb");
  EXPECT_EQ(missing.set_path_with_respect_to(reference), "file not found");
  // After a failed search the name keeps its old text.
  EXPECT_EQ(missing.text(), "..\\Database\\none.zeb");
}

TEST(Smart_directory_name, DeleteCompletelyNeitherChangesTheWorkingFolderNorFollowsLinks) {
  test_support::Temporary_folder folder;
  const std::string outside = folder.write("outside/keep.txt", "kept");
  folder.write("doomed/a.txt", "a");
  folder.write("doomed/sub/b.txt", "b");
  // Both links lead to the folder outside the doomed one, so following either would cost keep.txt.
  fs::create_directory_symlink(folder / "outside", folder / "doomed/sub/link");
  fs::create_symlink(outside, folder / "doomed/file_link");
  const fs::path before = fs::current_path();

  Smart_directory_name doomed(folder / "doomed");
  std::string undeleted;
  EXPECT_TRUE(doomed.delete_completely(undeleted));
  EXPECT_EQ(undeleted, "");
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "doomed")));
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_EQ(fs::current_path(), before);
  EXPECT_TRUE(doomed.delete_completely(undeleted));  // gone already

  // A hidden entry stays, and so does its folder.
  folder.write("hidden/.keep", "k");
  folder.write("hidden/x.txt", "x");
  Smart_directory_name hidden(folder / "hidden");
  // One entry that stays makes the result false, yet the other files are still removed.
  EXPECT_FALSE(hidden.delete_completely(undeleted));
  EXPECT_TRUE(fs::exists(folder / "hidden/.keep"));
  EXPECT_FALSE(fs::exists(folder / "hidden/x.txt"));
}

TEST(Smart_directory_name, DeleteCompletelyListsTheFilesThatStay) {
  // The superuser may delete in spite of the permission bits, so nothing would stay.
  if (test_support::running_as_superuser()) GTEST_SKIP() << "access rights do not bind the superuser";
  test_support::Temporary_folder folder;
  const std::string locked = folder.write("tree/locked/x.txt", "x");
  folder.write("tree/y.txt", "y");
  // Deleting a file needs write access to the folder holding it, not to the file. Read and execute
  // remain, so the folder can still be listed and entered.
  fs::permissions(folder / "tree/locked", fs::perms::owner_read | fs::perms::owner_exec);
  Smart_directory_name tree(folder / "tree");
  std::string undeleted;
  EXPECT_FALSE(tree.delete_completely(undeleted));
  // The full path is reported, with ", " after the last name too. The folders that stay with the
  // file are not listed.
  EXPECT_EQ(undeleted, locked + ", ");
  EXPECT_TRUE(fs::exists(locked));
  EXPECT_FALSE(fs::exists(folder / "tree/y.txt"));
}

TEST(Smart_file_name_legacy_tools, DeleteCompletelyRemovesALinkNotItsTarget) {
  test_support::Temporary_folder folder;
  const std::string target = folder.write("target.txt", "t");
  fs::create_symlink(target, folder / "link.txt");
  Smart_file_name link(folder / "link.txt");
  EXPECT_TRUE(link.delete_completely());
  // symlink_status looks at the entry itself; fs::exists on the path would follow the link to its
  // target.
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "link.txt")));
  EXPECT_TRUE(fs::exists(target));
  Smart_file_name file(target);
  EXPECT_TRUE(file.delete_completely());
  EXPECT_FALSE(fs::exists(target));
  // A file that is already gone counts as deleted.
  EXPECT_TRUE(file.delete_completely());
  // Even an empty folder is refused, which std::filesystem::remove would delete.
  Smart_file_name folder_name(folder.make_folder("sub"));
  EXPECT_FALSE(folder_name.delete_completely());
  EXPECT_TRUE(fs::exists(folder / "sub"));
}

TEST(Smart_file_name_legacy_tools, ViewerAndPrinterGetTheNameAsOneArgument) {
  std::vector<std::vector<std::string>> started;
  // The starter is shared by the whole process, and the replacement refers to the local vector, so
  // the old one must be back before this test returns. The checks in between are EXPECTs, which do
  // not leave the test early.
  const legacy::ORVEX::Program_starter kept = legacy::ORVEX::program_starter();
  legacy::ORVEX::program_starter() = [&](const std::vector<std::string> &argv) {
    started.push_back(argv);
    return true;
  };
  // Quotes, blanks and ";" must arrive unchanged in one argument. The text has no "#", since the
  // viewer drops a fragment.
  const std::string odd = "/data/it's a \"test\"; rm -rf ~.txt";
  Smart_file_name file = legacy_name(odd);
  EXPECT_TRUE(file.invoke_printer());
  EXPECT_TRUE(file.invoke_viewer());
  Smart_directory_name folder("/data/my folder $(x)");
  EXPECT_TRUE(folder.invoke_viewer());
  legacy::ORVEX::program_starter() = kept;
  // Stops here on a wrong count, before the elements are indexed.
  ASSERT_EQ(started.size(), 3u);
  EXPECT_EQ(started[0], (std::vector<std::string>{"lp", odd}));
  EXPECT_EQ(started[1], (std::vector<std::string>{"xdg-open", odd}));
  EXPECT_EQ(started[2], (std::vector<std::string>{"xdg-open", "/data/my folder $(x)"}));
}

TEST(Directory_entry_name, RecycleMovesToTheTrash) {
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  // Points the trash into the temporary folder, away from the user's own.
  environment.set("XDG_DATA_HOME", folder / "share");
  const std::string file = folder.write("old.zeb", "z");
  Smart_file_name name = legacy_name(file);
  EXPECT_TRUE(name.recycle());
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(fs::exists(folder / "share/Trash/files/old.zeb"));
  // Unlike delete_completely, recycle answers false for a file that is no longer there.
  EXPECT_FALSE(name.recycle());
}

TEST(Smart_directory_name, ListContentsByTypeAndFolders) {
  test_support::Temporary_folder folder;
  folder.write("a.ZEB", "");
  folder.write("b.zeb", "");
  folder.write("c.txt", "");
  folder.write(".hidden.zeb", "");
  folder.make_folder("d");
  folder.make_folder(".e");
  Smart_directory_name listed(folder.path().string());
  listed.rules = &legacy::ORVEX::legacy_tools_path_rules;
  // Copies the texts, as the list owns its entries. The cast must be dynamic because Item is a
  // virtual base, from which static_cast cannot go down.
  const auto names = [](const ORVEX::Container &list) {
    std::vector<std::string> texts;
    const auto it = list.iterator();
    for (ORVEX::Item *item = it->first(); item; item = it->next())
      texts.push_back(dynamic_cast<Directory_entry_name *>(item)->text());
    return texts;
  };
  ORVEX::Bidirectional_list zeb;
  listed.list_contents_by_type(zeb, false, false, "zeb");
  EXPECT_EQ(names(zeb), (std::vector<std::string>{"a.ZEB", "b.zeb"}));
  ORVEX::Bidirectional_list all;
  // Without an extension every visible file is taken, but the folder d is not.
  listed.list_contents_by_type(all, true, false, nullptr);
  EXPECT_EQ(names(all), (std::vector<std::string>{folder / "a.ZEB", folder / "b.zeb", folder / "c.txt"}));
  ORVEX::Bidirectional_list folders;
  listed.list_contents_by_type(folders, false, true, nullptr);
  EXPECT_EQ(names(folders), (std::vector<std::string>{"d"}));
}

TEST(Filtered_file_name, LegacyToolsDialogPattern) {
  Filtered_file_name name("station.zeb", "zeb", "Weather", "*.zeb");
  // Each label ends in "|", so labels are joined with nothing between them, and no blank stands
  // before "(".
  EXPECT_EQ(name.get_file_type_pattern_for_Windows(), "Weather(*.zeb)|*.zeb|");
  name.add_file_type("dat", "Real daily weather data", "*.dat");
  EXPECT_EQ(name.get_file_type_pattern_for_Windows(), "Weather(*.zeb)|*.zeb|Real daily weather data(*.dat)|*.dat|");
  const legacy::ORVEX::File_type_description type("gen", "Generated daily weather data", "*.gen");
  EXPECT_EQ(type.label_cstr(), "Generated daily weather data(*.gen)|*.gen|");
}

}  // namespace
