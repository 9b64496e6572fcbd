#include "platform/os/update_lock.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/os/file_system.h"
#include "platform/os/random_access_file.h"
#include "platform/os/testdata/lock_holder.h"
#include "platform/os/testdata/socket_entry.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace os = platform::os;

// A missing file is locked through its lock file beside: nothing is at the
// path until the writer puts its file there, and the lock file goes with the
// lock. One left by a run that was stopped is taken by the next writer.
TEST(lock_for_update, AMissingFileIsLockedBesideItAndALinkIsFollowedToItsFile) {
  test_support::Temporary_folder folder;
  const std::string missing = folder / "new.ZEB";
  const std::string lock_file = folder / ".new.ZEB.lock";
  for (const bool left_by_a_stopped_run : {false, true}) {
    if (left_by_a_stopped_run) folder.write(".new.ZEB.lock", "");
    std::optional<os::Update_lock> lock = os::lock_for_update(missing);
    ASSERT_TRUE(lock) << os::last_failure().text;
    EXPECT_TRUE(lock->made_file());
    EXPECT_TRUE(lock->held());
    EXPECT_EQ(lock->path(), missing);
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_TRUE(std::filesystem::exists(lock_file));
    lock->release();
    EXPECT_FALSE(std::filesystem::exists(lock_file));
    EXPECT_FALSE(std::filesystem::exists(missing));
  }
  // An empty file at the path is a file that was there.
  folder.write("empty.ZEB", "");
  EXPECT_FALSE(os::lock_for_update(folder / "empty.ZEB")->made_file());
  const std::string shared = folder.write("shared.ZEB", "data");
  const std::string link = folder / "link.ZEB";
  std::filesystem::create_symlink(shared, link);
  std::optional<os::Update_lock> lock = os::lock_for_update(link);
  ASSERT_TRUE(lock) << os::last_failure().text;
  EXPECT_FALSE(lock->made_file());
  EXPECT_TRUE(os::same_file(lock->path(), shared));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
}

// A writer making many new files in one folder reads it once, however many
// it makes (each new name and its lock file looked up without regard to
// case), and still takes the file, or waits on the lock file, that another
// program has under the name in other letter case.
TEST(lock_for_update, ManyNewFilesInOneFolderReadItOnceAndTheNameInOtherCaseIsStillTaken) {
  test_support::Temporary_folder folder;
  for (int i = 0; i < 500; ++i) folder.write("station" + std::to_string(i) + ".ZEB", "");
  const std::uint64_t read_before = os::folder_listings_read();
  for (int i = 0; i < 100; ++i) {
    const std::string name = folder / ("new" + std::to_string(i) + ".ZEB");
    std::optional<os::Update_lock> lock = os::lock_for_update(name);
    ASSERT_TRUE(lock && lock->made_file()) << name << ": " << os::last_failure().text;
    ASSERT_TRUE(os::write_new_file(lock->path(), "records", false));
  }
  EXPECT_LE(os::folder_listings_read() - read_before, 1u);
  folder.write("OTHER.ZEB", "records");
  std::optional<os::Update_lock> other = os::lock_for_update(folder / "other.zeb");
  ASSERT_TRUE(other) << os::last_failure().text;
  EXPECT_FALSE(other->made_file());
  EXPECT_EQ(other->path(), folder / "OTHER.ZEB");
  // Another program writing a new file of the name in other case holds its lock file.
  std::optional<os::Update_lock> held;
  const int status = test_support::with_holder(
      [&] {
        held = os::lock_for_update(folder / "Same.ZEB");
        return held.has_value();
      },
      [&](const std::function<void()> &) {
        EXPECT_FALSE(os::try_lock_for_update(folder / "SAME.zeb"));
        EXPECT_EQ(os::last_failure().code, EWOULDBLOCK);
      });
  EXPECT_EQ(status, 0);
}

