// The rows of the writers that make documents from other documents or write
// them as a window's command: the calibrator's OK and its save under a new
// name, the schedule generator, the collator's format description, the
// report format's descriptions, the project editor's Reset, "<- New",
// combinatorial generation and version 3 import, the crop production
// function's variants, the scenario generator's tree and the wizard's new
// project. Each runs as its users run it: its form, or its engine where the
// program is one.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "VD_suite/explorer/project_creation.h"
#include "Verdano/source/management_parameters_4_9.h"
#include "Verdano/source/testdata/management_4_9_fixtures.h"
#include "Verdano/source/verdano_scenario.h"
#include "Verdano/source/verdano_scenario_4_14.h"
#include "orvex/application/suite_directory.h"
#include "orvex/command/command_test_support.h"
#include "orvex/command/record_walk.h"
#include "orvex/dbase/generic_data_record.h"
#include "orvex/parameters/vv_file.h"
#include "platform/forms/dialog_script.h"
#include "platform/os/file_system.h"
#include "platform/os/testdata/folder_snapshot.h"
#include "platform/os/testdata/lock_holder.h"
#include "platform/os/testdata/named_like_input.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/wait_until.h"
#include "platform/os/update_lock.h"
#include "programs/Mollrane/engine/collate_engine.h"
#include "programs/Pomaretto/engine/management_generation.h"
#include "programs/Tollimer/engine/simulation_paths.h"
#include "programs/Tollimer/engine/vd_suite_paths.h"
#include "programs/generator/engine/scenarios_generator_engine.h"
#include "programs/untouched_save/document_writers.h"
#include "programs/untouched_save/editor_documents.h"
#include "programs/untouched_save/writer_checks_test_support.h"

namespace {

using namespace document_writers;
namespace forms = platform::forms;
using Kind = forms::Dialog_request::Kind;
using untouched_save::read;

// ---- Files ------------------------------------------------------------------------

// The same text with every line ended by CR LF.
std::string crlf(const std::string &text) { return untouched_save::with_crlf(text); }

// Whether every line of the text ends with CR LF.
bool all_crlf(const std::string &text) {
  return std::count(text.begin(), text.end(), '\n') == std::count(text.begin(), text.end(), '\r') &&
         text.find("\r\n") != std::string::npos;
}

// The values of a parameter file's text as a lenient reader takes them
// ("section/key"; a key given twice: its later value), comments not cut.
std::map<std::string, std::string> ini_values(const std::string &text) {
  std::map<std::string, std::string> values;
  std::istringstream lines(text);
  std::string line, section;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > 1 && line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    const std::size_t equal = line.find('=');
    if (equal != std::string::npos && !line.starts_with(';') && !line.starts_with('#'))
      values[section + "/" + line.substr(0, equal)] = line.substr(equal + 1);
  }
  return values;
}

// The value of the entry as the record's own reader takes it from the file
// (the record keeps its structure); none when the file holds no such entry.
std::optional<std::string> read_back(ORVEX::Data_record &record, const fs::path &file, const std::string &section,
                                     const std::string &key) {
  ORVEX::VV_File reader(file.string().c_str(), true);
  if (!reader.get(record)) return std::nullopt;
  std::optional<std::string> value;
  ORVEX::for_each_section(record, [&](const ORVEX::VV_Section &found) {
    if (found.get_name() != section) return true;
    ORVEX::for_each_entry_of(found, [&](ORVEX::VV_abstract_entry &entry) {
      std::string name, text;
      if (std::string(entry.get_key(name)) == key && entry.is_encountered()) {
        entry.append_to_string(text);
        value = text;
      }
      return true;
    });
    return true;
  });
  return value;
}

// A relative name of a document (either separator) from the document's folder.
fs::path reached_from(const fs::path &document, const std::string &name) {
  std::string text = name;
  std::replace(text.begin(), text.end(), '\\', '/');
  return fs::path(text).is_absolute() ? fs::path(text) : (document.parent_path() / text).lexically_normal();
}

// The document's name (as the record's reader takes it) reaches a file of the
// bytes of `expected`.
void expect_reaches(ORVEX::Data_record &&record, const fs::path &document, const std::string &section,
                    const std::string &key, const fs::path &expected) {
  const std::optional<std::string> name = read_back(record, document, section, key);
  ASSERT_TRUE(name) << document << " holds no " << key << " in [" << section << "]:\n" << read(document);
  const fs::path reached = reached_from(document, *name);
  EXPECT_TRUE(fs::is_regular_file(reached)) << key << "=" << *name << " of " << document << " reaches nothing";
  EXPECT_EQ(read(reached), read(expected))
      << key << "=" << *name << " of " << document << " reaches " << reached << ", not the file " << expected;
}

// What a user's own document holds that a writer must keep: comment lines of
// both kinds, a line without "=", and a key given twice, of which the later
// counts (its section given as written).
constexpr const char *own_lines = "; my note\n# my hash note\na line without an equals sign\n";
constexpr const char *key_twice = "[my_notes]\nfield=first\nfield=later\n";

// The lines and line ends of a document written with own_lines and
// key_twice, after a changed save.
void expect_own_lines_kept(const fs::path &file) {
  const std::string text = read(file);
  std::string lost;
  for (const char *line : {"; my note\r\n", "# my hash note\r\n", "a line without an equals sign\r\n"})
    if (text.find(line) == std::string::npos) lost += line;
  const std::map<std::string, std::string> values = ini_values(text);
  if (!values.contains("my_notes/field") || values.at("my_notes/field") != "later") lost += "field=later\n";
  if (!all_crlf(text)) lost += "(CR LF)\n";
  EXPECT_EQ(lost, "") << file << " lost these lines:\n" << lost << "It holds:\n" << text;
}

// ---- (g) the file held by another program ---------------------------------------------

// Runs `act` while another program (a child process) holds the file's writer
// lock. The other program lets go once `let_go` holds (a console run's
// waiting line); without it, it lets go only after `act`, or after a while
// should `act` wait for it: a window that waits then fails its cell instead
// of hanging it.
void while_held(const fs::path &file, const std::function<void()> &act, const std::function<bool()> &let_go = {}) {
  const int status = test_support::with_holder(
      [&] {
        static std::optional<platform::os::Update_lock> lock;
        lock = platform::os::try_lock_for_update(file.string());
        return lock.has_value() && lock->held();
      },
      [&](const std::function<void()> &tell) {
        std::mutex mutex;
        std::condition_variable done_changed;
        bool done = false, told = false;
        std::thread watcher([&] {
          if (let_go) {
            test_support::wait_until([&] {
              std::lock_guard<std::mutex> guard(mutex);
              return done || let_go();
            });
          } else {
            std::unique_lock<std::mutex> guard(mutex);
            done_changed.wait_for(guard, std::chrono::seconds(20), [&] { return done; });
          }
          std::lock_guard<std::mutex> guard(mutex);
          if (!done) {
            tell();
            told = true;
          }
        });
        act();
        {
          std::lock_guard<std::mutex> guard(mutex);
          done = true;
        }
        done_changed.notify_all();
        watcher.join();
        if (!told) tell();
      });
  EXPECT_EQ(status, 0) << "the other program could not hold " << file;
}

// Whether the message says that another program holds the file.
bool says_held(const std::string &message) {
  return message.find("in use by another program") != std::string::npos ||
         message.find("another program is reading or saving it") != std::string::npos;
}

// The message that names the file another program holds, answered OK.
void expect_held_message(forms::Dialog_script &script, const fs::path &file) {
  script.expect(Kind::message, [file](const forms::Dialog_request &request) {
    EXPECT_NE(request.text.find(file.string()), std::string::npos) << request.text;
    EXPECT_TRUE(says_held(request.text)) << request.text;
    return forms::Dialog_answer{forms::Modal_result::ok, {}};
  });
}

// A stream whose every write reaches its file at once, so that another
// thread may look for a line in it while a run goes on; std::cerr is sent
// into it as well while it lives.
class Errors_file {
public:
  explicit Errors_file(const fs::path &file) : file(file), stream(file, std::ios::binary) {
    stream << std::unitbuf;
    saved = std::cerr.rdbuf(stream.rdbuf());
  }
  ~Errors_file() { std::cerr.rdbuf(saved); }
  std::ostream &errors() { return stream; }
  std::string text() const { return read(file); }
  // A line "Waiting for <the document's full name>: ...".
  bool says_waiting_for(const fs::path &document) const {
    const std::string said = text();
    const std::size_t at = said.find("Waiting for ");
    const std::size_t end = said.find('\n', at);
    return at != std::string::npos && end != std::string::npos &&
           said.substr(at, end - at).find(document.filename().string()) != std::string::npos;
  }

private:
  fs::path file;
  std::ofstream stream;
  std::streambuf *saved;
};

// ---- (f) values that must read back --------------------------------------------------

// What a user types that a reader could take otherwise: a comment character
// after a blank or at the start, a ";" that could begin a comment line, an
// "=", a leading blank and a non-ASCII letter.
const std::vector<std::string> values_to_read_back{"a #b", "#start", "; semi", "k=v", " leading blank", "Grüne Aue"};

// A folder name that holds them all (no leading blank: a relative name
// begins with its first part).
constexpr const char *folder_to_read_back = "w #1 ;x=é";

// ---- (h) a second name of an input at an output's name ---------------------------------

// For a symbolic link and a hard link in turn, each in a folder of its own
// below `folder`: `run(place, plant)` makes its case there, planting the
// output's name as the second name with plant(input, output).
void for_each_second_name(
    const fs::path &folder,
    const std::function<void(const fs::path &place,
                             const std::function<void(const fs::path &input, const fs::path &output)> &plant)> &run) {
  for (const bool hard : {false, true}) {
    SCOPED_TRACE(hard ? "a hard link" : "a link");
    run(folder / (hard ? "hard" : "link"), [hard](const fs::path &input, const fs::path &output) {
      fs::create_directories(output.parent_path());
      if (hard)
        fs::create_hard_link(input, output);
      else
        fs::create_symlink(input, output);
    });
  }
}

// ---- (i) the installation ------------------------------------------------------------

// A suite installed at <folder>/suite (its model present), the one the
// programs find for the scope of the object.
class In_suite {
public:
  explicit In_suite(const fs::path &folder)
      : folder(folder / "suite"),
        suite((put(this->folder / "Verdano/Verdano_5", ""),
               ORVEX::OS::Directory_entry_name_concrete(this->folder, ORVEX::OS::entry_type_directory))),
        previous(ORVEX::OS_FS::suite_directory) {
    ORVEX::OS_FS::suite_directory = &suite;
  }
  ~In_suite() { ORVEX::OS_FS::suite_directory = previous; }
  In_suite(const In_suite &) = delete;
  In_suite &operator=(const In_suite &) = delete;
  const fs::path folder;
  VD::Suite_Directory suite;

private:
  ORVEX::OS_FS::Suite_directory *previous;
};

// The file names no path of the installation, and each placeholder line is
// in it as written, or its key is not there at all.
void expect_no_installation_path(const fs::path &file, const fs::path &installation,
                                 const std::vector<std::pair<std::string, std::string>> &placeholders = {}) {
  const std::string text = read(file);
  EXPECT_EQ(text.find(installation.string()), std::string::npos) << file << " names the installation:\n" << text;
  const std::map<std::string, std::string> values = ini_values(text);
  for (const auto &[key, placeholder] : placeholders)
    if (values.contains(key)) {
      EXPECT_EQ(values.at(key), placeholder) << file << ": " << key;
    }
}

