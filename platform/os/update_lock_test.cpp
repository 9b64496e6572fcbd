#include "platform/os/update_lock.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/os/file_system.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace os = platform::os;

TEST(lock_for_update, AMissingFileIsMadeEmptyAndALinkIsFollowedToItsFile) {
  test_support::Temporary_folder folder;
  const std::string missing = folder / "new.ZEB";
  {
    std::optional<os::Update_lock> lock = os::lock_for_update(missing);
    ASSERT_TRUE(lock) << os::last_failure().text;
    EXPECT_TRUE(lock->made_file());
    EXPECT_EQ(os::file_size(missing).value_or(1), 0u);
  }
  const std::string shared = folder.write("shared.ZEB", "data");
  const std::string link = folder / "link.ZEB";
  std::filesystem::create_symlink(shared, link);
  std::optional<os::Update_lock> lock = os::lock_for_update(link);
  ASSERT_TRUE(lock) << os::last_failure().text;
  EXPECT_FALSE(lock->made_file());
  EXPECT_TRUE(os::same_file(lock->path(), shared));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
}

TEST(lock_for_update, WhatNoWriterCanUpdateIsRefusedWithItsCause) {
  test_support::Temporary_folder folder;
  folder.make_folder("folder.ZEB");
  const std::string fifo = folder / "fifo.ZEB";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_symlink(folder / "gone.ZEB", folder / "dangling.ZEB");
  const std::string held = folder.write("held.ZEB", "data");
  std::optional<os::Update_lock> holding = os::lock_for_update(held);
  ASSERT_TRUE(holding);
  const struct {
    std::string path;
    const char *cause;
  } cases[] = {
      {folder / "folder.ZEB", "Is a directory"},
      {fifo, "not a regular file: a FIFO"},
      {folder / "dangling.ZEB", "it is a link to a missing file"},
      {folder / "nosuch/new.ZEB", "cannot write in the folder"},
      // A second lock from this very program would wait for ever.
      {held, "this program is already writing it"},
  };
  for (const auto &c : cases) {
    EXPECT_FALSE(os::lock_for_update(c.path)) << c.path;
    EXPECT_NE(os::last_failure().text.find(c.cause), std::string::npos) << c.path << ": " << os::last_failure().text;
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "gone.ZEB"));
  holding->release();
  EXPECT_TRUE(os::lock_for_update(held));
}

// A second writer waits while the first holds the file, and then locks the
// file the first put in its place (not the one it replaced).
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

}  // namespace
