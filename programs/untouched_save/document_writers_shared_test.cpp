// The rows of the suite's shared writers outside the programs: the
// explorer's paste as a level file or a copy and its window position, a
// convertor's window position as it ends, the suite's paths file as a
// program ends, the soil files of a soil database, and the example
// journey's scenario and report format (its driver run as the main job runs
// it). Each runs as its caller runs it.

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "VD_suite/explorer/explorer_engine_abstract.h"
#include "Verdano/source/scenario.h"
#include "Verdano/source/soil_database.h"
#include "Verdano/source/soil_provider.h"
#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/path_component_list.h"
#include "orvex/application/parameters_directory.h"
#include "orvex/application/profile_strings.h"
#include "orvex/application/simulation_paths.h"
#include "orvex/application/user_settings.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "platform/os/update_lock.h"
#include "programs/untouched_save/document_writers.h"
#include "programs/untouched_save/untouched_save.h"
#include "programs/untouched_save/writer_checks_test_support.h"

namespace {

using namespace document_writers;
using ORVEX::OS::Directory_entry_name_concrete;
using untouched_save::read;
using untouched_save::with_crlf;

bool holds(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// Names as users give them that a reader may take otherwise: "#" inside and
// at the start, ";" at the start, "=", a leading blank and a non-ASCII letter.
const std::vector<std::string> typed_names{"site #2", "#first", ";first", "a=b", " leading blank", "Z\xc3\xbcrich"};

// Another program's hold of a file for an update (an exclusive advisory
// lock of a child process on it), let go after a moment unless let go
// first: a writer that waits for it goes on then, and waited() tells.
class Held_for_a_moment {
public:
  Held_for_a_moment(const fs::path &file, std::chrono::milliseconds moment) {
    int ready[2], stop_ends[2];
    if (::pipe(ready) != 0 || ::pipe(stop_ends) != 0) {
      ADD_FAILURE() << "no pipe";
      return;
    }
    child = ::fork();
    if (child == 0) {
      // Only calls that are safe after a fork of a process with threads; the
      // parent's ends closed, so that its close of the stop pipe is seen.
      ::close(ready[0]);
      ::close(stop_ends[1]);
      const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
      const char held = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
      if (::write(ready[1], &held, 1) != 1) ::_exit(2);
      pollfd stop{stop_ends[0], POLLIN, 0};
      ::_exit(::poll(&stop, 1, static_cast<int>(moment.count())) == 0 ? 1 : 0);
    }
    ::close(ready[1]);
    ::close(stop_ends[0]);
    stop_end = stop_ends[1];
    char held = 'n';
    EXPECT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(held, 'y') << "cannot hold " << file;
  }
  ~Held_for_a_moment() { stop(); }
  Held_for_a_moment(const Held_for_a_moment &) = delete;
  Held_for_a_moment &operator=(const Held_for_a_moment &) = delete;
  // Lets the hold go now, if the moment has not let it go.
  void stop() {
    if (stop_end >= 0) ::close(stop_end);
    stop_end = -1;
    if (child <= 0) return;
    int status = 0;
    ::waitpid(child, &status, 0);
    child = -1;
    let_go = WIFEXITED(status) && WEXITSTATUS(status) == 1;
  }
  bool waited() const { return let_go; }

private:
  pid_t child = -1;
  int stop_end = -1;
  bool let_go = false;
};

// A console writer's save while another program holds its file: it says
// that it waits, naming the file, and saves once the hold is let go.
// `prepare` makes the file so that the save changes it; `save` saves and
// returns what the run said.
Cell waits_with_its_line(const std::function<fs::path(const fs::path &folder)> &prepare,
                         const std::function<std::string(const fs::path &folder)> &save) {
  return checked([prepare, save](const fs::path &folder) {
    const fs::path file = prepare(folder);
    const std::string before = read(file);
    std::string said;
    {
      Held_for_a_moment held(file, std::chrono::milliseconds(500));
      said = save(folder);
      held.stop();
      EXPECT_TRUE(held.waited()) << "the save did not wait for the hold of " << file;
    }
    EXPECT_TRUE(holds(said, "Waiting for " + file.string())) << said;
    EXPECT_NE(read(file), before) << file << " was not saved once the hold was let go";
  });
}

// What a first save writes names nothing of this installation: not the
// source tree or build it runs from, nor the given folders.
void expect_no_installation_path(const fs::path &file, const std::vector<fs::path> &installation = {}) {
  const std::string text = read(file);
  ASSERT_FALSE(text.empty()) << file << " was not written";
  EXPECT_FALSE(holds(text, SUITE_SOURCE_DIR)) << file << " names the installation: " << text;
  for (const fs::path &folder : installation)
    EXPECT_FALSE(holds(text, folder.string())) << file << " names " << folder << ": " << text;
}

// A settings file with the user's own lines: a comment of each kind, a line
// without "=", CR LF, the width given twice (the later counts) and a section
// of another program; the entries the program declares besides are missing,
// so that its save changes the file.
const std::string users_settings = with_crlf(
    "# my own note\n[position]\nwidth=300\n; the older width above\nwidth=800\nnot a key\n[other]\nkept=yes\n");

void expect_users_settings_kept(const fs::path &file) {
  const std::string saved = read(file);
  for (const char *line : {"# my own note\r\n", "; the older width above\r\n", "not a key\r\n", "kept=yes\r\n"})
    EXPECT_TRUE(holds(saved, line)) << "lost " << line << " in " << saved;
  EXPECT_FALSE(holds(saved, "auto_explore_context=false\n") && !holds(saved, "auto_explore_context=false\r\n"))
      << "the save's lines end otherwise than the file's: " << saved;
  ORVEX::User_settings read_back;
  ORVEX::OS_FS::load_settings(
      ORVEX::OS_FS::Application_data_directory(Directory_entry_name_concrete(
          (file.parent_path().parent_path() / (file.stem().string() + ".exe")).string(), ORVEX::OS::entry_type_file)),
      read_back, "position");
  EXPECT_EQ(read_back.width, 800) << saved;
  EXPECT_NE(saved, users_settings) << "the save did not change the file";
}

// ---- The explorer ------------------------------------------------------------------

// The explorer of a suite in the folder, its settings in the folder's data
// folder ($XDG_DATA_HOME is set while it exists).
class Explorer {
public:
  explicit Explorer(const fs::path &folder)
      : data(folder),
        program((folder / "suite/VD_explorer.exe").string(), ORVEX::OS::entry_type_file),
        settings_folder(program),
        engine(&settings, &settings_folder, nullptr, nullptr) {}
  fs::path settings_file() const { return settings_folder.settings_file().c_str(); }
  // The user goes into the folder (made first): the window's position and
  // the recent folder saved.
  void go(const fs::path &to) {
    fs::create_directories(to);
    engine.set_current_folder(to.string());
  }
  // The recent folder as the explorer reads it back.
  std::string recent() const {
    ORVEX::User_settings again;
    ORVEX::OS_FS::load_settings(settings_folder, again, "position");
    return again.recent_context;
  }

  // $XDG_DATA_HOME set before the settings folder is found, and while it is used.
  struct Data_home {
    explicit Data_home(const fs::path &folder) { environment.set("XDG_DATA_HOME", (folder / "data").string()); }
    test_support::Environment_override environment;
  } data;
  Directory_entry_name_concrete program;
  ORVEX::OS_FS::Application_data_directory settings_folder;
  ORVEX::User_settings settings;
  VD_suite::Explorer_engine_abstract engine;
};

// The settings text with the window's width 1234, as another program saves it.
std::string replaced_width(std::string text) {
  const std::size_t at = text.find("width=");
  EXPECT_NE(at, std::string::npos) << text;
  if (at != std::string::npos) text.replace(at, text.find('\n', at) - at, "width=1234");
  return text;
}

// The settings file of the explorer of a suite in the folder.
fs::path explorer_settings(const fs::path &folder) { return Explorer(folder).settings_file(); }

// A paste of the source as the target in the mode; the failure, or none.
std::optional<std::string> paste(uint32_t mode, const fs::path &source, const fs::path &target) {
  VD_suite::Explorer_engine_abstract engine(nullptr, nullptr, nullptr, nullptr);
  engine.set_paste_mode(mode);
  if (engine.paste_paths(ORVEX::OS::widened(source.c_str()), ORVEX::OS::widened(target.c_str()))) return std::nullopt;
  return engine.paste_failure();
}

fs::path paste_source(const fs::path &folder) { return put(folder / "source.VD_soil", "[soil]\ndescription=x\n"); }

Cell paste_unchanged(uint32_t mode) {
  return checked([mode](const fs::path &folder) {
    const fs::path source = paste_source(folder), target = folder / "target.VD_soil";
    ASSERT_EQ(paste(mode, source, target), std::nullopt);
    expect_kept_through({target}, [&] { EXPECT_EQ(paste(mode, source, target), std::nullopt); });
  });
}

Cell paste_planted(uint32_t mode) {
  return checked([mode](const fs::path &folder) {
    expect_nothing_planted_followed(
        folder, [](const fs::path &place) { return place / "target.VD_soil"; },
        [&](const fs::path &target) {
          EXPECT_EQ(paste(mode, paste_source(target.parent_path()), target), std::nullopt);
          EXPECT_TRUE(holds(read(target), "[")) << read(target);
        });
  });
}

// The window says at once that another program holds the target: nothing
// waited for, the target as it was.
Cell paste_held(uint32_t mode) {
  return checked([mode](const fs::path &folder) {
    const fs::path source = paste_source(folder), target = put(folder / "target.VD_soil", "old\n");
    Held_for_a_moment held(target, std::chrono::seconds(3));
    const std::optional<std::string> failure = paste(mode, source, target);
    held.stop();
    EXPECT_FALSE(held.waited()) << "the window waited for the hold of " << target;
    ASSERT_TRUE(failure) << "pasted over a held file";
    EXPECT_TRUE(holds(*failure, target.string()) && holds(*failure, "in use")) << *failure;
    EXPECT_EQ(read(target), "old\n");
  });
}

// The source pasted onto itself (by its name and through a link) is refused
// by name and kept.
Cell paste_target_taken(uint32_t mode) {
  return checked([mode](const fs::path &folder) {
    const fs::path source = paste_source(folder);
    fs::create_symlink(source, folder / "link.VD_soil");
    for (const fs::path &target : {source, folder / "link.VD_soil"}) {
      SCOPED_TRACE(target.string());
      const std::optional<std::string> failure = paste(mode, source, target);
      ASSERT_TRUE(failure) << "the source was pasted over itself";
      EXPECT_TRUE(holds(*failure, "input") && holds(*failure, source.string())) << *failure;
      EXPECT_EQ(read(source), "[soil]\ndescription=x\n");
    }
  });
}

// ---- The convertors' window position --------------------------------------------

// A convertor run as users run it, on a response file that names nothing
// to convert: it ends saying why and saves its window position as it ends.
std::string run_convertor(const fs::path &folder) {
  fs::create_directories(folder);
  put(folder / "convert.rsp", "[convert]\noperation=import\n");
  test_support::Environment_override environment;
  environment.set("XDG_DATA_HOME", (folder / "data").string());
  return test_support::run_program({PERRINDAL_PROGRAM, "convert.rsp"}, {.merge = true, .file = {}}, folder.string(),
                                   "/dev/null")
      .output;
}
fs::path convertor_settings(const fs::path &folder) { return folder / "data/Perrindal/Perrindal.ini"; }

// ---- The suite's paths file -------------------------------------------------------

// A program's start and end on the suite's paths ($XDG_DATA_HOME the
// folder's data folder): read at the start; `meanwhile` while it runs; saved
// as it ends. What the end said on standard error.
std::string program_on_paths(const fs::path &folder, const std::function<void()> &meanwhile = {},
                             bool expect_written = true) {
  test_support::Environment_override environment;
  environment.set("XDG_DATA_HOME", (folder / "data").string());
  environment.set("HOME", (folder / "home").string());
  setup_simulation_paths(5, 0, 0, "VD_suite");
  if (meanwhile) meanwhile();
  std::ostringstream errors;
  testing::internal::CaptureStderr();
  const bool written = setdown_simulation_paths(errors);
  const std::string said = testing::internal::GetCapturedStderr() + errors.str();
  if (expect_written) {
    EXPECT_TRUE(written) << said;
  }
  return said;
}
fs::path paths_file(const fs::path &folder) { return folder / "data/VD_suite/VD_suite.ini"; }
// The master folder as the suite's next program reads it from the file.
std::string master_read_back(const fs::path &folder) {
  test_support::Environment_override environment;
  environment.set("XDG_DATA_HOME", (folder / "data").string());
  return master_simulation_folder();
}

// ---- The soil files of a soil database --------------------------------------------

// The soil "loam" stored into the folder; what was said on standard error.
std::string store_soil(const fs::path &folder) {
  fs::create_directories(folder);
  std::ostringstream errors;
  Verdano::Soil_database database(folder.string(), errors);
  VD::Composed_soil_parameters soil;
  testing::internal::CaptureStderr();
  const bool stored = database.set_soil("loam", soil);
  const std::string said = testing::internal::GetCapturedStderr() + errors.str();
  EXPECT_TRUE(stored) << said;
  return said;
}

// ---- The journey's driver ---------------------------------------------------------

// The driver run in the folder on the words, with a suite of its own there;
// its status and what it said.
test_support::Program_output journey(const fs::path &folder, const std::vector<std::string> &words) {
  fs::create_directories(folder / "suite/Verdano");
  test_support::Environment_override environment;
  environment.set("JOURNEY_SUITE", (folder / "suite").string());
  std::vector<std::string> argv{JOURNEY_DRIVER_PROGRAM};
  argv.insert(argv.end(), words.begin(), words.end());
  return test_support::run_program(argv, {.merge = true, .file = {}}, folder.string(), "/dev/null");
}

// The project editor's "<- New" scenario s1 of p.vdp in the folder, saved
// naming the weather database; the scenario file.
fs::path journey_scenario(const fs::path &folder, const fs::path &weather) {
  const test_support::Program_output made =
      journey(folder, {"vdn-scenario", (folder / "p.vdp").string(), "s1", weather.string(), "2000001", "2000100"});
  EXPECT_EQ(made.status, 0) << made.output;
  return folder / "p/Scenarios/s1.vdn";
}
fs::path weather_in(const fs::path &folder, const std::string &name = "weather.ZEB") {
  return put(folder / name, "WEATHER");
}

// The weather database the scenario names, as the model's runs read it.
std::string weather_named(const fs::path &scenario_file) {
  Verdano::Scenario scenario;
  ORVEX::VV_File file(scenario_file.c_str());
  EXPECT_TRUE(file.get(scenario)) << scenario_file;
  return scenario.weather_database.c_str();
}

std::vector<fs::path> report_format_files(const fs::path &folder) {
  return {folder / "r.FMT", folder / "r/daily.tdf", folder / "r/season.tdf"};
}
test_support::Program_output report_format(const fs::path &folder) {
  fs::create_directories(folder);
  const test_support::Program_output made = journey(folder, {"report-format", (folder / "r.FMT").string()});
  EXPECT_EQ(made.status, 0) << made.output;
  return made;
}

const Registration registered{{
    Writer_row{
        "explorer",
        "paste as a level file",
        not_applicable("the level file is made whole from the source's name at each paste: no document of the user is "
                       "read back and changed"),
        not_applicable("the level file names its source by its whole path, which opens the same file from any "
                       "folder; it has no folder of its own"),
        paste_unchanged(VD_suite::paste_inherit),
        paste_planted(VD_suite::paste_inherit),
        not_applicable("the paste makes the level file anew from the source's name; what another program wrote at "
                       "the target is replaced by the user's paste, no edit of a document read"),
        checked([](const fs::path &folder) {
          // Sources named as users name them: the level file names each so that
          // it reads back, or the paste is refused and writes nothing.
          for (const std::string &name : typed_names) {
            SCOPED_TRACE(name);
            const fs::path source = put(folder / (name + ".VD_soil"), "[soil]\ndescription=x\n");
            const fs::path target = folder / (name + ".level");
            const std::optional<std::string> failure = paste(VD_suite::paste_inherit, source, target);
            if (failure) {
              EXPECT_FALSE(fs::exists(target)) << *failure;
              continue;
            }
            EXPECT_EQ(ORVEX::OS_FS::read_profile_string(target.string(), "inherit", "0"), source.string());
          }
        }),
        paste_held(VD_suite::paste_inherit),
        paste_target_taken(VD_suite::paste_inherit),
        not_applicable("the level file holds only the name of the source the user pasted; no default or "
                       "placeholder is written"),
    },
    Writer_row{
        "explorer",
        "paste a copy",
        not_applicable("the copy takes the source's bytes whole, its own lines and line ends with them; no record is "
                       "composed"),
        not_applicable("the copy is of one file the user names as source and target; the explorer copies no "
                       "document's folder with it"),
        paste_unchanged(VD_suite::paste_copy),
        paste_planted(VD_suite::paste_copy),
        not_applicable("the copy is the source's bytes put in place at the user's paste; no document read is edited "
                       "and saved back"),
        not_applicable("the copy's values are the source's bytes as they are; nothing is typed or composed"),
        paste_held(VD_suite::paste_copy),
        paste_target_taken(VD_suite::paste_copy),
        not_applicable("the copy holds the source's bytes only; the explorer adds nothing of its own"),
    },
    Writer_row{
        "explorer",
        "window position",
        checked([](const fs::path &folder) {
          Explorer explorer(folder);
          put(explorer.settings_file(), users_settings);
          explorer.go(folder / "project");
          expect_users_settings_kept(explorer.settings_file());
        }),
        not_applicable("the settings file's place is fixed by the program's name in the user's data folder, and it "
                       "names no file relative to itself"),
        checked([](const fs::path &folder) {
          Explorer explorer(folder);
          explorer.go(folder / "project");
          expect_kept_through({explorer.settings_file()}, [&] { explorer.go(folder / "project"); });
        }),
        checked([](const fs::path &folder) {
          expect_nothing_planted_followed(
              folder, [](const fs::path &place) { return explorer_settings(place); },
              [](const fs::path &file) {
                Explorer explorer(file.parent_path().parent_path().parent_path());
                explorer.go(file.parent_path() / "project");
                EXPECT_EQ(explorer.recent(), (file.parent_path() / "project").string());
              });
        }),
        checked([](const fs::path &folder) {
          // Another program's change after the window's last save is kept by
          // its next: the window reads the file again before it saves.
          Explorer explorer(folder);
          explorer.go(folder / "project");
          const std::string other = replaced_width(read(explorer.settings_file())) + "[other]\nkept=yes\n";
          put(explorer.settings_file(), other);
          explorer.go(folder / "second");
          EXPECT_EQ(ORVEX::OS_FS::read_profile_string(explorer.settings_file().string(), "position", "width"), "1234");
          EXPECT_EQ(ORVEX::OS_FS::read_profile_string(explorer.settings_file().string(), "other", "kept"), "yes");
          EXPECT_EQ(explorer.recent(), (folder / "second").string());
        }),
        checked([](const fs::path &folder) {
          // The recent folder named as users name folders: read back as it is,
          // or the save refused and the file left as it was.
          for (const std::string &name : typed_names) {
            SCOPED_TRACE(name);
            Explorer explorer(folder);
            explorer.go(folder / "project");
            const std::string before = read(explorer.settings_file());
            explorer.go(folder / name);
            if (read(explorer.settings_file()) != before) {
              EXPECT_EQ(explorer.recent(), (folder / name).string()) << read(explorer.settings_file());
            }
          }
        }),
        checked([](const fs::path &folder) {
          // The window does not wait while another program holds its settings:
          // the position is not saved then, and is at the next save.
          Explorer explorer(folder);
          explorer.go(folder / "project");
          {
            Held_for_a_moment held(explorer.settings_file(), std::chrono::seconds(3));
            explorer.go(folder / "second");
            held.stop();
            EXPECT_FALSE(held.waited()) << "the window waited for the hold of its settings file";
          }
          EXPECT_EQ(explorer.recent(), (folder / "project").string());
          explorer.go(folder / "second");
          EXPECT_EQ(explorer.recent(), (folder / "second").string());
        }),
        not_applicable("the settings file's name is fixed by the program's name in the user's data folder: the user "
                       "names no target, and the window reads no input it could be"),
        checked([](const fs::path &folder) {
          Explorer explorer(folder);
          explorer.go(folder / "project");
          expect_no_installation_path(explorer.settings_file(), {folder / "suite"});
        }),
    },
    Writer_row{
        "convertors",
        "window position",
        checked([](const fs::path &folder) {
          put(convertor_settings(folder), users_settings);
          run_convertor(folder);
          expect_users_settings_kept(convertor_settings(folder));
        }),
        not_applicable("the settings file's place is fixed by the program's name in the user's data folder, and it "
                       "names no file relative to itself"),
        checked([](const fs::path &folder) {
          run_convertor(folder);
          expect_kept_through({convertor_settings(folder)}, [&] { run_convertor(folder); });
        }),
        checked([](const fs::path &folder) {
          expect_nothing_planted_followed(
              folder, [](const fs::path &place) { return convertor_settings(place); },
              [](const fs::path &file) {
                run_convertor(file.parent_path().parent_path().parent_path());
                EXPECT_TRUE(holds(read(file), "[position]")) << read(file);
              });
        }),
        not_applicable("a convertor's run reads its settings as it starts and saves the section as it ends, with no "
                       "one at a prompt; the section's save keeps what another program wrote in the file's other "
                       "sections, as the explorer's row checks of the same writer"),
        not_applicable("a convertor saves only the window values it read; the user types none in a console run"),
        waits_with_its_line([](const fs::path &folder) { return put(convertor_settings(folder), users_settings); },
                            [](const fs::path &folder) { return run_convertor(folder); }),
        not_applicable("the settings file's name is fixed by the program's name in the user's data folder: no input "
                       "of the run can be named as it"),
        checked([](const fs::path &folder) {
          run_convertor(folder);
          expect_no_installation_path(convertor_settings(folder), {fs::path(PERRINDAL_PROGRAM).parent_path()});
        }),
    },
    Writer_row{
        "suite paths file",
        "program end",
        checked([](const fs::path &folder) {
          // Besides the user's lines, the master folder given twice: the later
          // counts, and the user's change of it is what the next program reads.
          fs::create_directories(folder / "Sim");
          fs::create_directories(folder / "New");
          put(paths_file(folder),
              with_crlf("# my own note\n[VD_suite]\nmaster_simulation_directory=" + (folder / "Older").string() +
                        "\n; the older one above\nmaster_simulation_directory=" + (folder / "Sim").string() +
                        "\nnot a key\n[Ambrovel]\nkept=yes\n"));
          program_on_paths(folder, [&] {
            EXPECT_EQ(simulation_paths->get_simulation_dir().text(), (folder / "Sim").string());
            simulation_paths->set_simulation_root((folder / "New").string());
          });
          const std::string saved = read(paths_file(folder));
          for (const char *line : {"# my own note\r\n", "; the older one above\r\n", "not a key\r\n", "kept=yes\r\n"})
            EXPECT_TRUE(holds(saved, line)) << "lost " << line << " in " << saved;
          EXPECT_EQ(master_read_back(folder), (folder / "New").string()) << saved;
        }),
        not_applicable("the paths file's place is fixed in the user's data folder; the master folder it names is a "
                       "whole path or a name in the file's own folder, which no save moves"),
        checked([](const fs::path &folder) {
          program_on_paths(folder);
          expect_kept_through({paths_file(folder)}, [&] { program_on_paths(folder); });
        }),
        checked([](const fs::path &folder) {
          expect_nothing_planted_followed(
              folder, [](const fs::path &place) { return paths_file(place); },
              [](const fs::path &file) {
                program_on_paths(file.parent_path().parent_path().parent_path());
                EXPECT_TRUE(holds(read(file), "master_simulation_directory=")) << read(file);
              });
        }),
        checked([](const fs::path &folder) {
          // Another program names another master folder while this one runs:
          // this program changed none, so the other's stays (merged, or the
          // save refused naming the file).
          program_on_paths(folder);
          fs::create_directories(folder / "Other");
          const std::string said = program_on_paths(
              folder,
              [&] {
                put(paths_file(folder), "[VD_suite]\nmaster_simulation_directory=" + (folder / "Other").string() +
                                            "\n[Ambrovel]\nkept=yes\n");
              },
              false);
          EXPECT_EQ(master_read_back(folder), (folder / "Other").string()) << said << read(paths_file(folder));
          EXPECT_EQ(ORVEX::OS_FS::read_profile_string(paths_file(folder).string(), "Ambrovel", "kept"), "yes");
        }),
        checked([](const fs::path &folder) {
          // A master folder named as users name folders: the next program reads
          // it as named, or the save is refused by the entry's name and the
          // file left as it was.
          for (const std::string &name : typed_names) {
            SCOPED_TRACE(name);
            const fs::path master = folder / name;
            fs::create_directories(master);
            program_on_paths(folder);
            const std::string before = read(paths_file(folder));
            const std::string said = program_on_paths(
                folder, [&] { simulation_paths->set_simulation_root(master.string()); }, false);
            if (read(paths_file(folder)) == before) {
              EXPECT_TRUE(holds(said, "master_simulation_directory")) << said;
            } else {
              EXPECT_EQ(master_read_back(folder), master.string()) << read(paths_file(folder));
            }
          }
        }),
        waits_with_its_line(
            [](const fs::path &folder) {
              return put(paths_file(folder),
                         "[VD_suite]\nmaster_simulation_directory=" + (folder / "Elsewhere").string() + "\n");
            },
            [](const fs::path &folder) {
              fs::create_directories(folder / "New");
              return program_on_paths(folder,
                                      [&] { simulation_paths->set_simulation_root((folder / "New").string()); });
            }),
        not_applicable("the paths file's name is fixed in the user's data folder: the user names no target, and the "
                       "program reads no input it could be"),
        checked([](const fs::path &folder) {
          program_on_paths(folder);
          expect_no_installation_path(paths_file(folder));
        }),
    },
    Writer_row{
        "soil database",
        "generated soil files",
        not_applicable("a soil file of the database is made anew from the soil's composed values; no document of the "
                       "user is read back and changed"),
        not_applicable("a soil file names no other file: there is no relative name to keep"),
        checked([](const fs::path &folder) {
          store_soil(folder / "soils");
          expect_kept_through(files_below(folder / "soils"), [&] { store_soil(folder / "soils"); });
        }),
        checked([](const fs::path &folder) {
          expect_nothing_planted_followed(
              folder, [](const fs::path &place) { return place / "soils/loam.sil"; },
              [](const fs::path &file) {
                store_soil(file.parent_path());
                EXPECT_FALSE(read(file).empty());
              });
        }),
        not_applicable("the soil file is the generation's own output made anew from the tables; what another "
                       "program changed in it is replaced by the user's rerun, no edit of a document read"),
        not_applicable("the values are the composed soil's numbers; a soil's name that is no plain file name is "
                       "refused before anything is written, as the database's own tests check"),
        waits_with_its_line([](const fs::path &folder) { return put(folder / "soils/loam.sil", "[soil]\n"); },
                            [](const fs::path &folder) { return store_soil(folder / "soils"); }),
        not_applicable("the soil files are named by their soils in the folder the convertor writes; the tables they "
                       "come from are the convertor's inputs, refused as targets by its own run"),
        checked([](const fs::path &folder) {
          store_soil(folder / "soils");
          expect_no_installation_path(folder / "soils/loam.sil");
        }),
    },
    Writer_row{
        "journey",
        "scenario",
        not_applicable("the journey saves the scenario the project editor's \"<- New\" made a moment before; the "
                       "scenario editor's own row keeps the user's lines"),
        not_applicable("the scenario stays in the project's Scenarios folder; its weather name is written relative "
                       "to that folder, which the values cell reads back"),
        checked([](const fs::path &folder) {
          const fs::path weather = weather_in(folder);
          const fs::path scenario = journey_scenario(folder, weather);
          expect_kept_through({scenario}, [&] { journey_scenario(folder, weather); });
        }),
        checked([](const fs::path &folder) {
          expect_nothing_planted_followed(
              folder, [](const fs::path &place) { return place / "p/Scenarios/s1.vdn"; },
              [](const fs::path &file) {
                const fs::path place = file.parent_path().parent_path().parent_path();
                journey_scenario(place, weather_in(place));
                EXPECT_EQ(weather_named(file), "../../weather.ZEB");
              });
        }),
        not_applicable("the journey reads the scenario it made and saves it at once, in one console run that no "
                       "other program's window shares"),
        checked([](const fs::path &folder) {
          // Weather databases named as users name files: read back as named, or
          // refused by the entry's name with the scenario not naming it.
          for (const std::string &name : typed_names) {
            SCOPED_TRACE(name);
            const fs::path place = folder / ("case" + std::to_string(&name - typed_names.data()));
            const test_support::Program_output made =
                journey(place, {"vdn-scenario", (place / "p.vdp").string(), "s1",
                                weather_in(place, name + ".ZEB").string(), "2000001", "2000100"});
            const fs::path scenario = place / "p/Scenarios/s1.vdn";
            if (made.status == 0) {
              EXPECT_EQ(weather_named(scenario), "../../" + name + ".ZEB") << read(scenario);
            } else {
              EXPECT_TRUE(holds(made.output, "weather_database") && !holds(read(scenario), name + ".ZEB"))
                  << made.output;
            }
          }
        }),
        not_applicable("the scenario is made by \"<- New\" in the same run a moment before it is saved: no other "
                       "program holds a file just made; the report format's row checks the run's wait"),
        checked([](const fs::path &folder) {
          // The weather database named as the scenario itself: refused by name,
          // the scenario not made its own weather.
          const fs::path scenario = folder / "p/Scenarios/s1.vdn";
          const test_support::Program_output made = journey(
              folder, {"vdn-scenario", (folder / "p.vdp").string(), "s1", scenario.string(), "2000001", "2000100"});
          EXPECT_NE(made.status, 0) << made.output;
          EXPECT_TRUE(holds(made.output, scenario.string())) << made.output;
          EXPECT_FALSE(holds(read(scenario), "weather_database=s1.vdn")) << read(scenario);
        }),
        checked([](const fs::path &folder) {
          const fs::path scenario = journey_scenario(folder, weather_in(folder));
          expect_no_installation_path(scenario, {folder / "suite"});
          const std::string saved = read(scenario);
          for (const char *placeholder : {"soil=<Required (This must be selected)>\n", "report_format=no_format.fmt\n",
                                          "options=no_options.vd_output_options\n"})
            EXPECT_TRUE(holds(saved, placeholder)) << placeholder << " not as written in " << saved;
        }),
    },
    Writer_row{
        "journey",
        "report format",
        not_applicable("the journey makes its report format anew from its report codes; the report format editor's "
                       "row keeps the user's lines"),
        not_applicable("the report format is written where the journey names it, with its descriptions in its own "
                       "folder beside it; nothing is moved"),
        checked([](const fs::path &folder) {
          report_format(folder);
          expect_kept_through(report_format_files(folder), [&] { report_format(folder); });
        }),
        checked([](const fs::path &folder) {
          expect_nothing_planted_followed(
              folder, [](const fs::path &place) { return place / "r.FMT"; },
              [](const fs::path &file) {
                report_format(file.parent_path());
                EXPECT_FALSE(read(file).empty());
              });
        }),
        not_applicable("the journey makes the report format anew and saves it at once in one console run; no "
                       "document read is edited"),
        not_applicable("the values are the journey's report codes, numbers; the user types none"),
        waits_with_its_line([](const fs::path &folder) { return put(folder / "r.FMT", "[daily]\n"); },
                            [](const fs::path &folder) { return report_format(folder).output; }),
        not_applicable("the report format is made from the journey's codes alone: the run reads no input the target "
                       "could be"),
        checked([](const fs::path &folder) {
          report_format(folder);
          for (const fs::path &file : report_format_files(folder))
            expect_no_installation_path(file, {folder / "suite"});
        }),
    },
}};

}  // namespace