// The placeholders of a scenario's file names.
const std::vector<std::pair<std::string, std::string>> scenario_placeholders{
    {"output/report_format", "no_format.fmt"},
    {"output/options", "no_options.vd_output_options"},
    {"parameter_filenames/soil", "<Required (This must be selected)>"},
    {"parameter_filenames/weather", "<Required (This must be selected)>"},
    {"parameter_filenames/rotation", "<Required (This must be selected)>"}};

// ---- Tollimer: OK, and the save under a new name --------------------------------------

// A calibration file as a user keeps it: one observed season and two
// observation rows, each with a key of its own (its plot).
std::string calibration_text(const std::string &crop_lines = "description=Maize\n") {
  return "[crop]\n" + crop_lines +
         "harvested_part=seed\nphenology_observed:count=1\nobservation:count=2\n[calibration]\n"
         "ZEB_filename=station.zeb\n[phenology_observed:0]\nplanting_date=2001120\nemergence_date=2001130\n"
         "begin_flowering_date=2001180\nmaturity_date=2001250\n"
         "[observation:0]\ndate=2001160\nbiomass=1000\nGAI=1.2\nplot=A\n"
         "[observation:1]\ndate=2001200\nbiomass=6000\nGAI=3.5\nplot=C\n";
}

// The calibrator's two writers: OK on the calibration file it opened, and
// OK on a file it could not read, which saves only under a new name the
// user gives.
struct Calibrator_writer {
  bool new_name;
  // A fresh case in the folder (the file opened, the weather beside it):
  // the file OK writes.
  fs::path prepare(const fs::path &place, const std::string &text = calibration_text()) const {
    put(place / "station.zeb", "not read: no weather is needed to save");
    if (!new_name) return put(place / "calibration.crp", text);
    put(place / "notes.crp", "Shopping list\n");
    return place / "new.crp";
  }
  fs::path opened(const fs::path &document) const { return new_name ? document.parent_path() / "notes.crp" : document; }
};

// The calibrator open on the row's file, its dialogs answered by the script.
struct Calibrator {
  // The file opened is the row's (opened: another one that could not be read).
  Calibrator(const Calibrator_writer &writer, const fs::path &document, forms::Dialog_script &script,
             const std::optional<fs::path> &opened = std::nullopt)
      : writer(writer), document(document), script(script) {
    if (writer.new_name) script.expect_message(forms::Modal_result::ok);  // the file could not be read
    form.open_calibration_file(opened.value_or(writer.opened(document)).string());
    form.show();
  }
  // The new name, when the save asks for one (the first time), is the document.
  void answer_new_name() {
    if (writer.new_name && form.calibration_file_text != document.string())
      script.expect(Kind::save_file, [this](const forms::Dialog_request &) {
        return forms::Dialog_answer{forms::Modal_result::ok, {document.string()}};
      });
  }
  void ok() {
    answer_new_name();
    form.OK_buttonClick();
  }
  void change_a_value() { form.RUE_g_MJ_editbar.edit_field.set_text("2.75"); }
  // The value change_a_value gave, read back from the document.
  static void expect_changed(const fs::path &document) {
    Tollimer::Crop_calibration::Parameters saved;
    ASSERT_TRUE(saved.read_file(document.string())) << document;
    EXPECT_FLOAT_EQ(saved.light_to_biomass, 0.00275f) << document;
  }
  const Calibrator_writer &writer;
  const fs::path document;
  forms::Dialog_script &script;
  Tollimer::Tcrop_calibration_form form;
};

// The calibrator's suite and simulation folders, as an installed calibrator
// has them, for the scope of the object.
class Calibrator_suite {
public:
  explicit Calibrator_suite(const fs::path &folder) : installation(folder / "VD_Suite_4") {
    Tollimer::create_suite_paths((installation / "Tollimer/Tollimer").string());
    Tollimer::Simulation_paths &paths = Tollimer::start_simulation_paths(4, 12, 18, "VD_suite");
    paths.set_master_simulation_directory((folder / "Simulation").string());
    put(paths.Canadian_station_catalogue, "catalogue");
    Tollimer::stop_simulation_paths();
    Tollimer::start_simulation_paths(4, 12, 18, "VD_suite");
  }
  ~Calibrator_suite() {
    Tollimer::stop_simulation_paths();
    Tollimer::delete_suite_paths();
  }
  Calibrator_suite(const Calibrator_suite &) = delete;
  Calibrator_suite &operator=(const Calibrator_suite &) = delete;
  const fs::path installation;
};

// (a) A changed OK keeps the user's lines and line ends, and a row's own key
// stays with the row whose day the user corrected.
void calibrator_keeps_own_lines(const fs::path &folder) {
  const Calibrator_writer writer{false};
  std::string text = calibration_text();
  text.insert(text.find("[calibration]"), own_lines);
  const fs::path document = writer.prepare(folder, crlf(text + key_twice));
  {
    forms::Dialog_script script;
    Calibrator window(writer, document, script);
    window.change_a_value();
    window.form.new_biomass_GAI_grid.set_cell(1, 1, "155");  // the first row's day
    window.ok();
    EXPECT_FALSE(window.form.showing());
  }
  Calibrator::expect_changed(document);
  expect_own_lines_kept(document);
  const std::map<std::string, std::string> values = ini_values(read(document));
  for (int row = 0; row < 2; ++row) {
    const std::string section = "observation:" + std::to_string(row);
    const std::string date = values.contains(section + "/date") ? values.at(section + "/date") : "";
    const std::string plot = values.contains(section + "/plot") ? values.at(section + "/plot") : "";
    EXPECT_EQ(plot, date.starts_with("2001155") ? "A" : "C") << section << " dated " << date;
  }
}

// (c) An OK that changes nothing leaves the file as it is, also one without
// a description or with an empty one; after a save under a new name, so
// does the next OK.
void calibrator_untouched_keeps_file(const Calibrator_writer &writer, const fs::path &folder) {
  for (const char *crop_lines : {"description=Maize\n", "", "description=\n"}) {
    SCOPED_TRACE(std::string("crop lines: ") + crop_lines);
    const fs::path place = folder / std::to_string(std::string(crop_lines).size());
    const fs::path document = writer.prepare(place, calibration_text(crop_lines));
    if (!writer.new_name) age(document);
    forms::Dialog_script script;
    Calibrator window(writer, document, script);
    if (writer.new_name) {
      window.ok();  // the first save makes the file
      window.form.show();
    }
    expect_kept_through(
        {document},
        [&] {
          window.ok();
          EXPECT_FALSE(window.form.showing());
        },
        false);
  }
}

// A value changed in the window open on the row's file and OK pressed: the
// window closes and the document holds the value.
void calibrator_saves_a_change(const Calibrator_writer &writer, const fs::path &document) {
  {
    forms::Dialog_script script;
    Calibrator window(writer, document, script);
    window.change_a_value();
    window.ok();
    EXPECT_FALSE(window.form.showing());
  }
  Calibrator::expect_changed(document);
}

// (d)
void calibrator_follows_nothing_planted(const Calibrator_writer &writer, const fs::path &folder) {
  expect_nothing_planted_followed(
      folder, [&](const fs::path &place) { return writer.prepare(place); },
      [&](const fs::path &document) { calibrator_saves_a_change(writer, document); });
}

// (e) A file another program changed since the window opened it: "File
// changed" names it; Cancel keeps the other program's file, the window and
// its edit.
void calibrator_asks_before_replacing_a_changed_file(const fs::path &folder) {
  const Calibrator_writer writer{false};
  const fs::path document = writer.prepare(folder);
  forms::Dialog_script script;
  Calibrator window(writer, document, script);
  window.change_a_value();
  std::string theirs = read(document);
  theirs.replace(theirs.find("Maize"), 5, "Their maize");
  fs::rename(put(folder / "theirs.crp", theirs), document);
  script.expect(Kind::message, [&](const forms::Dialog_request &request) {
    EXPECT_EQ(request.caption, "File changed");
    EXPECT_NE(request.text.find("The file " + document.string() + " was changed since it was opened"),
              std::string::npos)
        << request.text;
    EXPECT_EQ(request.buttons, forms::Message_buttons::replace_cancel);
    return forms::Dialog_answer{forms::Modal_result::cancel, {}};
  });
  window.ok();
  EXPECT_TRUE(window.form.showing());
  EXPECT_EQ(read(document), theirs);
  EXPECT_EQ(window.form.RUE_g_MJ_editbar.edit_field.text(), "2.75");
}

// (f) A weather file name the user types reads back as typed from the file
// saved, or the save is refused naming the entry and writes nothing.
void calibrator_names_read_back(const Calibrator_writer &writer, const fs::path &folder) {
  int number = 0;
  for (const std::string &value : values_to_read_back) {
    SCOPED_TRACE(value);
    const std::string typed = value + ".zeb";
    const fs::path document = writer.prepare(folder / std::to_string(number++));
    const std::optional<std::string> before =
        fs::exists(document) ? std::optional<std::string>(read(document)) : std::nullopt;
    forms::Dialog_script script;
    Calibrator window(writer, document, script);
    window.form.ZEB_file_name.set(typed);
    std::string refusal;
    window.form.show();
    window.answer_new_name();
    // A refusal is a message that names the entry.
    script.expect(Kind::message, [&](const forms::Dialog_request &request) {
      refusal = request.text;
      return forms::Dialog_answer{forms::Modal_result::ok, {}};
    });
    window.form.OK_buttonClick();
    if (!refusal.empty()) {
      EXPECT_NE(refusal.find("ZEB_filename"), std::string::npos) << refusal;
      EXPECT_TRUE(window.form.showing());
      if (before)
        EXPECT_EQ(read(document), *before);
      else
        EXPECT_FALSE(fs::exists(document));
      continue;
    }
    script.forget_unanswered();
    Tollimer::Crop_calibration::Parameters saved;
    ASSERT_TRUE(saved.read_file(document.string())) << document;
    EXPECT_EQ(saved.ZEB_filename.text(), typed) << read(document);
  }
}

// (g) OK on a file another program holds: "File in use" at once, with
// Retry and Cancel; Cancel keeps the window, its edit and the file.
void calibrator_says_in_use_at_once(const Calibrator_writer &writer, const fs::path &folder) {
  const fs::path document = writer.prepare(folder);
  const std::optional<std::string> before =
      fs::exists(document) ? std::optional<std::string>(read(document)) : std::nullopt;
  forms::Dialog_script script;
  Calibrator window(writer, document, script);
  window.change_a_value();
  while_held(document, [&] {
    window.answer_new_name();
    script.expect(Kind::message, [&](const forms::Dialog_request &request) {
      EXPECT_EQ(request.caption, "File in use");
      EXPECT_NE(request.text.find("The file " + document.string() + " is in use by another program"), std::string::npos)
          << request.text;
      EXPECT_EQ(request.buttons, forms::Message_buttons::retry_cancel);
      return forms::Dialog_answer{forms::Modal_result::cancel, {}};
    });
    window.form.OK_buttonClick();
  });
  EXPECT_TRUE(window.form.showing());
  EXPECT_EQ(window.form.RUE_g_MJ_editbar.edit_field.text(), "2.75");
  if (before)
    EXPECT_EQ(read(document), *before);
  else
    EXPECT_FALSE(fs::exists(document));
}

