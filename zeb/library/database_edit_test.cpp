// The editors' door: a database changed in place only while it is as the
// editor read it, never waiting for another program, and its backup made
// without following what is planted at its name.
#include "zeb/library/database_edit.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/testdata/lock_holder.h"
#include "platform/os/testdata/temporary_folder.h"
#include "zeb/library/data_record_creation_layout.h"
#include "zeb/library/time_query.h"
#include "zeb/library/vd_database_file_indexed.h"
#include "zeb/library/zeb_test_support.h"

namespace {

namespace fs = std::filesystem;
using Refusal = ZEB::Database_edit::Refusal;

constexpr std::uint32_t tmax = 0x02870001;

void set_tmax(ZEB::Database_file_indexed &file, std::int32_t date, float value) {
  const ZEB::Data_record_creation_layout layout(0x20, tmax, 0x0100, ZEB::UT_day, ZEB::UT_year, 0);
  ORVEX::Quality_clad quality(0);
  bool created = false;
  file.set_value(value, ZEB::Time_query_single_date(double(date), ZEB::UT_day, ZEB::Time_query::at), 0x0100, quality,
                 layout, created, true);
}

float tmax_of(ZEB::Database_file_indexed &file, std::int32_t date) {
  std::uint32_t units = 0x0100;
  ORVEX::Quality_clad quality(191);
  return file.get_value(0x20, tmax, ZEB::Time_query_single_date(double(date), ZEB::UT_day, ZEB::Time_query::at), units,
                        quality);
}

struct stat status_of(const std::string &path) {
  struct stat status {};
  ::stat(path.c_str(), &status);
  return status;
}

class Database_edit : public ::testing::Test {
protected:
  // The independent writer's year of three variables (2021 Tmax in 32 bits).
  void SetUp() override { zeb_test::run_struct_script({"year", database}); }
  std::optional<ZEB::Database_edit> open(const std::string &path) {
    std::optional<ZEB::Database_edit> edit = ZEB::Database_edit::open(path, refused);
    EXPECT_TRUE(edit) << path << ": " << refused.cause;
    return edit;
  }
  std::string bytes(const std::string &path) const { return test_support::read_file(path).value_or("(none)"); }
  // The entries of the folder whose names start with the prefix.
  std::vector<std::string> entries(const std::string &prefix) const {
    std::vector<std::string> found;
    for (const auto &entry : fs::directory_iterator(folder.path()))
      if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path().filename().string());
    return found;
  }
  test_support::Temporary_folder folder;
  const std::string database = folder / "station.ZEB";
  ZEB::Database_edit::Refused refused;
};

