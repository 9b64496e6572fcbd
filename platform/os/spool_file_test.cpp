#include "platform/os/spool_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "platform/os/file_system.h"
#include "platform/os/testdata/temporary_folder.h"

namespace os = platform::os;

namespace {

// Pieces appended are read back at any offset, across pieces; nothing of
// the file is ever seen in its folder, and a read beyond what was appended
// fails.
TEST(Spool_file, ReadsBackWhatWasAppendedAndLeavesNoNameInItsFolder) {
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  environment.set("TMPDIR", folder.path().string());
  std::string all;
  {
    os::Spool_file spool;
    char byte = 0;
    EXPECT_FALSE(spool.read_at(0, &byte, 1)) << "nothing appended yet";
    for (const std::string &piece :
         {std::string("first"), std::string(), std::string(200000, 'x'), std::string("\0end", 4)}) {
      ASSERT_TRUE(spool.append(piece)) << os::last_failure().text;
      all += piece;
      EXPECT_EQ(spool.size(), all.size());
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    std::string back(all.size(), '?');
    ASSERT_TRUE(spool.read_at(0, back.data(), back.size()));
    EXPECT_TRUE(back == all);
    std::string middle(10, '?');
    ASSERT_TRUE(spool.read_at(3, middle.data(), middle.size()));
    EXPECT_EQ(middle, all.substr(3, 10));
    EXPECT_FALSE(spool.read_at(all.size() - 2, middle.data(), 3));
    EXPECT_FALSE(spool.read_at(all.size() + 1, middle.data(), 1));
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// An append is whole or not at all: a file that cannot be made, or that
// cannot take all of a piece (its size limit reached midway), keeps what it
// held before, and says why.
TEST(Spool_file, AnAppendThatCannotBeWrittenWholeLeavesWhatWasThere) {
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  environment.set("TMPDIR", (folder / "missing"));
  {
    os::Spool_file spool;
    EXPECT_FALSE(spool.append("bytes"));
    EXPECT_EQ(os::last_failure().code, ENOENT);
    EXPECT_EQ(spool.size(), 0u);
  }
  environment.set("TMPDIR", folder.path().string());
  // In a child: the limit on a file's size holds for the whole process.
  const pid_t child = ::fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100, 100};
    os::Spool_file spool;
    bool held = ::setrlimit(RLIMIT_FSIZE, &limit) == 0 && spool.append(std::string(60, 'a')) &&
                !spool.append(std::string(60, 'b')) && os::last_failure().code == EFBIG && spool.size() == 60 &&
                spool.append(std::string(40, 'c'));
    std::string back(100, '?');
    held = held && spool.read_at(0, back.data(), back.size()) && back == std::string(60, 'a') + std::string(40, 'c');
    ::_exit(held ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the cut append was not undone";
}

}  // namespace
