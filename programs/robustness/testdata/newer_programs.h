/*
 * Builds the table of program records that the robustness cases work through. Each record holds a
 * binary, the words of its command line, the document it opens, the files it reads beside that
 * document and a setup function that lays all of these out. Building the table runs no program and
 * writes no file; that happens when a record's setup is called with a case's w/ and home/ folders.
 * The helpers at the top write the shared inputs (station databases, settings files, the
 * simulation folder), and the setups combine them. Paths in the beside lists start at the case's
 * folder, so they have to agree with what the setups write under w/ and home/.
 */
#pragma once
// The programs of the suite's second generation, each with a document that
// runs and the files it reads beside it.
#include <string>
#include <vector>

#include "programs/Corbellane/engine/grazing_project_fixture.h"
#include "programs/robustness/testdata/program_cases.h"

namespace robustness {

// Takes a single file or a whole folder. Only the target's parent is made first: were the target
// itself made as a folder, a copied file would land inside it instead of taking its name.
inline void copy_in(const std::string &source, const fs::path &target) {
  fs::create_directories(target.parent_path());
  fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// st/valley_plot.ZEB, st/lake_station.ZEB and st/ridge_farm.ZEB below the folder.
inline void make_stations(const fs::path &folder) {
  // -B keeps Python from writing bytecode caches into the source tree. A nonzero status throws, so
  // a case doesn't go on without its stations.
  const test_support::Program_output made = test_support::run_program(
      {"/usr/bin/python3", "-B", SUITE_SOURCE_DIR "/examples/station_databases.py", (folder / "st").string()});
  if (made.status != 0) throw std::runtime_error("examples/station_databases.py failed");
}

// The suite's simulation folder, as an installed suite has it.
inline void make_simulation_folder(const fs::path &home) { fs::create_directories(home / "Simulation/Projects"); }

// The suite's settings as a run writes them, and the projects folder they name
// (C: is the home folder).
inline void write_suite_settings(const fs::path &home) {
  // With C: standing for the home folder, C:\Simulation is home/Simulation, the folder made just
  // below. The two have to change together.
  write_bytes(home / ".local/share/VD_suite/VD_suite.ini",
              "[VD_suite]\ndetails_URL=\ndescription=\nmaster_simulation_directory=C:\\Simulation\n\n[version]\n"
              "major=4\nrelease=6\nminor=8\n");
  make_simulation_folder(home);
}

// A legacy tool's settings file.
inline void write_tool_settings(const fs::path &home, const std::string &tool) {
  // For the tool Nordavell this gives home/.local/share/Nordavell/Nordavell.ini, the same path its
  // beside list spells out.
  write_bytes(home / ".local/share" / tool / (tool + ".ini"),
              "[options]\nlanguage=en\n\n[recent]\nlocation=noname.loc\ndatabase=\nimport_directory=\n");
}

inline std::string program_source(const std::string &relative) { return SUITE_SOURCE_DIR "/programs/" + relative; }

// The setups outlive this function inside the returned records, so their lambdas capture by value
// whatever locals they need.
inline std::vector<Program> newer_programs() {
  const std::string suite_ini = "home/.local/share/VD_suite/VD_suite.ini";
  // Makes the record of a graphical program whose document is one fixture file. The document keeps
  // only the file's own name: Brunnick/testdata/valley_loam.sil is copied to w/valley_loam.sil. A
  // missing document counts as a new one here. Callers that need more files replace the setup
  // afterwards, and the new setup must then copy the document too.
  const auto editor = [](const std::string &name, const std::string &binary, const std::string &fixture) {
    Program program{name, binary, true, fs::path(fixture).filename().string()};
    program.document_required = false;
    program.setup = [fixture](const fs::path &w, const fs::path &) {
      copy_in(program_source(fixture), w / fs::path(fixture).filename());
    };
    return program;
  };
  std::vector<Program> programs{
      editor("Sorrivane", PROGRAM_Sorrivane, "Sorrivane/testdata/fixture.FMT"),
      editor("Brunnick", PROGRAM_Brunnick, "Brunnick/testdata/valley_loam.sil"),
      editor("Malquarrie", PROGRAM_Malquarrie, "Malquarrie/testdata/dairy.VD_biomatter"),
      editor("Cadrillon", PROGRAM_Cadrillon, "Cadrillon/testdata/fixture.rot"),
      editor("Tarvessin", PROGRAM_Tarvessin, "Tarvessin/testdata/fixture.rsp"),
  };
  // Kestrane's demonstration project, its active scenario first.vdn.
  const auto project = [](const fs::path &w, const fs::path &home) {
    copy_in(program_source("Kestrane/testdata/demo.vdp"), w / "demo.vdp");
    copy_in(program_source("Kestrane/testdata/demo"), w / "demo");
    write_suite_settings(home);
  };
  {
    Program kestrane = editor("Kestrane", PROGRAM_Kestrane, "Kestrane/testdata/demo.vdp");
    // Replaces the setup that editor() gave, which copies demo.vdp alone; the scenario listed in
    // beside lies in the demo folder.
    kestrane.setup = project;
    kestrane.beside = {"w/demo/Scenarios/first.vdn", suite_ini};
    kestrane.takes_a_folder = true;
    programs.push_back(kestrane);
  }
  {
    Program tollimer = editor("Tollimer", PROGRAM_Tollimer, "Tollimer/engine/calibration/testdata/two_seasons.crp");
    tollimer.setup = [](const fs::path &w, const fs::path &home) {
      copy_in(program_source("Tollimer/engine/calibration/testdata/two_seasons.crp"), w / "two_seasons.crp");
      make_stations(w);
      // copy_file without options throws when its target exists, so this setup, like the others
      // that copy a station database this way, needs a fresh w/ for each call.
      fs::copy_file(w / "st/valley_plot.ZEB", w / "station.zeb");
      write_suite_settings(home);
    };
    tollimer.beside = {"w/station.zeb", suite_ini};
    programs.push_back(tollimer);
  }
  {
    Program vollicrane{"Vollicrane", PROGRAM_Vollicrane, true, "db.ZEB"};
    vollicrane.setup = [](const fs::path &w, const fs::path &home) {
      make_stations(w);
      fs::copy_file(w / "st/valley_plot.ZEB", w / "db.ZEB");
      write_suite_settings(home);
    };
    vollicrane.document_required = false;
    vollicrane.takes_a_folder = true;
    vollicrane.beside = {suite_ini};
    programs.push_back(vollicrane);
  }
  {
    Program exporter{"Hestramont", PROGRAM_Hestramont, true, "db.ZEB"};
    exporter.setup = [](const fs::path &w, const fs::path &) {
      make_stations(w);
      fs::copy_file(w / "st/valley_plot.ZEB", w / "db.ZEB");
    };
    programs.push_back(exporter);
  }
  {
    // The viewer's document is a run's daily output: the suite's stand-in
    // model run on a station database.
    Program viewer{"Skellimar", PROGRAM_Skellimar, true, "db.ZEB"};
    // Makes the document by running the model: the scenario file in w/run names the database
    // relative to that folder, hence ../st, and the model runs with w/run as its working folder.
    // Its daily output is then copied out to w/db.ZEB and w/run is removed, so that snapshots of
    // w/ hold only st/ and the document.
    viewer.setup = [](const fs::path &w, const fs::path &) {
      make_stations(w);
      fs::create_directories(w / "run");
      write_bytes(w / "run/.Verdano_scenario", "[parameter_filenames]\nweather_database=../st/valley_plot.ZEB\n");
      const test_support::Program_output ran = test_support::run_program(
          {"/usr/bin/python3", SUITE_SOURCE_DIR "/examples/model/Verdano_5"}, {}, (w / "run").string());
      if (ran.status != 0) throw std::runtime_error("examples/model/Verdano_5 failed");
      fs::copy_file(w / "run/Output/daily.ZEB", w / "db.ZEB");
      fs::remove_all(w / "run");
    };
    programs.push_back(viewer);
  }
  {
    // A grazing project: one scenario with its grazing results and daily output.
    Program corbellane{"Corbellane", PROGRAM_Corbellane, true, "project.vdp"};
    // The beside path below depends on the names chosen here: project comes from project.vdp and
    // the folder a from the scenario a.vdn, both without their extensions.
    corbellane.setup = [](const fs::path &w, const fs::path &) {
      namespace grazing = Corbellane::test_support;
      grazing::Fixture_scenario scenario;
      scenario.name = "a.vdn";
      scenario.field_number = 1;
      scenario.field_size = 2.5f;
      scenario.results = grazing::results_file("0", 0, 1.5f, 0.5f, 3, 30, 1, 2, 20, {3}, {2});
      scenario.daily = grazing::daily_file({0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1, 1.2, 1.3, 1.4});
      grazing::write_project(w, {scenario});
    };
    // (The daily output is read only for the recovery page, not on opening.)
    corbellane.beside = {"w/project/Carbon_sequestration_optimization/a/output/grazing_regimen.dat"};
    programs.push_back(corbellane);
  }
  {
    // This program is expected to fail even on an undamaged document. Case::after_failure strips
    // the extension from w/project/maize.vdn and appends each made_on_failure name, so
    // w/project/maize and w/project/maize/Output are dropped from the later snapshot unless they
    // were there before the run.
    Program zindrellow{"Zindrellow", PROGRAM_Zindrellow, true, "project/maize.vdn"};
    zindrellow.setup = [](const fs::path &w, const fs::path &) {
      write_bytes(w / "project/maize.vdn",
                  "[scenario]\ndescription=Maize\n[parameter_filenames]\nfixed_management="
                  "maize.mgs\n[crop_production_function]\nwater=true\nwater_percents=7ff\n");
    };
    zindrellow.status = 1;  // the build has no model program to run
    // Binding the scenario makes its output folder before the model is run.
    zindrellow.made_on_failure = {"", "Output"};
    zindrellow.takes_other_words = true;
    programs.push_back(zindrellow);
  }
  {
    Program pomaretto{"Pomaretto", PROGRAM_Pomaretto, true, "management"};
    pomaretto.setup = [](const fs::path &w, const fs::path &) { fs::create_directories(w / "management"); };
    pomaretto.document_is_folder = true;
    programs.push_back(pomaretto);
  }
  {
    Program lumbreck{"Lumbreck", PROGRAM_Lumbreck, true, ""};
    // Sets a function that does nothing, because calling the default empty std::function would
    // throw std::bad_function_call.
    lumbreck.setup = [](const fs::path &, const fs::path &) {};
    programs.push_back(lumbreck);
  }
  // The installer's window, and its registration of the file types.
  for (const bool window : {true, false}) {
    // One binary gives two records. With the window it is graphical and gets only the screenshot
    // words; without it the single word is reg_file_types. Neither takes a document.
    Program panterre{window ? "Panterre" : "Panterre_reg_file_types", PROGRAM_Panterre, window, ""};
    if (!window) {
      panterre.before = {"reg_file_types"};
      panterre.works_on_home_files = true;  // the installed suite
    }
    panterre.setup = [window](const fs::path &, const fs::path &home) {
      write_bytes(home / ".config/VD_suite_4/Panterre.conf", "[settings]\n");
      // A suite as scripts/install lays it out, whose file types it registers.
      if (!window) write_bytes(home / ".local/share/VD_suite_4/Verdano/Kestrane", "#!/bin/sh\n");
    };
    panterre.beside = {"home/.config/VD_suite_4/Panterre.conf"};
    programs.push_back(panterre);
  }
  {
    Program tarquillan{"Tarquillan", PROGRAM_Tarquillan, false, "a.rsp"};
    // Makes the sources in w/st but neither out/ nor the files in it. When a case puts something
    // in the place of the target or its log, give() makes the folder first, except for the missing
    // form.
    tarquillan.setup = [](const fs::path &w, const fs::path &) {
      make_stations(w);
      write_bytes(w / "a.rsp",
                  "[ZEB_database_interpolate]\ninterpolation_mode=inverse_distance\nwithin_radius=200\n"
                  "target_mode=1\nsource_mode=0\nsource_directory=st\ntarget_ZEB_filename=out/amid.ZEB\n"
                  "[geolocation]\nstation_name=Amid\nlatitude=45.3\nlongitude=-117.5\nelevation=800\n");
    };
    // Its sources, and its target and log where a run puts them.
    tarquillan.beside = {"w/st/valley_plot.ZEB", "w/out/amid.ZEB", "w/out/amid.ZEB.stations_log"};
    programs.push_back(tarquillan);
  }
  // The first entry spells out std::pair so that the list's element type can be deduced; the
  // second is converted to it.
  for (const auto &[name, binary] : {std::pair{"Wendrassil", PROGRAM_Wendrassil}, {"Orrenvale", PROGRAM_Orrenvale}}) {
    // The command line becomes export, the absolute path of w/db.ZEB, 2021, 2021.
    Program exporter{name, binary, false, "db.ZEB", {"export"}, {"2021", "2021"}};
    exporter.setup = [](const fs::path &w, const fs::path &) {
      make_stations(w);
      fs::copy_file(w / "st/valley_plot.ZEB", w / "db.ZEB");
    };
    programs.push_back(exporter);
  }
  {
    Program nordavell{"Nordavell_export", PROGRAM_Nordavell, false, "db.zeb", {"export"}};
    nordavell.setup = [](const fs::path &w, const fs::path &home) {
      make_stations(w);
      fs::copy_file(w / "st/valley_plot.ZEB", w / "db.zeb");
      write_tool_settings(home, "Nordavell");
      make_simulation_folder(home);
    };
    nordavell.beside = {"home/.local/share/Nordavell/Nordavell.ini"};
    programs.push_back(nordavell);
    // The import with the station catalogue where the tool looks for it (it
    // writes a location file for a station the catalogue holds).
    const std::string catalogue = "home/Simulation/Database/Weather/Nordavell/StationCatOct20_99.dbf";
    // The words come out as import, x.zeb, the path of source.txt, all: the output's name goes
    // before the document.
    Program importing{"Nordavell_import", PROGRAM_Nordavell, false, "source.txt", {"import", "x.zeb"}, {"all"}};
    importing.setup = [catalogue](const fs::path &w, const fs::path &home) {
      copy_in(SUITE_SOURCE_DIR "/examples/import/nordavell_sample.txt", w / "source.txt");
      write_tool_settings(home, "Nordavell");
      make_simulation_folder(home);
      // The catalogue's path already begins with home/, so it is joined to the case's folder, the
      // parent of home; joining it to home would give home/home. The same string serves as the
      // beside entry, which keeps the two in step.
      const fs::path table = home.parent_path() / catalogue;
      fs::create_directories(table.parent_path());
      const test_support::Program_output made = test_support::run_program(
          {"/usr/bin/python3", "-B", program_source("Nordavell/engine/testdata/make_station_catalogue.py"),
           table.string()});
      if (made.status != 0) throw std::runtime_error("make_station_catalogue.py needs python3-dbfread: " + made.output);
    };
    importing.beside = {"home/.local/share/Nordavell/Nordavell.ini", catalogue};
    programs.push_back(importing);
  }
  // The legacy importers: a response file that imports a data file into the
  // folder out/.
  const auto importer = [](const std::string &name, const std::string &binary, const std::string &data,
                           const std::function<void(const fs::path &)> &write_data) {
    Program tool{name, binary, false, "convert.rsp"};
    // The = capture copies write_data although it came in as a reference, so the setup stays valid
    // after the temporary function passed in is gone.
    tool.setup = [=](const fs::path &w, const fs::path &home) {
      write_data(w / data);
      write_bytes(w / "convert.rsp",
                  "[convert]\ncommand=import\ntarget_filename=" + data + "\nZEB_filename=out/x.zeb\n");
      fs::create_directories(w / "out");
      write_tool_settings(home, name);
      make_simulation_folder(home);
    };
    tool.beside = {"w/" + data, "home/.local/share/" + name + "/" + name + ".ini"};
    return tool;
  };
  programs.push_back(importer("Hevrillon", PROGRAM_Hevrillon, "dts.txt", [](const fs::path &file) {
    std::string line = "0201013456 1999 73";  // station 3456, 11 values of 250 and their sum
    for (int i = 0; i < 11; ++i) line += " 250";
    // The closing 2750 is 11 times 250; a change to the loop's count or value needs a new sum
    // here.
    write_bytes(file, line + " 2750\n");
  }));
  programs.push_back(importer("Galvorran", PROGRAM_Galvorran, "data.bin", [](const fs::path &file) {
    copy_in(program_source("Galvorran/engine/testdata/fuzz/galvorran_fuzz/one_record"), file);
  }));
  return programs;
}

}  // namespace robustness