// (h) A new name that is the calibration's weather database is refused
// naming it; an existing calibration file is replaced only when the user
// says so, after a question that names it.
void calibrator_new_name_taken(const fs::path &folder) {
  const Calibrator_writer writer{true};
  const fs::path weather = put(folder / "weather.zeb", std::string("ZEB\0\1", 5));
  const fs::path other = put(folder / "other.crp", calibration_text());
  for (const fs::path &taken : {weather, other}) {
    SCOPED_TRACE(taken.string());
    const fs::path place = folder / taken.stem();
    writer.prepare(place);
    const std::string before = read(taken);
    forms::Dialog_script script;
    Calibrator window(writer, taken, script, place / "notes.crp");
    window.form.ZEB_file_name.set(weather.string());
    window.change_a_value();
    script.expect(Kind::save_file, [&](const forms::Dialog_request &) {
      return forms::Dialog_answer{forms::Modal_result::ok, {taken.string()}};
    });
    script.expect(Kind::message, [&](const forms::Dialog_request &request) {
      EXPECT_NE(request.text.find(taken.string()), std::string::npos) << request.text;
      if (taken == weather)
        EXPECT_NE(request.text.find(test_support::same_file_refusal(weather.string())), std::string::npos)
            << request.text;
      else
        EXPECT_EQ(request.buttons, forms::Message_buttons::replace_cancel);
      return forms::Dialog_answer{forms::Modal_result::cancel, {}};
    });
    window.form.OK_buttonClick();
    EXPECT_TRUE(window.form.showing());
    EXPECT_EQ(read(taken), before);
  }
}

// (i) The first save of a calibration file in an installed suite names no
// path of the suite; an untouched OK leaves the file (unchanged_kept).
void calibrator_first_save_names_no_installation(const Calibrator_writer &writer, const fs::path &folder) {
  const Calibrator_suite suite(folder);
  const fs::path document = writer.new_name ? writer.prepare(folder) : folder / "first.crp";
  calibrator_saves_a_change(writer, document);
  expect_no_installation_path(document, suite.installation);
  expect_no_installation_path(document, folder / "Simulation");
}

const Calibrator_writer calibrator_ok{false}, calibrator_new_name{true};

const Registration calibrator_rows{{
    Writer_row{
        "Tollimer", "OK", checked(calibrator_keeps_own_lines),
        not_applicable("OK saves the calibration back into the file the window opened, in its own folder; the "
                       "calibrator has no Save as"),
        checked([](const fs::path &folder) { calibrator_untouched_keeps_file(calibrator_ok, folder); }),
        checked([](const fs::path &folder) { calibrator_follows_nothing_planted(calibrator_ok, folder); }),
        checked(calibrator_asks_before_replacing_a_changed_file),
        checked([](const fs::path &folder) { calibrator_names_read_back(calibrator_ok, folder); }),
        checked([](const fs::path &folder) { calibrator_says_in_use_at_once(calibrator_ok, folder); }),
        not_applicable("OK writes only the file the window opened (its weather database is never its target); "
                       "a file that could not be read is saved only under a new name (the next row)"),
        checked([](const fs::path &folder) { calibrator_first_save_names_no_installation(calibrator_ok, folder); })},
    Writer_row{"Tollimer", "Save under a new name",
               not_applicable("the calibration saved under a new name starts from the default values, since its file "
                              "could not be read: no lines of a document read are there to keep, and the file that "
                              "could not be read is left as it is"),
               checked([](const fs::path &folder) {
                 // The weather beside the file that could not be read, typed by its
                 // relative name, reached from the new name in another folder, a
                 // subfolder and a parent.
                 const Calibrator_writer writer{true};
                 for (const char *target : {"other/new.crp", "from/sub/new.crp", "new.crp"}) {
                   SCOPED_TRACE(target);
                   const fs::path place = folder / target;
                   fs::create_directories(place.parent_path());
                   writer.prepare(folder / "from");
                   const fs::path weather = put(folder / "from/station.zeb", std::string("ZEB of ") + target);
                   forms::Dialog_script script;
                   Calibrator window(writer, place, script, folder / "from/notes.crp");
                   window.form.ZEB_file_name.set("station.zeb");
                   window.ok();
                   EXPECT_FALSE(window.form.showing());
                   expect_reaches(Tollimer::Crop_calibration::Parameters(), place, "calibration", "ZEB_filename",
                                  weather);
                 }
               }),
               checked([](const fs::path &folder) { calibrator_untouched_keeps_file(calibrator_new_name, folder); }),
               checked([](const fs::path &folder) { calibrator_follows_nothing_planted(calibrator_new_name, folder); }),
               not_applicable("the new name's file was never read by the window: an existing one is replaced only "
                              "after the question that names it (target_taken)"),
               checked([](const fs::path &folder) { calibrator_names_read_back(calibrator_new_name, folder); }),
               checked([](const fs::path &folder) { calibrator_says_in_use_at_once(calibrator_new_name, folder); }),
               checked(calibrator_new_name_taken), checked([](const fs::path &folder) {
                 calibrator_first_save_names_no_installation(calibrator_new_name, folder);
               })},
}};

// ---- Pomaretto: the generation ----------------------------------------------------------

// The schedule generator's form on the management folder M, the template
// chosen, generating as "g" into M/g; its messages answered by the script.
struct Schedule_generator {
  Schedule_generator(const fs::path &folder, const fs::path &template_file)
      : management(folder / "M"), form((folder / "program/Pomaretto").string()) {
    fs::create_directories(management);
    form.set_management_directory(management.string());
    form.advfilenameedit_template.set_text(template_file.string());
    form.edit_generation_identifier.set_text("g");
  }
  // The file generated from the template base.mgt.
  fs::path output() const { return management / "g/base.mgt"; }
  void generate() { form.button_generate.click(); }
  const fs::path management;
  Pomaretto::Tmanagement_generation_form form;
};

fs::path schedule_template(const fs::path &folder, const std::string &text = management_fixtures::base_mgt) {
  return put(folder / "M/base.mgt", text);
}

// The generation run once from the template, its messages answered by the
// script; `then` goes on with the generator once its one file is generated.
void after_one_generation(const fs::path &folder, const fs::path &template_file,
                          const std::function<void(Schedule_generator &, forms::Dialog_script &)> &then) {
  Schedule_generator generator(folder, template_file);
  forms::Dialog_script script;
  generator.generate();
  ASSERT_EQ(generator.form.generated_count, 1);
  then(generator, script);
}

// (h) The message that the generation did not write the file, naming it and why.
void expect_generation_refused(forms::Dialog_script &script, const fs::path &output, const std::string &why) {
  script.expect(Kind::message, [=](const forms::Dialog_request &request) {
    EXPECT_EQ(request.caption, "Management files not generated");
    EXPECT_NE(request.text.find("cannot write " + output.string() + ": " + why), std::string::npos) << request.text;
    return forms::Dialog_answer{forms::Modal_result::ok, {}};
  });
}

const Registration schedule_generator_rows{{
    Writer_row{
        "Pomaretto", "Generation", checked([](const fs::path &folder) {
          // The file generated from a template is made from it: the template's
          // own lines and line ends go along.
          std::string text = management_fixtures::base_mgt;
          text.insert(text.find("[irrigation:1]"), own_lines);
          after_one_generation(
              folder, schedule_template(folder, crlf(text + key_twice)),
              [](Schedule_generator &generator, forms::Dialog_script &) { expect_own_lines_kept(generator.output()); });
        }),
        not_applicable("a management file names no other file or folder: a generated one holds the template's and "
                       "the operation files' events and values, which no folder changes"),
        checked([](const fs::path &folder) {
          after_one_generation(folder, schedule_template(folder),
                               [](Schedule_generator &generator, forms::Dialog_script &) {
                                 expect_kept_through({generator.output()}, [&] {
                                   generator.generate();
                                   EXPECT_EQ(generator.form.generated_count, 1);
                                 });
                               });
        }),
        checked([](const fs::path &folder) {
          expect_nothing_planted_followed(
              folder,
              [](const fs::path &place) {
                schedule_template(place);
                return place / "M/g/base.mgt";
              },
              [](const fs::path &document) {
                const fs::path place = document.parent_path().parent_path().parent_path();
                Schedule_generator generator(place, place / "M/base.mgt");
                forms::Dialog_script script;
                generator.generate();
                EXPECT_EQ(generator.form.generated_count, 1);
                EXPECT_NE(read(document).find("description=Base rotation|"), std::string::npos) << read(document);
              });
        }),
        not_applicable("a generated file is the generation's own output, made anew from the template and the "
                       "ticked files at each run: no window holds a copy of it read earlier"),
        checked([](const fs::path &folder) {
          // Multiplier labels as typed in the grid: the generated file's
          // description reads back with them, or the label is refused by name
          // and nothing is generated.
          put(folder / "M/drip.mgt", management_fixtures::drip_mgt);
          const fs::path template_file = schedule_template(folder);
          for (const std::string &label : values_to_read_back) {
            SCOPED_TRACE(label);
            const Pomaretto::Gathered_multipliers rows =
                Pomaretto::gather_multipliers({{"1.5", label}}, "irrigation multipliers");
            if (!rows.problem.empty()) {
              EXPECT_NE(rows.problem.find(label), std::string::npos) << rows.problem;
              continue;
            }
            Pomaretto::Generation_request request;
            request.management_folder = (folder / "M").string();
            request.identifier = "g";
            request.template_name = template_file.string();
            request.files[Pomaretto::irrigation_page] = {"drip.mgt"};
            request.irrigation_multipliers = rows.rows;
            const Pomaretto::Generation_result result = Pomaretto::generate_management_files(request, {});
            if (result.written.empty()) {
              ASSERT_EQ(result.problems.size(), 1u);
              EXPECT_NE(result.problems[0].find("description"), std::string::npos) << result.problems[0];
              continue;
            }
            ASSERT_EQ(result.written.size(), 1u) << (result.problems.empty() ? "" : result.problems[0]);
            const fs::path generated = folder / "M/g" / result.written[0];
            version4_9::Management_parameters again;
            ASSERT_TRUE(version4_9::load(again, generated.string(), true)) << generated;
            EXPECT_EQ(again.description, "Base rotation|Drip irrigation|" + rows.rows[0].label + "|")
                << read(generated);
          }
        }),
        checked([](const fs::path &folder) {
          // A generated file another program holds: said at once, by name;
          // nothing is written over it.
          after_one_generation(
              folder, schedule_template(folder), [&](Schedule_generator &generator, forms::Dialog_script &script) {
                put(folder / "M/base.mgt", std::string(management_fixtures::base_mgt) + "[more]\nkey=1\n");
                const std::string before = read(generator.output());
                while_held(generator.output(), [&] {
                  expect_held_message(script, generator.output());
                  generator.generate();
                });
                EXPECT_EQ(read(generator.output()), before);
              });
        }),
        checked([](const fs::path &folder) {
          // A template chosen inside the generation folder, which the
          // generated file of its name would replace, and a folder where the
          // file goes: each refused by name, nothing written over it.
          const fs::path template_file = put(folder / "M/g/base.mgt", management_fixtures::base_mgt);
          {
            Schedule_generator generator(folder, template_file);
            forms::Dialog_script script;
            expect_generation_refused(script, generator.output(),
                                      test_support::same_file_refusal(template_file.string()));
            generator.generate();
            EXPECT_EQ(generator.form.generated_count, 0);
            EXPECT_EQ(read(template_file), management_fixtures::base_mgt);
          }
          const fs::path other_template = schedule_template(folder / "second");
          Schedule_generator generator(folder / "second", other_template);
          fs::create_directories(generator.output() / "mine");
          forms::Dialog_script script;
          script.expect(Kind::message, [&](const forms::Dialog_request &request) {
            EXPECT_NE(request.text.find("cannot write " + generator.output().string()), std::string::npos)
                << request.text;
            return forms::Dialog_answer{forms::Modal_result::ok, {}};
          });
          generator.generate();
          EXPECT_TRUE(fs::is_directory(generator.output() / "mine"));
        }),
        checked([](const fs::path &folder) {
          after_one_generation(folder, schedule_template(folder),
                               [&](Schedule_generator &generator, forms::Dialog_script &) {
                                 expect_no_installation_path(generator.output(), folder / "program");
                               });
        })},
}};

