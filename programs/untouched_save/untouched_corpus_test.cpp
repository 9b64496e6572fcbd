// The untouched-save rows of files written by another program of the suite:
// the soil files Brambolet and Oskavell write, opened in the soil editor;
// Oskavell's scenario file, in the scenario editor, and its management
// file as the schedule generator's template; the files the model's
// parameter classes write with their defaults, in the editor of each (the
// crop class's in the crop calibrator); the project templates in the
// project editor; weather databases in the weather editor; project files
// under the project wizard. Each corpus file is written in the test by that
// program's own writing code.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Verdano/source/biomass_decomposition_parameters.h"
#include "Verdano/source/crop_parameters.h"
#include "Verdano/source/report_formats_parameters.h"
#include "Verdano/source/rotation_parameters.h"
#include "Verdano/source/scenario.h"
#include "Verdano/source/verdano_kestrane_parameters.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "platform/forms/dialog_script.h"
#include "platform/os/testdata/run_program.h"
#include "programs/Lumbreck/forms/lumbreck_form.h"
#include "programs/Nestrival/forms/glimmerholt.h"
#include "programs/Nestrival/forms/nestrival_fixture.h"
#include "programs/untouched_save/editor_documents.h"
#include "programs/untouched_save/imported_documents_test_support.h"
#include "programs/untouched_save/untouched_save.h"

namespace {

using namespace untouched_save;

// The first file below the folder whose name ends with the text, in name
// order; none.
fs::path first_file(const fs::path &folder, const std::string &ending) {
  std::vector<fs::path> found;
  for (const fs::directory_entry &entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().filename().string().ends_with(ending)) found.push_back(entry.path());
  std::sort(found.begin(), found.end());
  return found.empty() ? fs::path() : found.front();
}

// The corpus file: the one file of the kind another program wrote into a
// folder of its own beside the document, moved to the document's place.
void take(const fs::path &written, const fs::path &file) {
  ASSERT_FALSE(written.empty()) << "the program wrote no file for " << file;
  fs::copy_file(written, file, fs::copy_options::overwrite_existing);
}

// The project file of the suite's example project template, as the build
// makes it.
fs::path template_project() { return fs::path(PROJECT_TEMPLATES_DIR) / "example/.VD_project"; }

}  // namespace

namespace untouched_save {

// Brambolet's import of the bundled DSSAT soil file: its first profile.
void Brambolet_soil(const fs::path &file) {
  const fs::path folder = file.parent_path() / "Brambolet";
  std::string said;
  EXPECT_GT(import_soil_profiles(bundled_soil_profiles(), folder, said).written, 0u) << said;
  take(first_file(folder, ".SIL"), file);
}

}  // namespace untouched_save

namespace {

// Oskavell's translation of the bundled ACE data set into a project.
fs::path Oskavell_project(const fs::path &file) {
  const fs::path folder = file.parent_path() / "Oskavell";
  translate_data_set(folder);
  return folder;
}
void Oskavell_soil(const fs::path &file) { take(first_file(Oskavell_project(file), ".VD_soil"), file); }
void Oskavell_scenario(const fs::path &file) { take(first_file(Oskavell_project(file), ".Verdano_scenario"), file); }

// A parameter class of the model written by its own writer, with the
// values it is made with.
template <class Record>
void written_with_defaults(const fs::path &file) {
  Record record;
  ASSERT_TRUE(test_support::write_document(file.string().c_str(), record)) << file;
}

std::vector<Row> corpus_rows() {
  return {
      {"Brunnick_Brambolet", opener<Brunnick_document>(), "Brambolet.SIL", false, false, Brambolet_soil},
      {"Brunnick_Oskavell", opener<Brunnick_document>(), "Oskavell.VD_soil", false, false, Oskavell_soil},
      {"Ambrovel_Oskavell", opener<Ambrovel_document>(), ".Verdano_scenario", false, false, Oskavell_scenario},
      {"Pomaretto_Oskavell", opener<Pomaretto_document>(), "Oskavell.mgt", false, false,
       [](const fs::path &file) { take(first_file(Oskavell_project(file), ".mgt"), file); }},
      {"Ambrovel_model_defaults", opener<Ambrovel_document>(), "defaults.Verdano_scenario", false, false,
       written_with_defaults<Verdano::Scenario>},
      {"Malquarrie_model_defaults", opener<Malquarrie_document>(), "defaults.VD_biomatter", false, false,
       written_with_defaults<Verdano::Biomass_decomposition_parameters>},
      {"Cadrillon_model_defaults", opener<Cadrillon_document>(), "defaults.rot", false, false,
       written_with_defaults<Verdano::Rotation_parameters>},
      {"Sorrivane_model_defaults", opener<Sorrivane_document>(), "defaults.FMT", false, false,
       written_with_defaults<Verdano::Report_formats_parameters>},
      {"Kestrane_model_defaults", opener<Kestrane_document>(), "defaults.vdp", false, false,
       written_with_defaults<Verdano_Kestrane_parameters>},
      {"Tollimer_model_defaults", opener<Tollimer_document>(), "defaults.crp", false, false,
       written_with_defaults<Verdano::Crop_parameters>},
  };
}

INSTANTIATE_TEST_SUITE_P(Corpus, Untouched_save, ::testing::ValuesIn(corpus_rows()), row_name);

// The project editor on the project templates: the file holds the project
// section alone; saved and saved as a new name, it still does, with no date
// of today.
TEST_F(Untouched_save, KestraneKeepsTheProjectTemplates) {
  for (const char *kind : {"skeleton", "example"}) {
    SCOPED_TRACE(kind);
    const fs::path document = folder.path() / kind / ".VD_project";
    fs::create_directories(document.parent_path());
    fs::copy_file(fs::path(PROJECT_TEMPLATES_DIR) / kind / ".VD_project", document);
    const auto before = test_support::read_with_configparser(document.string());
    ASSERT_EQ(before.status, 0);
    const fs::path renamed = folder.path() / kind / "renamed.vdp";
    {
      Kestrane_document open(document, folder.path());
      open.touch_nothing();
      ASSERT_TRUE(open.save());
      ASSERT_TRUE(open.save_as(renamed));
    }
    for (const fs::path &saved : {document, renamed}) {
      expect_kept_in(before.values, saved, false, saved.string());
      EXPECT_NE(read(saved).find("[project]"), std::string::npos) << saved;
    }
  }
}

}  // namespace