// Whatever changed the file since the editor read it, in place or at its
// name, the editor's next change is refused, and so is every one after:
// nothing is written from the editor's index of the file it read. Its own
// committed change is no other program's.
TEST_F(Database_edit, AChangeIsRefusedOnceAnotherProgramOrWindowChangedOrReplacedTheFile) {
  const struct {
    const char *what;
    bool own_change_first;  // the editor commits a change of its own first
    std::function<void()> meanwhile;
    std::optional<Refusal> refusal;  // none: the change is granted
  } cases[] = {
      {"nothing", false, [] {}, std::nullopt},
      {"its own change committed before", true, [] {}, std::nullopt},
      {"another window's change, in place", false,
       [&] {
         std::optional<ZEB::Database_edit> other = open(database);
         ASSERT_TRUE(other);
         std::optional<ZEB::Database_edit::Change> change = other->change(refused);
         ASSERT_TRUE(change) << refused.cause;
         set_tmax(other->database(), 2021040, 1.5f);
         std::string cause;
         ASSERT_TRUE(change->commit(cause)) << cause;
       },
       Refusal::changed},
      {"another program's write of one byte, the size the same", false,
       [&] {
         std::fstream file(database, std::ios::in | std::ios::out | std::ios::binary);
         file.seekp(-1, std::ios::end);
         file.put('\x7F');
       },
       Refusal::changed},
      {"another program's new file put at its name", false,
       [&] {
         fs::copy_file(database, folder / "new.ZEB");
         fs::rename(folder / "new.ZEB", database);
       },
       Refusal::replaced},
      {"the file removed", false, [&] { fs::remove(database); }, Refusal::replaced},
  };
  for (const auto &each : cases) {
    SCOPED_TRACE(each.what);
    zeb_test::run_struct_script({"year", database});
    std::optional<ZEB::Database_edit> edit = open(database);
    ASSERT_TRUE(edit);
    if (each.own_change_first) {
      std::optional<ZEB::Database_edit::Change> own = edit->change(refused);
      ASSERT_TRUE(own) << refused.cause;
      set_tmax(edit->database(), 2021030, 2.5f);
      std::string cause;
      ASSERT_TRUE(own->commit(cause)) << cause;
    }
    each.meanwhile();
    const std::string before = bytes(database);
    std::optional<ZEB::Database_edit::Change> change = edit->change(refused);
    if (!each.refusal) {
      ASSERT_TRUE(change) << refused.cause;
      set_tmax(edit->database(), 2021050, 3.5f);
      std::string cause;
      ASSERT_TRUE(change->commit(cause)) << cause;
      EXPECT_FLOAT_EQ(tmax_of(edit->database(), 2021050), 3.5f);
      continue;
    }
    EXPECT_FALSE(change);
    EXPECT_EQ(refused.refusal, *each.refusal);
    EXPECT_EQ(refused.cause, *each.refusal == Refusal::changed ? "another program changed it since it was read"
                                                               : "another program replaced it since it was read");
    // Refused again: the file is still not as the editor read it.
    EXPECT_FALSE(edit->change(refused));
    EXPECT_EQ(bytes(database), before);
  }
}

// Another program holding the file (writing it, or reading it): the open
// and a change are refused as held at once, never waited for, and granted
// once it is done.
TEST_F(Database_edit, NeitherTheOpenNorAChangeWaitsForAnotherProgramsLock) {
  for (const int kind : {LOCK_EX, LOCK_SH}) {
    SCOPED_TRACE(kind == LOCK_EX ? "a writer" : "a reader");
    std::optional<ZEB::Database_edit> edit = open(database);
    ASSERT_TRUE(edit);
    const int status = test_support::with_holder(
        [&] {
          const int fd = ::open(database.c_str(), O_RDONLY);
          return fd >= 0 && ::flock(fd, kind) == 0;
        },
        [&](const std::function<void()> &) {
          EXPECT_FALSE(ZEB::Database_edit::open(database, refused));
          EXPECT_EQ(refused.refusal, Refusal::held);
          EXPECT_EQ(refused.cause, "another program is reading or writing it");
          EXPECT_FALSE(edit->change(refused));
          EXPECT_EQ(refused.refusal, Refusal::held);
        });
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(edit->change(refused)) << refused.cause;
  }
}

// A name that names nothing yet becomes a new database; a file that is no
// database is refused with its cause and left as it was.
TEST_F(Database_edit, ANewNameBecomesADatabaseAndAFileThatIsNoneIsRefusedAndLeft) {
  const std::string made = folder / "new.ZEB";
  std::optional<ZEB::Database_edit> edit = open(made);
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->target(), made);
  EXPECT_EQ(edit->state(), ZEB::database_state(made));
  EXPECT_EQ(entries(".new.ZEB"), std::vector<std::string>{});
  const std::string text = folder.write("text.ZEB", "date,tmax\n2021-01-01,3\n");
  EXPECT_FALSE(ZEB::Database_edit::open(text, refused));
  EXPECT_EQ(refused.refusal, Refusal::refused);
  EXPECT_EQ(refused.cause.rfind("it is not a ZEB database", 0), 0u) << refused.cause;
  EXPECT_EQ(bytes(text), "date,tmax\n2021-01-01,3\n");
}

