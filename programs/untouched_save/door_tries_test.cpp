// The document door tried with second names of the files a document reads
// or is: Save as onto a hard link to the document's own file or onto a file
// it inherits by any name; Save after the link it was read through was
// swapped; a screenshot under the name of a file the run opens but was not
// named on the command line; "<- New" with odd scenario names. Each case
// asserts the sound behaviour.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "VD_suite/forms/editor_start.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/dialogs.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Ambrovel/forms/entry.h"
#include "programs/Kestrane/forms/entry.h"
#include "programs/untouched_save/editor_documents.h"
#include "programs/untouched_save/untouched_save.h"
#include "programs/untouched_save/window_dialogs_test_support.h"
#include "programs/untouched_save/writer_checks_test_support.h"

namespace {

namespace fs = std::filesystem;
namespace forms = platform::forms;
using document_writers::put;
using forms::Modal_result;
using untouched_save::Dialogs;
using untouched_save::host_of;
using untouched_save::read;

// The answers of a user who keeps the files: a "File changed" question
// Cancel, a failure Abort, every other message Yes.
Modal_result keeping_the_files(const forms::Dialog_request &request) {
  if (request.caption == "File changed") return Modal_result::cancel;
  if (request.caption == "Unable to save") return Modal_result::abort;
  return Modal_result::yes;
}

struct Kind_of_document {
  const char *program;
  std::function<std::unique_ptr<untouched_save::Open_document>(const fs::path &, const fs::path &)> open;
  const char *file;
  const char *text;
};

std::vector<Kind_of_document> kinds() {
  using namespace untouched_save;
  return {
      {"Ambrovel", opener<Ambrovel_document>(), "rainfed.vdn", "[scenario]\ndescription=Maize\n"},
      {"Cadrillon", opener<Cadrillon_document>(), "maize.rot", "[rotation]\ndescription=Maize\nend_year=2012\n"},
      {"Brunnick", opener<Brunnick_document>(), "loam.sil", "[soil]\ndescription=Maize\n"},
  };
}

class Door_tries : public untouched_save::Window_test {
protected:
  // The document opened, its description made "Wheat", and saved as the
  // target (`dialogs` answers as a user keeping the files, and records), the
  // window closed after: whether it was saved.
  bool saved_as_wheat(const Kind_of_document &kind, const fs::path &document, const fs::path &place,
                      const fs::path &target, Dialogs &dialogs) {
    dialogs.save_as = target;
    dialogs.answer = keeping_the_files;
    auto opened = kind.open(document, place);
    host_of(*opened).edit_description.set_text("Wheat");
    return host_of(*opened).save_as();
  }
};

// Save as onto a hard link to the document's own file: a name of its own,
// which a save in place would leave holding the old document, so it is
// refused by name and both names keep what they held.
TEST_F(Door_tries, SaveAsOntoAHardLinkToTheOwnFileIsRefusedByName) {
  int round = 0;
  for (const Kind_of_document &kind : kinds()) {
    SCOPED_TRACE(kind.program);
    const fs::path place = folder.path() / ("hard" + std::to_string(++round));
    const fs::path document = place / "field" / kind.file;
    put(document, kind.text);
    const fs::path alias = place / "field" / ("alias" + fs::path(kind.file).extension().string());
    fs::create_hard_link(document, alias);
    Dialogs dialogs;
    const bool saved = saved_as_wheat(kind, document, place, alias, dialogs);
    SCOPED_TRACE("shown:\n" + dialogs.shown());
    EXPECT_FALSE(saved);
    const auto refused = dialogs.captioned("Unable to save");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0].text.find(alias.string()), std::string::npos) << refused[0].text;
    EXPECT_EQ(read(document), kind.text);
    EXPECT_EQ(read(alias), kind.text);
  }
}

