/*
 * Exercises the shared `file_system_engine` object on real files in a temporary folder, checking
 * both what a call answers and what it leaves on disk. The fixtures supply that folder and an
 * override for environment variables such as HOME and XDG_DATA_HOME, which steer the upward walk,
 * the trash and the special folders and so have to be set before the calls that depend on them.
 * Listing and purging fill containers handed in by the caller, which two helpers turn into a set
 * or an ordered vector for comparison. Entry types appear as bare numbers: 4 for a folder, 8 for a
 * file.
 */
#include "orvex/OS/file_system_engine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/seclusion.h"
#include "orvex/container/bidirectional_list.h"
#include "orvex/container/text_list.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using ORVEX::Bidirectional_list;
using ORVEX::Text_list;
using ORVEX::OS::Directory_entry_name;
using ORVEX::OS::Directory_entry_name_concrete;
using ORVEX::OS::file_system_engine;
using Name = Directory_entry_name_concrete;

// File names that a shell or a careless split would mangle.
const std::vector<std::string> awkward_names = {"with blank.txt",     "double \"quote\".txt", "single 'quote'.txt",
                                                "$(touch pwned).txt", "`touch pwned`.txt",    "ünïcødé – ✓.txt",
                                                "semi;colon&amp.txt"};

// Returns a set, so neither order nor duplicates show; tests that care about duplicates also check
// a count. An entry name gives its own text, while another kind of item is asked to append itself
// to an empty string.
std::set<std::string> texts(const ORVEX::Container &list) {
  std::set<std::string> result;
  auto it = list.iterator();
  for (ORVEX::Item *item = it->first(); item; item = it->next()) {
    if (auto *name = dynamic_cast<Directory_entry_name *>(item))
      result.insert(name->c_str());
    else {
      std::string text;
      item->append_to_string(text);
      result.insert(text);
    }
  }
  return result;
}

// Keeps the order of the list, which texts() loses. It works only for lists of entry names, as the
// cast expects each item to be one.
std::vector<std::string> ordered_texts(const ORVEX::Container &list) {
  std::vector<std::string> result;
  auto it = list.iterator();
  for (ORVEX::Item *item = it->first(); item; item = it->next())
    result.push_back(dynamic_cast<Directory_entry_name *>(item)->c_str());
  return result;
}

class File_system_engine : public ::testing::Test {
protected:
  // An empty relative name stands for the temporary folder itself. The type defaults to 0, the
  // value identify_type() gives for a missing entry; tests pass 4 where the name is to be taken as
  // a folder.
  Name name(const std::string &relative, ORVEX::OS::Entry_type type = 0) const {
    return Name(relative.empty() ? folder.path().string() : folder / relative, type);
  }
  std::string path(const std::string &relative) const { return folder / relative; }

  test_support::Temporary_folder folder;
  test_support::Environment_override env;
};

TEST_F(File_system_engine, TypeExistenceAndSize) {
  folder.write("file.txt", "12345");
  folder.make_folder("folder");
  fs::create_symlink(path("file.txt"), path("link"));
  auto &engine = *file_system_engine;
  EXPECT_EQ(engine.identify_type(name("missing")), 0);
  EXPECT_EQ(engine.identify_type(name("folder")), 4);
  EXPECT_EQ(engine.identify_type(name("file.txt")), 8);
  EXPECT_TRUE(engine.exists(name("file.txt")));
  EXPECT_FALSE(engine.exists(name("missing")));
  EXPECT_TRUE(engine.exists_string(path("folder")));
  EXPECT_TRUE(engine.exists_wstring(Name(path("folder")).w_str()));
  EXPECT_EQ(engine.get_file_size(name("file.txt")), 5u);
  // A missing file has size 0, just like an empty one, so the size cannot tell the two apart.
  EXPECT_EQ(engine.get_file_size(name("missing")), 0u);
  // The question is about the link itself, not about the file it leads to.
  EXPECT_TRUE(engine.is_reparse_point(name("link")));
  EXPECT_FALSE(engine.is_reparse_point(name("file.txt")));
  // Names written on Windows find the file whatever the case.
  folder.write("soil/x.sil", "s");
  EXPECT_TRUE(engine.exists(Name(folder.path().string() + "\\SOIL\\X.SIL")));
  // The search goes down from the temporary folder into soil. It returns the name as spelled on
  // disk, x.sil, not as it was asked for.
  auto found = engine.find_file(L"X.SIL", name(""), 1, 255, nullptr, true);
  ASSERT_TRUE(found);
  EXPECT_EQ(std::string(found->c_str()), path("soil/x.sil"));
}