// A change that writes no value (a value only read) leaves the file, its
// time and its inode.
TEST_F(Database_edit, AChangeThatChangesNothingWritesNothing) {
  std::optional<ZEB::Database_edit> edit = open(database);
  ASSERT_TRUE(edit);
  const struct stat before = status_of(database);
  const std::string bytes_before = bytes(database);
  {
    std::optional<ZEB::Database_edit::Change> change = edit->change(refused);
    ASSERT_TRUE(change) << refused.cause;
    EXPECT_NE(tmax_of(edit->database(), 2021010), 0.0f);
    std::string cause;
    ASSERT_TRUE(change->commit(cause)) << cause;
  }
  const struct stat after = status_of(database);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(bytes(database), bytes_before);
  EXPECT_TRUE(edit->change(refused)) << refused.cause;
}

// The backup is a new file renamed over the old one: a file another name
// shares (a hard link) keeps its bytes, a killed run's working file or a
// link at its name is never written through; a link, a FIFO or a folder
// at the backup's name is named and left, and no backup is made.
TEST_F(Database_edit, TheBackupIsANewFileAndNothingPlantedAtItsNameIsFollowed) {
  const std::string backup = database + ".backup", mine = folder / "mine.txt";
  const std::string working = folder / ".station.ZEB.backup.updating";
  const struct {
    const char *what;
    std::function<void()> plant;
    const char *refused;  // the kind named, or null: the backup is made
  } cases[] = {
      {"nothing", [] {}, nullptr},
      {"an old backup", [&] { std::ofstream(backup) << "old"; }, nullptr},
      {"a hard link of the user's file", [&] { fs::create_hard_link(mine, backup); }, nullptr},
      {"a killed run's working file, a link", [&] { fs::create_symlink(mine, working); }, nullptr},
      {"a killed run's working file, a FIFO", [&] { ASSERT_EQ(::mkfifo(working.c_str(), 0600), 0); }, nullptr},
      {"a link to the user's file", [&] { fs::create_symlink(mine, backup); }, "a symbolic link"},
      {"a link to nothing", [&] { fs::create_symlink(folder / "nothing", backup); }, "a symbolic link"},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(backup.c_str(), 0600), 0); }, "a FIFO"},
      {"a folder", [&] { fs::create_directory(backup); }, "a folder"},
  };
  for (const auto &each : cases) {
    SCOPED_TRACE(each.what);
    for (const std::string &name : {backup, working}) fs::remove(name);
    std::ofstream(mine, std::ios::trunc) << "the user's";
    each.plant();
    const fs::file_type planted = fs::symlink_status(backup).type();
    const std::string database_bytes = bytes(database);
    std::optional<ZEB::Database_edit> edit = open(database);
    ASSERT_TRUE(edit);
    std::optional<ZEB::Database_edit::Change> change = edit->change(refused);
    ASSERT_TRUE(change) << refused.cause;
    std::string cause;
    const bool made = change->back_up(backup, cause);
    EXPECT_EQ(made, each.refused == nullptr) << cause;
    EXPECT_EQ(bytes(mine), "the user's");
    EXPECT_EQ(bytes(database), database_bytes);
    EXPECT_EQ(entries(".station.ZEB.backup."), std::vector<std::string>{});
    if (made) {
      EXPECT_EQ(fs::symlink_status(backup).type(), fs::file_type::regular);
      EXPECT_EQ(bytes(backup), database_bytes);
    } else {
      EXPECT_NE(cause.find(backup + " is " + each.refused), std::string::npos) << cause;
      EXPECT_EQ(fs::symlink_status(backup).type(), planted);
      if (planted == fs::file_type::symlink) {
        EXPECT_EQ(fs::read_symlink(backup).parent_path(), folder.path());
      }
    }
    fs::remove_all(backup);
  }
}

}  // namespace
