/*
 * Runs the shell_graphical calls against a recording script instead of real desktop programs and
 * checks the exact arguments that reach it. The fixture puts the script on PATH under the names of
 * an opener and an editor. A test makes the FIFO with expect_start, makes the call, then reads the
 * arguments with recorded. That order matters: the FIFO has to be there before the program starts,
 * and recorded removes it so that the next expect_start can succeed.
 */
#include "orvex/OS/shell_graphical.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvex/OS/directory_entry_name.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;
using Name = ORVEX::OS::Directory_entry_name_concrete;
using ORVEX::OS::shell_graphical;

// A stand-in opener and editor, first on PATH, that record their arguments
// into a FIFO, so that the test waits for them without sleeping.
class Shell_graphical : public ::testing::Test {
protected:
  void SetUp() override {
    const fs::path recorder =
        fs::path(TESTDATA_DIR).parent_path().parent_path().parent_path() / "platform/os/testdata/record_arguments.sh";
    folder.make_folder("bin");
    for (const char *program : {"xdg-open", "stand-in-editor"}) {
      fs::copy_file(recorder, folder / (std::string("bin/") + program));
      fs::permissions(folder / (std::string("bin/") + program), fs::perms::owner_all);
    }
    env.set("PATH", folder / "bin");
    env.set("VISUAL", std::nullopt);
    env.set("EDITOR", std::nullopt);
    env.set("RECORD_FILE", folder / "record");
    // The space, $(x) and quotes would be split or expanded if the path went through a shell.
    document = folder.write("my docs/report $(x) \"v2\" ü.txt", "r");
  }

  // Arguments of the program started last; the FIFO is removed for the next.
  Args recorded() {
    Args args = test_support::read_arguments(folder / "record");
    fs::remove(folder / "record");
    return args;
  }
  void expect_start() { ASSERT_EQ(::mkfifo((folder / "record").c_str(), 0600), 0); }

  test_support::Temporary_folder folder;
  test_support::Environment_override env;
  std::string document;
};

TEST_F(Shell_graphical, OpenAndPrintPassThePathAsOneArgument) {
  int code = 0;
  expect_start();
  EXPECT_TRUE(shell_graphical->open(Name(document), code));
  // As with ShellExecute on Windows, a code above 32 means success and 32 or less means failure.
  EXPECT_GT(code, 32);
  EXPECT_EQ(recorded(), Args{document});
  expect_start();
  code = 0;
  EXPECT_TRUE(shell_graphical->print(Name(document), code));
  EXPECT_GT(code, 32);
  EXPECT_EQ(recorded(), Args{document});
  EXPECT_FALSE(fs::exists(folder / "my docs/x"));
}

TEST_F(Shell_graphical, ExploreOpensTheFolderOrTheOneHoldingTheEntry) {
  expect_start();
  EXPECT_TRUE(shell_graphical->explore(Name(folder / "my docs"), true, true, false, false));
  EXPECT_EQ(recorded(), Args{folder / "my docs"});
  expect_start();
  EXPECT_TRUE(shell_graphical->explore(Name(document), false, false, true, true));
  EXPECT_EQ(recorded(), Args{folder / "my docs"});
}

TEST_F(Shell_graphical, EditUsesTheUsersEditor) {
  int code = 0;
  env.set("EDITOR", "stand-in-editor --wait");
  expect_start();
  EXPECT_TRUE(shell_graphical->edit(Name(document), code));
  EXPECT_EQ(recorded(), (Args{"--wait", document}));
  // EDITOR is still set here, so this shows VISUAL winning; the quotes would keep a program path
  // with spaces in one piece.
  env.set("VISUAL", "\"" + (folder / "bin/stand-in-editor") + "\" -n");
  expect_start();
  EXPECT_TRUE(shell_graphical->edit(Name(document), code));
  EXPECT_EQ(recorded(), (Args{"-n", document}));
  env.set("VISUAL", std::nullopt);
  env.set("EDITOR", std::nullopt);
  expect_start();
  EXPECT_TRUE(shell_graphical->edit(Name(document), code));
  EXPECT_GT(code, 32);
  EXPECT_EQ(recorded(), Args{document});
}

TEST_F(Shell_graphical, ViewKeepsAnAnchorOutOfTheFileName) {
  folder.write("doc/page one.htm", "<p>");
  expect_start();
  EXPECT_TRUE(shell_graphical->view(Name(folder / "doc/page one.htm#usage")));
  // An anchor needs a file address: the space becomes %20 while # stays as it is. The expected
  // folder is made canonical because the temporary folder may be reached through a link.
  EXPECT_EQ(recorded(), Args{"file://" + fs::canonical(folder / "doc").string() + "/page%20one.htm#usage"});
  expect_start();
  EXPECT_TRUE(shell_graphical->view(Name(document)));
  EXPECT_EQ(recorded(), Args{document});
}

TEST_F(Shell_graphical, NoOpenerIsAFailure) {
  // This folder is not created, so no program can be found and no FIFO is needed.
  env.set("PATH", folder / "empty");
  int code = 0;
  EXPECT_FALSE(shell_graphical->open(Name(document), code));
  EXPECT_LE(code, 32);
  EXPECT_FALSE(shell_graphical->print(Name(document), code));
  EXPECT_FALSE(shell_graphical->edit(Name(document), code));
  EXPECT_LE(code, 32);
  EXPECT_FALSE(shell_graphical->view(Name(document)));
  EXPECT_FALSE(shell_graphical->explore(Name(document), false, false, false, false));
  env.set("EDITOR", "no-such-editor");
  EXPECT_FALSE(shell_graphical->edit(Name(document), code));
}

}  // namespace