TEST_F(File_system_engine, AwkwardNamesSurviveEveryOperation) {
  auto &engine = *file_system_engine;
  // Sends the trash into the temporary folder, so that recycling leaves the trash of the user
  // running the tests alone.
  env.set("XDG_DATA_HOME", path("data"));
  folder.make_folder("moved");
  folder.make_folder("copied");
  // Each name passes through the whole chain: the file is copied, the copy is renamed with a
  // leading "r ", and the original is moved. Then the original goes to the trash and the copy is
  // deleted for good.
  for (const std::string &file : awkward_names) {
    SCOPED_TRACE(file);
    folder.write("src/" + file, file);
    ASSERT_TRUE(engine.exists(name("src/" + file)));
    EXPECT_EQ(engine.identify_type(name("src/" + file)), 8);
    ASSERT_TRUE(engine.copy_file(name("src/" + file), name("copied/" + file), true));
    EXPECT_EQ(test_support::read_file(path("copied/" + file)), file);
    ASSERT_TRUE(engine.rename(name("copied/" + file), name("copied/r " + file)));
    ASSERT_TRUE(engine.move(name("src/" + file), name("moved/" + file), false, false, false));
    EXPECT_EQ(test_support::read_file(path("moved/" + file)), file);
    ASSERT_TRUE(engine.recycle(name("moved/" + file), false));
    EXPECT_TRUE(fs::exists(path("data/Trash/files/" + file)));
    ASSERT_TRUE(engine.recycle(name("copied/r " + file), true));
    EXPECT_FALSE(fs::exists(path("copied/r " + file)));
  }
  // Two of the names contain a command that would create `pwned` if a shell ever expanded them.
  // Both the temporary folder and the working directory are checked, as a relative name would land
  // in the latter.
  EXPECT_FALSE(fs::exists(path("pwned")));
  EXPECT_FALSE(fs::exists("pwned"));
}

// Fixes the three answers: 0 for failure, 1 for a folder that was already there, 2 for one that
// had to be created.
TEST_F(File_system_engine, ProvideDirectory) {
  auto &engine = *file_system_engine;
  // Drive and root names count as present, so nothing is created for them.
  EXPECT_EQ(engine.provide_directory(Name("C:")), 1);
  EXPECT_EQ(engine.provide_directory(Name("\\")), 1);
  EXPECT_EQ(engine.provide_directory(name("")), 1);
  // Both levels are missing, and one call creates them; asking again below therefore gives 1.
  EXPECT_EQ(engine.provide_directory(name("one/two", 4)), 2);
  EXPECT_TRUE(fs::is_directory(path("one/two")));
  EXPECT_EQ(engine.provide_directory(name("one/two")), 1);
  folder.write("plain", "");
  // A plain file stands where the parent folder should be, so `sub` cannot be created.
  EXPECT_EQ(engine.provide_directory(name("plain/sub")), 0);
}

TEST_F(File_system_engine, ListNamesSkipsDotFolders) {
  folder.write("a.txt", "");
  folder.write(".hidden", "");
  folder.make_folder("sub");
  folder.make_folder(".git");
  Text_list files;
  Text_list folders;
  // Two files and one folder make 3. Only folders are skipped for a leading dot: .git is left out,
  // while the file .hidden is listed.
  EXPECT_EQ(file_system_engine->list_names(name(""), &files, &folders), 3u);
  EXPECT_EQ(texts(files), (std::set<std::string>{"a.txt", ".hidden"}));
  EXPECT_EQ(texts(folders), (std::set<std::string>{"sub"}));
  // The result is what the container holds afterwards, not what the call added: the missing folder
  // adds nothing, but `files` still has its two names from the call before.
  EXPECT_EQ(file_system_engine->list_names(name("missing"), &files, nullptr), 2u);
}