TEST(lock_for_update, WhatNoWriterCanUpdateIsRefusedWithItsCause) {
  test_support::Temporary_folder folder;
  folder.make_folder("folder.ZEB");
  const std::string fifo = folder / "fifo.ZEB";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string socket = folder / "socket.ZEB";
  test_support::make_socket(socket);
  // A new file's lock file that is a socket.
  test_support::make_socket(folder / ".locked_by_socket.ZEB.lock");
  std::filesystem::create_symlink(folder / "gone.ZEB", folder / "dangling.ZEB");
  std::filesystem::create_symlink("loop", folder / "loop");
  const std::string held = folder.write("held.ZEB", "data");
  std::filesystem::create_symlink(held + "/inside.ZEB", folder / "through_a_file.ZEB");
  std::optional<os::Update_lock> holding = os::lock_for_update(held);
  ASSERT_TRUE(holding);
  const struct {
    std::string path;
    std::string cause;
  } cases[] = {
      {folder / "folder.ZEB", "Is a directory"},
      {fifo, "not a regular file: a FIFO"},
      {socket, "not a regular file: a socket"},
      {folder / "locked_by_socket.ZEB",
       "its lock file " + folder / ".locked_by_socket.ZEB.lock" + ": not a regular file: a socket"},
      {folder / "dangling.ZEB", "it is a link to a missing file"},
      {folder / "through_a_file.ZEB", "it is a link that cannot be followed: Not a directory"},
      {folder / "loop/new.ZEB", "it lies in a link in a loop (" + folder / "loop" + ")"},
      {folder / "loop/deeper/new.ZEB", "it lies in a link in a loop (" + folder / "loop" + ")"},
      {folder.path().string() + "//loop/new.ZEB", "it lies in a link in a loop (" + folder / "loop" + ")"},
      {folder / "nosuch/new.ZEB", "cannot write in the folder"},
      // No name: nothing to lock (and no lock file ".lock" in the working folder).
      {"", "no file is named"},
      // A second lock from this very program would wait for ever.
      {held, "this program is already writing it"},
  };
  for (const auto &c : cases) {
    EXPECT_FALSE(os::lock_for_update(c.path)) << c.path;
    EXPECT_NE(os::last_failure().text.find(c.cause), std::string::npos) << c.path << ": " << os::last_failure().text;
  }
  // A reader is told what the entry is, as a writer is.
  for (const std::string &entry : {fifo, socket}) {
    EXPECT_FALSE(os::lock_for_reading(entry)) << entry;
    EXPECT_EQ(os::last_failure().text, entry == fifo ? "not a regular file: a FIFO" : "not a regular file: a socket");
  }
  // A reader is told of a loop on the way in the same words, the folder as the system names it.
  EXPECT_FALSE(os::lock_for_reading(folder.path().string() + "//loop/old.ZEB"));
  EXPECT_EQ(os::last_failure().text, "it lies in a link in a loop (" + folder / "loop" + ")");
  EXPECT_FALSE(std::filesystem::exists(folder / "gone.ZEB"));
  EXPECT_FALSE(os::lock_folder_for_update(""));
  EXPECT_EQ(os::last_failure().text, "no file is named");
  EXPECT_FALSE(os::lock_folder_for_update(folder / "loop/deeper/tree"));
  EXPECT_EQ(os::last_failure().text, "it lies in a link in a loop (" + folder / "loop" + ")");
  holding->release();
  EXPECT_TRUE(os::lock_for_update(held));
}

// A second writer waits while the first holds the file, and then locks the
// file the first put in its place (not the one it replaced).
// The working copy of an update holds what is in place (nothing for a new
// file), beside the locked file; a file that cannot be updated leaves
// nothing behind and says why.
TEST(copy_for_update, TheWorkingFileHoldsWhatIsInPlaceUnderTheLock) {
  test_support::Temporary_folder folder;
  const auto entries = [&] {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(folder.path())) ++count;
    return count;
  };
  const std::string existing = folder.write("old.ZEB", "records");
  for (const bool existed : {true, false}) {
    const std::string path = existed ? existing : folder / "new.ZEB";
    std::optional<os::Working_copy> copy = os::copy_for_update(path);
    ASSERT_TRUE(copy) << os::last_failure().text;
    EXPECT_EQ(copy->existed, existed);
    EXPECT_TRUE(copy->lock.held());
    EXPECT_EQ(std::filesystem::path(copy->working).parent_path(), folder.path());
    EXPECT_EQ(os::read_file(copy->working).value_or("?"), existed ? "records" : "");
    // A second writer of the same file in this program is refused, not left waiting.
    EXPECT_FALSE(os::copy_for_update(path));
    EXPECT_EQ(os::last_failure().text, "it cannot be locked for writing: this program is already writing it");
    os::remove_file(copy->working);
  }
  std::filesystem::create_directory(folder / "folder.ZEB");
  const std::size_t before = entries();
  EXPECT_FALSE(os::copy_for_update(folder / "folder.ZEB"));
  EXPECT_EQ(os::last_failure().text.rfind("it cannot be locked for writing: ", 0), 0u) << os::last_failure().text;
  EXPECT_EQ(entries(), before);
}

