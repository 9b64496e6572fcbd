/*
 * Checks how a suite's folders and programs are named, how a running program finds its suite root,
 * and which of these steps may touch the disk. Tests on fixed paths such as "/opt/VD" mostly
 * compare text, while the Suite_layout tests build small trees in a temporary folder and search
 * them. A search takes an executable's path and a maker of candidate roots, and hands back the
 * program directory with the suite it settled on. The fallback installation folder is one setting
 * for the whole process, so tests that change it set it to "" again at their end.
 */
#include "orvex/application/suite_directory.h"

#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/adjunct_directory.h"
#include "orvex/application/application_directory.h"
#include "orvex/application/parameters_directory.h"
#include "orvex/application/vd_suite_directory.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using ORVEX::OS::Directory_entry_name_concrete;
using ORVEX::OS::entry_type_directory;
using ORVEX::OS::entry_type_file;

// The copy into a std::string makes EXPECT_EQ compare characters; two plain C strings would be
// compared by address.
std::string text(const ORVEX::OS::Directory_entry_name &name) { return name.c_str(); }

// GoogleTest builds a new fixture object for each test, so every test has its own folder member
// and trees named "S" or "P" in several tests do not mix.
class Suite_layout : public ::testing::Test {
protected:
  test_support::Temporary_folder folder;
  // The caller states the entry type, so a test can name a folder that does not exist yet, such as
  // "Q/R" before its adjunct directory creates it.
  Directory_entry_name_concrete folder_name(const std::string &relative) const {
    return Directory_entry_name_concrete(folder / relative, entry_type_directory);
  }
  Directory_entry_name_concrete file_name(const std::string &relative) const {
    return Directory_entry_name_concrete(folder / relative, entry_type_file);
  }
};

TEST(Adjunct_directory, ProgramFileGivesItsPathWithoutExtensionAndFolderAssumesItsProgram) {
  ORVEX::OS_FS::Adjunct_directory of_file(Directory_entry_name_concrete("/A/B/tool.exe", entry_type_file), false);
  EXPECT_EQ(text(of_file), "/A/B/tool");
  EXPECT_EQ(text(of_file.program_file_name()), "/A/B/tool.exe");

  // A folder says nothing about its program, so the program is assumed to carry the folder's own
  // name: "/A/B" gives "/A/B/B.EXE", with the extension in capitals, unlike the ".exe" kept from a
  // given file.
  ORVEX::OS_FS::Adjunct_directory of_folder(Directory_entry_name_concrete("/A/B", entry_type_directory), false);
  EXPECT_EQ(text(of_folder), "/A/B");
  EXPECT_EQ(text(of_folder.program_file_name()), "/A/B/B.EXE");
  EXPECT_TRUE(of_folder.program_file_name().is_file());
}

TEST_F(Suite_layout, AdjunctDirectoryCreatesOnlyAFolderGivenAsFolder) {
  // Creation is requested in both halves of this test. The file name "P/tool.exe" still must not
  // produce the folder "P/tool", while the folder name "Q/R" must be created together with its
  // missing parent "Q".
  ORVEX::OS_FS::Adjunct_directory of_file(file_name("P/tool.exe"), true);
  EXPECT_FALSE(fs::exists(folder / "P/tool"));
  ORVEX::OS_FS::Adjunct_directory of_folder(folder_name("Q/R"), true);
  EXPECT_TRUE(fs::is_directory(folder / "Q/R"));
}

// The order of choice is manual.htm, then manual/index.html, then manual.HTML. The last is
// answered without the file being there: "none" is an empty folder and still gets a page name, so
// callers cannot take a non-null page as proof of a file.
TEST_F(Suite_layout, DocumentationPageFallsBackFromFoundFileToHtmToHTML) {
  folder.write("found/manual.htm", "m");
  folder.write("index/manual/index.html", "i");
  folder.make_folder("none");
  struct Case {
    const char *documentation;
    const char *page;
  } cases[] = {{"found", "found/manual.htm"}, {"index", "index/manual/index.html"}, {"none", "none/manual.HTML"}};
  for (const Case &c : cases) {
    ORVEX::OS_FS::Documentation_directory documentation(folder_name(c.documentation));
    const ORVEX::OS::Directory_entry_name *page = documentation.get_page(ORVEX::OS_FS::document_manual);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(text(*page), folder / c.page) << c.documentation;
    // Decided once: a file that appears later changes nothing.
    folder.write(std::string(c.documentation) + "/manual.htm", "later");
    // The same pointer is expected, not just the same text. For "index" the manual.htm just
    // written would have won had it been there at the first request, so this shows that the choice
    // is not made again.
    EXPECT_EQ(documentation.get_page(ORVEX::OS_FS::document_manual), page);
  }
}