TEST_F(File_system_engine, ListEntryNamesDepthAndFlags) {
  folder.write("top.txt", "");
  folder.write("top.dat", "");
  folder.write("a/one.txt", "");
  folder.write("a/b/two.txt", "");
  ORVEX::Inclusion text_files(std::wstring(L"*.txt"), false);
  // Built from a null pattern, it shuts nothing out, so the listing that uses it also returns
  // top.dat.
  ORVEX::Seclusion every(static_cast<const char *>(nullptr), false, false);
  auto &engine = *file_system_engine;
  // With flags 0 the listing stays in the start folder even at depth 255. With flags 1 it
  // descends, and depth counts the levels below the start: 0 gives top.txt alone, 1 adds
  // a/one.txt, and 255 reaches a/b/two.txt as well.
  struct Case {
    std::uint8_t flags, depth;
    std::set<std::string> expected;
  };
  const std::vector<Case> cases = {
      {0, 255, {path("top.txt")}},
      {1, 0, {path("top.txt")}},
      {1, 1, {path("top.txt"), path("a/one.txt")}},
      {1, 255, {path("top.txt"), path("a/one.txt"), path("a/b/two.txt")}},
  };
  for (const Case &c : cases) {
    // A fresh list for each case keeps the entries of one case out of the next.
    Bidirectional_list files(false, true);
    engine.list_entry_names(name(""), &files, nullptr, text_files, c.flags, c.depth, nullptr);
    EXPECT_EQ(texts(files), c.expected) << int(c.flags) << " " << int(c.depth);
  }
  Bidirectional_list files(false, true);
  Bidirectional_list folders(false, true);
  // Four files plus the folders a and a/b; the start folder itself is not among them.
  EXPECT_EQ(engine.list_entry_names(name(""), &files, &folders, every, 1, 255, nullptr), 6u);
  EXPECT_EQ(texts(folders), (std::set<std::string>{path("a"), path("a/b")}));
  // A root is not listed and the containers stay as they were.
  EXPECT_EQ(engine.list_entry_names(Name("C:"), &files, &folders, every, 1, 255, nullptr), 0u);
  EXPECT_EQ(files.count() + folders.count(), 6u);
}

// Flags 2 turns the listing around: it takes the files of the start folder and of the folders
// above it, without descending. Callers can rely on the order, in which the entries of the
// outermost folder come first.
TEST_F(File_system_engine, WalkUpStopsAtHomeWithUpperFoldersFirst) {
  folder.write("above.txt", "");
  folder.write("home/h.txt", "");
  folder.write("home/a/a.txt", "");
  folder.write("home/a/b/b.txt", "");
  // Marks where the walk ends. The home folder itself is still read, so h.txt is found, but
  // above.txt one level higher is not.
  env.set("HOME", path("home"));
  ORVEX::Inclusion text_files(std::wstring(L"*.txt"), false);
  Bidirectional_list files(false, true);
  file_system_engine->list_entry_names(name("home/a/b", 4), &files, nullptr, text_files, 2, 255, nullptr);
  EXPECT_EQ(ordered_texts(files),
            (std::vector<std::string>{path("home/h.txt"), path("home/a/a.txt"), path("home/a/b/b.txt")}));
  // Depth 1 goes up one level; an explicit stop folder ends the walk there.
  Bidirectional_list near(false, true);
  // Gives b.txt and a.txt; h.txt lies two levels up and is out of reach.
  file_system_engine->list_entry_names(name("home/a/b", 4), &near, nullptr, text_files, 2, 1, nullptr);
  EXPECT_EQ(near.count(), 2u);
  Name stop = name("home/a", 4);
  Bidirectional_list stopped(false, true);
  // The stop folder is still read before the walk ends, so a.txt counts along with b.txt.
  file_system_engine->list_entry_names(name("home/a/b", 4), &stopped, nullptr, text_files, 2, 255, &stop);
  EXPECT_EQ(stopped.count(), 2u);
}

TEST_F(File_system_engine, FindInDirectoryOrAncestors) {
  folder.write("target", "");
  folder.make_folder("a/b/c");
  auto &engine = *file_system_engine;
  EXPECT_FALSE(engine.find_in_directory_or_ancestors(L"target", name("a/b/c", 4), 0));
  // The last argument is not a plain count of steps upwards. With 4 the file three folders above
  // a/b/c is not found, although the same 4 finds it from `a`, and 255 finds it from a/b/c.
  EXPECT_FALSE(engine.find_in_directory_or_ancestors(L"target", name("a/b/c", 4), 4));
  EXPECT_TRUE(engine.find_in_directory_or_ancestors(L"target", name("a", 4), 4));
  auto found = engine.find_in_directory_or_ancestors(L"target", name("a/b/c", 4), 255);
  ASSERT_TRUE(found);
  EXPECT_EQ(std::string(found->c_str()), path("target"));
  // This walk can leave the temporary folder and look through the real folders above it, hence a
  // name that is unlikely to exist in any of them.
  EXPECT_FALSE(engine.find_in_directory_or_ancestors(L"no-such-entry-anywhere", name("a/b/c", 4), 255));
}