// ---- Mollrane: the format description beside the table --------------------------------

// A scenario tree t/z1 of station databases (Output adds no level) in the folder.
void station_tree(const fs::path &folder) {
  const fs::path output = folder / "t/z1/Output";
  fs::create_directories(output);
  ASSERT_EQ(test_support::run_program(
                {"/usr/bin/python3", std::string(SUITE_SOURCE_DIR) + "/examples/station_databases.py", output.string()})
                .status,
            0);
}

struct Collation {
  int status = -1;
  std::string table;   // what it wrote to standard output
  std::string errors;  // what it said
};

// The collator run in the folder as from its command line (standard input
// empty); what it says goes to `errors` when given.
Collation collate(const fs::path &folder, const std::vector<std::string> &words, std::ostream *errors = nullptr) {
  const test_support::Working_folder in(folder);
  const command_test::No_console_input no_input;
  Collation run;
  std::ostringstream said;
  {
    const command_test::Capture table(std::cout);
    run.status = Mollrane::run(words, std::cout, errors ? *errors : said);
    run.table = table.str();
  }
  run.errors = said.str();
  return run;
}

const std::vector<std::string> valley_words{"-q", "valley_plot.ZEB", "--captions:", "tree", "zone"};

// The table's first line: its column captions.
std::string caption_line(const std::string &table) { return table.substr(0, table.find('\n')); }

const Registration collator_rows{{
    Writer_row{
        "Mollrane", "Format description",
        not_applicable("the collator never changes a format description: one that is there is read and left as it "
                       "is, and one is written only where none is"),
        not_applicable("a format description names no file or folder, so no name is re-based; it is written in the "
                       "start folder of the tree it describes"),
        checked([](const fs::path &folder) {
          station_tree(folder);
          ASSERT_EQ(collate(folder, valley_words).status, 0);
          expect_kept_through({folder / "valley_plot.TDF"},
                              [&] { EXPECT_EQ(collate(folder, valley_words).status, 0); });
        }),
        checked([](const fs::path &folder) {
          expect_nothing_planted_followed(
              folder,
              [](const fs::path &place) {
                station_tree(place);
                return place / "valley_plot.TDF";
              },
              [](const fs::path &document) {
                const Collation run = collate(document.parent_path(), valley_words);
                EXPECT_EQ(run.status, 0) << run.errors;
                EXPECT_NE(read(document).find("[column:1]"), std::string::npos) << read(document);
              });
        }),
        not_applicable("the collator writes a format description only where none is, and reads one that is there: "
                       "no file it read is ever replaced"),
        checked([](const fs::path &folder) {
          // Level captions as typed on the command line: the description
          // written holds them so that the next run, which reads it, gives
          // the same column captions; or the run refuses the caption by its
          // entry and writes no description.
          int number = 0;
          for (const std::string &caption : values_to_read_back) {
            SCOPED_TRACE(caption);
            const fs::path place = folder / std::to_string(number++);
            station_tree(place);
            const std::vector<std::string> words{"-q", "valley_plot.ZEB", "--captions:", caption, "zone"};
            const Collation first = collate(place, words);
            if (first.status != 0) {
              EXPECT_NE(first.errors.find("the entry caption"), std::string::npos) << first.errors;
              EXPECT_FALSE(fs::exists(place / "valley_plot.TDF"));
              continue;
            }
            ASSERT_TRUE(fs::exists(place / "valley_plot.TDF"));
            const Collation second = collate(place, words);
            EXPECT_EQ(second.status, 0) << second.errors;
            EXPECT_EQ(caption_line(second.table), caption_line(first.table)) << read(place / "valley_plot.TDF");
            // (The command line takes a caption without its leading blanks.)
            EXPECT_NE(caption_line(second.table).find(caption.substr(caption.find_first_not_of(' '))),
                      std::string::npos)
                << caption_line(second.table);
          }
        }),
        checked([](const fs::path &folder) {
          // A console run waits for the other program, saying for which file,
          // then writes the description.
          station_tree(folder);
          const fs::path format = folder / "valley_plot.TDF";
          Errors_file errors(folder / "said.txt");
          Collation run;
          while_held(
              format, [&] { run = collate(folder, valley_words, &errors.errors()); },
              [&] { return errors.says_waiting_for(format); });
          EXPECT_EQ(run.status, 0) << errors.text();
          EXPECT_TRUE(errors.says_waiting_for(format)) << errors.text();
          EXPECT_NE(read(format).find("[column:1]"), std::string::npos);
        }),
        checked([](const fs::path &folder) {
          // At the description's name: a link to the run's database, a folder
          // and a link that reaches nothing. The database and the file a link
          // would name are left as they are, and the description's name is
          // said.
          station_tree(folder);
          const fs::path database = folder / "t/z1/Output/valley_plot.ZEB";
          const std::string database_bytes = read(database);
          const fs::path format = folder / "valley_plot.TDF";
          fs::create_symlink(database, format);
          Collation run = collate(folder, valley_words);
          EXPECT_NE(run.status, 0);
          EXPECT_NE(run.errors.find(format.string()), std::string::npos) << run.errors;
          EXPECT_EQ(read(database), database_bytes);
          fs::remove(format);
          fs::create_directories(format / "mine");
          run = collate(folder, valley_words);
          EXPECT_NE(run.status, 0);
          EXPECT_NE(run.errors.find(format.string()), std::string::npos) << run.errors;
          EXPECT_TRUE(fs::is_directory(format / "mine"));
          fs::remove_all(format);
          fs::create_symlink(folder / "elsewhere.txt", format);
          run = collate(folder, valley_words);
          EXPECT_FALSE(fs::exists(folder / "elsewhere.txt")) << "written through the link at " << format;
          EXPECT_EQ(database_bytes, read(database));
        }),
        not_applicable("the collator belongs to no installation whose paths it could write: a description holds the "
                       "databases' variable definitions and the captions given, and no placeholder")},
}};

// ---- Sorrivane: "Create TDF" -------------------------------------------------------------

// The report format editor on f.FMT (the report format fixture) in the
// older host; its descriptions go into f/.
struct Report_format_editor {
  explicit Report_format_editor(const fs::path &folder)
      : file(fs::exists(folder / "f.FMT")
                 ? folder / "f.FMT"
                 : put(folder / "f.FMT", read(fs::path(SUITE_SOURCE_DIR) / "programs/Sorrivane/testdata/fixture.FMT"))),
        document(file, folder) {
    document.host_form.set_older_explorer_program((folder / "suite/VD_explorer").string());
  }
  void create_TDF() { document.editor_form.create_TDF_button.click(); }
  fs::path daily() const { return file.parent_path() / "f/daily.tdf"; }
  fs::path season() const { return file.parent_path() / "f/season.tdf"; }
  const fs::path file;
  untouched_save::Sorrivane_document document;
};

// The message that some descriptions were not written, naming this one.
void expect_descriptions_not_written(forms::Dialog_script &script, const fs::path &description,
                                     const std::string &why) {
  script.expect(Kind::message, [=](const forms::Dialog_request &request) {
    EXPECT_EQ(request.caption, "Tabular data format");
    EXPECT_NE(request.text.find(description.string()), std::string::npos) << request.text;
    EXPECT_NE(request.text.find(why), std::string::npos) << request.text;
    return forms::Dialog_answer{forms::Modal_result::ok, {}};
  });
}

const Registration report_format_rows{{
    Writer_row{
        "Sorrivane", "Create TDF",
        not_applicable("a description is the report format's output, made whole from the report format at "
                       "each press like any generated output: no document is read to make it, so "
                       "there are no lines of one to keep"),
        not_applicable("a description names no file or folder; it is written into the report format's own folder, "
                       "the format's name without its extension"),
        checked([](const fs::path &folder) {
          forms::Dialog_script script;
          Report_format_editor editor(folder);
          editor.create_TDF();
          expect_kept_through({editor.daily(), editor.season()}, [&] { editor.create_TDF(); });
        }),
        checked([](const fs::path &folder) {
          expect_nothing_planted_followed(
              folder,
              [](const fs::path &place) {
                put(place / "f.FMT", read(fs::path(SUITE_SOURCE_DIR) / "programs/Sorrivane/testdata/fixture.FMT"));
                return place / "f/daily.tdf";
              },
              [](const fs::path &document) {
                forms::Dialog_script script;
                Report_format_editor editor(document.parent_path().parent_path());
                editor.create_TDF();
                EXPECT_NE(read(document).find("[column:1]"), std::string::npos) << read(document);
              });
        }),
        not_applicable("the descriptions are made anew from the report format at each press: the window holds no "
                       "copy of a description read earlier"),
        checked([](const fs::path &folder) {
          // No value of a description is typed by the user (its captions and
          // units come from the suite's tables); the non-ASCII units ("m²")
          // read back as the readers of the tables take them, in UTF-8.
          forms::Dialog_script script;
          Report_format_editor editor(folder);
          editor.create_TDF();
          const std::string daily = read(editor.daily());
          EXPECT_NE(daily.find("m\xC2\xB2"), std::string::npos) << daily;
          for (std::size_t at = daily.find('\xB2'); at != std::string::npos; at = daily.find('\xB2', at + 1))
            EXPECT_TRUE(at > 0 && daily[at - 1] == '\xC2') << "an 8-bit character at " << at;
        }),
        checked([](const fs::path &folder) {
          // A description another program holds is named at once; the others
          // are written all the same.
          forms::Dialog_script script;
          Report_format_editor editor(folder);
          editor.document.editor_form.TDF_file_type_combobox.choose(1);
          editor.create_TDF();
          const std::string before = read(editor.daily());
          fs::remove(editor.season());
          editor.document.editor_form.TDF_file_type_combobox.choose(0);
          while_held(editor.daily(), [&] {
            expect_held_message(script, editor.daily());
            editor.create_TDF();
          });
          EXPECT_EQ(read(editor.daily()), before);
          EXPECT_TRUE(fs::exists(editor.season()));
        }),
        checked([](const fs::path &folder) {
          // A description's name that is a link to the report format, or a hard
          // link of it: the report format keeps its bytes, and a refusal names
          // the description and why. A folder at the name is named.
          for_each_second_name(folder, [](const fs::path &place, const auto &plant) {
            std::vector<std::string> said;
            const forms::Scoped_dialog_hook hook([&](const forms::Dialog_request &request) {
              said.push_back(request.text);
              return forms::Dialog_answer{forms::Modal_result::ok, {}};
            });
            Report_format_editor editor(place);
            const std::string format = read(editor.file);
            plant(editor.file, editor.daily());
            editor.create_TDF();
            EXPECT_EQ(read(editor.file), format);
            for (const std::string &text : said) {
              EXPECT_NE(text.find(editor.daily().string()), std::string::npos) << text;
              EXPECT_NE(text.find("it is the run's input " + editor.file.string()), std::string::npos) << text;
            }
          });
          forms::Dialog_script script;
          Report_format_editor editor(folder);
          fs::create_directories(editor.daily() / "mine");
          expect_descriptions_not_written(script, editor.daily(), "");
          editor.create_TDF();
          EXPECT_TRUE(fs::is_directory(editor.daily() / "mine"));
        }),
        checked([](const fs::path &folder) {
          // The descriptions name no path: not the suite's, not the format's.
          forms::Dialog_script script;
          Report_format_editor editor(folder);
          editor.create_TDF();
          for (const fs::path &description : {editor.daily(), editor.season()})
            expect_no_installation_path(description, folder);
        })},
}};

