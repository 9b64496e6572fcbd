#include "convert/legacy/export_period.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/os/testdata/folder_snapshot.h"
#include "platform/os/testdata/named_like_input.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using legacy::ZEB::Export::write_outputs;

// An export's outputs are written all or none: when one cannot be written,
// it is named with its cause and every file stays as it was.
TEST(write_outputs, EveryOutputOrNone) {
  const struct {
    const char *what;
    std::function<void(const fs::path &)> make;  // in the folder of the outputs
    const char *refused;                         // the output named; "" when all are written
    const char *cause;
  } cases[] = {
      {"all can be written", [](const fs::path &) {}, "", ""},
      {"an old output is replaced", [](const fs::path &f) { std::ofstream(f / "db.met") << "old"; }, "", ""},
      {"a folder in place of the second", [](const fs::path &f) { fs::create_directory(f / "db.met"); }, "db.met",
       "Is a directory"},
      {"a folder in place of the first", [](const fs::path &f) { fs::create_directory(f / "db.brk"); }, "db.brk",
       "Is a directory"},
      {"a FIFO in place of the second", [](const fs::path &f) { ASSERT_EQ(::mkfifo((f / "db.met").c_str(), 0600), 0); },
       "db.met", "not a regular file: a FIFO"},
  };
  for (const auto &c : cases) {
    test_support::Temporary_folder folder;
    c.make(folder.path());
    const auto before = test_support::folder_snapshot(folder.path());
    const std::string brk = (folder.path() / "db.brk").string(), met = (folder.path() / "db.met").string();
    std::ostringstream errors;
    const bool written = write_outputs({{brk, "breakpoints\n"}, {met, "meteorology\n"}}, {folder / "db.ZEB"}, errors);
    if (*c.refused == 0) {
      EXPECT_TRUE(written) << c.what << ": " << errors.str();
      for (const auto &[name, text] : {std::pair{brk, "breakpoints\n"}, std::pair{met, "meteorology\n"}}) {
        std::ifstream in(name);
        std::stringstream read;
        read << in.rdbuf();
        EXPECT_EQ(read.str(), text) << c.what;
      }
      EXPECT_EQ(test_support::folder_snapshot(folder.path()).size(), 2u) << c.what;  // no working file left
      continue;
    }
    EXPECT_FALSE(written) << c.what;
    EXPECT_EQ(errors.str(), "error: " + (folder.path() / c.refused).string() + ": cannot be written: " + c.cause + "\n")
        << c.what;
    EXPECT_EQ(test_support::folder_snapshot(folder.path()), before) << c.what;
  }
}

// An output that is one of the run's inputs is named, and no output is made,
// the others neither.
TEST(write_outputs, AnOutputThatIsAnInputIsRefusedAndNoneIsMade) {
  test_support::Temporary_folder folder;
  const std::string brk = folder / "db.brk", met = folder.write("db.met", "the database\n");
  const auto before = test_support::folder_snapshot(folder.path());
  std::ostringstream errors;
  EXPECT_FALSE(write_outputs({{brk, "breakpoints\n"}, {met, "meteorology\n"}}, {met}, errors));
  EXPECT_EQ(errors.str(), "error: " + met + ": cannot be written: " + test_support::same_file_refusal(met) +
                              "; it is left as it was\n");
  EXPECT_EQ(test_support::folder_snapshot(folder.path()), before);
}

}  // namespace