TEST_F(File_system_engine, FindEntryFirstFileOrFolder) {
  folder.write("d/Data.csv", "");
  folder.make_folder("d/Data.dir");
  auto &engine = *file_system_engine;
  // The pattern fits both Data.csv and Data.dir, so the type alone decides which is returned: 8
  // the file, 4 the folder.
  auto file = engine.find_entry(L"data*", 8, name(""), 1, 255, nullptr, true);
  ASSERT_TRUE(file);
  EXPECT_EQ(std::string(file->c_str()), path("d/Data.csv"));
  auto dir = engine.find_entry(L"data*", 4, name(""), 1, 255, nullptr, true);
  ASSERT_TRUE(dir);
  EXPECT_EQ(std::string(dir->c_str()), path("d/Data.dir"));
  // With false as the last argument case matters, and "data*" no longer fits "Data.csv".
  EXPECT_FALSE(engine.find_file(L"data*", name(""), 1, 255, nullptr, false));
}

// Prepares a folder to purge that holds plain, hidden and read-only files, a subfolder, and two
// links to things outside it. The file precious.txt reveals whether a purge went through a link.
class Purge : public File_system_engine {
protected:
  void SetUp() override {
    folder.write("outside/precious.txt", "keep");
    folder.write("output/a.txt", "a");
    folder.write("output/with blank $(x).txt", "b");
    folder.write("output/.hidden", "h");
    folder.write("output/read-only.txt", "r");
    // On POSIX, deleting a file needs write permission on its folder, not on the file, so this one
    // is expected to go like the others.
    fs::permissions(path("output/read-only.txt"), fs::perms::owner_read);
    folder.write("output/sub/c.txt", "c");
    fs::create_directory_symlink(path("outside"), path("output/link to outside"));
    fs::create_symlink(path("outside/precious.txt"), path("output/sub/file link"));
  }
  Bidirectional_list removed_files{false, true}, kept_files{false, true};
  Bidirectional_list removed_folders{false, true}, kept_folders{false, true};
  Text_list errors;
};

TEST_F(Purge, NeverFollowsALinkOutOfTheFolder) {
  // The second argument asks for subfolders to be purged too; the last one keeps the folders
  // themselves, `output` as well as `sub`, and removes only their files.
  bool all = file_system_engine->purge_directory(name("output", 4), true, &removed_files, &kept_files, &removed_folders,
                                                 &kept_folders, &errors, true);
  // The hidden file that stays behind does not count as a failure.
  EXPECT_TRUE(all);
  EXPECT_EQ(test_support::read_file(path("outside/precious.txt")), "keep");
  // A plain exists() follows the link and would report on its target; symlink_status() asks about
  // the link itself.
  EXPECT_FALSE(fs::exists(fs::symlink_status(path("output/link to outside"))));
  EXPECT_FALSE(fs::exists(fs::symlink_status(path("output/sub/file link"))));
  EXPECT_FALSE(fs::exists(path("output/read-only.txt")));
  EXPECT_TRUE(fs::exists(path("output/.hidden")));    // hidden entries stay
  EXPECT_TRUE(fs::is_directory(path("output/sub")));  // kept, as asked
  // A link is handled as a file, even the one that leads to a folder, and is listed under its own
  // path.
  EXPECT_EQ(texts(removed_files), (std::set<std::string>{path("output/a.txt"), path("output/with blank $(x).txt"),
                                                         path("output/read-only.txt"), path("output/link to outside"),
                                                         path("output/sub/c.txt"), path("output/sub/file link")}));
  // With folders kept, `sub` is on this list although it is still on disk, so the list does not
  // prove that a folder is gone.
  EXPECT_EQ(texts(removed_folders), std::set<std::string>{path("output/sub")});
  // The hidden file is not reported as kept either, so a caller does not learn of it from these
  // lists.
  EXPECT_EQ(kept_files.count() + kept_folders.count() + errors.count(), 0u);
}

TEST_F(Purge, RemovesTheFolderUnlessKept) {
  // A purge leaves hidden entries in place, and a folder that still holds one could not be
  // removed.
  fs::remove(path("output/.hidden"));
  EXPECT_TRUE(
      file_system_engine->purge_directory(name("output", 4), true, nullptr, nullptr, nullptr, nullptr, &errors, false));
  EXPECT_FALSE(fs::exists(path("output")));
  EXPECT_TRUE(fs::exists(path("outside/precious.txt")));
}

