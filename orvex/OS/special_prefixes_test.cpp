/*
 * Resolves prefixed names against real temporary folder trees, once with the generator's table and
 * once with the wizard's. Each fixture builds its tree and offers a resolve helper that uses a
 * deep reference folder, so that context searches have to climb. The helpers turn a null result
 * into the text "none", which lets failures be compared like any other result. HOME and the list
 * variables are set by the tests, because the lookups read them at the moment of the call.
 */
#include "orvex/OS/special_prefixes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "orvex/OS/directory_entry_name.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using ORVEX::OS::Directory_entry_name_concrete;

// Fixture for the generator's table. HOME is changed for the whole process, so its former value is
// kept as a copy, with a flag that tells an unset variable from an empty one.
class Special_prefixes : public ::testing::Test {
protected:
  void SetUp() override {
    saved_home = std::getenv("HOME") ? std::getenv("HOME") : "";
    had_home = std::getenv("HOME") != nullptr;
    ::setenv("HOME", "/home/tester", 1);
    folder.make_folder("project/Database/soil");
    folder.make_folder("project/Scenarios/one/two");
  }
  void TearDown() override {
    if (had_home) ::setenv("HOME", saved_home.c_str(), 1);
  }
  // The resolved text, or "none"; the message written, in written.
  std::string resolve(const std::wstring &name, std::string *written = nullptr) {
    // The climb starts here and passes one and Scenarios before it reaches project, the folder
    // that holds Database.
    const Directory_entry_name_concrete reference((folder.path() / "project/Scenarios/one/two").wstring(),
                                                  ORVEX::OS::entry_type_directory);
    std::ostringstream errors;
    auto resolved = ORVEX::OS::resolve_special_prefix(name, reference, ORVEX::OS::generator_special_prefixes(), errors);
    if (written) *written = errors.str();
    return resolved ? std::string(resolved->c_str()) : std::string("none");
  }
  test_support::Temporary_folder folder;
  std::string saved_home;
  bool had_home = false;
};

TEST_F(Special_prefixes, HomeContextAndRefusedForms) {
  EXPECT_EQ(resolve(L"~~/data/x.txt"), "/home/tester/data/x.txt");
  EXPECT_EQ(resolve(L"~~"), "/home/tester");
  EXPECT_EQ(resolve(L"~abc~/x.txt"), "/home/tester/x.txt");
  EXPECT_EQ(resolve(L"~/x.txt"), "/home/tester/x.txt");
  EXPECT_EQ(resolve(L"~CONTEXT:/Database/soil"), (folder.path() / "project/Database/soil").string());
  // With nothing after the prefix there is no component to search for, while "~~" alone is
  // complete and gives the home folder.
  EXPECT_EQ(resolve(L"~CONTEXT:"), "none");
  EXPECT_EQ(resolve(L"~CONTEXT:/Nowhere/soil"), "none");
  std::string written;
  // The word between '~' and ':' must be the table's own, so no rule fits and no message is
  // written.
  EXPECT_EQ(resolve(L"~OTHER:/Database", &written), "none");
  EXPECT_EQ(written, "");
  EXPECT_EQ(resolve(L"$DATA:/x.txt", &written), "none");
  EXPECT_EQ(written, "error: environment variable substitution in filenames not yet implemented. contact: ");
  // Without the closing ':' this is not the refused form, so it fails silently, unlike the line
  // before it.
  EXPECT_EQ(resolve(L"$DATA/x.txt", &written), "none");
  EXPECT_EQ(written, "");
  EXPECT_EQ(resolve(L"plain/x.txt"), "none");
  ::unsetenv("HOME");
  // The root folder steps in for a missing HOME, and its separator is not doubled.
  EXPECT_EQ(resolve(L"~~/data/x.txt"), "/data/x.txt");
}

}  // namespace