TEST_F(Suite_layout, LocalDocumentIsNamedWhetherOrNotItExists) {
  ORVEX::OS_FS::Documentation_directory documentation(folder_name("doc"));
  const ORVEX::OS::Directory_entry_name *faq = documentation.get_document(ORVEX::OS_FS::document_FAQ);
  ASSERT_NE(faq, nullptr);
  EXPECT_EQ(text(*faq), folder / "doc/FAQ");
  EXPECT_EQ(documentation.get_document(ORVEX::OS_FS::document_FAQ), faq);
  // A document number without a known document answers null, so a caller has to check the pointer
  // before using it.
  EXPECT_EQ(documentation.get_document(7), nullptr);
}

// Both programs lie in "S", but only "S/tool" exists as a folder. So tool.exe keeps its
// documentation in "S/tool", and other.exe, whose "S/other" is missing, gets the parent "S".
TEST_F(Suite_layout, ProgramDocumentationMovesToTheParentWhenItsFolderIsMissing) {
  folder.make_folder("S/tool");
  ORVEX::OS_FS::Program_directory with_folder(file_name("S/tool.exe"), false);
  EXPECT_EQ(text(with_folder.documentation()), folder / "S/tool");
  ORVEX::OS_FS::Program_directory without_folder(file_name("S/other.exe"), false);
  EXPECT_EQ(text(without_folder.documentation()), folder / "S");
}

// No folder is made on disk here: the application and the suite both come from the path alone, as
// the folder above "S/Brunnick". Repeated requests must answer the same objects, because callers
// hold plain pointers to them.
TEST_F(Suite_layout, ProgramFolderFindsItsApplicationAndSuiteInTheFolderAbove) {
  ORVEX::OS_FS::Program_directory program(folder_name("S/Brunnick"), false);
  ORVEX::OS_FS::Application_directory *application = program.get_application_directory();
  ASSERT_NE(application, nullptr);
  EXPECT_EQ(text(*application), folder / "S");
  EXPECT_EQ(program.get_application_directory(), application);  // kept
  ORVEX::OS_FS::Suite_directory *suite = program.get_suite();
  ASSERT_NE(suite, nullptr);
  EXPECT_EQ(text(*suite), folder / "S");
  EXPECT_EQ(suite->get_documentation_folder_name(), L"Documentation");
  EXPECT_EQ(suite->get_manual_folder_name(), L"Manual");
  EXPECT_EQ(suite->get_icons_folder_name(), L"Icons");
  EXPECT_EQ(program.get_suite(), suite);
}

TEST_F(Suite_layout, SuiteRootIsFoundOneTwoAndThreeFoldersAboveTheProgram) {
  // The Nimbrel folder is what makes "S" a valid root. Without it the candidates would all fail
  // and the first four cases would no longer tell a found root from a leftover candidate.
  folder.make_folder("S/Nimbrel");
  struct Case {
    const char *program;
    const char *root;
  } cases[] = {{"S/editor.exe", "S"},
               {"S/M/editor.exe", "S"},
               {"S/x/y/editor.exe", "S"},
               {"S/Nimbrel/nimbrel.exe", "S"},
               // No candidate is valid: the last one built stays.
               {"S/a/b/c/editor.exe", "S/a"}};
  // For "S/x/y/editor.exe" the near search tries S/x/y, S/x and then S, which is valid. For
  // "S/a/b/c/editor.exe" it tries S/a/b/c, S/a/b and S/a and stops one folder short of S, so S/a
  // is answered although it is no valid suite.
  for (const Case &c : cases) {
    folder.write(c.program, "");
    ORVEX::OS_FS::Program_and_suite located = ORVEX::OS_FS::locate_program_and_suite(
        file_name(c.program), [](const ORVEX::OS::Directory_entry_name &candidate) {
          return std::unique_ptr<ORVEX::OS_FS::Suite_directory>(std::make_unique<VD::Suite_Directory>(candidate));
        });
    ASSERT_TRUE(located.program && located.suite);
    EXPECT_EQ(text(*located.suite), folder / c.root) << c.program;
    EXPECT_EQ(text(*located.program), fs::path(folder / c.program).parent_path().string());
  }
}