TEST_F(Purge, WithoutRecursionSubfoldersStay) {
  EXPECT_FALSE(file_system_engine->purge_directory(name("output", 4), false, &removed_files, nullptr, nullptr, nullptr,
                                                   &errors, false));
  EXPECT_TRUE(fs::exists(path("output/sub/c.txt")));
  // The three visible files and the link to the outside folder; c.txt and the link beside it lie
  // in `sub`, which is not entered.
  EXPECT_EQ(removed_files.count(), 4u);
  EXPECT_EQ(errors.count(), 1u);  // the folder itself is not empty
}

TEST_F(Purge, MissingFolderIsReported) {
  EXPECT_FALSE(file_system_engine->purge_directory(name("missing", 4), true, nullptr, nullptr, nullptr, nullptr,
                                                   &errors, false));
  // 2 is ENOENT. The wording is the engine's own, unlike the "No such file or directory" of the
  // system.
  EXPECT_EQ(texts(errors), std::set<std::string>{"Error (2) Path or file function not found"});
}

TEST_F(Purge, PermissionDeniedIsReported) {
  if (test_support::running_as_superuser()) GTEST_SKIP() << "permissions do not bind the superuser";
  // Without write permission `sub` can still be read and entered, so c.txt is found but cannot be
  // deleted.
  fs::permissions(path("output/sub"), fs::perms::owner_read | fs::perms::owner_exec);
  Text_list denied;
  EXPECT_FALSE(file_system_engine->purge_directory(name("output", 4), true, nullptr, &kept_files, nullptr,
                                                   &kept_folders, &denied, false));
  EXPECT_TRUE(fs::exists(path("output/sub/c.txt")));
  // Only membership is tested, because the file link in `sub` cannot be deleted either and may be
  // on the list too.
  EXPECT_EQ(texts(kept_files).count(path("output/sub/c.txt")), 1u);
  EXPECT_EQ(texts(kept_folders), std::set<std::string>{path("output/sub")});
  // Further errors may stand beside this one, for instance for `output`, which cannot be removed
  // while `sub` remains.
  EXPECT_EQ(texts(denied).count("Error (13) Permission denied"), 1u);
}

TEST(File_system_engine_common, ReportError) {
  // A cast to a reference throws std::bad_cast if the engine is of another class, which ends the
  // test before anything is called on it.
  auto &engine = dynamic_cast<ORVEX::OS::File_system_engine_common &>(*file_system_engine);
  Text_list errors;
  // True means that a line was added to the list. -1 and 0 are not taken as errors, and without a
  // list there is nowhere to write, so these three calls add nothing.
  EXPECT_FALSE(engine.report_error(-1, &errors));
  EXPECT_FALSE(engine.report_error(0, &errors));
  EXPECT_FALSE(engine.report_error(2, nullptr));
  EXPECT_TRUE(engine.report_error(2, &errors));
  EXPECT_TRUE(engine.report_error(13, &errors));
  std::vector<std::string> lines;
  auto it = errors.iterator();
  // Read by hand because the order counts: texts() would sort the lines, and ordered_texts()
  // accepts only entry names.
  for (ORVEX::Item *item = it->first(); item; item = it->next()) {
    std::string text;
    item->append_to_string(text);
    lines.push_back(text);
  }
  EXPECT_EQ(lines,
            (std::vector<std::string>{"Error (2) Path or file function not found", "Error (13) Permission denied"}));
}

TEST_F(File_system_engine, RecycleMovesToTheTrashOrDeletes) {
  env.set("XDG_DATA_HOME", path("data"));
  auto &engine = *file_system_engine;
  EXPECT_FALSE(engine.recycle(name("missing"), false));
  // A failed call must not even set up the trash folders.
  EXPECT_FALSE(fs::exists(path("data/Trash")));
  folder.write("gone/x.txt", "x");
  folder.write("trashed.txt", "t");
  EXPECT_TRUE(engine.recycle(name("trashed.txt"), false));
  EXPECT_EQ(test_support::read_file(path("data/Trash/files/trashed.txt")), "t");
  // The freedesktop.org trash keeps a .trashinfo file beside each trashed entry, recording where
  // it came from and when it was deleted.
  EXPECT_TRUE(fs::exists(path("data/Trash/info/trashed.txt.trashinfo")));
  // With true the folder is deleted together with its contents, and the trash does not receive it.
  EXPECT_TRUE(engine.recycle(name("gone"), true));
  EXPECT_FALSE(fs::exists(path("gone")));
  EXPECT_FALSE(fs::exists(path("data/Trash/files/gone")));
}

