#include "orvex/spreadsheet/replacing_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using ORVEX::Replacing_file;

// A writer that refuses a target of another kind than a regular file never
// opens it (a FIFO would block the open), says which file and why, and
// leaves nothing beside it.
TEST(Replacing_file, ATargetThatIsNoRegularFileIsRefusedWhenAsked) {
  test_support::Temporary_folder folder;
  const std::string fifo = (folder.path() / "list.txt").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(folder.path() / "folder.txt");
  struct Case {
    std::string target;
    const char *kind;
  };
  for (const Case &c : {Case{fifo, "a FIFO"}, Case{(folder.path() / "folder.txt").string(), "a folder"}}) {
    std::ostringstream log;
    Replacing_file file(c.target, log, Replacing_file::Other_target::refused);
    file.stream() << "text";
    EXPECT_FALSE(file.stream());
    EXPECT_FALSE(file.complete());
    EXPECT_EQ(log.str(), "error: cannot write \"" + c.target + "\": it is " + c.kind + ", not a regular file\n");
  }
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_directory(folder.path() / "folder.txt"));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
}

}  // namespace