// Each candidate folder is tried once per search, whether or not one is valid.
TEST_F(Suite_layout, EachCandidateFolderIsTriedOnce) {
  // Counts the validity checks by path. The map lies outside the object because a search may build
  // and drop several candidates, and the counts must outlive each of them.
  class Counted : public VD::Suite_Directory {
  public:
    Counted(const ORVEX::OS::Directory_entry_name &root, std::map<std::string, int> &tries)
        : VD::Suite_Directory(root), tries(tries) {}
    // This method is const, yet it may change the map: the member is a reference, and constness of
    // the object does not extend to what it refers to.
    bool is_valid() const override {
      ++tries[c_str()];
      return VD::Suite_Directory::is_valid();
    }

  private:
    std::map<std::string, int> &tries;
  };
  folder.write("none/a/b/c/editor.exe", "");
  folder.write("S/Nimbrel/x/y/editor.exe", "");
  // An empty root means that the result is not checked. A climb from "none" runs on above the
  // temporary folder, so where it ends depends on the machine. The last case climbs from the
  // parent of the program's folder: S/Nimbrel/x, S/Nimbrel, then S, which holds Nimbrel and is
  // valid.
  const struct {
    const char *program;
    ORVEX::OS_FS::Suite_search search;
    const char *root;
  } cases[] = {{"none/a/b/c/editor.exe", ORVEX::OS_FS::Suite_search::near, "none/a"},
               {"none/a/b/c/editor.exe", ORVEX::OS_FS::Suite_search::climb_from_parent, ""},
               {"none/a/b/c/editor.exe", ORVEX::OS_FS::Suite_search::climb_from_program_folder, ""},
               {"S/Nimbrel/x/y/editor.exe", ORVEX::OS_FS::Suite_search::climb_from_parent, "S"}};
  // The fallback points at a folder that was never made, so a suite installed in the default place
  // on the test machine cannot become the answer.
  ORVEX::OS_FS::Suite_directory::set_fallback_installation_folder(fs::path(folder / "nothing").wstring());
  for (const auto &c : cases) {
    // Declared before the search result on purpose: locals are destroyed in reverse order, so the
    // candidates that refer to this map go first.
    std::map<std::string, int> tries;
    ORVEX::OS_FS::Program_and_suite located = ORVEX::OS_FS::locate_program_and_suite(
        file_name(c.program),
        [&](const ORVEX::OS::Directory_entry_name &candidate) {
          return std::unique_ptr<ORVEX::OS_FS::Suite_directory>(std::make_unique<Counted>(candidate, tries));
        },
        c.search);
    ASSERT_TRUE(located.suite) << c.program;
    if (*c.root) {
      EXPECT_EQ(text(*located.suite), folder / c.root) << c.program;
    }
    // Without this check the loop below would pass on an empty map, that is, when no candidate had
    // been tried at all.
    EXPECT_FALSE(tries.empty());
    for (const auto &[tried, count] : tries) EXPECT_EQ(count, 1) << c.program << ": " << tried;
  }
  ORVEX::OS_FS::Suite_directory::set_fallback_installation_folder(L"");
}