TEST_F(File_system_engine, CopyFilesAndFolders) {
  auto &engine = *file_system_engine;
  folder.write("src/f.txt", "f");
  folder.write("src/g.dat", "g");
  folder.write("src/deep/h.txt", "h");
  folder.write("existing.txt", "old");
  // The last argument refuses an existing destination. With false the file is overwritten, as the
  // second call shows by turning "old" into "f".
  EXPECT_FALSE(engine.copy_file(name("src/f.txt"), name("existing.txt"), true));
  EXPECT_EQ(test_support::read_file(path("existing.txt")), "old");
  EXPECT_TRUE(engine.copy_file(name("src/f.txt"), name("existing.txt"), false));
  EXPECT_EQ(test_support::read_file(path("existing.txt")), "f");
  EXPECT_FALSE(engine.copy_file(name("missing"), name("x"), false));

  // Under the destination name when it is missing, inside it when it exists.
  EXPECT_TRUE(engine.copy_directory(name("src"), name("copy"), true));
  EXPECT_TRUE(fs::exists(path("copy/deep/h.txt")));
  // `copy` exists since the call before, so true now refuses. With false the source folder goes
  // inside it, which gives copy/src/deep/h.txt.
  EXPECT_FALSE(engine.copy_directory(name("src"), name("copy"), true));
  EXPECT_TRUE(engine.copy_directory(name("src"), name("copy"), false));
  EXPECT_TRUE(fs::exists(path("copy/src/deep/h.txt")));
  EXPECT_FALSE(engine.copy_directory(name("missing"), name("other"), false));

  ORVEX::Inclusion text_files(std::wstring(L"*.txt"), false);
  // The contents land directly in the destination, with no `src` level between. The filter applies
  // to files at every depth but does not stop the descent: `deep` does not fit "*.txt", yet its
  // h.txt is copied.
  EXPECT_TRUE(engine.copy_directory_contents(name("src"), name("contents"), &text_files));
  EXPECT_TRUE(fs::exists(path("contents/f.txt")));
  EXPECT_FALSE(fs::exists(path("contents/g.dat")));
  EXPECT_TRUE(fs::exists(path("contents/deep/h.txt")));
  // No filter means that everything is copied, g.dat included.
  EXPECT_TRUE(engine.copy_directory_contents(name("src"), name("all"), nullptr));
  EXPECT_TRUE(fs::exists(path("all/g.dat")));
}

// Takes local time with the year and month as people write them, while std::tm counts years from
// 1900 and months from 0: April 2024 becomes 124 and 3. It returns void because ASSERT_EQ can only
// be used in such a function; a failure leaves this helper, not the calling test.
void set_modification_time(const std::string &file, int year, int month, int day, int hour, int minute) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  // Lets mktime() work out whether daylight saving time applies on that date.
  tm.tm_isdst = -1;
  struct timespec times[2];
  // The first entry is the access time, the second the modification time; both get the same value.
  times[0].tv_sec = times[1].tv_sec = ::mktime(&tm);
  times[0].tv_nsec = times[1].tv_nsec = 0;
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

TEST_F(File_system_engine, ModificationDateTime) {
  set_modification_time(folder.write("f", ""), 2024, 4, 9, 6, 30);
  // The number is year times 1000 plus day of the year, with the time of day as a fraction. April
  // 9 in the leap year 2024 is day 31 + 29 + 31 + 9 = 100, hence 2024100, and 6:30 adds 6.5 / 24.
  EXPECT_NEAR(file_system_engine->get_modification_date_time(name("f")), 2024100.0 + 6.5 / 24, 1e-7);
  // 0.0 stands for a missing file, which makes it older than any real date in a comparison.
  EXPECT_EQ(file_system_engine->get_modification_date_time(name("missing")), 0.0);
}