namespace {

using ORVEX::OS::Directory_entry_name_concrete;

// The project wizard's designators over a temporary tree:
//   first/inner/          (the first folder of the list variable)
//   second/tool.txt       (only in the second folder)
//   parent.txt            (in the parent of first/inner)
//   project/Scenarios/A   (the reference folder)
//   project/.VD_project   (found upward from the reference)
class Wizard_special_prefixes : public ::testing::Test {
protected:
  void SetUp() override {
    folder.make_folder("first/inner");
    folder.write("second/tool.txt", "x");
    folder.write("first/parent.txt", "x");
    folder.make_folder("project/Scenarios/A");
    folder.write("project/.VD_project", "[project]\n");
    folder.write("elsewhere/marker.txt", "x");
  }
  std::string resolve(const std::wstring &name) {
    const Directory_entry_name_concrete reference((folder.path() / "project/Scenarios/A").wstring(),
                                                  ORVEX::OS::entry_type_directory);
    std::ostringstream errors;
    auto resolved = ORVEX::OS::resolve_special_prefix(name, reference, ORVEX::OS::wizard_special_prefixes(), errors);
    // The wizard's table has no refused form, so every name, resolved or not, must leave the error
    // stream empty.
    EXPECT_EQ(errors.str(), "");
    return resolved ? std::string(resolved->c_str()) : std::string("none");
  }
  std::string at(const std::string &relative) const { return (folder.path() / relative).string(); }
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
};

TEST_F(Wizard_special_prefixes, ListVariablesAreSearchedFolderByFolderWithTheirAncestors) {
  // Folders in the list are separated by ';' and tried in order, each with its ancestors before
  // the next one.
  environment.set("WIZARD_LIST", at("first/inner") + ";" + at("second"));
  // Neither in first/inner nor above it: the second folder answers.
  EXPECT_EQ(resolve(L"$WIZARD_LIST:/tool.txt"), at("second/tool.txt"));
  // The parent of the first folder holds it: that parent answers first.
  EXPECT_EQ(resolve(L"$WIZARD_LIST:/parent.txt/more"), at("first/parent.txt/more"));
  // Without ';' the value is one folder list split at ':' here.
  environment.set("WIZARD_LIST", at("second"));
  // The same file is found with a single folder as the value.
  EXPECT_EQ(resolve(L"$WIZARD_LIST:/tool.txt"), at("second/tool.txt"));
  environment.set("WIZARD_LIST", std::nullopt);
  EXPECT_EQ(resolve(L"$WIZARD_LIST:/tool.txt"), "none");
}

// The variable is set to a folder that does hold tool.txt, so the '$' cases fail because of their
// form and not because the file is missing.
TEST_F(Wizard_special_prefixes, FormsThatDoNotResolve) {
  environment.set("WIZARD_LIST", at("second"));
  const struct {
    const wchar_t *name;
    const char *why;
  } cases[] = {
      {L"$WIZARD_LIST/tool.txt", "no closing ':'"},
      {L"$WIZARD_LIST:", "no file name"},
      {L"$:/tool.txt", "no variable name"},
      {L"~context:/.VD_project", "the word in lower case"},
      {L"~OTHER:/.VD_project", "another word"},
      {L"~CONTEXT:", "no file name"},
      {L"~abc/x.txt", "no closing '~'"},
      {L"^/tool.txt", "'^' is an ordinary character"},
      {L"</tool.txt", "'<' is an ordinary character"},
      {L">/tool.txt", "'>' is an ordinary character"},
  };
  for (const auto &c : cases) EXPECT_EQ(resolve(c.name), "none") << c.why;
  EXPECT_FALSE(ORVEX::OS::has_special_prefix(L"^x", ORVEX::OS::wizard_special_prefixes()));
  // The test looks at the first character only: "$x" counts as prefixed although it would resolve
  // to nothing.
  EXPECT_TRUE(ORVEX::OS::has_special_prefix(L"$x", ORVEX::OS::wizard_special_prefixes()));
}

TEST_F(Wizard_special_prefixes, ContextSearchesUpwardThenTheContextVariable) {
  environment.set("CONTEXT", at("elsewhere"));
  // Found upward from the reference: the variable is not consulted.
  folder.write("elsewhere/.VD_project", "x");
  // Both places now hold the file, so the result shows which search goes first.
  EXPECT_EQ(resolve(L"~CONTEXT:/.VD_project"), at("project/.VD_project"));
  // Not found upward: the folders of CONTEXT.
  EXPECT_EQ(resolve(L"~CONTEXT:/marker.txt"), at("elsewhere/marker.txt"));
  environment.set("CONTEXT", std::nullopt);
  // The file still exists in elsewhere; without the variable nothing leads there.
  EXPECT_EQ(resolve(L"~CONTEXT:/marker.txt"), "none");
}

// Whatever stands between two '~' is ignored, and a single '~' serves as both ends.
TEST_F(Wizard_special_prefixes, HomeFormsUseHomeOrTheRoot) {
  environment.set("HOME", "/home/wizard");
  EXPECT_EQ(resolve(L"~/x.txt"), "/home/wizard/x.txt");
  EXPECT_EQ(resolve(L"~any~/x.txt"), "/home/wizard/x.txt");
  EXPECT_EQ(resolve(L"~"), "/home/wizard");
  environment.set("HOME", std::nullopt);
  EXPECT_EQ(resolve(L"~/x.txt"), "/x.txt");
}

}  // namespace