// The installed layout, a build folder beside it and links into both: the
// suite each program finds, with and without a suite in the fallback folder.
TEST_F(Suite_layout, InstalledProgramsLinksAndTheBuildFindTheirSuite) {
  // "build" and "src" each get a Verdano folder, as a real suite has, but also CMakeCache.txt or
  // CMakeLists.txt. They therefore test that the marker files outweigh the program folder when a
  // root is judged.
  for (const char *program :
       {"inst/Verdano/Zindrellow", "inst/ZEB/Nestrival", "inst/ZEB/convert/Perrindal", "inst/ZEB/collate/Mollrane",
        "inst/ZEB/spatial/Tindrel", "inst/ZEB/spatial/interpolation/Tarvessin", "inst/installation/Panterre",
        "build/CMakeCache.txt", "build/programs/Zindrellow/Zindrellow", "src/CMakeLists.txt", "src/Verdano/x.cpp"})
    folder.write(program, "");
  folder.make_folder("build/Verdano");  // the model library's build folder
  folder.make_folder("inst/common/weather");
  // A relative link target is resolved from the folder holding the link, so from
  // inst/common/weather it leads to inst/ZEB/Nestrival.
  fs::create_symlink("../../ZEB/Nestrival", folder / "inst/common/weather/Glimmerholt");
  folder.make_folder("layout/Verdano");
  // The link's own folder is searched before its target. "layout" holds Verdano and is valid, so
  // it wins although the program itself lies in the build folder.
  fs::create_symlink(folder / "build/programs/Zindrellow/Zindrellow", folder / "layout/Verdano/Zindrellow");
  folder.make_folder("bin");
  fs::create_symlink(folder / "inst/Verdano/Zindrellow", folder / "bin/Zindrellow");
  fs::create_symlink(folder / "build/programs/Zindrellow/Zindrellow", folder / "bin/built");
  // The deepest case is inst/ZEB/spatial/interpolation/Tarvessin: its folder, parent and
  // grandparent end at inst/ZEB, which is not a root. Only the list of deeper program folders
  // leads from there to "inst".
  struct Case {
    const char *program;
    const char *without_fallback;  // "" for no valid suite
    const char *with_fallback;
  } cases[] = {
      {"inst/Verdano/Zindrellow", "inst", "inst"},
      {"inst/ZEB/Nestrival", "inst", "inst"},
      {"inst/ZEB/convert/Perrindal", "inst", "inst"},
      {"inst/ZEB/collate/Mollrane", "inst", "inst"},
      {"inst/ZEB/spatial/Tindrel", "inst", "inst"},
      {"inst/ZEB/spatial/interpolation/Tarvessin", "inst", "inst"},
      {"inst/installation/Panterre", "inst", "inst"},
      {"inst/common/weather/Glimmerholt", "inst", "inst"},  // a link inside the layout
      {"layout/Verdano/Zindrellow", "layout", "layout"},    // to the build, placed in a layout
      {"bin/Zindrellow", "inst", "inst"},                   // outside any layout: its target's
      {"bin/built", "", "fallback"},                        // to the build, outside any layout
      {"build/programs/Zindrellow/Zindrellow", "", "fallback"},
      {"src/Verdano/x.cpp", "", "fallback"},  // the source tree is no suite either
  };
  folder.make_folder("fallback/Verdano");
  // Both rounds use the same cases. The first names a missing fallback folder and the second a
  // valid one, which may change only the answers that were empty before; a suite found from the
  // program's own place must stay.
  for (const bool installed : {false, true}) {
    const fs::path fallback = folder / (installed ? "fallback" : "nothing");
    ORVEX::OS_FS::Suite_directory::set_fallback_installation_folder(fallback.wstring());
    for (const Case &c : cases) {
      ORVEX::OS_FS::Program_and_suite located = VD::locate_program_and_suite(file_name(c.program));
      ASSERT_TRUE(located.suite) << c.program;
      const char *expected = installed ? c.with_fallback : c.without_fallback;
      // Even a failed search hands back a suite object, the last candidate, so failure shows in
      // is_valid() and not in a null pointer.
      if (*expected)
        EXPECT_EQ(text(*located.suite), folder / expected) << c.program << (installed ? " (installed)" : "");
      else
        EXPECT_FALSE(located.suite->is_valid()) << c.program << " found " << text(*located.suite);
    }
  }
  // The empty string restores the platform's default for the tests that follow in the same
  // process.
  ORVEX::OS_FS::Suite_directory::set_fallback_installation_folder(L"");
}

// The version is read from the path's text. "My_Suite_40" gives 4, so further digits after the 4
// do not matter, while "VD_SUITE_4" in capitals is not recognised and gets 5, the same answer as a
// root without any version.
TEST(Verdano_Directory, ModelProgramFollowsTheVersionInTheInstallationPath) {
  struct Case {
    const char *root;
    const char *program;
  } cases[] = {{"/opt/Program Files/VD_Suite_4", "/opt/Program Files/VD_Suite_4/Verdano/Verdano_4"},
               {"/opt/Program Files (x86)/VD_Suite_5", "/opt/Program Files (x86)/VD_Suite_5/Verdano/Verdano_5"},
               {"/opt/My_Suite_40", "/opt/My_Suite_40/Verdano/Verdano_4"},
               {"/opt/VD_SUITE_4", "/opt/VD_SUITE_4/Verdano/Verdano_5"}};
  for (const Case &c : cases) {
    VD::Suite_Directory suite(Directory_entry_name_concrete(c.root, entry_type_directory));
    EXPECT_EQ(text(suite.Verdano().Verdano_executable()), c.program);
  }
}

