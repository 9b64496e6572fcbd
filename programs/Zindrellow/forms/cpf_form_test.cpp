#include "programs/Zindrellow/forms/cpf_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <unistd.h>

#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/os/process.h"
#include "platform/os/testdata/folder_snapshot.h"
#include "platform/os/testdata/wait_until.h"
#include "programs/Zindrellow/engine/zindrellow_test_support.h"

namespace {

namespace fs = std::filesystem;
namespace forms = platform::forms;

// Members are destroyed in reverse order, so the hold setting is restored before the release
// setting, and both before the base's folder goes.
class TCPF_form : public zindrellow_test::Suite_fixture {
protected:
  static void SetUpTestSuite() { forms::ensure_application(); }
  void SetUp() override {
    Suite_fixture::SetUp();
    // The form keeps references to the suite and the log, so both must outlive it; the base SetUp
    // has to come first because it creates the suite.
    form = std::make_unique<Zindrellow::TCPF_form>(*suite, log);
    form->bind_scenario(scenario);
  }
  // A test that quits leaves the later ones an application that runs again.
  void TearDown() override {
    // The form goes first, while the suite and the application it uses are still there.
    form.reset();
    forms::resume_application();
    Suite_fixture::TearDown();
  }
  // The model is started through the platform, and after each run the test
  // does what a person would have done meanwhile (the click is seen once the
  // model run has ended).
  void after_each_model_run(std::function<void(const std::string &scenario_name)> act) {
    // This replaces the forms layer's wait altogether, so no window events are handled while the
    // model process runs. The action still comes before the simulation gets the status, so an
    // abort set in it is seen before the next level starts. Even an empty action swaps the runner.
    form->run_program = [act](const std::vector<std::string> &argv, const std::string &working_folder) {
      const std::optional<int> status = platform::os::run_process_in(argv, working_folder);
      act(fs::path(argv[1]).filename().string());
      return status;
    };
  }
  // The run of the scenario file of that name (the layer's own wait) holds
  // until the action, run from a timer once that model has started, has
  // been taken.
  void during_the_run_of(const std::string &name, std::function<void()> act) {
    // Assigning over a live setting would build the new one first and destroy the old one
    // afterwards, and the old destructor would then undo the value just set.
    hold.reset();  // the setting it restores first
    hold = std::make_unique<zindrellow_test::Environment_setting>("ZINDRELLOW_MODEL_HOLD_LEVEL", name);
    // The current runner is copied because the next statement overwrites it. A second call on the
    // same form would wrap this wrapper, so tests that loop build a new form for each pass.
    const auto wait = form->run_program;
    form->run_program = [this, name, act, wait](const std::vector<std::string> &argv, const std::string &folder) {
      // The timer is armed before the wait because the wait does not return until the model has
      // ended; the timer fires from inside it.
      if (fs::path(argv[1]).filename() == name) act_once_started(name, act);
      return wait(argv, folder);
    };
  }
  void act_once_started(const std::string &name, std::function<void()> act) {
    forms::run_after(5, [this, name, act] {
      const std::vector<std::string> runs = run_names();
      // The model's last recorded run must be the named one. Until then each timer shot arms
      // another, so the action cannot come before the process has started.
      if (runs.empty() || runs.back() != name) return act_once_started(name, act);
      act();
      // Written after the action, so that the model is still held while the action clicks or looks
      // at the form.
      std::ofstream(release_file) << "released";
    });
  }
  // Holds after a run has ended or been refused, but not for a newly built form, whose Run button
  // is still hidden.
  void expect_idle() const {
    EXPECT_TRUE(form->run_CPF_button.visible());
    EXPECT_FALSE(form->CPF_abort_button.visible());
    EXPECT_FALSE(form->sim_run_progressbar.visible());
    EXPECT_FALSE(form->aborting_message.visible());
    EXPECT_FALSE(form->clearing_label.visible());
    EXPECT_FALSE(form->running());
  }
  std::ostringstream log;
  std::unique_ptr<Zindrellow::TCPF_form> form;
  const std::string release_file = root / "release";
  zindrellow_test::Environment_setting release{"ZINDRELLOW_MODEL_RELEASE", release_file};
  std::unique_ptr<zindrellow_test::Environment_setting> hold;
};

TEST_F(TCPF_form, BindingNamesTheScenarioAndMakesNothing) {
  EXPECT_EQ(form->caption(), "Crop production function:" + scenario);
  EXPECT_FALSE(fs::exists(root.path() / "project/maize"));
  // Run stays hidden until the first run has ended, since showing the form starts one by itself.
  EXPECT_FALSE(form->run_CPF_button.visible());
  EXPECT_TRUE(form->close_button.visible());
  EXPECT_FALSE(form->CPF_abort_button.visible());
}

TEST_F(TCPF_form, RendersIdleAndRunning) {
  const fs::path shots = fs::path(SCREENSHOT_DIR) / "Zindrellow";
  fs::create_directories(shots);
  form->show();
  // The forms layer's own wait, which keeps the window painted.
  const auto wait = form->run_program;
  form->run_program = [&](const std::vector<std::string> &argv, const std::string &folder) {
    const std::optional<int> status = wait(argv, folder);
    if (fs::path(argv[1]).filename() == "30.vdn") {
      EXPECT_TRUE(form->CPF_abort_button.visible());
      EXPECT_TRUE(form->sim_run_progressbar.visible());
      EXPECT_FALSE(form->run_CPF_button.visible());
      // Levels 0, 10 and 20 have ended before this one, which matches the 3 expected here.
      EXPECT_EQ(form->sim_run_progressbar.position(), 3);
      EXPECT_GE(form->sim_run_progressbar.width(), 273);
      // The list stays at CPF/water while the runs add their folders (the
      // model's watcher may not have seen the latest yet).
      const std::vector<std::string> listed = form->CPF_filelistbox.listed_names();
      EXPECT_NE(std::find(listed.begin(), listed.end(), "0"), listed.end());
      EXPECT_EQ(std::find(listed.begin(), listed.end(), "/"), listed.end());
      EXPECT_TRUE(form->render_png((shots / "TCPF_form_running.png").string()));
    }
    return status;
  };
  // Showing the form has also queued a run of its own. It comes up while this one is under way,
  // finds the form running and returns, which is why 12 runs are recorded and not 24.
  form->run_CPF_buttonClick();
  // One base run plus eleven levels: the fixture's mask 0x7FF has eleven bits set.
  EXPECT_EQ(run_names().size(), 12u);
  expect_idle();
  // The level folders in level order (the view's watcher may see the last
  // level's folder a moment after its run has ended).
  const std::vector<std::string> levels{"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"};
  test_support::wait_until([&] { return form->CPF_dirlistbox.listed_names() == levels; },
                           [] { forms::process_messages(); });
  // The result of the wait is not used; this comparison is what reports a wrong list. Plain text
  // order would put "100" right after "10", so it also checks the numeric order.
  EXPECT_EQ(form->CPF_dirlistbox.listed_names(), levels);
  form->CPF_dirlistbox.select(water("50/Output"));
  // Selecting a folder in the tree moves the file list there through on_change, and the list's
  // mask leaves the workbook and the page.
  EXPECT_EQ(form->CPF_filelistbox.listed_names().size(), 2u);
  EXPECT_TRUE(form->render_png((shots / "TCPF_form.png").string()));
  EXPECT_FALSE(form->failed()) << form->messages();
}

TEST_F(TCPF_form, FirstShowStartsTheRun) {
  after_each_model_run([](const std::string &) {});
  form->show();
  test_support::wait_until([&] { return !run_names().empty(); }, [] { forms::process_messages(); });
  // The queued run goes from start to end inside one call to process_messages, so all 12 runs are
  // recorded by the time the condition is looked at again.
  EXPECT_EQ(run_names().size(), 12u);
  expect_idle();
  // Showing it again starts nothing.
  form->hide();
  form->show();
  // Gives a run queued by the second show the chance to start, so that the unchanged count means
  // something.
  forms::process_messages();
  EXPECT_EQ(run_names().size(), 12u);
}

TEST_F(TCPF_form, AbortDuringTheThirdLevelStopsAfterIt) {
  after_each_model_run([this](const std::string &name) {
    if (name != "20.vdn") return;
    // Level 20 has already ended here, so its results stay and the flag stops the loop before
    // 30.vdn is written.
    form->CPF_abort_button.click();
    EXPECT_TRUE(form->aborting_message.visible());
  });
  form->run_CPF_buttonClick();
  EXPECT_EQ(run_names(), (std::vector<std::string>{"maize.vdn", "0.vdn", "10.vdn", "20.vdn"}));
  EXPECT_FALSE(fs::exists(water("30.vdn")));
  expect_idle();
  // An abort that lets the model finish is not a failure, unlike a quit or a stop that cuts it
  // short.
  EXPECT_FALSE(form->failed());
}

TEST_F(TCPF_form, AbortAndCloseClickedWhileAModelRunsAreTaken) {
  struct Case {
    const char *button;
    bool closes;
  };
  for (const Case c : {Case{"CPF_abort_button", false}, Case{"close_button", true}}) {
    // Both files must go before each pass. An old record would end in 10.vdn and spoil the list of
    // runs, and an old release file would let the model end without waiting for the click.
    fs::remove(log_file);
    fs::remove(release_file);
    form = std::make_unique<Zindrellow::TCPF_form>(*suite, log);
    form->bind_scenario(scenario);
    form->show();
    bool aborting_shown = false;
    during_the_run_of("10.vdn", [&] {
      (c.closes ? form->close_button : form->CPF_abort_button).click();
      // Noted during the run, because the end of the run hides the message again.
      aborting_shown = form->aborting_message.visible();
      if (!c.closes) {
        EXPECT_TRUE(form->render_png((fs::path(SCREENSHOT_DIR) / "Zindrellow/TCPF_form_aborting.png").string()));
      }
    });
    form->run_CPF_buttonClick();
    EXPECT_TRUE(aborting_shown) << c.button;
    EXPECT_EQ(run_names(), (std::vector<std::string>{"maize.vdn", "0.vdn", "10.vdn"})) << c.button;
    EXPECT_FALSE(fs::exists(water("20.vdn"))) << c.button;
    expect_idle();
    EXPECT_FALSE(form->failed()) << form->messages();
    // Close lets the model finish just as Abort does, but the form also remembers the request and
    // closes once the runs have unwound.
    EXPECT_EQ(form->showing(), !c.closes) << c.button;
  }
}

TEST_F(TCPF_form, AQuitWhileAModelRunsFailsThatRunAndStartsNoFurtherLevel) {
  form->show();
  // The quit ends the forms layer's wait early, and the form's runner then sets abort_requested,
  // so one event both fails level 10 and keeps level 20 from starting.
  during_the_run_of("10.vdn", [] { forms::quit_application(0); });
  form->run_CPF_buttonClick();
  EXPECT_EQ(run_names(), (std::vector<std::string>{"maize.vdn", "0.vdn", "10.vdn"}));
  EXPECT_FALSE(fs::exists(water("20.vdn")));
  EXPECT_TRUE(form->failed());
  EXPECT_NE(log.str().find(water("10.vdn") + ": the model run was stopped before it ended: what it wrote in " +
                           water("10/Output") + " is not finished"),
            std::string::npos)
      << log.str();
}

// Escape or the close box while a model runs asks first: No lets the runs
// go on; Yes stops the run under way at once, names what it left
// unfinished, and closes the form.
TEST_F(TCPF_form, EscapeWhileAModelRunsAsksBeforeItStopsTheRun) {
  for (const bool stop : {false, true}) {
    SCOPED_TRACE(stop);
    fs::remove(log_file);
    fs::remove(release_file);  // the first pass released its hold
    // Emptied so that text from the earlier pass cannot satisfy the search in the log below.
    log.str("");
    form = std::make_unique<Zindrellow::TCPF_form>(*suite, log);
    form->bind_scenario(scenario);
    form->show();
    std::vector<std::string> asked;
    forms::Scoped_dialog_hook hook([&](const forms::Dialog_request &request) {
      asked.push_back(request.text);
      forms::Dialog_answer answer;
      answer.result = stop ? forms::Modal_result::yes : forms::Modal_result::no;
      return answer;
    });
    // Starts as true so that the check below also fails if the action never ran.
    bool closed = true;
    // Closing this way goes through on_close_query, which refuses in both passes. After a Yes the
    // form closes later, at the end of run_CPF_buttonClick.
    during_the_run_of("10.vdn", [&] { closed = form->close_as_the_user_does(); });
    form->run_CPF_buttonClick();
    EXPECT_FALSE(closed);  // never while the model runs
    EXPECT_EQ(asked, std::vector<std::string>{"A model run is under way: stop it?"});
    if (!stop) {
      EXPECT_EQ(run_names().size(), 12u);
      EXPECT_TRUE(form->showing());
      EXPECT_FALSE(form->failed()) << form->messages();
      continue;
    }
    // The list of runs is the same as after an Abort; the difference is that level 10 was cut
    // short, so the form counts as failed and names the unfinished folder.
    EXPECT_EQ(run_names(), (std::vector<std::string>{"maize.vdn", "0.vdn", "10.vdn"}));
    EXPECT_FALSE(form->showing());
    EXPECT_TRUE(form->failed());
    const std::string said = water("10.vdn") + ": the model run was stopped before it ended: what it wrote in " +
                             water("10/Output") + " is not finished";
    EXPECT_NE(form->messages().find(said), std::string::npos) << form->messages();
    EXPECT_NE(log.str().find(said), std::string::npos) << log.str();
  }
}

TEST_F(TCPF_form, TheFailureOfAnEarlierRunDoesNotOutliveALaterRun) {
  fs::remove(root.path() / "suite/Verdano/verdano_5");
  form->run_CPF_buttonClick();
  EXPECT_TRUE(form->failed());
  install_model("verdano_5");
  after_each_model_run([](const std::string &) {});
  form->run_CPF_button.click();
  // The refused attempt started no model, so the 12 runs all belong to the second click.
  EXPECT_EQ(run_names().size(), 12u);
  EXPECT_FALSE(form->failed()) << form->messages();
  EXPECT_FALSE(form->messages_label.visible());
}

TEST_F(TCPF_form, ASecondRunTrashesTheFirstCPFFolder) {
  after_each_model_run([](const std::string &) {});
  form->run_CPF_buttonClick();
  const fs::path marker = root.path() / "project/maize/CPF/water/50/Output/note.txt";
  // A file that no run writes: if it is gone, the old folder was moved away as a whole and not
  // just written over.
  std::ofstream(marker) << "first run";
  form->run_CPF_button.click();
  EXPECT_FALSE(fs::exists(marker));
  EXPECT_TRUE(fs::exists(water("50.vdn")));
  const std::string trash = trash_listing();
  // The newline ties the match to the end of the path, so the CPF folder itself must be listed and
  // not merely something below it.
  EXPECT_NE(trash.find((root / "project/maize/CPF") + "\n"), std::string::npos) << trash;
  // The record lies outside the project folder, so trashing CPF leaves it alone and it adds up
  // both sets of 12 runs.
  EXPECT_EQ(run_names().size(), 24u);
}

TEST_F(TCPF_form, TheFileListShowsOnlyWorkbooksAndPages) {
  after_each_model_run([](const std::string &) {});
  form->run_CPF_buttonClick();
  form->CPF_dirlistbox.select(water("50/Output"));
  std::vector<std::string> listed = form->CPF_filelistbox.listed_names();
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"harvest.htm", "season.xls"}));  // not daily.zeb
  EXPECT_TRUE(form->CPF_filelistbox.icon_view());
  EXPECT_TRUE(form->CPF_filelistbox.drag_drop());
  EXPECT_TRUE(form->CPF_dirlistbox.drag_drop());
}

