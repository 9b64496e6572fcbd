/*
 * Checks project_document() against a real folder holding one old-style folder without a project
 * file, one with it, and a plain file. The expected names needn't exist: neither old.vdp nor
 * missing.vdp is ever created.
 */
#include "programs/Kestrane/engine/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/os/testdata/temporary_folder.h"

namespace {

TEST(Kestrane_command_line, ProjectDocumentOfFileFolderOrNewName) {
  test_support::Temporary_folder folder;
  folder.make_folder("old");
  folder.make_folder("new");
  folder.write("new/.VD_project", "[project]\n");
  const std::string file = folder.write("given.vdp", "[project]\n");
  EXPECT_EQ(Kestrane::project_document(file), file);
  EXPECT_EQ(Kestrane::project_document(folder / "old"), folder / "old.vdp");
  EXPECT_EQ(Kestrane::project_document(folder / "old/"), folder / "old.vdp");
  EXPECT_EQ(Kestrane::project_document(folder / "new"), folder / "new/.VD_project");
  // A folder named in another letter case is found as the readers find it.
  EXPECT_EQ(Kestrane::project_document(folder / "NEW"), folder / "NEW/.VD_project");
  EXPECT_EQ(Kestrane::project_document(folder / "missing"), folder / "missing.vdp");
  // An empty argument stays empty and isn't resolved to the current folder.
  EXPECT_EQ(Kestrane::project_document(""), "");
}

}  // namespace
