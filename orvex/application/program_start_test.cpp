#include "orvex/application/program_start.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/suite_directory.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;
using ORVEX::OS::run_program;
using ORVEX::OS::run_suite_program;

// Wide text of a narrow (UTF-8) text: each byte a character.
std::wstring widen(const std::string &text) {
  std::wstring wide;
  // The loop variable is unsigned so that bytes above 0x7F do not become negative where char is
  // signed: "ü" gives the two characters 0xC3 and 0xBC.
  for (unsigned char c : text) wide += static_cast<wchar_t>(c);
  return wide;
}

// Programs of the suite are stand-ins that record their arguments into a FIFO.
class Program_start : public ::testing::Test {
protected:
  // With VD_DRIVE_C unset, C: stands for the home folder, so "C:\data\site.zeb" is expected as
  // home/data/site.zeb.
  void SetUp() override {
    env.set("HOME", folder / "home");
    env.set("VD_DRIVE_C", std::nullopt);
    env.set("RECORD_FILE", folder / "record");
    folder.make_folder("home");
  }
  // The pointer refers to a local object of the test body, which is gone by now; left set, it
  // would dangle into the next test.
  void TearDown() override { ORVEX::OS_FS::suite_directory = nullptr; }

  void install(const std::string &relative) {
    const fs::path recorder =
        fs::path(TESTDATA_DIR).parent_path().parent_path().parent_path() / "platform/os/testdata/record_arguments.sh";
    fs::create_directories((folder.path() / relative).parent_path());
    fs::copy_file(recorder, folder / relative);
    // The copy must be executable by its owner to be started.
    fs::permissions(folder / relative, fs::perms::owner_all);
  }
  void expect_start() { ASSERT_EQ(::mkfifo((folder / "record").c_str(), 0600), 0); }
  Args recorded() {
    Args args = test_support::read_arguments(folder / "record");
    // The FIFO is removed because mkfifo fails on an existing name, and a test may call
    // expect_start() again.
    fs::remove(folder / "record");
    return args;
  }

  // Declared before env, so it is destroyed after it.
  test_support::Temporary_folder folder;
  test_support::Environment_override env;
};

TEST_F(Program_start, SuiteProgramIsFoundInTheSuitesProgramFolders) {
  install("suite/Nestrival");
  ORVEX::OS::Directory_entry_name_concrete root(folder / "suite", 4);
  ORVEX::OS_FS::Suite_directory suite(root, L"Documentation", L"Manual", L"Icons");
  ORVEX::OS_FS::suite_directory = &suite;
  expect_start();
  ASSERT_TRUE(run_suite_program(L"C:\\data\\site.zeb", L"Nestrival", nullptr));
  EXPECT_EQ(recorded(), Args{folder / "home/data/site.zeb"});

  // Options are split by the command-line rules; the document stays whole.
  const std::wstring options = L"-x \"two words\" ";
  // The quotes group "two words" into one argument, and the trailing blank must not add an empty
  // one.
  expect_start();
  // Quotes, blanks and "$(c)" in the document name arrive unchanged, since the name is added as an
  // argument of its own after the options are split.
  ASSERT_TRUE(run_suite_program(L"C:\\my data\\a \"b\" $(c).zeb", L"Nestrival", &options));
  EXPECT_EQ(recorded(), (Args{"-x", "two words", folder / "home/my data/a \"b\" $(c).zeb"}));

  // An executable named with ".exe" is found as well.
  install("suite/Brambolet.exe");
  expect_start();
  ASSERT_TRUE(run_suite_program(L"doc.txt", L"Brambolet", nullptr));
  EXPECT_EQ(recorded(), Args{"doc.txt"});
}

// The only program of that name lies below Database/Projects, so the search must come back empty.
TEST_F(Program_start, ProgramsInFoldersOfUserDataAreNotStarted) {
  install("suite/Database/Projects/Nestrival");
  ORVEX::OS::Directory_entry_name_concrete root(folder / "suite", 4);
  ORVEX::OS_FS::Suite_directory suite(root, L"Documentation", L"Manual", L"Icons");
  ORVEX::OS_FS::suite_directory = &suite;
  EXPECT_FALSE(run_suite_program(L"site.zeb", L"Nestrival", nullptr));
}

TEST_F(Program_start, SuiteProgramFallsBackToTheDefaultInstallation) {
  // Without XDG_DATA_HOME the data folder is .local/share in the home folder. No suite is set in
  // this test, so run_suite_program builds its fallback directory.
  env.set("XDG_DATA_HOME", std::nullopt);
  install("home/.local/share/VD_suite_4/Nestrival");  // $XDG_DATA_HOME/VD_suite_4
  expect_start();
  ASSERT_TRUE(run_suite_program(L"site.zeb", L"Nestrival", nullptr));
  EXPECT_EQ(recorded(), Args{"site.zeb"});
}

TEST_F(Program_start, MissingProgramsAreFailures) {
  EXPECT_FALSE(run_suite_program(L"site.zeb", L"Nestrival", nullptr));
  // PATH holds only the empty home folder, so a notepad installed on the machine cannot be found.
  env.set("PATH", folder / "home");
  EXPECT_FALSE(run_program(L"notes.txt", L"notepad", nullptr));
}

TEST_F(Program_start, RunProgramStartsTheNamedProgram) {
  install("bin/notepad");
  env.set("PATH", folder / "bin");
  const std::wstring options = L"-w ";
  expect_start();
  // The name goes through widen() and back through narrow(), one byte per character, so the two
  // bytes of "ü" must come out unchanged.
  ASSERT_TRUE(run_program(widen("C:\\notes ü.txt"), L"notepad", &options));
  EXPECT_EQ(recorded(), (Args{"-w", folder / "home/notes ü.txt"}));
}

}  // namespace