TEST_F(File_system_engine, MoveNeverLosesTheDestination) {
  auto &engine = *file_system_engine;
  set_modification_time(folder.write("old.txt", "old"), 2020, 1, 1, 0, 0);
  set_modification_time(folder.write("new.txt", "new"), 2021, 1, 1, 0, 0);
  // Only if newer: a newer destination leaves both untouched.
  EXPECT_TRUE(engine.move(name("old.txt"), name("new.txt"), true, false, true));
  EXPECT_EQ(test_support::read_file(path("old.txt")), "old");
  EXPECT_EQ(test_support::read_file(path("new.txt")), "new");
  // Asking before overwriting, with nobody to ask: refused, nothing lost.
  EXPECT_FALSE(engine.move(name("old.txt"), name("new.txt"), false, true, false));
  EXPECT_EQ(test_support::read_file(path("new.txt")), "new");
  // Replacing.
  EXPECT_TRUE(engine.move(name("old.txt"), name("new.txt"), true, false, false));
  EXPECT_EQ(test_support::read_file(path("new.txt")), "old");
  EXPECT_FALSE(fs::exists(path("old.txt")));
  // Into an existing folder; a folder replacing a folder.
  folder.write("f.txt", "f");
  folder.make_folder("into");
  // An existing folder as destination takes the file in, so replacing need not be allowed.
  EXPECT_TRUE(engine.move(name("f.txt"), name("into"), false, false, false));
  EXPECT_TRUE(fs::exists(path("into/f.txt")));
  folder.write("dir1/a", "1");
  folder.write("dir2/b", "2");
  // With replacing allowed, dir1 takes the place of dir2 instead of going inside it or merging
  // with it, so b disappears.
  EXPECT_TRUE(engine.move(name("dir1"), name("dir2"), true, false, false));
  EXPECT_TRUE(fs::exists(path("dir2/a")));
  EXPECT_FALSE(fs::exists(path("dir2/b")));
  // Only new.txt, `into` and dir2 are left, which shows that the moves leave no temporary or
  // set-aside entry behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 3);
  // A failing move leaves the destination in place.
  EXPECT_FALSE(engine.move(name("missing"), name("dir2"), true, false, false));
  EXPECT_TRUE(fs::exists(path("dir2/a")));
}

TEST_F(File_system_engine, WorkingDirectoryAndAbsoluteNames) {
  auto &engine = *file_system_engine;
  // The working directory belongs to the whole process, so it is noted here and set back at the
  // end for the tests that follow.
  fs::path saved = fs::current_path();
  folder.make_folder("cwd/sub");
  ASSERT_TRUE(engine.set_current_working_directory(name("cwd")));
  auto cwd = engine.get_current_working_directory();
  ASSERT_TRUE(cwd);
  // The system reports the working directory with links resolved, and the temporary folder may be
  // reached through one, so the expected path is made canonical too.
  EXPECT_EQ(fs::path(cwd->c_str()), fs::canonical(path("cwd")));
  EXPECT_EQ(cwd->get_type(), 4);
  auto absolute = engine.render_absolute_directory_name(L"sub");
  EXPECT_EQ(fs::path(absolute->c_str()), fs::canonical(path("cwd/sub")));
  // A name that does not exist falls back to the current folder instead of giving null.
  auto fallback = engine.render_absolute_directory_name(L"no such folder");
  EXPECT_EQ(fs::path(fallback->c_str()), fs::canonical(path("cwd")));
  EXPECT_FALSE(engine.set_current_working_directory(name("missing")));
  fs::current_path(saved);
}

TEST_F(File_system_engine, EnvironmentHomeAndSpecialFolders) {
  auto &engine = *file_system_engine;
  env.set("ORVEX_TEST_UNSET", std::nullopt);
  env.set("ORVEX_TEST_SET", "a:b");
  env.set("HOME", path("home"));
  env.set("XDG_DATA_HOME", path("data"));
  // Without this variable the desktop folder is derived from HOME, which gives home/Desktop below.
  env.set("XDG_DESKTOP_DIR", std::nullopt);
  // An unset variable gives an empty optional, which keeps it distinct from one that is set to an
  // empty text.
  EXPECT_FALSE(engine.get_environment_variable(L"ORVEX_TEST_UNSET").has_value());
  EXPECT_EQ(engine.get_environment_variable(L"ORVEX_TEST_SET"), L"a:b");
  EXPECT_EQ(std::string(engine.get_user_home_directory()->c_str()), path("home"));
  EXPECT_EQ(std::string(engine.get_special_folder(0x28)->c_str()), path("home"));
  EXPECT_EQ(std::string(engine.get_special_folder(0x1C)->c_str()), path("data"));
  EXPECT_EQ(std::string(engine.get_special_folder(0x8010)->c_str()), path("home/Desktop"));
  EXPECT_EQ(std::string(engine.get_special_folder(0x02)->c_str()), path("data/applications"));
  // A number without a matching folder gives null, so callers have to test the result before using
  // it.
  EXPECT_FALSE(engine.get_special_folder(0x2B));
  EXPECT_EQ(engine.get_path_list_separator(), L':');
  EXPECT_EQ(engine.get_zero(), 0);
}

