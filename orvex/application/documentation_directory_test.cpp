// The documentation folder whose kinds are its sub-folders (help, FAQ,
// manual, tutorial), with "<kind>.HTML" for a page not found.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/adjunct_directory.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using ORVEX::OS::Directory_entry_name_concrete;
using namespace ORVEX::OS_FS;

std::string text(const ORVEX::OS::Directory_entry_name *name) { return name ? name->c_str() : "(none)"; }

}  // namespace

TEST(Documentation_directory, FolderKindsNameTheirPagesAndFolders) {
  struct Case {
    const char *what;
    const char *file;  // made before asking, when not empty
    std::uint8_t kind;
    const char *page;
    const char *folder;
  };
  const Case cases[] = {
      {"nothing found: <kind>.HTML", "", document_help, "help.HTML", "help"},
      {"FAQ keeps its case", "", document_FAQ, "FAQ.HTML", "FAQ"},
      {"tutorial", "", document_tutorial, "tutorial.HTML", "tutorial"},
      {"the index of the kind's sub-folder", "help/index.html", document_help, "help/index.html", "help"},
      {"a file of the kind's name", "manual.pdf", document_manual, "manual.pdf", "manual"},
  };
  for (const Case &c : cases) {
    test_support::Temporary_folder folder;
    if (*c.file) folder.write(c.file, "page");
    const Documentation_directory documentation(
        Directory_entry_name_concrete(folder.path().string(), ORVEX::OS::entry_type_directory),
        folder_documentation_kinds);
    const ORVEX::OS::Directory_entry_name *page = documentation.get_page(c.kind);
    EXPECT_EQ(text(page), (folder.path() / c.page).string()) << c.what;
    EXPECT_EQ(text(documentation.get_document(c.kind)), (folder.path() / c.folder).string()) << c.what;
    // Decided once: later files change nothing.
    folder.write(std::string(document_kind_text(c.kind)[0] == L'F' ? "FAQ" : "x") + ".html", "later");
    folder.write(std::string("help/index.htm"), "later");
    EXPECT_EQ(documentation.get_page(c.kind), page) << c.what;
  }
}

// Only the folder's own files and those of the kind's folder are looked at:
// files deeper down, or in another kind's folder, are never a kind's page.
TEST(Documentation_directory, FolderKindsLookAtOwnFilesOnly) {
  struct Case {
    const char *what;
    std::vector<const char *> files;
    std::uint8_t kind;
    const char *page;
  };
  const Case cases[] = {
      {"help in another kind's folder", {"manual/help.pdf", "manual/index.html"}, document_help, "help.HTML"},
      {"FAQ deep in another folder", {"tutorial/old/FAQ.txt"}, document_FAQ, "FAQ.HTML"},
      {"the manual's own index", {"manual/help.pdf", "manual/index.html"}, document_manual, "manual/index.html"},
      {"an index below the kind's folder", {"help/old/index.html"}, document_help, "help.HTML"},
      {"the folder's own file before the kind's index", {"help.pdf", "help/index.html"}, document_help, "help.pdf"},
  };
  for (const Case &c : cases) {
    test_support::Temporary_folder folder;
    for (const char *file : c.files) folder.write(file, "page");
    const Documentation_directory documentation(
        Directory_entry_name_concrete(folder.path().string(), ORVEX::OS::entry_type_directory),
        folder_documentation_kinds);
    EXPECT_EQ(text(documentation.get_page(c.kind)), (folder.path() / c.page).string()) << c.what;
  }
  // The shared lookup still searches below.
  test_support::Temporary_folder folder;
  folder.write("tutorial/old/FAQ.txt", "page");
  const Documentation_directory documentation(
      Directory_entry_name_concrete(folder.path().string(), ORVEX::OS::entry_type_directory));
  EXPECT_EQ(text(documentation.get_page(document_FAQ)), (folder.path() / "tutorial/old/FAQ.txt").string());
}

TEST(Documentation_directory, FolderKindsKnowFourKindsOnly) {
  test_support::Temporary_folder folder;
  const Documentation_directory documentation(
      Directory_entry_name_concrete(folder.path().string(), ORVEX::OS::entry_type_directory),
      folder_documentation_kinds);
  for (const int kind_number : {int(document_info), int(document_explaination), int(document_history), 9}) {
    const auto kind = static_cast<std::uint8_t>(kind_number);
    EXPECT_EQ(documentation.get_page(kind), nullptr) << int(kind);
    EXPECT_EQ(documentation.get_document(kind), nullptr) << int(kind);
  }
  // A program's documentation folder takes the table it is given.
  folder.make_folder("tool");
  Program_directory program(
      Directory_entry_name_concrete((folder.path() / "tool.exe").string(), ORVEX::OS::entry_type_file), false);
  EXPECT_NE(program.documentation().get_page(document_history), nullptr);
  program.set_documentation_kinds(folder_documentation_kinds);
  EXPECT_EQ(program.documentation().get_page(document_history), nullptr);
  EXPECT_EQ(text(program.documentation().get_page(document_help)), (folder.path() / "tool/help.HTML").string());
}

// A program's documentation folder is the folder named like its program
// file, and only a folder: a program file without extension has that very
// name, and then the documents come from the program's own folder.
TEST(Documentation_directory, AProgramsDocumentationIsTheFolderNamedLikeItElseItsOwnFolder) {
  struct Case {
    const char *what;
    const char *program;              // the program file
    std::vector<const char *> files;  // made beside it
    const char *folder;               // made when not empty
    const char *documentation;
  };
  const Case cases[] = {
      {"the program file without extension, no folder", "bin/tool", {}, "", "bin"},
      {"a program file with extension, no folder", "bin/tool.exe", {}, "", "bin"},
      {"a file named like the program beside it", "bin/tool.exe", {"bin/tool"}, "", "bin"},
      {"a program file with extension and its folder", "bin/tool.exe", {}, "bin/tool", "bin/tool"},
  };
  for (const Case &c : cases) {
    test_support::Temporary_folder folder;
    folder.write(c.program, "program");
    for (const char *file : c.files) folder.write(file, "not a folder");
    if (*c.folder) folder.make_folder(c.folder);
    Program_directory program(
        Directory_entry_name_concrete((folder.path() / c.program).string(), ORVEX::OS::entry_type_file), false);
    EXPECT_EQ(std::string(program.documentation().c_str()), (folder.path() / c.documentation).string()) << c.what;
  }
}