// Save as onto a file the soil inherits, by any of its names: the file it
// inherits by a link, by a hard link, the file that one inherits in turn.
// Refused, and the file keeps its bytes. By its name in other letter case
// it keeps its bytes too (refused, or saved as a file of that name).
TEST_F(Door_tries, SaveAsOntoInheritedFileByAnyNameIsRefused) {
  const Kind_of_document kind = kinds()[2];
  const char *const hows[] = {"a link to it", "a hard link to it", "inherited by the file inherited",
                              "in other letter case"};
  int round = 0;
  for (const std::string how : hows) {
    SCOPED_TRACE(how);
    const fs::path place = folder.path() / ("inherits" + std::to_string(++round));
    const fs::path field = place / "field";
    const fs::path document = field / kind.file;
    put(document, "[soil]\ndescription=Maize\n[inherit]\n0=base.sil\n");
    const std::string base_text = how == "inherited by the file inherited"
                                      ? "[soil]\ndescription=Base soil\n[inherit]\n0=root.sil\n"
                                      : "[soil]\ndescription=Base soil\n";
    put(field / "base.sil", base_text);
    const std::string root_text = "[soil]\ndescription=Root soil\nclay=31\n";
    put(field / "root.sil", root_text);
    fs::path onto;
    if (how == "a link to it") {
      onto = field / "other.sil";
      fs::create_symlink("base.sil", onto);
    } else if (how == "a hard link to it") {
      onto = field / "other.sil";
      fs::create_hard_link(field / "base.sil", onto);
    } else if (how == "in other letter case") {
      onto = field / "BASE.SIL";
    } else {
      onto = field / "root.sil";
    }
    Dialogs dialogs;
    const bool saved = saved_as_wheat(kind, document, place, onto, dialogs);
    SCOPED_TRACE("shown:\n" + dialogs.shown());
    EXPECT_EQ(read(field / "base.sil"), base_text);
    EXPECT_EQ(read(field / "root.sil"), root_text);
    if (how == "in other letter case" && saved) {
      EXPECT_NE(read(onto).find("Wheat"), std::string::npos);
      continue;
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(dialogs.captioned("Unable to save").size(), 1u);
  }
}

// The document opened through a link; since then the link was re-aimed at
// another file, a file was put in the link's place, or the link to the
// document's folder was re-aimed at another folder holding a file of the
// document's name. Neither the file read nor what stands at the name now
// was saved over without a question (Cancel writes nothing): both keep
// their bytes.
TEST_F(Door_tries, SaveAfterTheLinkReadWasSwappedNeverReplacesWhatStandsThere) {
  const char *const swaps[] = {"the link re-aimed", "a file in the link's place", "the folder link re-aimed"};
  int round = 0;
  for (const Kind_of_document &kind : kinds())
    for (const std::string swap : swaps) {
      SCOPED_TRACE(std::string(kind.program) + ": " + swap);
      const fs::path place = folder.path() / ("swapped" + std::to_string(++round));
      const fs::path read_file = place / "first" / kind.file;
      const fs::path other_file = place / "second" / kind.file;
      put(read_file, kind.text);
      const std::string other = std::string(kind.text) + "; another season's document\n";
      put(other_file, other);
      const bool folder_link = swap == "the folder link re-aimed";
      const fs::path link = folder_link ? place / "field" : place / "field" / kind.file;
      fs::create_directories(place / "field");
      if (folder_link) {
        fs::remove(link);
        fs::create_directory_symlink("first", link);
      } else {
        fs::create_symlink(read_file, link);
      }
      const fs::path document = place / "field" / kind.file;
      Dialogs dialogs;
      dialogs.answer = keeping_the_files;
      {
        auto opened = kind.open(document, place);
        host_of(*opened).edit_description.set_text("Wheat");
        fs::remove(link);
        if (swap == "a file in the link's place") {
          put(document, other);
        } else if (folder_link) {
          fs::create_directory_symlink("second", link);
        } else {
          fs::create_symlink(other_file, link);
        }
        host_of(*opened).save();
      }
      SCOPED_TRACE("shown:\n" + dialogs.shown());
      EXPECT_TRUE(read(read_file) == kind.text) << "the file read was replaced";
      EXPECT_TRUE(read(document) == other) << "what stands at the name now was replaced without a question";
    }
}

// A screenshot under the name of a file the run opens never replaces it,
// even when that file begins as a PNG image does: the run ends with 1,
// naming it. The project editor opens the file its argument leads to (the
// file named, <name>.vdp for a bare name or a folder, the folder's
// .VD_project template); the scenario editor opens the scenario and the
// files it names.
TEST_F(Door_tries, ScreenshotNeverReplacesAFileTheRunOpens) {
  struct Case {
    const VD_suite::Editor_start &start;
    const char *argument;
    std::vector<std::pair<std::string, std::string>> laid_out;  // besides the shot file
    const char *shot;
  };
  const std::string image = std::string("\x89PNG\r\n\x1a\n", 8) + "[project]\ndescription=Mine\n";
  const std::vector<Case> cases = {
      {Kestrane::start, "proj.vdp", {}, "proj.vdp"},
      {Kestrane::start, "proj", {}, "proj.vdp"},
      {Kestrane::start, "proj", {{"proj/notes.txt", "mine\n"}}, "proj.vdp"},
      {Kestrane::start, "proj", {}, "proj/.VD_project"},
      {Ambrovel::start,
       "rainfed.vdn",
       {{"rainfed.vdn", "[scenario]\ndescription=M\n[parameter_filenames]\nsoil=loam.sil\n"}},
       "loam.sil"},
  };
  int round = 0;
  for (const Case &each : cases) {
    SCOPED_TRACE(each.start.program + " " + each.argument + " --screenshot " + each.shot);
    const fs::path place = folder.path() / ("shot" + std::to_string(++round));
    fs::create_directories(place);
    for (const auto &[name, text] : each.laid_out) put(place / name, text);
    put(place / each.shot, image);
    test_support::Working_folder here(place);
    std::ostringstream out, errors;
    EXPECT_EQ(VD_suite::run_parameter_editor(each.start, {each.start.program, each.argument, "--screenshot", each.shot},
                                             out, errors),
              1);
    EXPECT_TRUE(read(place / each.shot) == image) << "the file was replaced by the screenshot";
    EXPECT_NE(errors.str().find("cannot save the screenshot"), std::string::npos) << errors.str();
  }
}

// "<- New" in the project editor with a name of an odd kind: a tab, a
// carriage return, the active scenario's own name (with "copy the active
// scenario" ticked), its name in other letter case, a name longer than a
// file name can be. The name is refused and nothing is made, or the project
// saved and opened anew has the new file as its active scenario; the
// active scenario's file keeps its bytes either way.
TEST_F(Door_tries, NewScenarioOfAnOddNameKeepsTheActiveScenario) {
  const std::string names[] = {"\ttab", "cr\r", "a", "A", std::string(300, 'n')};
  int round = 0;
  for (const std::string &name : names) {
    SCOPED_TRACE("named \"" + name.substr(0, 20) + "\"");
    Dialogs dialogs;
    dialogs.answer = keeping_the_files;
    const auto outcome = untouched_save::new_scenario_saved(folder.path() / ("new" + std::to_string(++round)), name);
    SCOPED_TRACE("said:\n" + outcome.said + dialogs.shown());
    EXPECT_EQ(read(outcome.place / "demo/Scenarios/a.vdn"), untouched_save::active_scenario_text);
    if (outcome.scenarios == 1) continue;  // refused, or the active scenario chosen again
    EXPECT_TRUE(outcome.saved);
    untouched_save::expect_made_is_active_again(outcome);
  }
}

}  // namespace