namespace {

using namespace untouched_save;

// What the independent reader reads of a weather database: every value of
// every data record (variable, step, date, time, float32 bits, quality).
std::string values_of(const fs::path &database) {
  const test_support::Program_output dump = test_support::run_program(
      {"/usr/bin/python3", std::string(SUITE_SOURCE_DIR) + "/zeb/library/testdata/zeb_struct.py", "values",
       database.string()});
  EXPECT_EQ(dump.status, 0) << "zeb_struct.py values " << database;
  return dump.output;
}

// The weather editor on its binary database: opened, every page shown and
// every button that only opens a dialog clicked and cancelled, then OK.
// Every record and value is kept, and the file is not written at all.
TEST_F(Untouched_save, NestrivalKeepsEveryRecordAndValueOfTheDatabase) {
  namespace fx = Nestrival::fixture;
  const auto independent = [](const char *what) {
    return [what](const fs::path &file) {
      const test_support::Program_output made = test_support::run_program(
          {"/usr/bin/python3", std::string(SUITE_SOURCE_DIR) + "/zeb/library/testdata/zeb_struct.py", what,
           file.string()});
      ASSERT_EQ(made.status, 0) << "zeb_struct.py " << what;
    };
  };
  const fs::path suite = folder.path() / "suite";
  // A database the editor itself wrote: a new one with a value entered.
  const auto written_by_the_editor = [&suite](const fs::path &file) {
    std::ostringstream log;
    forms::Dialog_script dialogs;
    dialogs.expect_message(forms::Modal_result::ok);  // "a new file"
    Nestrival::Glimmerholt editor(Nestrival::Suite_programs{suite.string()}, log);
    ASSERT_TRUE(editor.open(file.string()));
    editor.add_element(fx::tmax);
    editor.grid_data.edit_cell(1, editor.first_day_row, "6.9");
    editor.button_OK.click();
    dialogs.forget_unanswered();
  };
  const struct {
    const char *name;
    std::function<void(const fs::path &)> write;
  } corpus[] = {
      {"own", written_by_the_editor},
      {"ZEB_library", [](const fs::path &file) { fx::write_station(file); }},
      {"Oskavell", [](const fs::path &file) { take(first_file(Oskavell_project(file), ".zeb"), file); }},
      // Perrindal's import of the bundled DSSAT weather, as the build puts
      // it into the example project template.
      {"Perrindal",
       [](const fs::path &file) {
         take(fs::path(PROJECT_TEMPLATES_DIR) / "example/Database/Weather/perrindal_sample.ZEB", file);
       }},
      {"by_hand_year", independent("year")},
  };
  for (const auto &row : corpus) {
    SCOPED_TRACE(row.name);
    const fs::path database = folder.path() / row.name / "station.ZEB";
    fs::create_directories(database.parent_path());
    row.write(database);
    ASSERT_TRUE(fs::is_regular_file(database));
    const std::string bytes = read(database);
    const std::string values = values_of(database);
    ASSERT_FALSE(values.empty());
    const fs::path backup = database.string() + ".backup";
    const bool backed_up = fs::exists(backup);
    const std::string backup_bytes = read(backup);
    {
      std::ostringstream log;
      forms::Dialog_script dialogs;
      Nestrival::Glimmerholt editor(Nestrival::Suite_programs{suite.string()}, log);
      editor.start_program = [](const std::vector<std::string> &) { return false; };
      ASSERT_TRUE(editor.open(database.string())) << log.str();
      change_no_value(editor);
      editor.button_OK.click();
      dialogs.forget_unanswered();
    }
    EXPECT_EQ(values_of(database), values);
    EXPECT_TRUE(read(database) == bytes) << "the database was written";
    EXPECT_EQ(fs::exists(backup), backed_up) << "a backup of an unchanged database";
    EXPECT_TRUE(read(backup) == backup_bytes) << "the backup was written again";
  }
}

// The project wizard on a project: the project selected, a new scenario
// made in it. The project file stays as it was, byte for byte, whoever wrote
// it: the templates of the suite, the project editor, or a hand with
// comments, keys no program declares and CR LF line ends.
TEST_F(Untouched_save, LumbreckKeepsTheProjectFileOfTheProjectItMakesAScenarioIn) {
  const fs::path suite_folder = folder.path() / "suite";
  for (const char *program : {"VD_explorer", "Verdano/Ambrovel", "Verdano/Brunnick", "installation/Panterre"}) {
    fs::create_directories((suite_folder / program).parent_path());
    fs::copy_file(fs::path(SUITE_SOURCE_DIR) / "orvex/application/testdata/stand_in_program.sh",
                  suite_folder / program);
  }
  environment.set("VD_DRIVE_C", (folder.path() / "C").string());
  environment.set("STAND_IN_LOG", (folder.path() / "runs.log").string());
  environment.set("STAND_IN_DELAY", std::nullopt);
  const fs::path by_hand = fs::path(SUITE_SOURCE_DIR) / "programs/untouched_save/testdata/by_hand.vdp";
  // The project editor's own save of the hand-written project.
  const auto saved_by_Kestrane = [this, &by_hand](const fs::path &file) {
    std::ofstream(file, std::ios::binary) << read(by_hand);
    ASSERT_TRUE(Kestrane_document(file, folder.path()).save());
  };
  const struct {
    const char *name;
    std::function<void(const fs::path &)> write;
  } corpus[] = {
      {"template", [](const fs::path &file) { std::ofstream(file, std::ios::binary) << read(template_project()); }},
      {"Kestrane", saved_by_Kestrane},
      {"model_defaults", written_with_defaults<Verdano_Kestrane_parameters>},
      {"by_hand", [&by_hand](const fs::path &file) { std::ofstream(file, std::ios::binary) << read(by_hand); }},
      {"by_hand_crlf",
       [&by_hand](const fs::path &file) { std::ofstream(file, std::ios::binary) << with_crlf(read(by_hand)); }},
  };
  const fs::path projects = folder.path() / "C/Simulation/Projects";
  for (const auto &row : corpus) {
    SCOPED_TRACE(row.name);
    const fs::path project = projects / row.name;
    fs::create_directories(project / "Scenarios");
    const fs::path marker = project / ".VD_project";
    row.write(marker);
    const std::string text = read(marker);
    ASSERT_FALSE(text.empty());
    VD::Suite_Directory suite(ORVEX::OS::Directory_entry_name_concrete(suite_folder, ORVEX::OS::entry_type_directory));
    std::ostringstream errors;
    Lumbreck::TForm_Lumbreck form(
        suite, ORVEX::OS::Directory_entry_name_concrete(suite_folder, ORVEX::OS::entry_type_directory), errors);
    form.open_with_desktop = [](const std::string &) { return true; };
    change_no_value(form);
    form.shelllist_projects.click_item(project.string());
    ASSERT_EQ(form.selected_project, project.string()) << errors.str();
    change_no_value(form);
    form.edit_scenario_name.set_text("S1");
    form.button_scenario_createClick();
    EXPECT_TRUE(fs::is_regular_file(project / "Scenarios/S1/.Verdano_scenario")) << errors.str();
    EXPECT_TRUE(read(marker) == text) << "the project file was changed:\n" << read(marker);
  }
}

}  // namespace
