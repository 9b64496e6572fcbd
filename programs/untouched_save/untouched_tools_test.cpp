// The untouched-save rows of the wizards and the legacy tools: the import
// wizard's settings, the suite's simulation paths it saves, and the response
// and location files of a run over a source file that already has them; the
// export wizard's response file; the response file a legacy importer writes
// back after its run, the settings file each legacy tool writes and the
// location files they write beside a station's database. Each run changes no
// setting: the file must keep every section, key and value it holds.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "convert/legacy/testdata/legacy_fixture.h"
#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/parameters_directory.h"
#include "orvex/application/simulation_paths.h"
#include "orvex/application/zeb_tools_directory.h"
#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "platform/os/testdata/configparser_values.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Galvorran/engine/galvorran_convertor.h"
#include "programs/Hestramont/forms/hestramont_form.h"
#include "programs/Hevrillon/engine/hevrillon_convertor.h"
#include "programs/Nordavell/engine/nordavell_convertor.h"
#include "programs/Vollicrane/forms/entry.h"
#include "programs/Vollicrane/forms/vollicrane_form.h"
#include "programs/untouched_save/untouched_save.h"

namespace {

using namespace untouched_save;
namespace forms = platform::forms;

void copy_text(const fs::path &from, const fs::path &to) {
  fs::create_directories(to.parent_path());
  const std::string text = read(from);
  std::ofstream(to, std::ios::binary) << text;
}

// A document the program keeps at a place of its own (its settings file,
// the response file beside the source files): put there before each run and
// taken back after it, so that the row's file is what the program wrote.
// These programs have no Save as.
struct Kept_at_its_place : Open_document {
  Kept_at_its_place(fs::path document, fs::path place) : document(std::move(document)), place(std::move(place)) {}
  virtual bool run() = 0;
  bool save() override {
    copy_text(document, place);
    if (!run() || !fs::exists(place)) return false;
    copy_text(place, document);
    return true;
  }
  std::string file_name() override { return document.string(); }
  Saved how_saved() const override { return Saved::copied_back; }
  fs::path document, place;
};

// The suite's ZEB folder with the convertors the wizards look for; the runs
// start none of them.
struct Wizard_suite {
  explicit Wizard_suite(const fs::path &folder)
      : suite(ORVEX::OS::Directory_entry_name_concrete(folder / "suite", ORVEX::OS::entry_type_directory)) {
    fs::create_directories(suite.ZEB().formats_directory().c_str());
    std::ofstream(fs::path(suite.ZEB().formats_directory().c_str()) / "daily.TDF") << "[format]\n";
    for (const char *program : {"Verdano", "Mossvarrow", "Dremmick", "Falvenor"})
      std::ofstream(fs::path(suite.ZEB().convert_directory().c_str()) / program) << "#!/bin/sh\n";
  }
  VD::Suite_Directory suite;
};

platform::os::Ended_program no_convertor_run(const std::vector<std::string> &) { return {0, {}}; }

// The import wizard's settings file, read at its start, saved after each
// run and at its end; here every page shown and the wizard closed.
struct Vollicrane_settings : Kept_at_its_place {
  Vollicrane_settings(const fs::path &file, const fs::path &folder)
      : Kept_at_its_place(file, ""),
        suite(folder),
        program(folder / "suite/ZEB/Vollicrane", ORVEX::OS::entry_type_file),
        settings_folder(program, ORVEX::OS_FS::Settings_folder::program_folder_name) {
    place = settings_folder.settings_file().c_str();
  }
  void touch_nothing() override {}
  bool run() override {
    Nimbrel_Settings settings;
    ORVEX::OS_FS::load_settings(settings_folder, settings, "position");
    Vollicrane::TZEB_Vollicrane_form form(suite.suite.ZEB().c_str(), suite.suite.ZEB().convert_directory().c_str(),
                                          settings);
    form.run_waiting = no_convertor_run;
    change_no_value(form);
    return Vollicrane::save_settings(settings_folder, settings);
  }
  Wizard_suite suite;
  ORVEX::OS::Directory_entry_name_concrete program;
  ORVEX::OS_FS::Application_data_directory settings_folder;
};

// An import run of the wizard over one source file in the format of the
// list's entry, every page shown first; it changes no setting of the file
// the row keeps beside the source.
struct Vollicrane_import : Kept_at_its_place {
  Vollicrane_import(const fs::path &file, const fs::path &folder, int format, const fs::path &source,
                    const fs::path &place)
      : Kept_at_its_place(file, place), suite(folder), format(format), source(source) {
    fs::create_directories(source.parent_path());
    std::ofstream(source) << "x\n";
  }
  void touch_nothing() override {}
  bool run() override {
    Nimbrel_Settings settings;
    Vollicrane::TZEB_Vollicrane_form form(suite.suite.ZEB().c_str(), suite.suite.ZEB().convert_directory().c_str(),
                                          settings);
    form.run_waiting = no_convertor_run;
    form.save_settings = [] {};
    change_no_value(form);
    form.complex_format_list_box.click_item(format);
    forms::Dialog_script dialogs;
    dialogs.expect_open({source.string()});
    form.select_and_import_button.click();
    return form.response_file == source.parent_path() / "convert.rsp";
  }
  Wizard_suite suite;
  int format;
  fs::path source;
};

// The response file of a source file whose folder holds one already (the
// same format, years and stations as that file gives).
struct Vollicrane_response : Vollicrane_import {
  Vollicrane_response(const fs::path &file, const fs::path &folder)
      : Vollicrane_import(file, folder, 14, folder / "import/station.csv", folder / "import/convert.rsp") {}
};

// The location file the wizard writes for the model's version-3 daily files
// ("<station prefix>.loc" beside them) before it runs the convertor on it:
// the keys it sets are the daily file and the database.
struct Vollicrane_location : Vollicrane_import {
  Vollicrane_location(const fs::path &file, const fs::path &folder)
      : Vollicrane_import(file, folder, 0, folder / "import/site1998.dat", folder / "import/site.loc") {}
};

// The export wizard's response file in its current folder (the row's own),
// written by an export of the weather-generator format.
struct Hestramont_response : Kept_at_its_place {
  Hestramont_response(const fs::path &file, const fs::path &folder)
      : Kept_at_its_place(file, folder / "convert.rsp"), suite(folder), database(folder / "data/site.ZEB") {
    fs::create_directories(database.parent_path());
    std::ofstream(database) << "db";
  }
  void touch_nothing() override {}
  bool run() override {
    Hestramont::TXexport_form form(&suite.suite.ZEB());
    form.run_waiting = no_convertor_run;
    form.explore_folder = [](const std::string &) {};
    form.set_database(database.string());
    change_no_value(form);
    forms::Dialog_script dialogs;
    dialogs.expect_message(forms::Modal_result::ok);
    dialogs.expect_message(forms::Modal_result::no);
    form.export_button_Dremmick.click();
    return fs::absolute(form.run.response_file) == place;
  }
  Wizard_suite suite;
  fs::path database;
};

// The legacy tools' simulation folder (on drive C) in the test's folder.
struct Legacy_drive {
  explicit Legacy_drive(const fs::path &folder) {
    fs::create_directories(folder / "c");
    environment.set("VD_DRIVE_C", (folder / "c").string());
    for (char drive = 'D'; drive <= 'Z'; ++drive) environment.set(std::string("VD_DRIVE_") + drive, std::nullopt);
  }
  test_support::Environment_override environment;
};

// A legacy importer's run: the response file names the source file beside
// it ("records.txt"), which the run imports into a station database there.
using Legacy_run = int (*)(const std::vector<std::string> &, std::ostream &, std::ostream &);
struct Legacy_importer {
  const char *program;
  const char *format;  // of the test's source files
  Legacy_run run;
};
constexpr Legacy_importer Hevrillon_importer{"Hevrillon", "spanish", Hevrillon::run};
constexpr Legacy_importer Galvorran_importer{"Galvorran", "vendor", Galvorran::run};

bool make_source(const char *format, const fs::path &file) {
  return fs::exists(file) || legacy_fixture::make_format_file(format, file);
}

bool run_legacy(const Legacy_importer &importer, const fs::path &response) {
  if (!make_source(importer.format, response.parent_path() / "records.txt")) return false;
  std::ostringstream out, errors;
  const int status = importer.run({response.string()}, out, errors);
  EXPECT_EQ(status, 0) << errors.str();
  return status == 0;
}

// The response file itself: the run writes it back where it is.
template <const Legacy_importer &importer>
struct Legacy_response : Open_document {
  Legacy_response(const fs::path &file, const fs::path &folder) : drive(folder), document(file) {}
  void touch_nothing() override {}
  bool save() override { return run_legacy(importer, document); }
  std::string file_name() override { return document.string(); }
  Legacy_drive drive;
  fs::path document;
};

// A legacy tool's settings file "<program>.ini" of the per-user data folder,
// written after a run that changes no setting (it names no other database).
struct Legacy_settings : Kept_at_its_place {
  Legacy_settings(const fs::path &file, const fs::path &folder, const char *program)
      : Kept_at_its_place(file, fs::path(legacy::program_settings_file(program))),
        drive(folder),
        run_folder(folder / "run") {
    fs::create_directories(run_folder);
  }
  void touch_nothing() override {}
  Legacy_drive drive;
  fs::path run_folder;
};

template <const Legacy_importer &importer>
struct Importer_settings : Legacy_settings {
  Importer_settings(const fs::path &file, const fs::path &folder) : Legacy_settings(file, folder, importer.program) {
    std::ofstream(run_folder / "convert.rsp") << "[convert]\ncommand=import\ntarget_filename=records.txt\n";
  }
  bool run() override { return run_legacy(importer, run_folder / "convert.rsp"); }
};

// The weather generator's location file the Spanish records' importer
// writes beside a station's database when the records give the station's
// place ("0201.loc"), after a run over the same records.
struct Hevrillon_location : Kept_at_its_place {
  Hevrillon_location(const fs::path &file, const fs::path &folder)
      : Kept_at_its_place(file, folder / "run/0201.loc"), drive(folder), response(folder / "run/convert.rsp") {
    fs::create_directories(response.parent_path());
    std::ofstream(response) << "[convert]\ncommand=import\ntarget_filename=records.txt\n";
  }
  void touch_nothing() override {}
  bool run() override { return run_legacy(Hevrillon_importer, response); }
  Legacy_drive drive;
  fs::path response;
};

// The Canadian climate file tool's settings after an import of all stations
// of a climate file (its command line names database and source file).
struct Nordavell_settings : Legacy_settings {
  Nordavell_settings(const fs::path &file, const fs::path &folder) : Legacy_settings(file, folder, "Nordavell") {}
  bool run() override {
    if (!make_source("canadian", run_folder / "climate.txt")) return false;
    std::ostringstream out, errors;
    const int status =
        Nordavell::run({"import", (run_folder / "daily.zeb").string(), (run_folder / "climate.txt").string(), "all"},
                       "Nordavell", out, errors);
    EXPECT_EQ(status, 0) << errors.str();
    return status == 0;
  }
};

// The version 4.3.0 location file the Canadian climate file tool writes
// beside a station's database when the station catalogue lists it, after an
// import of the same climate file again.
struct Nordavell_location : Nordavell_settings {
  Nordavell_location(const fs::path &file, const fs::path &folder) : Nordavell_settings(file, folder) {
    place = run_folder / "3012345.loc";
    const fs::path catalogue = folder / "c/Simulation/Database/Weather/Nordavell/StationCatOct20_99.dbf";
    fs::create_directories(catalogue.parent_path());
    EXPECT_EQ(test_support::run_program(
                  {"/usr/bin/python3", SUITE_SOURCE_DIR "/programs/Nordavell/engine/testdata/make_station_catalogue.py",
                   catalogue.string()})
                  .status,
              0)
        << "the station catalogue needs /usr/bin/python3 with dbfread (python3-dbfread)";
  }
};

// The suite's simulation paths ("VD_suite.ini" of the per-user data
// folder), read at the import wizard's start and written at its end.
struct Vollicrane_suite_paths : Kept_at_its_place {
  Vollicrane_suite_paths(const fs::path &file, const fs::path &folder)
      : Kept_at_its_place(file, folder / "data/VD_suite/VD_suite.ini") {}
  void touch_nothing() override {}
  bool run() override {
    std::ostringstream errors;
    setup_simulation_paths(4, 6, 8, "VD_suite");
    const bool written = setdown_simulation_paths(errors);
    EXPECT_TRUE(written) << errors.str();
    return written;
  }
};

std::vector<Row> tool_rows() {
  const char *const settings = "programs/untouched_save/testdata/tools_Vollicrane.ini";
  const char *const import = "programs/untouched_save/testdata/tools_import.rsp";
  const char *const export_ = "programs/untouched_save/testdata/tools_export.rsp";
  const char *const legacy_response = "programs/untouched_save/testdata/tools_legacy.rsp";
  const char *const legacy_settings = "programs/untouched_save/testdata/tools_legacy.ini";
  const char *const location = "programs/untouched_save/testdata/tools_site.loc";
  const char *const legacy_location = "programs/untouched_save/testdata/tools_0201.loc";
  const char *const Canadian_location = "programs/untouched_save/testdata/tools_3012345.loc";
  const char *const suite_paths = "programs/untouched_save/testdata/tools_VD_suite.ini";
  return {
      {"Vollicrane_settings_own", opener<Vollicrane_settings>(), settings, false, true},
      {"Vollicrane_settings_by_hand", opener<Vollicrane_settings>(), settings, false, false},
      {"Vollicrane_settings_by_hand_crlf", opener<Vollicrane_settings>(), settings, true, false},
      {"Vollicrane_suite_paths_own", opener<Vollicrane_suite_paths>(), suite_paths, false, true},
      {"Vollicrane_suite_paths_by_hand", opener<Vollicrane_suite_paths>(), suite_paths, false, false},
      {"Vollicrane_suite_paths_by_hand_crlf", opener<Vollicrane_suite_paths>(), suite_paths, true, false},
      {"Vollicrane_response_own", opener<Vollicrane_response>(), import, false, true},
      {"Vollicrane_response_by_hand", opener<Vollicrane_response>(), import, false, false},
      {"Vollicrane_response_by_hand_crlf", opener<Vollicrane_response>(), import, true, false},
      {"Vollicrane_location_own", opener<Vollicrane_location>(), location, false, true},
      {"Vollicrane_location_by_hand", opener<Vollicrane_location>(), location, false, false},
      {"Vollicrane_location_by_hand_crlf", opener<Vollicrane_location>(), location, true, false},
      {"Hestramont_response_own", opener<Hestramont_response>(), export_, false, true},
      {"Hestramont_response_by_hand", opener<Hestramont_response>(), export_, false, false},
      {"Hestramont_response_by_hand_crlf", opener<Hestramont_response>(), export_, true, false},
      {"Hevrillon_response_own", opener<Legacy_response<Hevrillon_importer>>(), legacy_response, false, true},
      {"Hevrillon_response_by_hand", opener<Legacy_response<Hevrillon_importer>>(), legacy_response, false, false},
      {"Hevrillon_response_by_hand_crlf", opener<Legacy_response<Hevrillon_importer>>(), legacy_response, true, false},
      {"Hevrillon_location_own", opener<Hevrillon_location>(), legacy_location, false, true},
      {"Hevrillon_location_by_hand", opener<Hevrillon_location>(), legacy_location, false, false},
      {"Hevrillon_location_by_hand_crlf", opener<Hevrillon_location>(), legacy_location, true, false},
      {"Hevrillon_settings_own", opener<Importer_settings<Hevrillon_importer>>(), legacy_settings, false, true},
      {"Hevrillon_settings_by_hand", opener<Importer_settings<Hevrillon_importer>>(), legacy_settings, false, false},
      {"Hevrillon_settings_by_hand_crlf", opener<Importer_settings<Hevrillon_importer>>(), legacy_settings, true,
       false},
      {"Galvorran_response_own", opener<Legacy_response<Galvorran_importer>>(), legacy_response, false, true},
      {"Galvorran_response_by_hand", opener<Legacy_response<Galvorran_importer>>(), legacy_response, false, false},
      {"Galvorran_response_by_hand_crlf", opener<Legacy_response<Galvorran_importer>>(), legacy_response, true, false},
      {"Galvorran_settings_own", opener<Importer_settings<Galvorran_importer>>(), legacy_settings, false, true},
      {"Galvorran_settings_by_hand", opener<Importer_settings<Galvorran_importer>>(), legacy_settings, false, false},
      {"Galvorran_settings_by_hand_crlf", opener<Importer_settings<Galvorran_importer>>(), legacy_settings, true,
       false},
      {"Nordavell_settings_own", opener<Nordavell_settings>(), legacy_settings, false, true},
      {"Nordavell_settings_by_hand", opener<Nordavell_settings>(), legacy_settings, false, false},
      {"Nordavell_settings_by_hand_crlf", opener<Nordavell_settings>(), legacy_settings, true, false},
      {"Nordavell_location_own", opener<Nordavell_location>(), Canadian_location, false, true},
      {"Nordavell_location_by_hand", opener<Nordavell_location>(), Canadian_location, false, false},
      {"Nordavell_location_by_hand_crlf", opener<Nordavell_location>(), Canadian_location, true, false},
  };
}

INSTANTIATE_TEST_SUITE_P(Tools, Untouched_save, ::testing::ValuesIn(tool_rows()), row_name);

}  // namespace