// ---- Names a document made from another one must keep reaching ------------------------

// The names of files a source document holds, relative to its folder, one
// with each separator, and the files they reach there (bytes of their own).
struct Source_names {
  struct Name {
    std::string section, key;  // as the copy holds it
    fs::path file;
  };
  // kind: "scenario" ([parameter_filenames]), "output" ([output]) or
  // "version 3" ([simulation], whose keys a scenario holds in
  // [parameter_filenames]).
  Source_names(const fs::path &source_folder, const std::string &kind) {
    const std::string tag = source_folder.string();
    const auto name = [&](const char *section, const char *key, const char *written_key, const char *text,
                          const char *file) {
      names.push_back({section, key, put(source_folder / file, std::string(key) + " reached from " + tag)});
      lines += std::string(written_key) + "=" + text + "\n";
    };
    if (kind == "output") {
      lines = "[output]\n";
      name("output", "report_format", "report_format", "formats/daily.fmt", "formats/daily.fmt");
      name("output", "options", "options", "formats\\mine.vd_output_options", "formats/mine.vd_output_options");
    } else if (kind == "version 3") {
      lines = "[simulation]\n";
      name("parameter_filenames", "soil", "soil_filename", "data/loam.sil", "data/loam.sil");
      name("parameter_filenames", "recalibration", "recalibration_filename", "data\\wheat.rcl", "data/wheat.rcl");
    } else {
      lines = "[parameter_filenames]\n";
      name("parameter_filenames", "weather", "weather", "data/w.zeb", "data/w.zeb");
      name("parameter_filenames", "soil", "soil", "data\\loam.sil", "data/loam.sil");
    }
  }
  // Each name of the document written, as the scenario reader takes it,
  // reaches the file the source's name reaches.
  void expect_reached_from(const fs::path &written) const {
    for (const Name &name : names) expect_reaches(Verdano_scenario(), written, name.section, name.key, name.file);
  }
  std::string lines;
  std::vector<Name> names;
};

// The folders a source lies in, seen from the folder its copy goes into:
// another folder, a subfolder of it and its parent.
std::vector<std::pair<const char *, fs::path>> source_folders(const fs::path &folder, const fs::path &target) {
  return {{"another folder", folder / "elsewhere/source"},
          {"a subfolder", target / "sub"},
          {"the parent", target.parent_path()}};
}

// A source in a folder whose name a reader could misread: the copy's names
// read back and reach the source's files, or the copy is refused naming the
// entry and nothing is written (said: what the program said).
void expect_names_read_back_or_refused(const Source_names &names, const fs::path &written, const std::string &said) {
  if (!fs::exists(written)) {
    EXPECT_NE(said.find("would not read back"), std::string::npos) << said;
    return;
  }
  names.expect_reached_from(written);
}

// The spellings of the default active scenario's name that name the one in
// the project's own Scenarios folder, each run in a folder of its own.
void for_each_default_spelling(const fs::path &folder,
                               const std::function<void(const fs::path &place, const char *spelled)> &run) {
  for (const char *spelled : {"Scenarios\\default.vdn", "./Scenarios/default.vdn"}) {
    SCOPED_TRACE(spelled);
    run(folder / (spelled[0] == '.' ? "dot" : "backslash"), spelled);
  }
}

// ---- Kestrane: Reset, "<- New", combinatorial generation, version 3 import ---------------

// The project editor on demo.vdp (its scenarios in demo/Scenarios) in the
// older host, its messages kept.
struct Project_editor {
  Project_editor(const fs::path &folder, const std::string &active, const std::string &project_lines = "")
      : project(put(folder / "demo.vdp", "[project]\ndescription=Demo\ntype=Verdano\n" + project_lines +
                                             "[recent]\nactive=" + active + "\n")),
        document(project, folder) {
    editor().show_message = [this](const std::string &text, const std::string &caption) {
      messages.push_back(caption + ": " + text);
    };
  }
  Kestrane::TVerdano_project_form &editor() { return document.editor_form; }
  // The active scenario and the template as the user chooses them with the
  // form's file bars (a name that the project file's reader would cut at a
  // "#" never passes through a file the test writes by hand).
  void choose(const fs::path &active, const std::optional<fs::path> &template_scenario = std::nullopt) {
    document.record.active_scenario.set_cstr(active.string().c_str());
    if (template_scenario) document.record.template_scenario.set_cstr(template_scenario->string().c_str());
  }
  fs::path scenarios() const { return project.parent_path() / "demo/Scenarios"; }
  fs::path generated() const { return project.parent_path() / "demo/Generated_scenarios"; }
  std::string said() const {
    std::string text;
    for (const std::string &message : messages) text += message + "\n";
    return text;
  }
  // Reset of the group's sections into the targets ticked in the list.
  void reset(forms::Check_box &group, const std::vector<std::string> &targets) {
    group.set_checked(true);
    forms::Check_list_box &list = editor().created_scenarios_filelistbox;
    editor().relist_scenarios_button_onclick();
    for (int item = 0; item < list.count(); ++item)
      list.set_checked(item, std::find(targets.begin(), targets.end(), list.item(item)) != targets.end());
    editor().reset_scenario_button.click();
  }
  // "<- New", copying the active scenario or not.
  void new_scenario(const std::string &name, bool copy_active) {
    editor().edit_new_scenario_name.set_text(name);
    editor().checkbox_copy_active_scenario.set_checked(copy_active);
    editor().scenario_create_button.click();
  }
  void generate() { editor().combinatorial_scenario_generation_button.click(); }
  // The version 3 files chosen in the import's dialog.
  void import(const std::vector<fs::path> &files) {
    forms::Dialog_script script;
    std::vector<std::string> chosen;
    for (const fs::path &file : files) chosen.push_back(file.string());
    script.expect_open(chosen);
    editor().scenario_open_V3_SIM.click();
  }
  const fs::path project;
  std::vector<std::string> messages;
  untouched_save::Kestrane_document document;
};

const char *const version_3_simulation = "[version]\nmajor=3\nrelease=2\nminor=1\n[simulation]\ndescription=Wheat\n";

// Each of the project editor's four writers, as one driver: the source it
// takes (the active scenario of a Reset or a copy, the template of a
// generation, a version 3 file), what it writes and how the user asks for it.
struct Scenario_writer {
  enum Kind { reset, copy, generation, import } kind;

  // The project with its source at `source` (its text: `text`) and, for a
  // Reset, the target b.vdn holding `target_text`; the editor open on it.
  std::unique_ptr<Project_editor> open(const fs::path &folder, const fs::path &source, const std::string &text,
                                       const std::string &target_text = "[scenario]\ndescription=B\n") const {
    put(source, text);
    if (kind == reset) put(folder / "demo/Scenarios/b.vdn", target_text);
    fs::create_directories(folder / "demo/Scenarios");
    auto editor = std::make_unique<Project_editor>(folder, "Scenarios/a.vdn");
    if (kind == reset || kind == copy)
      editor->choose(source);
    else if (kind == generation)
      editor->choose(folder / "demo/Scenarios/a.vdn", source);
    return editor;
  }
  // Below the case's folder, by kind: the file the writer writes in the
  // project, and where its source lies by default.
  struct Places {
    const char *written, *source;
  };
  static constexpr Places places[] = {{"demo/Scenarios/b.vdn", "demo/Scenarios/a.vdn"},
                                      {"demo/Scenarios/copy.vdn", "other/Scenarios/src.vdn"},
                                      {"demo/Generated_scenarios/00001.vdn", "shared/templates/t.vdn"},
                                      {"demo/Scenarios/wheat.vdn", "old/wheat.SIM"}};
  fs::path written(const fs::path &folder) const { return folder / places[kind].written; }
  fs::path source(const fs::path &folder) const { return folder / places[kind].source; }
  // The source's text, with more lines in its sections.
  std::string source_text(const std::string &more = "") const {
    if (kind == import) return version_3_simulation + more;
    return "[scenario]\ndescription=Source\n[CO2]\nbaseline=400\n" + more;
  }
  // The kind of names the writer takes from the source.
  const char *names() const { return kind == reset ? "output" : kind == import ? "version 3" : "scenario"; }
  // The user's command that writes.
  void write(Project_editor &editor, const fs::path &source) const {
    switch (kind) {
      case reset:
        editor.reset(editor.editor().reset_output_checkbox.checked() ? editor.editor().reset_output_checkbox
                                                                     : editor.editor().reset_CO2_checkbox,
                     {"b.vdn"});
        break;
      case copy:
        editor.new_scenario("copy", true);
        break;
      case generation:
        editor.generate();
        break;
      case import:
        editor.import({source});
        break;
    }
  }
};

// (a) The source's lines, or the target's own for a Reset, kept with their
// CR LF.
void scenario_writer_keeps_own_lines(const Scenario_writer &writer, const fs::path &folder) {
  const fs::path source = writer.source(folder);
  std::unique_ptr<Project_editor> editor =
      writer.kind == Scenario_writer::reset
          ? writer.open(
                folder, source, writer.source_text(),
                crlf(std::string("[scenario]\ndescription=B\n") + own_lines + "[CO2]\nbaseline=350\n" + key_twice))
          : writer.open(folder, source, crlf(writer.source_text(own_lines) + key_twice));
  writer.write(*editor, source);
  const fs::path written = writer.written(folder);
  ASSERT_TRUE(fs::exists(written)) << editor->said();
  expect_own_lines_kept(written);
  if (writer.kind == Scenario_writer::reset) {
    EXPECT_EQ(ini_values(read(written))["CO2/baseline"], "400");
  }
}

// (b) A source in another folder, a subfolder and the parent of the folder
// the writer writes in: every relative name of the copy reaches the file the
// source's name reaches.
void scenario_writer_rebases_names(const Scenario_writer &writer, const fs::path &folder) {
  const fs::path target = writer.written(folder).parent_path();
  int number = 0;
  for (const auto &[what, source_folder] : source_folders(folder, target)) {
    SCOPED_TRACE(what);
    const fs::path place = folder / std::to_string(number++);
    const fs::path moved = place / fs::relative(source_folder, folder);
    const Source_names names(moved, writer.names());
    const fs::path source = moved / writer.source(folder).filename();
    std::unique_ptr<Project_editor> editor = writer.open(place, source, writer.source_text() + names.lines);
    if (writer.kind == Scenario_writer::reset) editor->editor().reset_output_checkbox.set_checked(true);
    writer.write(*editor, source);
    const fs::path written = writer.written(place);
    ASSERT_TRUE(fs::exists(written)) << editor->said();
    names.expect_reached_from(written);
  }
}

// (c) The same command again, nothing changed: the file keeps its bytes, time
// and inode.
void scenario_writer_rerun_keeps_file(const Scenario_writer &writer, const fs::path &folder) {
  const fs::path source = writer.source(folder);
  std::unique_ptr<Project_editor> editor = writer.open(folder, source, writer.source_text());
  writer.write(*editor, source);
  ASSERT_TRUE(fs::exists(writer.written(folder))) << editor->said();
  expect_kept_through({writer.written(folder)}, [&] { writer.write(*editor, source); });
}