TEST(lock_for_update, ASecondWriterWaitsAndThenTakesTheFileTheFirstPutInPlace) {
  test_support::Temporary_folder folder;
  const std::string database = folder.write("a.ZEB", "old");
  int locked[2], go[2];
  ASSERT_EQ(::pipe(locked), 0);
  ASSERT_EQ(::pipe(go), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::optional<os::Update_lock> lock = os::lock_for_update(database);
    char signal = lock ? 'y' : 'n';
    if (::write(locked[1], &signal, 1) != 1 || ::read(go[0], &signal, 1) != 1) ::_exit(2);
    const std::string working = folder.write(".a.ZEB.new", "new");
    ::_exit(std::rename(working.c_str(), database.c_str()) == 0 ? 0 : 3);
  }
  char signal = 0;
  ASSERT_EQ(::read(locked[0], &signal, 1), 1);
  ASSERT_EQ(signal, 'y');
  bool waited = false;
  std::optional<os::Update_lock> lock = os::lock_for_update(database, [&] {
    waited = true;
    const char proceed = 'g';
    EXPECT_EQ(::write(go[1], &proceed, 1), 1);
  });
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(lock) << os::last_failure().text;
  EXPECT_TRUE(waited);
  EXPECT_EQ(os::read_file(lock->path()).value_or(""), "new");
  EXPECT_TRUE(os::same_file(lock->path(), database));
  for (int fd : {locked[0], locked[1], go[0], go[1]}) ::close(fd);
}

TEST(lock_for_reading, ReadersShareTheFileAndAWriterWaitsForThem) {
  test_support::Temporary_folder folder;
  const std::string database = folder.write("a.ZEB", "data");
  std::optional<os::Update_lock> child_lock;
  const int status = test_support::with_holder(
      [&] {
        child_lock = os::lock_for_reading(database);
        return child_lock && child_lock->held();
      },
      [&](const std::function<void()> &tell) {
        bool reader_waited = false;
        std::optional<os::Update_lock> reading = os::lock_for_reading(database, [&] { reader_waited = true; });
        ASSERT_TRUE(reading && reading->held()) << os::last_failure().text;
        EXPECT_FALSE(reader_waited);
        reading->release();
        bool writer_waited = false;
        std::optional<os::Update_lock> writing = os::lock_for_update(database, [&] {
          writer_waited = true;
          tell();
        });
        ASSERT_TRUE(writing && writing->held()) << os::last_failure().text;
        EXPECT_TRUE(writer_waited);
      });
  EXPECT_EQ(status, 0);
}

// A reader waits while a writer has the file, and then reads the file the
// writer put in its place; a writer of a new file shows none until then.
TEST(lock_for_reading, AReaderWaitsForTheWriterAndLocksTheFileItPutInPlace) {
  test_support::Temporary_folder folder;
  const std::string database = folder.write("a.ZEB", "old");
  std::optional<os::Update_lock> child_lock;
  const int status = test_support::with_holder(
      [&] {
        child_lock = os::lock_for_update(database);
        return child_lock && child_lock->held();
      },
      [&](const std::function<void()> &tell) {
        bool waited = false;
        std::optional<os::Update_lock> reading = os::lock_for_reading(database, [&] {
          waited = true;
          const std::string working = folder.write(".a.ZEB.new", "new");
          EXPECT_EQ(std::rename(working.c_str(), database.c_str()), 0);
          tell();
        });
        ASSERT_TRUE(reading && reading->held()) << os::last_failure().text;
        EXPECT_TRUE(waited);
        EXPECT_EQ(os::read_file(reading->path()).value_or(""), "new");
      });
  EXPECT_EQ(status, 0);
  const std::string missing = folder / "new.ZEB";
  std::optional<os::Update_lock> making = os::lock_for_update(missing);
  ASSERT_TRUE(making && making->made_file());
  EXPECT_FALSE(os::lock_for_reading(missing));
}

// Within one program a lock never waits on that program's own.
TEST(lock_for_reading, ALockOfAFileThisProgramHoldsDoesNotWaitOnIt) {
  test_support::Temporary_folder folder;
  const std::string database = folder.write("a.ZEB", "data");
  {
    std::optional<os::Update_lock> writing = os::lock_for_update(database);
    ASSERT_TRUE(writing && writing->held());
    std::optional<os::Update_lock> reading = os::lock_for_reading(database, [] { FAIL() << "waited on itself"; });
    ASSERT_TRUE(reading);
    EXPECT_FALSE(reading->held());
  }
  std::optional<os::Update_lock> reading = os::lock_for_reading(database);
  ASSERT_TRUE(reading && reading->held());
  std::optional<os::Update_lock> writing = os::lock_for_update(database, [] { FAIL() << "waited on itself"; });
  ASSERT_TRUE(writing);
  EXPECT_FALSE(writing->held());
}