// The roots here carry no version, so the files present decide. With both versions installed 5 is
// preferred; 4 is chosen when it stands alone, with or without ".exe"; with neither, the name
// Verdano_5 is answered although no such file exists.
TEST_F(Suite_layout, ModelProgramFallsBackToTheInstalledVersion) {
  struct Case {
    const char *installed;
    const char *chosen;
  } cases[] = {{"A/Verdano/Verdano_4.exe A/Verdano/Verdano_5.exe", "A/Verdano/Verdano_5.exe"},
               {"B/Verdano/Verdano_4.exe", "B/Verdano/Verdano_4.exe"},
               {"C/Verdano/Verdano_4", "C/Verdano/Verdano_4"},
               {"D/Verdano/other.exe", "D/Verdano/Verdano_5"}};
  for (const Case &c : cases) {
    std::string installed = c.installed;
    // Splits the list at its spaces. In the first case the space is at 23, so the first path is
    // characters 0 to 22 and the next begins at 24. After the last path pos becomes size + 1,
    // which ends the loop.
    for (std::size_t pos = 0; pos < installed.size();) {
      std::size_t end = installed.find(' ', pos);
      if (end == std::string::npos) end = installed.size();
      folder.write(installed.substr(pos, end - pos), "");
      pos = end + 1;
    }
    // Each case has a root of one letter, the first character of its expected path, so the files
    // of one case cannot influence another.
    VD::Suite_Directory suite(folder_name(std::string(c.chosen).substr(0, 1)));
    EXPECT_EQ(text(suite.Verdano().Verdano_executable()), folder / c.chosen);
  }
}

// One of the two program folders is enough for a valid root. The third suite also shows that
// asking for a program folder's name does not create it: afterwards neither folder exists, so a
// check cannot turn an unsuitable folder into a valid suite.
TEST_F(Suite_layout, SuiteRootIsValidWithEitherProgramFolder) {
  folder.make_folder("weather/Nimbrel");
  folder.make_folder("model/Verdano");
  folder.make_folder("neither");
  EXPECT_TRUE(VD::Suite_Directory(folder_name("weather")).is_valid());
  EXPECT_TRUE(VD::Suite_Directory(folder_name("model")).is_valid());
  VD::Suite_Directory neither(folder_name("neither"));
  EXPECT_FALSE(neither.is_valid());
  EXPECT_EQ(text(neither.Nimbrel()), folder / "neither/Nimbrel");
  EXPECT_FALSE(fs::exists(folder / "neither/Nimbrel"));
  EXPECT_FALSE(fs::exists(folder / "neither/Verdano"));
}

TEST(Suite_Directory, NamesItsProgramsAndKeepsThemUntilReset) {
  VD::Suite_Directory suite(Directory_entry_name_concrete("/opt/VD", entry_type_directory));
  VD::Verdano_Directory &model = suite.Verdano();
  EXPECT_EQ(&suite.Verdano(), &model);
  EXPECT_EQ(text(model.Ostravine_executable()), "/opt/VD/Verdano/Ostravine.exe");
  EXPECT_EQ(text(model.Ambrovel_executable()), "/opt/VD/Verdano/Ambrovel.exe");
  // Walks the enumeration by number, which needs its values to run from 0 to program_count - 1
  // without gaps. A program added to it is covered here without a change to the test.
  for (int which = 0; which < VD::Verdano_Directory::program_count; ++which) {
    const auto &program = model.program(static_cast<VD::Verdano_Directory::Program>(which));
    EXPECT_TRUE(program.is_file());
    ASSERT_NE(program.get_parent_directory(), nullptr);
    EXPECT_EQ(text(*program.get_parent_directory()), "/opt/VD/Verdano");
  }
  EXPECT_EQ(text(suite.Nimbrel().Nimbrel_executable()), "/opt/VD/Nimbrel/nimbrel.exe");
  EXPECT_EQ(text(suite.VD_explorer_executable()), "/opt/VD/VD_explorer.exe");
  EXPECT_EQ(text(suite.common()), "/opt/VD/common");

  const ORVEX::OS::Directory_entry_name *common = &suite.common();
  EXPECT_EQ(&suite.common(), common);
  // From here on only texts are compared. Objects are kept until reset, so the reference "model"
  // and the pointer "common" must not be used after it, and a rebuilt object may have any address.
  suite.reset();
  EXPECT_EQ(text(suite.common()), "/opt/VD/common");
  EXPECT_EQ(text(suite.VD_explorer_executable()), "/opt/VD/VD_explorer.exe");
}