TEST_F(File_system_engine, ShortcutsAreSymbolicLinksThatProgramsFollow) {
  auto &posix = dynamic_cast<ORVEX::OS::File_system_engine_POSIX &>(*file_system_engine);
  folder.write("target ü $(x).txt", "t");
  folder.write("other.txt", "o");
  folder.make_folder("desk");
  ASSERT_TRUE(posix.create_shortcut(name("target ü $(x).txt"), name("desk", 4), L"My link", L"line one\nline two"));
  Name link = name("desk/My link");
  // Relative, since both lie in one tree; open() follows it.
  EXPECT_EQ(fs::read_symlink(path("desk/My link")), fs::path("../target ü $(x).txt"));
  EXPECT_EQ(test_support::read_file(link.c_str()).value_or(""), "t");
  EXPECT_TRUE(posix.is_shortcut(link));
  // The ending .LNK is enough, in capitals too; no such file exists in this test.
  EXPECT_TRUE(posix.is_shortcut(Name("C:\\x\\old.LNK")));
  EXPECT_FALSE(posix.is_shortcut(name("target ü $(x).txt")));
  auto target = posix.resolve_shortcut(link);
  ASSERT_TRUE(target);
  EXPECT_EQ(std::string(target->c_str()), path("target ü $(x).txt"));
  // For something that is no shortcut resolve_shortcut() gives null, while
  // resolve_shortcut_or_copy() gives back the name itself.
  EXPECT_FALSE(posix.resolve_shortcut(name("target ü $(x).txt")));
  auto copy = posix.resolve_shortcut_or_copy(name("target ü $(x).txt"));
  EXPECT_EQ(std::string(copy->c_str()), path("target ü $(x).txt"));
  // An existing link is replaced by a link; anything else of the name is left.
  ASSERT_TRUE(posix.create_shortcut(name("other.txt"), name("desk", 4), L"My link", L""));
  EXPECT_EQ(test_support::read_file(link.c_str()).value_or(""), "o");
  folder.write("desk/plain", "kept");
  EXPECT_FALSE(posix.create_shortcut(name("other.txt"), name("desk", 4), L"plain", L""));
  EXPECT_EQ(test_support::read_file(path("desk/plain")).value_or(""), "kept");
  // This call takes both paths as text and stores the target as given, so the link is absolute,
  // unlike the relative one made by create_shortcut().
  EXPECT_TRUE(posix.create_symbolic_shortcut(path("other.txt"), path("desk/absolute"), true));
  EXPECT_EQ(fs::read_symlink(path("desk/absolute")), fs::path(path("other.txt")));
  // A launcher-style ".desktop" link file of an older run still resolves.
  folder.write("desk/old.desktop", "[Desktop Entry]\nType=Link\nURL=file://" + path("other.txt") + "\n");
  auto old_target = posix.resolve_shortcut(name("desk/old.desktop"));
  ASSERT_TRUE(old_target);
  EXPECT_EQ(std::string(old_target->c_str()), path("other.txt"));
}

TEST_F(File_system_engine, LinksAndListedNames) {
  auto &engine = *file_system_engine;
  folder.write("t.txt", "t");
  EXPECT_TRUE(engine.create_link(name("t.txt"), name("soft"), true));
  EXPECT_TRUE(fs::is_symlink(path("soft")));
  EXPECT_TRUE(engine.create_link(name("t.txt"), name("hard"), false));
  // Two names, t.txt and `hard`, now share one file; the symbolic link does not count.
  EXPECT_EQ(fs::hard_link_count(path("t.txt")), 2u);
  // The name `soft` is taken, and unlike create_shortcut() this call does not replace an existing
  // link.
  EXPECT_FALSE(engine.create_link(name("t.txt"), name("soft"), true));
  Text_list list;
  list.add_wstring(L"Alpha");
  EXPECT_TRUE(engine.is_listed(L"Alpha", list));
  // Listed names are compared with regard to case, unlike the lookup of names written on Windows.
  EXPECT_FALSE(engine.is_listed(L"alpha", list));
}

}  // namespace