namespace {

// The station geolocation a convertor wrote back into the response file
// after the last run describes that run's source: the next run's file,
// written beside another source, keeps the user's lines but not it.
TEST_F(Untouched_save, TheImportWizardKeepsNoGeolocationOfTheLastRun) {
  const fs::path kept = folder.path() / "field/convert.rsp";
  fs::create_directories(kept.parent_path());
  std::ofstream(kept) << "[convert]\ncommand=import\narchive_box=17\n\n[geolocation]\nLOC_ID=7\n"
                         "station_name=LAST STATION\nlatitude=49.5\n\n[office_notes]\nsource=archive\n";
  Vollicrane_response run(kept, folder.path());
  ASSERT_TRUE(run.save());
  const auto after = test_support::read_with_configparser(kept.string()).values;
  EXPECT_EQ(after.at("convert/archive_box"), "17");
  EXPECT_EQ(after.at("office_notes/source"), "archive");
  for (const auto &[key, value] : after) EXPECT_NE(key.rfind("geolocation/", 0), 0u) << key << "=" << value;
}

// A relative master simulation folder is a name in the settings file's
// folder, not in the working folder (the test's own): its Projects folder
// is made there, and the file keeps the name as written.
TEST_F(Untouched_save, ARelativeMasterFolderIsTheSettingsFilesOwn) {
  const fs::path settings = folder.path() / "data/VD_suite/VD_suite.ini";
  fs::create_directories(settings.parent_path());
  std::ofstream(settings) << "[VD_suite]\nmaster_simulation_directory=Simulation\n";
  setup_simulation_paths(4, 6, 8, "VD_suite");
  EXPECT_EQ(fs::path(master_simulation_folder()), settings.parent_path() / "Simulation");
  std::ostringstream errors;
  ASSERT_TRUE(setdown_simulation_paths(errors)) << errors.str();
  EXPECT_TRUE(fs::is_directory(settings.parent_path() / "Simulation/Projects"));
  EXPECT_FALSE(fs::exists(folder.path() / "Simulation"));
  EXPECT_EQ(test_support::read_with_configparser(settings.string()).values.at("VD_suite/master_simulation_directory"),
            "Simulation");
}

}  // namespace

namespace {

// The location file names the station's database so that it is found from
// the location file's folder: by its full path, also when the importer was
// given its response file by a name relative to the working folder.
TEST_F(Untouched_save, TheLegacyLocationFileNamesTheDatabaseByItsFullPath) {
  Legacy_drive drive(folder.path());
  fs::create_directories(folder.path() / "run");
  std::ofstream(folder.path() / "run/convert.rsp") << "[convert]\ncommand=import\ntarget_filename=records.txt\n";
  ASSERT_TRUE(make_source("spanish", folder.path() / "run/records.txt"));
  std::ostringstream out, errors;
  ASSERT_EQ(Hevrillon::run({"run/convert.rsp"}, out, errors), 0) << errors.str();
  const auto location = test_support::read_with_configparser((folder.path() / "run/0201.loc").string()).values;
  ASSERT_TRUE(location.contains("location/database"));
  EXPECT_EQ(fs::path(location.at("location/database")), folder.path() / "run/0201.zeb");
}

}  // namespace