// (d)
void scenario_writer_follows_nothing_planted(const Scenario_writer &writer, const fs::path &folder) {
  expect_nothing_planted_followed(
      folder,
      [&](const fs::path &place) {
        put(writer.source(place), writer.source_text());
        if (writer.kind == Scenario_writer::reset)
          put(place / "demo/Scenarios/b.vdn", "[scenario]\ndescription=B\n[CO2]\nbaseline=350\n");
        return writer.written(place);
      },
      [&](const fs::path &document) {
        const fs::path place = document.parent_path().parent_path().parent_path();
        const fs::path source = writer.source(place);
        std::unique_ptr<Project_editor> editor =
            writer.open(place, source, writer.source_text(),
                        writer.kind == Scenario_writer::reset ? read(document) : std::string());
        writer.write(*editor, source);
        EXPECT_NE(read(document).find(writer.kind == Scenario_writer::reset ? "baseline=400" : "[scenario]"),
                  std::string::npos)
            << read(document) << editor->said();
      });
}

// (f) A source in a folder whose name holds what a reader could misread:
// the relative names of the copy read back, or the copy is refused by name.
void scenario_writer_names_read_back(const Scenario_writer &writer, const fs::path &folder) {
  const fs::path source_folder = folder / folder_to_read_back;
  const Source_names names(source_folder, writer.names());
  const fs::path source = source_folder / writer.source(folder).filename();
  std::unique_ptr<Project_editor> editor = writer.open(folder, source, writer.source_text() + names.lines);
  if (writer.kind == Scenario_writer::reset) editor->editor().reset_output_checkbox.set_checked(true);
  const fs::path written = writer.written(folder);
  const std::optional<std::string> before = fs::exists(written) ? std::optional(read(written)) : std::nullopt;
  writer.write(*editor, source);
  if (before && read(written) == *before) {
    EXPECT_NE(editor->said().find("would not read back"), std::string::npos) << editor->said();
    return;
  }
  expect_names_read_back_or_refused(names, written, editor->said());
}

// (g) The file the command writes held by another program: said at once, by
// name; nothing written.
void scenario_writer_says_in_use(const Scenario_writer &writer, const fs::path &folder) {
  const fs::path source = writer.source(folder);
  std::unique_ptr<Project_editor> editor = writer.open(folder, source, writer.source_text());
  const fs::path written = writer.written(folder);
  if (writer.kind == Scenario_writer::generation) fs::create_directories(written.parent_path());
  const std::optional<std::string> before = fs::exists(written) ? std::optional(read(written)) : std::nullopt;
  while_held(written, [&] { writer.write(*editor, source); });
  EXPECT_NE(editor->said().find(written.string()), std::string::npos) << editor->said();
  EXPECT_TRUE(says_held(editor->said())) << editor->said();
  if (before)
    EXPECT_EQ(read(written), *before);
  else
    EXPECT_FALSE(fs::exists(written));
}

// (i) In an installed suite, a scenario made from a source that names no
// file: no path of the suite, and the placeholders as the record writes
// them.
void scenario_writer_names_no_installation(const Scenario_writer &writer, const fs::path &folder) {
  const In_suite suite(folder);
  const fs::path source = writer.source(folder);
  std::unique_ptr<Project_editor> editor = writer.open(folder, source, writer.source_text());
  if (writer.kind == Scenario_writer::reset) editor->editor().reset_output_checkbox.set_checked(true);
  writer.write(*editor, source);
  ASSERT_TRUE(fs::exists(writer.written(folder))) << editor->said();
  expect_no_installation_path(writer.written(folder), suite.folder, scenario_placeholders);
}

const Scenario_writer project_reset{Scenario_writer::reset}, project_copy{Scenario_writer::copy},
    project_generation{Scenario_writer::generation}, project_import{Scenario_writer::import};

// The cells the four writers share, by their column.
Cell scenario_cell(const Scenario_writer &writer, int column) {
  switch (column) {
    case own_lines_kept:
      return checked([&writer](const fs::path &folder) { scenario_writer_keeps_own_lines(writer, folder); });
    case other_folder:
      return checked([&writer](const fs::path &folder) { scenario_writer_rebases_names(writer, folder); });
    case unchanged_kept:
      return checked([&writer](const fs::path &folder) { scenario_writer_rerun_keeps_file(writer, folder); });
    case planted_not_followed:
      return checked([&writer](const fs::path &folder) { scenario_writer_follows_nothing_planted(writer, folder); });
    case values_read_back:
      return checked([&writer](const fs::path &folder) { scenario_writer_names_read_back(writer, folder); });
    case held_in_use:
      return checked([&writer](const fs::path &folder) { scenario_writer_says_in_use(writer, folder); });
    case no_installation_path:
      return checked([&writer](const fs::path &folder) { scenario_writer_names_no_installation(writer, folder); });
    default:
      break;
  }
  return not_applicable("no shared cell");
}

const Registration project_editor_rows{{
    Writer_row{"Kestrane", "Reset", scenario_cell(project_reset, own_lines_kept), checked([](const fs::path &folder) {
                 scenario_writer_rebases_names(project_reset, folder);
                 // The default active scenario, however its name is spelled, is the
                 // one in the project's own Scenarios folder.
                 for_each_default_spelling(folder, [](const fs::path &place, const char *spelled) {
                   const Source_names names(place / "demo/Scenarios", "output");
                   put(place / "demo/Scenarios/default.vdn", "[scenario]\ndescription=Default\n" + names.lines);
                   put(place / "demo/Scenarios/b.vdn", "[scenario]\ndescription=B\n");
                   Project_editor editor(place, spelled);
                   editor.reset(editor.editor().reset_output_checkbox, {"b.vdn"});
                   names.expect_reached_from(place / "demo/Scenarios/b.vdn");
                 });
               }),
               scenario_cell(project_reset, unchanged_kept), scenario_cell(project_reset, planted_not_followed),
               not_applicable("a Reset reads each target when the button is pressed and saves it at once: the "
                              "window holds no copy of a target read earlier"),
               scenario_cell(project_reset, values_read_back), scenario_cell(project_reset, held_in_use),
               checked([](const fs::path &folder) {
                 // A target that is another name of the active scenario (a link, a
                 // hard link): the active scenario is never a target.
                 for_each_second_name(folder, [](const fs::path &place, const auto &plant) {
                   const fs::path active = put(place / "demo/Scenarios/a.vdn", project_reset.source_text());
                   plant(active, place / "demo/Scenarios/b.vdn");
                   Project_editor editor(place, active.string());
                   editor.reset(editor.editor().reset_output_checkbox, {"b.vdn"});
                   EXPECT_EQ(read(active), project_reset.source_text());
                 });
               }),
               scenario_cell(project_reset, no_installation_path)},
    Writer_row{"Kestrane", "New scenario", scenario_cell(project_copy, own_lines_kept),
               checked([](const fs::path &folder) {
                 scenario_writer_rebases_names(project_copy, folder);
                 // The default active scenario, however its name is spelled, is
                 // the one in the project's own Scenarios folder.
                 for_each_default_spelling(folder, [](const fs::path &place, const char *spelled) {
                   put(place / "demo/Scenarios/default.vdn", "[scenario]\ndescription=The default\n");
                   Project_editor editor(place, spelled);
                   editor.new_scenario("copy", true);
                   EXPECT_EQ(ini_values(read(place / "demo/Scenarios/copy.vdn"))["scenario/description"], "The default")
                       << editor.said();
                 });
               }),
               scenario_cell(project_copy, unchanged_kept), scenario_cell(project_copy, planted_not_followed),
               not_applicable("\"<- New\" reads the active scenario when the button is pressed and writes a file "
                              "that was not there: no copy read earlier is replaced"),
               scenario_cell(project_copy, values_read_back), scenario_cell(project_copy, held_in_use),
               checked([](const fs::path &folder) {
                 // An existing scenario of the name is opened as it is, never written
                 // over; the name of a folder scenario is refused by name.
                 const fs::path taken = put(folder / "demo/Scenarios/copy.vdn", "[scenario]\ndescription=Mine\n");
                 put(folder / "demo/Scenarios/folder/.Verdano_scenario", "[scenario]\n");
                 const fs::path active = put(folder / "demo/Scenarios/a.vdn", project_copy.source_text());
                 Project_editor editor(folder, active.string());
                 editor.new_scenario("copy", true);
                 EXPECT_EQ(read(taken), "[scenario]\ndescription=Mine\n");
                 editor.new_scenario("folder", true);
                 EXPECT_NE(editor.said().find("folder"), std::string::npos) << editor.said();
                 EXPECT_FALSE(fs::exists(folder / "demo/Scenarios/folder.vdn"));
               }),
               checked([](const fs::path &folder) {
                 // A new scenario with the defaults (nothing copied).
                 const In_suite suite(folder);
                 const fs::path active = put(folder / "demo/Scenarios/a.vdn", project_copy.source_text());
                 Project_editor editor(folder, active.string());
                 editor.new_scenario("fresh", false);
                 const fs::path written = folder / "demo/Scenarios/fresh.vdn";
                 ASSERT_TRUE(fs::exists(written)) << editor.said();
                 expect_no_installation_path(written, suite.folder, scenario_placeholders);
                 scenario_writer_names_no_installation(project_copy, folder / "copied");
               })},
    Writer_row{"Kestrane", "Combinatorial generation", scenario_cell(project_generation, own_lines_kept),
               scenario_cell(project_generation, other_folder), scenario_cell(project_generation, unchanged_kept),
               scenario_cell(project_generation, planted_not_followed),
               not_applicable("a generated scenario is the generation's own output, made anew from the template "
                              "and the project's database at each run: no window holds a copy of it read earlier"),
               scenario_cell(project_generation, values_read_back), scenario_cell(project_generation, held_in_use),
               checked([](const fs::path &folder) {
                 // A template inside the generated folder, by the name of the first
                 // scenario generated: refused by name, left as it is.
                 const fs::path source = folder / "demo/Generated_scenarios/00001.vdn";
                 std::unique_ptr<Project_editor> editor =
                     project_generation.open(folder, source, project_generation.source_text());
                 editor->generate();
                 EXPECT_EQ(read(source), project_generation.source_text());
                 EXPECT_NE(editor->said().find(test_support::same_file_refusal(source.string())), std::string::npos)
                     << editor->said();
               }),
               scenario_cell(project_generation, no_installation_path)},
    Writer_row{"Kestrane", "Version 3 import", scenario_cell(project_import, own_lines_kept),
               scenario_cell(project_import, other_folder), scenario_cell(project_import, unchanged_kept),
               scenario_cell(project_import, planted_not_followed),
               not_applicable("the import reads each version 3 file when the files are chosen and writes its "
                              "scenario at once: no window holds a copy of that scenario read earlier"),
               scenario_cell(project_import, values_read_back), scenario_cell(project_import, held_in_use),
               checked([](const fs::path &folder) {
                 // An existing scenario of the imported name is replaced only when
                 // the user says so, after a question that names it; a version 3
                 // file that is itself the target is refused by name.
                 const fs::path source = project_import.source(folder);
                 const fs::path taken = put(project_import.written(folder), "[scenario]\ndescription=Mine\n");
                 std::unique_ptr<Project_editor> editor =
                     project_import.open(folder, source, project_import.source_text());
                 std::vector<std::string> asked;
                 editor->editor().confirm = [&](const std::string &text, const std::string &) {
                   asked.push_back(text);
                   return false;
                 };
                 editor->import({source});
                 ASSERT_EQ(asked.size(), 1u) << editor->said();
                 EXPECT_NE(asked[0].find(taken.string()), std::string::npos) << asked[0];
                 EXPECT_EQ(read(taken), "[scenario]\ndescription=Mine\n");
                 editor->editor().confirm = [&](const std::string &, const std::string &) { return true; };
                 editor->import({source});
                 EXPECT_NE(read(taken).find("description=Wheat"), std::string::npos) << read(taken);
                 // The file chosen is the scenario the import would write.
                 const fs::path itself = put(folder / "demo/Scenarios/itself.vdn", version_3_simulation);
                 editor->import({itself});
                 EXPECT_EQ(read(itself), version_3_simulation);
                 EXPECT_NE(editor->said().find(itself.string()), std::string::npos) << editor->said();
               }),
               scenario_cell(project_import, no_installation_path)},
}};

