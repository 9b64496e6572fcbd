/*
 * Runs the reporting engine in a real temporary folder and compares its answers and the exact text
 * it wrote to a string stream. Each test gets its own folder, stream and engine, so no text
 * carries over.
 */
#include "orvex/OS/file_system_engine_reporting.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "orvex/OS/directory_entry_name.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using ORVEX::OS::Directory_entry_name_concrete;

class File_system_engine_reporting : public ::testing::Test {
protected:
  Directory_entry_name_concrete name(const std::string &relative) const {
    return Directory_entry_name_concrete((root / relative).string(), ORVEX::OS::entry_type_directory);
  }
  test_support::Temporary_folder temporary;
  // Must follow `temporary`, since members are initialized in order of declaration.
  const fs::path root = temporary.path();
  std::ostringstream errors;
  // Keeps a reference to `errors`, which therefore has to be declared before it.
  ORVEX::OS::File_system_engine_reporting engine{errors};
};

TEST_F(File_system_engine_reporting, CreatesAFolderSilently) {
  EXPECT_TRUE(engine.create_directory(name("new")));
  EXPECT_TRUE(fs::is_directory(root / "new"));
  EXPECT_EQ(errors.str(), "");
}

TEST_F(File_system_engine_reporting, ReportsANameAlreadyTakenByAFolderOrAFile) {
  fs::create_directory(root / "folder");
  std::ofstream(root / "file") << "x";
  for (const char *taken : {"folder", "file"}) {
    // The stream accumulates, so it is emptied for each name to allow an exact comparison.
    errors.str("");
    EXPECT_FALSE(engine.create_directory(name(taken)));
    EXPECT_EQ(errors.str(), (root / taken).string() + "\nalready exists\n");
  }
}

TEST_F(File_system_engine_reporting, ReportsTheFolderAndTheSystemsTextWhenTheParentIsMissing) {
  EXPECT_FALSE(engine.create_directory(name("missing/child")));
  EXPECT_EQ(errors.str(),
            "Cannot create the folder " + (root / "missing/child").string() + ": No such file or directory\n");
}

// The empty stream matters: trying a/b/c before a and a/b exist would leave a "Cannot create the
// folder" line.
TEST_F(File_system_engine_reporting, ProvidesThreeMissingLevelsTopDownThroughItsOwnCreation) {
  EXPECT_EQ(engine.provide_directory(name("a/b/c")), ORVEX::OS::provide_created);
  EXPECT_TRUE(fs::is_directory(root / "a/b/c"));
  EXPECT_EQ(errors.str(), "");
}

}  // namespace