TEST_F(TCPF_form, FailuresAreShownAndNothingGoesThroughALink) {
  // A CPF folder that is a link to another folder: nothing is trashed or run.
  fs::create_directories(root.path() / "elsewhere/water");
  fs::create_directories(root.path() / "project/maize");
  fs::create_symlink(root.path() / "elsewhere", root.path() / "project/maize/CPF");
  form->run_CPF_buttonClick();
  EXPECT_TRUE(form->failed());
  EXPECT_NE(form->messages().find("is a link"), std::string::npos) << form->messages();
  EXPECT_NE(log.str().find("is a link"), std::string::npos);
  // The folder behind the link must survive, which shows that the clearing did not follow it.
  EXPECT_TRUE(fs::is_directory(root.path() / "elsewhere/water"));
  EXPECT_TRUE(run_names().empty());
  expect_idle();

  // Without a model program: said on the form and on the log.
  fs::remove(root.path() / "project/maize/CPF");
  fs::remove(root.path() / "suite/Verdano/verdano_5");
  Zindrellow::TCPF_form second(*suite, log);
  second.bind_scenario(scenario);
  second.run_CPF_buttonClick();
  EXPECT_TRUE(second.failed());
  EXPECT_NE(second.messages().find("the model program (Verdano_5 or Verdano_4) is not installed"), std::string::npos)
      << second.messages();
  EXPECT_TRUE(second.messages_label.visible());
}