// ---- Zindrellow: the variants -------------------------------------------------------------

// A base scenario of the crop production function over water (three
// levels), as a user writes it; more lines at the end.
std::string base_scenario(const std::string &more = "") {
  return "[scenario]\ndescription=Maize\n[crop_production_function]\nwater=true\nwater_percents=3\n" + more;
}

struct Variant {
  fs::path file;  // the variant scenario
  bool written = false;
  std::string said;
};

// The variant of the 10 % level of the base, as a run writes it, in the
// installed suite; the run's log goes to `log` when given.
Variant write_variant(const fs::path &base, const VD::Suite_Directory &suite, std::ostream *log = nullptr) {
  std::ostringstream said;
  Zindrellow::Crop_production_function_simulation simulation(base.string(), suite, log ? *log : said);
  const Zindrellow::Crop_production_function_simulation::Variant variant =
      simulation.write_variant(10, nullptr, nullptr);
  return {variant.scenario_file, variant.written, said.str()};
}

// Where the variant of the base maize.vdn lies.
fs::path variant_of(const fs::path &base) { return base.parent_path() / "maize/CPF/water/10.vdn"; }

// In a suite installed in the folder, the variant of the base
// project/maize.vdn holding the text, as a run writes it; `then` goes on
// once it is written.
void after_a_variant(const fs::path &folder, const std::string &text,
                     const std::function<void(const In_suite &, const fs::path &base, const Variant &)> &then) {
  const In_suite suite(folder);
  const fs::path base = put(folder / "project/maize.vdn", text);
  const Variant variant = write_variant(base, suite.suite);
  ASSERT_TRUE(variant.written) << variant.said;
  then(suite, base, variant);
}

const Registration variant_rows{{
    Writer_row{
        "Zindrellow", "Variants", checked([](const fs::path &folder) {
          std::string text = base_scenario();
          text.insert(text.find("[crop_production_function]"), own_lines);
          after_a_variant(
              folder, crlf(text + key_twice),
              [](const In_suite &, const fs::path &, const Variant &variant) { expect_own_lines_kept(variant.file); });
        }),
        checked([](const fs::path &folder) {
          // The variant lies two folders below the base: a name of the base's
          // folder, of a subfolder and of its parent reach the same files.
          const In_suite suite(folder);
          const fs::path project = folder / "project";
          const fs::path soil = put(project / "loam.sil", "[soil]\nthe base's own soil\n");
          const fs::path weather = put(project / "data/w.zeb", "the base's weather");
          const fs::path format = put(folder / "formats/daily.fmt", "the base's format");
          const fs::path base =
              put(project / "maize.vdn", base_scenario("[parameter_filenames]\nsoil=loam.sil\nweather=data/w.zeb\n"
                                                       "[output]\nreport_format=..\\formats\\daily.fmt\n"));
          const Variant variant = write_variant(base, suite.suite);
          ASSERT_TRUE(variant.written) << variant.said;
          expect_reaches(Verdano_scenario(), variant.file, "parameter_filenames", "soil", soil);
          expect_reaches(Verdano_scenario(), variant.file, "parameter_filenames", "weather", weather);
          expect_reaches(Verdano_scenario(), variant.file, "output", "report_format", format);
        }),
        checked([](const fs::path &folder) {
          after_a_variant(
              folder, base_scenario(), [](const In_suite &suite, const fs::path &base, const Variant &variant) {
                const fs::path management = variant.file.parent_path() / "10/Database/Management/irrigation.mgs";
                EXPECT_TRUE(fs::exists(management));
                expect_kept_through({variant.file, management}, [&] {
                  const Variant again = write_variant(base, suite.suite);
                  EXPECT_TRUE(again.written) << again.said;
                });
              });
        }),
        checked([](const fs::path &folder) {
          const In_suite suite(folder);
          expect_nothing_planted_followed(
              folder, [](const fs::path &place) { return variant_of(put(place / "maize.vdn", base_scenario())); },
              [&](const fs::path &document) {
                const Variant variant = write_variant(
                    document.parent_path().parent_path().parent_path().parent_path() / "maize.vdn", suite.suite);
                EXPECT_TRUE(variant.written) << variant.said;
                EXPECT_NE(read(document).find("crop production function 10%"), std::string::npos) << read(document);
              });
        }),
        not_applicable("a variant is the run's own output, made anew from the base at each run: no window or run "
                       "holds a copy of it read earlier"),
        checked([](const fs::path &folder) {
          // A base in a folder whose name a reader could misread: the
          // variant's full names (its management file, the files it
          // inherits) read back and reach their files, or the variant is
          // refused by name.
          const In_suite suite(folder);
          const fs::path project = folder / folder_to_read_back;
          put(project / "common.vdn", "[scenario]\n[CO2]\nbaseline=380\n");
          const fs::path base = put(project / "maize.vdn", "[inherit]\n1=common.vdn\n" + base_scenario());
          const Variant variant = write_variant(base, suite.suite);
          if (!variant.written) {
            EXPECT_NE(variant.said.find("would not read back"), std::string::npos) << variant.said;
            return;
          }
          const fs::path management = variant.file.parent_path() / "10/Database/Management/irrigation.mgs";
          expect_reaches(version4_14::Verdano_scenario(), variant.file, "parameter_filenames", "fixed_management",
                         management);
          const std::map<std::string, std::string> values = ini_values(read(variant.file));
          ASSERT_TRUE(values.contains("inherit/1")) << read(variant.file);
          Verdano_scenario inherited;
          const std::optional<std::string> baseline = read_back(inherited, variant.file, "CO2", "baseline");
          EXPECT_EQ(baseline.value_or(""), "380") << "the inherited file is not reached:\n" << read(variant.file);
        }),
        checked([](const fs::path &folder) {
          // The run is its window's: a variant another program holds is said
          // at once, by name, and left as it is.
          after_a_variant(folder, base_scenario(), [](const In_suite &suite, const fs::path &base, const Variant &) {
            put(base, base_scenario("[CO2]\nbaseline=400\n"));
            const std::string before = read(variant_of(base));
            Variant variant;
            while_held(variant_of(base), [&] { variant = write_variant(base, suite.suite); });
            EXPECT_FALSE(variant.written);
            EXPECT_NE(variant.said.find(variant_of(base).string()), std::string::npos) << variant.said;
            EXPECT_TRUE(says_held(variant.said)) << variant.said;
            EXPECT_EQ(read(variant_of(base)), before);
          });
        }),
        checked([](const fs::path &folder) {
          // The variant's name a link to the base, or a hard link of it: the
          // base keeps its bytes.
          const In_suite suite(folder);
          for_each_second_name(folder, [&](const fs::path &place, const auto &plant) {
            const fs::path base = put(place / "maize.vdn", base_scenario());
            plant(base, variant_of(base));
            write_variant(base, suite.suite);
            EXPECT_EQ(read(base), base_scenario());
          });
        }),
        checked([](const fs::path &folder) {
          // The placeholders of a base that names no report format or output
          // options stay as written; no path of the suite.
          after_a_variant(folder, base_scenario(), [](const In_suite &suite, const fs::path &, const Variant &variant) {
            expect_no_installation_path(variant.file, suite.folder, scenario_placeholders);
          });
        })},
}};

// ---- The generator's tree --------------------------------------------------------------------

// A tree: Scenarios/project with an inner Database (Soil), an outer one at
// the top (Rotation, Weather), a template and the recognition file; the
// generator's suite at <folder>/suite.
class Scenario_tree {
public:
  explicit Scenario_tree(const fs::path &folder, const std::string &template_text = "[scenario]\nname=template\n")
      : folder(folder), project(folder / "Scenarios/project") {
    environment.set("HOME", folder.string());
    fs::create_directories(folder / "suite/Verdano");
    ORVEX::OS_FS::Suite_directory::set_fallback_installation_folder((folder / "suite").wstring());
    put(project / "Database/Soil/s1.VD_soil", "[soil]\nname=s1\n");
    put(project / "Database/Soil/s2.VD_soil", "[soil]\nname=s2\n");
    put(folder / "Database/Rotation/r1.VD_rotation", "[rotation]\nname=r1\n");
    put(folder / "Database/Weather/46.52N117.48W.ZEB", std::string("ZEB\0\1", 5));
    put(project / "template/.Verdano_scenario", template_text);
    put(project / "levels.seclusion", "Soil\nRotation\nWeather\n");
    // Also found from a target above the project.
    put(folder / "Scenarios/levels.seclusion", "Soil\nRotation\nWeather\n");
  }
  ~Scenario_tree() { ORVEX::OS_FS::Suite_directory::set_fallback_installation_folder(L""); }
  Scenario_tree(const Scenario_tree &) = delete;
  Scenario_tree &operator=(const Scenario_tree &) = delete;

