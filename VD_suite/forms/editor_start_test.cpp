/*
 * Runs the shared program start within the test process, with small lambdas as the program's own
 * part, and checks exit statuses, output streams, message boxes and the global folder pointers.
 * Checks that need the live Editor_session are made inside the lambda; what is compared later is
 * copied out or noted in a flag, because the session is gone when run_parameter_editor returns.
 * Messages are compared whole where their text is fixed, and by their beginning or by search where
 * the system's own wording follows.
 */
#include "VD_suite/forms/editor_start.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "orvex/application/program_start.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/form.h"
#include "platform/os/testdata/temporary_folder.h"

namespace VD_suite {
namespace {

namespace forms = platform::forms;

// The fixture's name hides the struct Editor_start in these tests, which is why they write
// VD_suite::Editor_start. SetUp makes the application because run_parameter_editor, unlike
// run_graphical_program, does not make one.
class Editor_start : public ::testing::Test {
protected:
  void SetUp() override { forms::ensure_application(); }
  test_support::Temporary_folder folder;
  std::ostringstream out, errors;
};

// Covers both handlers: the runtime_error carries its own text to the stream and the box, while
// the thrown 7 is no std::exception and gets the fixed wording, which differs between stream and
// box.
TEST_F(Editor_start, AnErrorOfTheProgramIsToldOnItsStreamAndInAMessageBoxAndEndsWithOne) {
  struct Case {
    std::function<int(Editor_session &)> run;
    std::string said, shown;
  };
  const std::vector<Case> cases{
      {[](Editor_session &) -> int { throw std::runtime_error("the scenario has no weather"); },
       "Ambrovel: the scenario has no weather\n", "the scenario has no weather"},
      {[](Editor_session &) -> int { throw 7; }, "Ambrovel: an unexpected error ended the program\n",
       "An unexpected error ended the program."},
  };
  for (const Case &c : cases) {
    errors.str("");
    forms::Dialog_script script;
    // The script answers the box with OK, so the run does not wait for a user; seen then holds
    // what was shown.
    script.expect_message(forms::Modal_result::ok);
    const VD_suite::Editor_start start{.program = "Ambrovel", .caption = "Verdano scenario", .run = c.run};
    EXPECT_EQ(run_parameter_editor(start, {"Ambrovel"}, out, errors), 1);
    EXPECT_EQ(errors.str(), c.said);
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_EQ(script.seen[0].text, c.shown);
    EXPECT_EQ(script.seen[0].caption, "Verdano scenario");
  }
  // Without a caption of its own the box is captioned with the program's name.
  forms::Dialog_script script;
  script.expect_message(forms::Modal_result::ok);
  const VD_suite::Editor_start start{.program = "Brunnick",
                                     .run = [](Editor_session &) -> int { throw std::runtime_error("no"); }};
  EXPECT_EQ(run_parameter_editor(start, {"Brunnick"}, out, errors), 1);
  EXPECT_EQ(script.seen.at(0).caption, "Brunnick");
}

TEST_F(Editor_start, TheCommandLineIsAnsweredBeforeTheApplicationThenByTheProgramsOwnAnswer) {
  // Records the calls to the program's own answer, which must not be reached when help or a
  // refused word has settled the matter.
  std::vector<std::vector<std::string>> asked;
  const auto answer_more = [&](const std::vector<std::string> &arguments, std::ostream &, std::ostream &) {
    asked.push_back(arguments);
    // Gives 3 only for more than two words, so Kestrane a.vdp goes on and Kestrane a.vdp GIS ends
    // with 3.
    return arguments.size() > 2 ? std::optional<int>(3) : std::nullopt;
  };
  struct Case {
    std::vector<std::string> words;
    bool ignores_stray_words;
    std::optional<int> answer;
    std::string out, errors;
    std::size_t asked;
  };
  // In the last case documents stays 1, so GIS is a stray word: it is not refused, yet it still
  // reaches answer_more, which gets the full list of three words. The two -x cases differ in the
  // flag alone: refused with 1, or passed on to answer_more, which returns none for two words.
  const std::vector<Case> cases{
      {{"Kestrane", "a.vdp"}, false, std::nullopt, "", "", 1},
      {{"Kestrane", "--help"}, false, 0, "usage: Kestrane [project]\n", "", 0},
      {{"Kestrane", "-x"}, false, 1, "", "error: unknown option -x\nusage: Kestrane [project]\n", 0},
      {{"Kestrane", "-x"}, true, std::nullopt, "", "", 1},
      {{"Kestrane", "a.vdp", "GIS"}, true, 3, "", "", 1},
  };
  for (const Case &c : cases) {
    asked.clear();
    // These hide the fixture's streams, so every case starts with empty ones.
    std::ostringstream out, errors;
    VD_suite::Editor_start start{.program = "Kestrane",
                                 .usage = "Kestrane [project]",
                                 .run = [](Editor_session &) { return 0; },
                                 .answer = answer_more,
                                 .ignores_stray_words = c.ignores_stray_words};
    EXPECT_EQ(answer_command_line(start, c.words, out, errors), c.answer) << c.words.back();
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(errors.str(), c.errors);
    EXPECT_EQ(asked.size(), c.asked);
  }
}

TEST_F(Editor_start, TheProgramsPartGetsItsCommandLineAndGivesTheExitStatus) {
  const VD_suite::Editor_start start{
      .program = "Tollimer",
      .run =
          [this](Editor_session &session) {
            // The screenshot's value stands between the two documents on the command line and must
            // not be taken for one.
            EXPECT_EQ(session.line.documents, (std::vector<std::string>{"a.crp", "b.crp"}));
            EXPECT_EQ(session.line.screenshot, "shot.png");
            // The shot is saved, and the documents guarded, where the folder
            // the program started in names them, whichever folder it works
            // in later.
            const std::filesystem::path here = std::filesystem::current_path();
            // The session resolved these names before this lambda ran, and the working folder has
            // not changed since, so here is the start folder.
            EXPECT_EQ(session.screenshot_path, (here / "shot.png").string());
            EXPECT_EQ(session.inputs.files(),
                      (std::vector<std::string>{(here / "a.crp").string(), (here / "b.crp").string()}));
            EXPECT_EQ(&session.errors, &errors);
            EXPECT_EQ(&session.out, &out);
            // 4 is neither plain success nor the 1 of a caught error, so getting it back shows
            // that the lambda's result is passed through.
            return 4;
          },
      .documents = 2};
  EXPECT_EQ(run_parameter_editor(start, {"Tollimer", "a.crp", "--screenshot", "shot.png", "b.crp"}, out, errors), 4);
  EXPECT_EQ(errors.str(), "");
}

// In a folder gone since the program started, a name given relative to it
// names nothing: the run says so and runs nothing, rather than saving the
// shot wherever the program works later.
TEST_F(Editor_start, ARelativeNameFromAFolderGoneIsRefused) {
  folder.make_folder("gone");
  test_support::Working_folder in{folder / "gone"};
  // The process still stands in the removed folder, so std::filesystem::absolute has no current
  // path to build on and reports an error.
  std::filesystem::remove(folder / "gone");
  bool ran = false;
  const VD_suite::Editor_start start{.program = "Brambolet", .run = [&](Editor_session &) {
                                       ran = true;
                                       return 0;
                                     }};
  // Said once, before any window, when the command line is answered; the session refuses it too.
  EXPECT_EQ(answer_command_line(start, {"Brambolet", "--screenshot", "y.png"}, out, errors), 1);
  const std::string said = "Brambolet: the folder it started in, which y.png is named from, cannot be found: ";
  EXPECT_EQ(errors.str().rfind(said, 0), 0u) << errors.str();
  // The first line break is also the last character, so exactly one line was written.
  EXPECT_EQ(errors.str().find('\n'), errors.str().size() - 1) << errors.str();
  errors.str("");
  EXPECT_EQ(run_parameter_editor(start, {"Brambolet", "--screenshot", "y.png"}, out, errors), 1);
  EXPECT_FALSE(ran);
  EXPECT_NE(errors.str().find(said), std::string::npos) << errors.str();
}

// A start folder too deep for the system to take a whole name from: the
// names stay as given, which the system takes from the working folder.
TEST_F(Editor_start, InAStartFolderTooDeepForAWholeNameTheNamesStayAsGiven) {
  test_support::Working_folder in{folder.path()};
  const std::string step(200, 'd');
  // 24 steps of 200 letters and a slash make 4824 characters, more than the 4096 of PATH_MAX on
  // Linux. Each folder is made and entered by its short relative name, since the whole path would
  // be too long to pass to mkdir.
  for (int depth = 0; depth < 24; ++depth) {
    ASSERT_EQ(::mkdir(step.c_str(), 0700), 0);
    ASSERT_EQ(::chdir(step.c_str()), 0);
  }
  std::string taken;
  const VD_suite::Editor_start start{.program = "Brambolet", .run = [&](Editor_session &session) {
                                       taken = session.screenshot_path;
                                       return 0;
                                     }};
  EXPECT_EQ(run_parameter_editor(start, {"Brambolet", "--screenshot", "y.png"}, out, errors), 0) << errors.str();
  // The absolute form would be too long, so started_from returned the mapped name, here unchanged.
  EXPECT_EQ(taken, "y.png");
  // The folders go from the top, which names them in steps the system takes.
  ASSERT_EQ(::chdir(folder.path().c_str()), 0);
  std::filesystem::remove_all(step);
}

// Programs that found the suite only for themselves now set the
// program-wide pointers too: their readers find in the suite what the
// program finds there itself, and the pointers are as before afterwards.
TEST_F(Editor_start, InASuiteLayoutTheProgramWidePointersNameTheSuiteTheProgramFinds) {
  // suite/Verdano is the program's folder and suite the root above it; Nestrival lies in a sibling
  // folder, so finding it shows that the search covers the root and not just the program's own
  // folder.
  folder.write("suite/Verdano/Ambrovel", "");
  folder.write("suite/ZEB/Nestrival", "");
  ::chmod((folder / "suite/ZEB/Nestrival").c_str(), 0755);
  ORVEX::OS_FS::Program_directory *const program_before = ORVEX::OS_FS::program_directory;
  ORVEX::OS_FS::Suite_directory *const suite_before = ORVEX::OS_FS::suite_directory;
  bool ran = false;
  const VD_suite::Editor_start start{
      .program = "Ambrovel",
      .run =
          [&](Editor_session &session) {
            ran = true;
            EXPECT_NE(session.suite, nullptr);
            EXPECT_EQ(std::filesystem::path(session.located.suite->c_str()), folder.path() / "suite");
            EXPECT_EQ(ORVEX::OS_FS::suite_directory, session.located.suite.get());
            EXPECT_EQ(ORVEX::OS_FS::program_directory, session.located.program.get());
            EXPECT_EQ(std::filesystem::path(ORVEX::OS_FS::program_directory->c_str()), folder.path() / "suite/Verdano");
            // The suite's programs are found by the pointer as by the program's own suite.
            const auto found = ORVEX::OS_FS::suite_directory->find_program(L"Nestrival");
            EXPECT_TRUE(found);
            if (found) {
              EXPECT_EQ(std::filesystem::path(found->c_str()), folder.path() / "suite/ZEB/Nestrival");
            }
            return 0;
          },
      .program_path = folder / "suite/Verdano/Ambrovel"};
  EXPECT_EQ(run_parameter_editor(start, {"Ambrovel"}, out, errors), 0);
  EXPECT_TRUE(ran);
  // By now the session's destructor has put the old pointers back.
  EXPECT_EQ(ORVEX::OS_FS::program_directory, program_before);
  EXPECT_EQ(ORVEX::OS_FS::suite_directory, suite_before);
}

TEST_F(Editor_start, ADocumentThatExistsButCannotBeReadIsSaidWithItsCause) {
  const std::string readable = folder.write("field/a.Verdano_scenario", "[scenario]\n");
  const std::string locked = folder.write("field/b.Verdano_scenario", "[scenario]\n");
  ::chmod(locked.c_str(), 0);
  // A directory of that name exists, so check_document does not take it for a new document but
  // goes on to probe it.
  std::filesystem::create_directories(folder / "field/c.Verdano_scenario");
  struct Case {
    std::string path;
    bool readable;
    std::string said;
  };
  std::vector<Case> cases{
      {"", true, ""},
      {readable, true, ""},
      {folder / "field/new.Verdano_scenario", true, ""},  // a new document
      {folder / "field/c.Verdano_scenario", false,
       "Ambrovel: cannot read the scenario file " + folder / "field/c.Verdano_scenario" + ": Is a directory\n"},
  };
  // The superuser can read a file whatever its mode bits, so the locked case holds only for other
  // users.
  if (!test_support::running_as_superuser())
    cases.push_back({locked, false, "Ambrovel: cannot read the scenario file " + locked + ": Permission denied\n"});
  const VD_suite::Editor_start start{.program = "Ambrovel", .run = [&](Editor_session &session) {
                                       // check_document is a member of the session, so the table
                                       // is walked inside the program's part. errors is emptied
                                       // for each case because a readable document must leave it
                                       // empty.
                                       for (const Case &c : cases) {
                                         errors.str("");
                                         EXPECT_EQ(session.check_document(c.path, "scenario file"), c.readable)
                                             << c.path;
                                         EXPECT_EQ(errors.str(), c.said);
                                       }
                                       return 0;
                                     }};
  EXPECT_EQ(run_parameter_editor(start, {"Ambrovel"}, out, errors), 0);
}

// The document named on the command line is the run's input: a screenshot
// named as it is refused, even when the document is a PNG image.
TEST_F(Editor_start, TheScreenshotNeverReplacesTheDocumentOfTheCommandLine) {
  const std::string image = std::string("\x89PNG\r\n\x1a\n", 8) + "the open document";
  const std::string document = folder.write("a.png", image);
  const VD_suite::Editor_start start{.program = "Ambrovel", .run = [](Editor_session &session) {
                                       forms::Form form("shot");
                                       session.take_screenshot(form);
                                       return session.run(form);
                                     }};
  // The document doubles as the screenshot's name, so the target is found among session.inputs,
  // the shot is refused and session.run gives 1.
  EXPECT_EQ(run_parameter_editor(start, {"Ambrovel", document, "--screenshot", document}, out, errors), 1);
  EXPECT_EQ(errors.str(), "Ambrovel: cannot save the screenshot " + document + ": it is the run's input " + document +
                              " (they are the same file)\n");
  std::ifstream kept(document, std::ios::binary);
  // The whole content is compared, so even a truncated file would be noticed.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), image);
}

}  // namespace
}  // namespace VD_suite