TEST_F(Suite_layout, ProjectEditorsProgramsFollowTheRootOfTheRunningProgram) {
  // A suite installed in a folder of its own, the project editor in its model folder.
  folder.write("Suite/Verdano/Kestrane", "");
  folder.make_folder("Suite/Nimbrel");
  ORVEX::OS_FS::Program_and_suite found = ORVEX::OS_FS::locate_program_and_suite(
      file_name("Suite/Verdano/Kestrane"),
      [](const ORVEX::OS::Directory_entry_name &root) -> std::unique_ptr<ORVEX::OS_FS::Suite_directory> {
        return std::make_unique<VD::Suite_Directory>(root);
      });
  // The search returns the base class, and the cast gets back the type that the maker built. On a
  // reference a wrong type throws std::bad_cast and fails the test. The object still belongs to
  // "found", which has to outlive this reference.
  auto &suite = dynamic_cast<VD::Suite_Directory &>(*found.suite);
  const std::string root = folder / "Suite";
  // The names are held by reference, which works because the suite keeps each object it has handed
  // out. An accessor that returned a temporary would leave these references dangling.
  struct Case {
    const ORVEX::OS::Directory_entry_name &name;
    std::string expected;
  };
  VD::Verdano_Directory &model = suite.Verdano();
  const Case cases[] = {
      {suite.VD_suite_executable(), root + "/VD_suite.exe"},
      {suite.VD_explorer_executable(), root + "/VD_explorer.exe"},
      {suite.ZEB().compare_executable(), root + "/ZEB/compare.exe"},
      {model.Ambrovel_executable(), root + "/Verdano/Ambrovel.exe"},
      {model.Sorrivane_executable(), root + "/Verdano/Sorrivane.exe"},
      {model.Ostravine_executable(), root + "/Verdano/Ostravine.exe"},
      {model.Pellakine_executable(), root + "/Verdano/Pellakine.exe"},
      {model.Corbellane_executable(), root + "/Verdano/Corbellane.exe"},
      {model.Spadderly_executable(), root + "/Verdano/Spadderly.exe"},
  };
  for (const Case &c : cases) EXPECT_EQ(text(c.name), c.expected);
  EXPECT_TRUE(suite.is_valid());

  // The same object on every request, its text unchanged whether or not the file came or went.
  const ORVEX::OS::Directory_entry_name *editor = &model.Ambrovel_executable();
  // The editor's file is created and then removed between requests. The name must stay
  // "Ambrovel.exe" each time, so it does not switch to the form without extension according to
  // what is on disk.
  folder.write("Suite/Verdano/Ambrovel.exe", "");
  EXPECT_EQ(&model.Ambrovel_executable(), editor);
  fs::remove(folder / "Suite/Verdano/Ambrovel.exe");
  EXPECT_EQ(&model.Ambrovel_executable(), editor);
  EXPECT_EQ(text(*editor), root + "/Verdano/Ambrovel.exe");
  EXPECT_EQ(&suite.VD_suite_executable(), &suite.VD_suite_executable());

  // Moved into another folder, the model folder names its programs there.
  model.set_path(folder_name("Elsewhere"));
  EXPECT_EQ(text(model), folder / "Elsewhere/Verdano");
  EXPECT_EQ(text(model.Ambrovel_executable()), folder / "Elsewhere/Verdano/Ambrovel.exe");
  EXPECT_EQ(text(model.Sorrivane_executable()), folder / "Elsewhere/Verdano/Sorrivane.exe");
}