TEST_F(TCPF_form, AScenarioFolderThatCannotBeWrittenRunsNothing) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser writes into any folder";
  const fs::path folder = root.path() / "project/maize";
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  form->run_CPF_buttonClick();
  fs::permissions(folder, fs::perms::owner_all);
  EXPECT_TRUE(form->failed());
  EXPECT_NE(form->messages().find((root / "project/maize/CPF") +
                                  ": the folder cannot be made: Permission denied; nothing is run"),
            std::string::npos)
      << form->messages();
  EXPECT_TRUE(run_names().empty());
}

// A run that cannot start makes nothing, and says why: the model is found
// first, and a folder that cannot be made is named with its true cause.
TEST_F(TCPF_form, ARunThatCannotStartMakesNothingAndSaysWhy) {
  const fs::path maize = root.path() / "project/maize";
  // The order of the cases matters. The first removes the model link and the second puts it back;
  // the second and third write scenarios that are refused, and the fourth restores a good one.
  const struct {
    const char *what;
    std::function<void()> make;
    std::string said;
  } cases[] = {
      {"no model program",
       [&] {
         fs::remove(root.path() / "suite/Verdano/verdano_5");
         fs::remove_all(maize);
       },
       "the model program (Verdano_5 or Verdano_4) is not installed there"},
      {"a mask that cannot be read",
       [&] {
         install_model("verdano_5");
         fs::remove_all(maize);
         std::ofstream(scenario) << "[scenario]\ndescription=Maize\n[crop_production_function]\nwater=true\n"
                                    "water_percents=zz\n";
       },
       scenario + ": water_percents=zz of [crop_production_function] is not a hexadecimal mask of levels"},
      {"an inherited file that cannot be read",
       [&] {
         std::ofstream(scenario) << "[inherit]\n0=nosuch.vdn\n[scenario]\ndescription=Maize\n"
                                    "[crop_production_function]\nwater=true\nwater_percents=3\n";
       },
       scenario + ": the file it inherits, nosuch.vdn"},
      {"a file where the scenario's folder goes",
       [&] {
         // With a good scenario and a model in place the run is not refused early. It gets as far
         // as making the CPF/water folders and fails there, because a file stands where a parent
         // folder is needed.
         write_scenario(0x7FF);
         fs::remove_all(maize);
         std::ofstream(maize) << "notes";
       },
       (root / "project/maize") + ": the folder cannot be made: a file of that name is in its place; nothing is run"},
  };
  for (const auto &c : cases) {
    fs::remove_all(maize / "CPF");
    c.make();
    // Taken after the case is set up and before the form exists, so equal snapshots show that
    // neither binding nor the refused run made or changed anything.
    const auto before = test_support::folder_snapshot(root.path() / "project");
    Zindrellow::TCPF_form run(*suite, log);
    run.bind_scenario(scenario);
    run.run_CPF_buttonClick();
    EXPECT_TRUE(run.failed()) << c.what;
    EXPECT_NE(run.messages().find(c.said), std::string::npos) << c.what << ": " << run.messages();
    // The log is not emptied between cases; the texts searched for differ, so an earlier case
    // cannot supply a later one's match.
    EXPECT_NE(log.str().find(c.said), std::string::npos) << c.what;
    EXPECT_EQ(test_support::folder_snapshot(root.path() / "project"), before) << c.what;
    EXPECT_TRUE(run_names().empty()) << c.what;
  }
}

TEST_F(TCPF_form, CloseDuringARunEndsAfterTheModelRunUnderWay) {
  form->show();
  after_each_model_run([this](const std::string &name) {
    // The click finds the form still running, so it asks for the abort and notes the close instead
    // of closing under the simulation.
    if (name == "10.vdn") form->close_button.click();
  });
  form->run_CPF_buttonClick();
  EXPECT_EQ(run_names(), (std::vector<std::string>{"maize.vdn", "0.vdn", "10.vdn"}));
  EXPECT_FALSE(form->showing());
}

}  // namespace