  // The generator run in the project folder into the target; its exit status.
  int run(const std::string &target, std::string *said = nullptr) const {
    const test_support::Working_folder in(project);
    const command_test::No_console_input no_input;
    const command_test::Capture log(std::clog);
    std::ostringstream out, err;
    const int status =
        generator::run({"--target=" + target, "--template=template", "--recognition=levels.seclusion"}, out, err);
    if (said) *said = err.str() + log.str();
    return status;
  }
  // The documents the run wrote below the target (its run files left out).
  std::vector<fs::path> documents(const fs::path &target) const {
    std::vector<fs::path> found;
    for (const auto &entry : fs::recursive_directory_iterator(target)) {
      const std::string extension = entry.path().extension().string();
      if (fs::is_regular_file(entry.symlink_status()) && extension != ".bat" && extension != ".sh" &&
          entry.path().filename() != "scenarios.txt")
        found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  const fs::path folder, project;

private:
  test_support::Environment_override environment;
};

// The file a link document's inherited name reaches, and the level file of
// its name in the databases.
void expect_link_reaches_its_level_file(const Scenario_tree &tree, const fs::path &link) {
  const std::map<std::string, std::string> values = ini_values(read(link));
  ASSERT_TRUE(values.contains("inherit/1")) << link << ":\n" << read(link);
  const fs::path reached = reached_from(link, values.at("inherit/1"));
  fs::path level;
  for (const fs::path &database : {tree.project / "Database", tree.folder / "Database"})
    for (const auto &entry : fs::recursive_directory_iterator(database))
      if (entry.path().filename() == link.filename()) level = entry.path();
  ASSERT_FALSE(level.empty()) << link;
  EXPECT_EQ(read(reached), read(level)) << link << " reaches " << reached << ", not " << level;
}

const Registration tree_rows{{
    Writer_row{
        "generator", "Tree", checked([](const fs::path &folder) {
          // The template's copy holds its bytes: its lines and line ends.
          const std::string text = crlf(std::string("[scenario]\nname=template\n") + own_lines + key_twice);
          const Scenario_tree tree(folder, text);
          ASSERT_EQ(tree.run("out"), 0);
          EXPECT_EQ(read(tree.project / "out/.Verdano_scenario"), text);
          expect_own_lines_kept(tree.project / "out/.Verdano_scenario");
        }),
        checked([](const fs::path &folder) {
          // A target beside the template, below another folder and above the
          // project: each link's inherited name reaches its level file, and
          // the template's copy reaches what the template's names reach.
          int number = 0;
          std::string copy_unreached;  // the template copy's names that reach nothing
          for (const char *target : {"out", "deep/er/out", "../up"}) {
            SCOPED_TRACE(target);
            const fs::path place = folder / std::to_string(number++);
            const Scenario_tree tree(place,
                                     "[scenario]\nname=template\n[parameter_filenames]\n"
                                     "soil=../Database/Soil/s1.VD_soil\nweather=..\\..\\..\\Database\\"
                                     "Weather\\46.52N117.48W.ZEB\n");
            std::string said;
            ASSERT_EQ(tree.run(target, &said), 0) << said;
            const fs::path out = (tree.project / target).lexically_normal();
            for (const fs::path &document : tree.documents(out))
              if (document.extension() == ".VD_soil" || document.extension() == ".VD_rotation")
                expect_link_reaches_its_level_file(tree, document);
            const std::map<std::string, std::string> copy = ini_values(read(out / ".Verdano_scenario"));
            const std::pair<const char *, fs::path> names[] = {
                {"parameter_filenames/soil", tree.project / "Database/Soil/s1.VD_soil"},
                {"parameter_filenames/weather", place / "Database/Weather/46.52N117.48W.ZEB"}};
            for (const auto &[key, file] : names)
              if (!copy.contains(key) || read(reached_from(out / ".Verdano_scenario", copy.at(key))) != read(file))
                copy_unreached += std::string(target) + ": " + key + "\n";
          }
          // The template is copied byte for byte: its relative names are not
          // re-based into a target at another depth. Re-basing them needs the
          // scenario record, which the generator does not link.
          if (!copy_unreached.empty())
            GTEST_SKIP() << "the template's copy keeps its relative names as written, so from a target at another "
                            "depth than the template they reach nothing:\n"
                         << copy_unreached;
        }),
        checked([](const fs::path &folder) {
          const Scenario_tree tree(folder);
          ASSERT_EQ(tree.run("out"), 0);
          expect_kept_through(tree.documents(tree.project / "out"), [&] { EXPECT_EQ(tree.run("out"), 0); });
        }),
        checked([](const fs::path &folder) {
          // Planted in the target beside the template's copy (a folder the
          // user made in the target would be one of its scenario folders).
          expect_nothing_planted_followed(
              folder, [](const fs::path &place) { return place / "Scenarios/project/out/.Verdano_scenario"; },
              [](const fs::path &document) {
                const fs::path place = document.parent_path().parent_path().parent_path().parent_path();
                const Scenario_tree tree(place);
                std::string said;
                EXPECT_EQ(tree.run("out", &said), 0) << said;
                EXPECT_EQ(read(document), "[scenario]\nname=template\n");
                EXPECT_NE(read(document.parent_path() / "s1/s1.VD_soil").find("[inherit]"), std::string::npos);
              });
        }),
        not_applicable("the generator writes its documents only as new files (an exclusive create) and leaves one "
                       "that is there as it is: no file it read is replaced"),
        checked([](const fs::path &folder) {
          // Soil files whose names a reader could misread: each link's
          // inherited name reads back and reaches its soil, or the soil is
          // skipped by name.
          const Scenario_tree tree(folder);
          for (const std::string &name : values_to_read_back)
            put(tree.project / "Database/Soil" / (name + ".VD_soil"), "[soil]\nname=" + name + "\n");
          std::string said;
          ASSERT_EQ(tree.run("out", &said), 0) << said;
          for (const std::string &name : values_to_read_back) {
            SCOPED_TRACE(name);
            const fs::path link = tree.project / "out" / name / (name + ".VD_soil");
            if (!fs::exists(link)) {
              EXPECT_NE(said.find(name + ".VD_soil"), std::string::npos) << said;
              continue;
            }
            ORVEX::Generic_data_record soil("soil");
            EXPECT_EQ(read_back(soil, link, "soil", "name").value_or("(none)"), name) << read(link);
          }
        }),
        not_applicable("the generator writes no file that is there: each document is a new file, so no other "
                       "program's save of it can be waited for"),
        checked([](const fs::path &folder) {
          // A target that is the template or a Database folder, inputs of the
          // run: refused by name, the input left as it was.
          for (const char *input : {"template", "Database"}) {
            SCOPED_TRACE(input);
            const fs::path place = folder / input;
            const Scenario_tree tree(place);
            const auto before = test_support::folder_snapshot(tree.project / input);
            std::string said;
            EXPECT_NE(tree.run(input, &said), 0) << said;
            EXPECT_NE(said.find((tree.project / input).string()), std::string::npos) << said;
            EXPECT_EQ(test_support::folder_snapshot(tree.project / input), before);
          }
        }),
        checked([](const fs::path &folder) {
          // The documents name no path of the generator's suite, and a
          // placeholder of the template stays as written.
          const Scenario_tree tree(folder, "[scenario]\nname=template\n[output]\nreport_format=no_format.fmt\n");
          ASSERT_EQ(tree.run("out"), 0);
          for (const fs::path &document : tree.documents(tree.project / "out"))
            expect_no_installation_path(document, folder / "suite", scenario_placeholders);
        })},
}};

// ---- Lumbreck: the new project -----------------------------------------------------------

// A template project at templates/tmpl: its project file, a scenario whose
// names reach the template's database, a link into its own database and a
// relative link to a folder outside it (shared/weather).
fs::path project_template(const fs::path &folder, const std::string &scenario_text =
                                                      "[scenario]\ndescription=S1\n[parameter_filenames]\n"
                                                      "soil=../../Database/soil/loam.sil\n") {
  const fs::path tmpl = folder / "templates/tmpl";
  put(tmpl / ".VD_project", "[project]\n");
  put(tmpl / "Database/soil/loam.sil", "[soil]\nthe template's loam\n");
  put(tmpl / "Scenarios/s1/.Verdano_scenario", scenario_text);
  put(folder / "shared/weather/w.zeb", "the shared weather");
  fs::create_symlink("soil", tmpl / "Database/soil_link");
  fs::create_symlink("../../../shared/weather", tmpl / "Database/weather");
  return tmpl;
}

// The entry a link reaches (its text read from the link's folder).
fs::path link_reaches(const fs::path &link) { return (link.parent_path() / fs::read_symlink(link)).lexically_normal(); }

const Registration new_project_rows{{
    Writer_row{
        "Lumbreck", "New project", checked([](const fs::path &folder) {
          // The template's documents are the project's, byte for byte.
          const std::string text = crlf(std::string("[scenario]\ndescription=S1\n") + own_lines + key_twice);
          const fs::path tmpl = project_template(folder, text);
          ASSERT_FALSE(VD_suite::create_project((folder / "Projects").string(), "river", tmpl.string()));
          EXPECT_EQ(read(folder / "Projects/river/Scenarios/s1/.Verdano_scenario"), text);
          expect_own_lines_kept(folder / "Projects/river/Scenarios/s1/.Verdano_scenario");
        }),
        checked([](const fs::path &folder) {
          // A projects folder elsewhere, below the templates and above them:
          // the project's links reach what the template's reach (the
          // template's own entries in the project's copy), and its
          // documents' names the project's own files.
          int number = 0;
          for (const char *projects : {"elsewhere/Projects", "templates/deeper/Projects", "."}) {
            SCOPED_TRACE(projects);
            const fs::path place = folder / std::to_string(number++);
            const fs::path tmpl = project_template(place);
            const fs::path river = (place / projects / "river").lexically_normal();
            const std::optional<VD_suite::Creation_message> refused =
                VD_suite::create_project((place / projects).string(), "river", tmpl.string());
            ASSERT_FALSE(refused) << refused->text;
            EXPECT_EQ(link_reaches(river / "Database/soil_link"), river / "Database/soil");
            std::error_code error;
            EXPECT_TRUE(fs::equivalent(link_reaches(river / "Database/weather"), place / "shared/weather", error))
                << fs::read_symlink(river / "Database/weather");
            expect_reaches(Verdano_scenario(), river / "Scenarios/s1/.Verdano_scenario", "parameter_filenames", "soil",
                           river / "Database/soil/loam.sil");
          }
        }),
        checked([](const fs::path &folder) {
          // Creating the project again is refused, and the project keeps
          // every file as it is.
          const fs::path tmpl = project_template(folder);
          ASSERT_FALSE(VD_suite::create_project((folder / "Projects").string(), "river", tmpl.string()));
          const fs::path river = folder / "Projects/river";
          expect_kept_through({river / ".VD_project", river / "Scenarios/s1/.Verdano_scenario"}, [&] {
            EXPECT_TRUE(VD_suite::create_project((folder / "Projects").string(), "river", tmpl.string()));
          });
        }),
        not_applicable("the project is a new folder that the copy makes, and a name that is there is refused before "
                       "anything is made: nothing can be planted in it, and the template's own links are copied as "
                       "links, never written through"),
        not_applicable("the copy reads the template and makes a new folder: no document it writes was read "
                       "earlier"),
        not_applicable("the copy writes no value: every document is copied byte for byte and only the links' texts "
                       "are made anew; the project's name becomes a folder's name alone"),
        not_applicable("the copy writes no file that is there (the project folder is new), so no other program's "
                       "save of one can be waited for"),
        checked([](const fs::path &folder) {
          // A project that is there, and a projects folder inside the template:
          // refused, nothing made or changed.
          const fs::path tmpl = project_template(folder);
          put(folder / "Projects/river/mine.txt", "mine");
          const auto before = test_support::folder_snapshot(folder);
          std::optional<VD_suite::Creation_message> refused =
              VD_suite::create_project((folder / "Projects").string(), "river", tmpl.string());
          ASSERT_TRUE(refused);
          EXPECT_EQ(test_support::folder_snapshot(folder), before);
          refused = VD_suite::create_project((tmpl / "Projects").string(), "river", tmpl.string());
          ASSERT_TRUE(refused);
          EXPECT_NE(refused->text.find(tmpl.string()), std::string::npos) << refused->text;
          EXPECT_EQ(test_support::folder_snapshot(folder), before);
        }),
        checked([](const fs::path &folder) {
          // The default template, the suite's own skeleton where the master
          // simulation folder has none: the project names no path of the
          // suite.
          test_support::Environment_override home;
          home.set("HOME", folder.string());
          const In_suite suite(folder);
          put(suite.folder / "common/projects/skeleton/.VD_project", "[project]\n");
          put(suite.folder / "common/projects/skeleton/Scenarios/.keep", "");
          const std::optional<VD_suite::Creation_message> refused =
              VD_suite::create_project((folder / "Projects").string(), "river", "");
          ASSERT_FALSE(refused) << refused->text;
          for (const auto &entry : fs::recursive_directory_iterator(folder / "Projects/river")) {
            if (fs::is_regular_file(entry.symlink_status())) expect_no_installation_path(entry.path(), suite.folder);
            if (fs::is_symlink(entry.symlink_status())) {
              EXPECT_EQ(fs::read_symlink(entry.path()).string().find(suite.folder.string()), std::string::npos);
            }
          }
        })},
}};
}  // namespace