// "planted.exe" lies inside the suite but in a user's project folder, so it must not be found,
// neither by its bare name nor with its path put into the name. Otherwise a file placed among the
// projects could be run as one of the suite's programs.
TEST_F(Suite_layout, ProgramsAreFoundOnlyInTheProgramFoldersOfTheLayout) {
  folder.write("S/Verdano/Brunnick.exe", "");
  folder.write("S/ZEB/convert/importer", "");
  folder.write("S/Projects/user/planted.exe", "");
  folder.write("fallback/Nimbrel/nimbrel.exe", "");
  VD::Suite_Directory suite(folder_name("S"));
  const std::string fallback = folder / "fallback";
  ORVEX::OS_FS::Suite_directory::set_fallback_installation_folder(std::wstring(fallback.begin(), fallback.end()));
  // The process's fallback is this platform's default again after the test,
  // also when an assertion ends it early.
  struct Default_fallback_after {
    ~Default_fallback_after() { ORVEX::OS_FS::Suite_directory::set_fallback_installation_folder(L""); }
  } default_fallback_after;

  auto editor = suite.find_program(L"Brunnick");
  ASSERT_TRUE(editor);
  EXPECT_EQ(text(*editor), folder / "S/Verdano/Brunnick.exe");
  auto importer = suite.find_program(L"importer");
  ASSERT_TRUE(importer);
  EXPECT_EQ(text(*importer), folder / "S/ZEB/convert/importer");
  EXPECT_FALSE(suite.find_program(L"planted"));
  EXPECT_FALSE(suite.find_program(L"Projects/user/planted"));
  // "S" has no Nimbrel folder, so this program comes from the fallback. The earlier requests were
  // answered from "S", which is searched first.
  auto generator = suite.find_program(L"nimbrel");
  ASSERT_TRUE(generator);
  EXPECT_EQ(text(*generator), folder / "fallback/Nimbrel/nimbrel.exe");
}

// A null suite is allowed: the directory is then just the relative name "Tools", and reset does
// not make it look for a suite. Built on a folder name, it joins the two parts but still reports
// no suite.
TEST(Application_directory, WithoutSuiteNamesJustItsFolder) {
  ORVEX::OS_FS::Application_directory alone(nullptr, L"Tools");
  EXPECT_EQ(text(alone), "Tools");
  alone.reset();
  EXPECT_EQ(alone.get_suite(), nullptr);
  VD::Application_directory application(Directory_entry_name_concrete("/opt/VD", entry_type_directory), L"GIS");
  EXPECT_EQ(text(application), "/opt/VD/GIS");
  EXPECT_EQ(application.get_suite(), nullptr);
}

TEST_F(Suite_layout, ParametersDirectoryIsTheFolderOfItsFile) {
  folder.write("P/a.Verdano_scenario", "");
  // The same folder is reached in three ways: from a file in it, from the folder itself, and from
  // an entry whose type is passed as a separate argument.
  EXPECT_EQ(text(ORVEX::OS_FS::Parameters_directory(file_name("P/a.Verdano_scenario"), false)), folder / "P");
  EXPECT_EQ(text(ORVEX::OS_FS::Parameters_directory(folder_name("P"), false)), folder / "P");
  EXPECT_EQ(text(ORVEX::OS_FS::Parameters_directory(Directory_entry_name_concrete(folder / "P"), entry_type_directory,
                                                    false)),
            folder / "P");

  ORVEX::OS_FS::Parameters_directory directory(folder_name("P"), false);
  EXPECT_EQ(text(directory.details_html()), folder / "P/details.html");
  EXPECT_EQ(&directory.details_html(), &directory.details_html());
  EXPECT_EQ(text(directory.explaination_html()), folder / "P/explaination.html");
  // No icon by default: nothing is written.
  EXPECT_FALSE(directory.set_folder_icon());
  EXPECT_FALSE(fs::exists(folder / "P/desktop.ini"));
}

// A parameters folder that names an icon.
class Iconic_directory : public ORVEX::OS_FS::Parameters_directory {
public:
  Iconic_directory(const ORVEX::OS::Directory_entry_name &folder, std::wstring icon)
      : Parameters_directory(folder, false), icon(std::move(icon)) {}
  void provide_icon(std::wstring &icon_file, std::int32_t &icon_index) const override {
    icon_file = icon;
    icon_index = 3;
  }
  std::wstring icon;
};