// A reader reads the very file it locked through a duplicate of the lock's
// descriptor. Letting the lock go undoes it though the duplicate stays open
// (a lock belongs to the open file, which a duplicate shares): a writer then
// takes the file at once, and what the writer puts in its place is not what
// the reader reads. A writer's lock, a lock on a lock file (a file not yet
// made, a folder's tree) gives no descriptor, nor does a lock let go.
TEST(lock_for_reading, ADuplicateOfItsDescriptorReadsTheFileLockedAndKeepsNoLock) {
  test_support::Temporary_folder folder;
  const std::string database = folder.write("a.ZEB", "data");
  std::optional<os::Update_lock> reading = os::lock_for_reading(database);
  ASSERT_TRUE(reading && reading->held()) << os::last_failure().text;
  ASSERT_GE(reading->descriptor(), 0);
  os::Random_access_file file;
  ASSERT_TRUE(file.open_duplicate(reading->descriptor())) << os::last_failure().text;
  EXPECT_EQ(file.size_when_opened(), 4u);
  reading->release();
  EXPECT_EQ(reading->descriptor(), -1);
  std::optional<os::Update_lock> writing = os::try_lock_for_update(database);
  ASSERT_TRUE(writing) << os::last_failure().text;
  EXPECT_TRUE(writing->held());
  EXPECT_EQ(writing->descriptor(), -1);
  const std::string working = folder.write(".a.ZEB.new", "newer");
  ASSERT_EQ(std::rename(working.c_str(), database.c_str()), 0);
  writing->release();
  char bytes[4] = {};
  EXPECT_TRUE(file.read_at(0, bytes, 4));
  EXPECT_EQ(std::string(bytes, 4), "data");
  EXPECT_EQ(file.size_now(), 4u);

  std::optional<os::Update_lock> making = os::lock_for_update(folder / "new.ZEB");
  ASSERT_TRUE(making && making->made_file()) << os::last_failure().text;
  EXPECT_EQ(making->descriptor(), -1);
  std::optional<os::Update_lock> tree = os::lock_folder_for_update(folder / "out");
  ASSERT_TRUE(tree && tree->held()) << os::last_failure().text;
  EXPECT_EQ(tree->descriptor(), -1);
}

}  // namespace

namespace {

// A folder's tree, there or not yet, is locked through the lock file beside
// it, by its name with or without a separator at its end or through a link;
// a second writer waits for the first; what is no folder is refused.
TEST(lock_folder_for_update, ATreeIsLockedBesideItAndASecondWriterWaits) {
  test_support::Temporary_folder folder;
  const std::string tree = folder / "out";
  const std::string lock_file = folder / ".out.lock";
  for (const bool made : {false, true}) {
    if (made) folder.make_folder("out");
    for (const std::string &name : {tree, tree + "/"}) {
      std::optional<os::Update_lock> lock = os::lock_folder_for_update(name);
      ASSERT_TRUE(lock && lock->held()) << name << ": " << os::last_failure().text;
      EXPECT_FALSE(lock->made_file());
      EXPECT_TRUE(std::filesystem::exists(lock_file));
      EXPECT_EQ(std::filesystem::exists(tree), made) << "the lock makes no folder";
      EXPECT_FALSE(os::lock_folder_for_update(name)) << "a second lock from this program would wait for ever";
      EXPECT_NE(os::last_failure().text.find("this program is already writing it"), std::string::npos);
      lock->release();
      EXPECT_FALSE(std::filesystem::exists(lock_file));
    }
  }
  std::filesystem::create_symlink(tree, folder / "link");
  std::optional<os::Update_lock> lock = os::lock_folder_for_update(folder / "link");
  ASSERT_TRUE(lock);
  EXPECT_TRUE(std::filesystem::exists(lock_file));
  lock->release();

  // Another process's lock of the tree makes this one wait until it lets go.
  int locked[2], go_on[2];
  ASSERT_EQ(::pipe(locked), 0);
  ASSERT_EQ(::pipe(go_on), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::optional<os::Update_lock> held = os::lock_folder_for_update(tree);
    char signal = held && held->held() ? 'y' : 'n';
    if (::write(locked[1], &signal, 1) != 1 || ::read(go_on[0], &signal, 1) != 1) ::_exit(2);
    ::_exit(0);
  }
  char signal = 0;
  ASSERT_EQ(::read(locked[0], &signal, 1), 1);
  ASSERT_EQ(signal, 'y');
  bool told = false;
  std::optional<os::Update_lock> waited = os::lock_folder_for_update(tree, [&] {
    told = true;
    ASSERT_EQ(::write(go_on[1], "g", 1), 1);
  });
  EXPECT_TRUE(told) << "the lock did not wait for the other process";
  EXPECT_TRUE(waited && waited->held());
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int end : {locked[0], locked[1], go_on[0], go_on[1]}) ::close(end);
  waited.reset();

  const std::string file = folder.write("file", "");
  EXPECT_FALSE(os::lock_folder_for_update(file));
  EXPECT_EQ(os::last_failure().text, "not a folder: a regular file");
  EXPECT_FALSE(os::lock_folder_for_update(folder / "nosuch/out"));
  EXPECT_NE(os::last_failure().text.find("cannot write in the folder"), std::string::npos);
}

}  // namespace