TEST_F(Suite_layout, FolderIconIsNamedInDesktopIniOnlyWhenTheIconExists) {
  folder.make_folder("P");
  const std::string icon = folder.write("icons/scenario.ico", "");
  // The icon file is missing, so nothing may be written: a desktop.ini naming it would point to an
  // icon that cannot be shown.
  Iconic_directory missing(folder_name("P"), L"/nonexistent/x.ico");
  EXPECT_FALSE(missing.set_folder_icon());
  EXPECT_FALSE(fs::exists(folder / "P/desktop.ini"));

  // An existing desktop.ini is merged, not replaced. IconIndex changes from 1 to 3 in its place,
  // InfoTip stays as it was, and the missing IconFile key is added at the end of the section, with
  // the CR LF line ends kept.
  folder.write("P/desktop.ini", "[.ShellClassInfo]\r\nIconIndex=1\r\nInfoTip=kept\r\n");
  Iconic_directory present(folder_name("P"), std::wstring(icon.begin(), icon.end()));
  EXPECT_TRUE(present.set_folder_icon());
  EXPECT_EQ(test_support::read_file(folder / "P/desktop.ini").value_or(""),
            "[.ShellClassInfo]\r\nIconIndex=3\r\nInfoTip=kept\r\nIconFile=" + icon + "\r\n");
}

// The folder takes the program's name without its extension, and the settings file repeats it:
// VD_explorer.exe gives VD_explorer/VD_explorer.ini. The variable must be set before the directory
// is built, so that the result lies in the temporary folder and not in the user's own data.
TEST_F(Suite_layout, ApplicationDataDirectoryLiesInTheUserDataFolder) {
  test_support::Environment_override env;
  env.set("XDG_DATA_HOME", folder / "data");
  ORVEX::OS_FS::Application_data_directory directory(file_name("S/VD_explorer.exe"));
  EXPECT_EQ(text(directory), folder / "data/VD_explorer");
  EXPECT_EQ(text(directory.settings_file()), folder / "data/VD_explorer/VD_explorer.ini");
}

}  // namespace

namespace {

// The path ends in "Suite_4" so that the model program's version follows from the text alone,
// giving Verdano_4 without any file there.
TEST(Suite_Directory, NamesTheWizardsFoldersAndProgramsWithoutTouchingTheDisk) {
  VD::Suite_Directory suite(Directory_entry_name_concrete("/opt/VD_Suite_4", entry_type_directory));
  EXPECT_EQ(text(suite.icons()), "/opt/VD_Suite_4/Icons");
  EXPECT_TRUE(suite.icons().is_directory());
  EXPECT_EQ(text(suite.Panterre_executable()), "/opt/VD_Suite_4/installation/Panterre.exe");
  EXPECT_TRUE(suite.Panterre_executable().is_file());
  EXPECT_EQ(text(suite.ZEB().compare_executable()), "/opt/VD_Suite_4/ZEB/compare.exe");
  EXPECT_EQ(text(suite.Verdano().Yastrovan_executable()), "/opt/VD_Suite_4/Verdano/Yastrovan.exe");
  EXPECT_EQ(text(suite.Verdano().Verdano_executable()), "/opt/VD_Suite_4/Verdano/Verdano_4");
  ORVEX::OS_FS::Program_directory &explorer = suite.VD_explorer_program_directory();
  EXPECT_EQ(text(explorer), "/opt/VD_Suite_4");
  EXPECT_FALSE(explorer.is_kept());

  // Each accessor keeps its object until reset.
  const auto *icons = &suite.icons();
  const auto *updater = &suite.Panterre_executable();
  const auto *compare = &suite.ZEB().compare_executable();
  EXPECT_EQ(&suite.icons(), icons);
  EXPECT_EQ(&suite.Panterre_executable(), updater);
  EXPECT_EQ(&suite.ZEB().compare_executable(), compare);
  EXPECT_EQ(&suite.VD_explorer_program_directory(), &explorer);
  // The pointers taken above end their use here; after reset the accessors are only asked for
  // their texts again.
  suite.reset();
  EXPECT_EQ(text(suite.icons()), "/opt/VD_Suite_4/Icons");
  EXPECT_EQ(text(suite.Panterre_executable()), "/opt/VD_Suite_4/installation/Panterre.exe");
  EXPECT_EQ(text(suite.ZEB().compare_executable()), "/opt/VD_Suite_4/ZEB/compare.exe");
  // Checked last, so that it covers all the requests above, before and after reset: none of them
  // may create the root.
  EXPECT_FALSE(std::filesystem::exists("/opt/VD_Suite_4"));

  // Another icons folder name is answered as given.
  ORVEX::OS_FS::Suite_directory other(Directory_entry_name_concrete("/opt/S", entry_type_directory), L"Docs", L"Man",
                                      L"Pictures");
  // The folder comes from the constructor's argument, not from a fixed "Icons".
  EXPECT_EQ(text(other.icons()), "/opt/S/Pictures");
}

}  // namespace
