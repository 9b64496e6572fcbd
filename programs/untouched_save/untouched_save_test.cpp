// Open a document, do only what changes no value (switch every page, click
// each date and file button and cancel its dialog, Save as to a new name),
// save, and compare: every section, key and value is kept with its text,
// nothing the user did not set appears, and the document now open is the
// one saved last. One row per program and corpus file.

#include "programs/untouched_save/untouched_save.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Plexadane/bound_controls.h"
#include "VD_suite/forms/older_parameter_file_form.h"
#include "VD_suite/forms/parameter_file_form.h"
#include "Verdano/source/biomass_decomposition_parameters.h"
#include "Verdano/source/management_parameters.h"
#include "Verdano/source/rotation_parameters.h"
#include "Verdano/source/scenario.h"
#include "Verdano/source/soil_texture_hydraulics.h"
#include "Verdano/source/verdano_kestrane_parameters.h"
#include "orvex/application/vd_suite_directory.h"
#include "orvex/parameters/file_name_entries.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/file_controls.h"
#include "platform/os/testdata/configparser_values.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Ambrovel/forms/ambrovel_form.h"
#include "programs/Brunnick/forms/brunnick_form.h"
#include "programs/Cadrillon/forms/cadrillon_form.h"
#include "programs/Kestrane/forms/project_form.h"
#include "programs/Malquarrie/forms/organic_matter_editor_form.h"
#include "programs/Pomaretto/forms/management_generation_form.h"
#include "programs/Sorrivane/forms/report_format_form.h"
#include "programs/Tollimer/forms/calibrator_forms.h"
#include "programs/Zindrellow/engine/crop_production_function_simulation.h"
#include "programs/untouched_save/editor_documents.h"

namespace untouched_save {

namespace forms = platform::forms;

std::string read(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string with_crlf(const std::string &text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace untouched_save

namespace {

using namespace untouched_save;
namespace forms = platform::forms;

std::vector<Row> rows() {
  return {
      {"Ambrovel_own", opener<Ambrovel_document>(), "programs/Ambrovel/testdata/fixture.Verdano_scenario", false, true},
      {"Ambrovel_by_hand", opener<Ambrovel_document>(), "programs/untouched_save/testdata/by_hand.Verdano_scenario",
       false, false},
      {"Ambrovel_by_hand_crlf", opener<Ambrovel_document>(),
       "programs/untouched_save/testdata/by_hand.Verdano_scenario", true, false},
      {"Brunnick_own", opener<Brunnick_document>(), "programs/Brunnick/testdata/valley_loam.sil", false, true},
      {"Brunnick_by_hand", opener<Brunnick_document>(), "programs/untouched_save/testdata/by_hand.sil", false, false},
      {"Brunnick_by_hand_crlf", opener<Brunnick_document>(), "programs/untouched_save/testdata/by_hand.sil", true,
       false},
      {"Malquarrie_own", opener<Malquarrie_document>(), "programs/Malquarrie/testdata/dairy.VD_biomatter", false, true},
      {"Malquarrie_by_hand", opener<Malquarrie_document>(), "programs/untouched_save/testdata/by_hand.VD_biomatter",
       false, false},
      {"Malquarrie_by_hand_crlf", opener<Malquarrie_document>(),
       "programs/untouched_save/testdata/by_hand.VD_biomatter", true, false},
      {"Cadrillon_own", opener<Cadrillon_document>(), "programs/Cadrillon/testdata/fixture.rot", false, true},
      {"Cadrillon_by_hand", opener<Cadrillon_document>(), "programs/untouched_save/testdata/by_hand.rot", false, false},
      {"Cadrillon_by_hand_crlf", opener<Cadrillon_document>(), "programs/untouched_save/testdata/by_hand.rot", true,
       false},
      {"Tollimer_own", opener<Tollimer_document>(), "programs/Tollimer/engine/calibration/testdata/two_seasons.crp",
       false, true},
      {"Tollimer_by_hand", opener<Tollimer_document>(), "programs/untouched_save/testdata/by_hand.crp", false, false},
      {"Tollimer_by_hand_crlf", opener<Tollimer_document>(), "programs/untouched_save/testdata/by_hand.crp", true,
       false},
      {"Sorrivane_own", opener<Sorrivane_document>(), "programs/Sorrivane/testdata/fixture.FMT", false, true},
      {"Sorrivane_by_hand", opener<Sorrivane_document>(), "programs/untouched_save/testdata/by_hand.FMT", false, false},
      {"Sorrivane_by_hand_crlf", opener<Sorrivane_document>(), "programs/untouched_save/testdata/by_hand.FMT", true,
       false},
      {"Pomaretto_by_hand", opener<Pomaretto_document>(), "programs/untouched_save/testdata/by_hand.mgt", false, false},
      {"Pomaretto_by_hand_crlf", opener<Pomaretto_document>(), "programs/untouched_save/testdata/by_hand.mgt", true,
       false},
      {"Kestrane_own", opener<Kestrane_document>(), "programs/Kestrane/testdata/demo.vdp", false, true},
      {"Kestrane_by_hand", opener<Kestrane_document>(), "programs/untouched_save/testdata/by_hand.vdp", false, false},
      {"Kestrane_by_hand_crlf", opener<Kestrane_document>(), "programs/untouched_save/testdata/by_hand.vdp", true,
       false},
      {"Zindrellow_by_hand", opener<Zindrellow_document>(), "programs/untouched_save/testdata/by_hand.vdn", false,
       false},
      {"Zindrellow_by_hand_crlf", opener<Zindrellow_document>(), "programs/untouched_save/testdata/by_hand.vdn", true,
       false},
      // Files without dates or IDs: no key gains the clock's.
      {"Ambrovel_without_dates", opener<Ambrovel_document>(),
       "programs/untouched_save/testdata/without_dates.Verdano_scenario", false, false},
      {"Cadrillon_without_IDs", opener<Cadrillon_document>(), "programs/untouched_save/testdata/without_IDs.rot", false,
       false},
      {"Pomaretto_without_IDs", opener<Pomaretto_document>(), "programs/untouched_save/testdata/without_IDs.mgt", false,
       false},
  };
}

}  // namespace

namespace untouched_save {

namespace {
// Every control of the tree, the control itself first.
void walk(forms::Control &control, const std::function<void(forms::Control &)> &visit) {
  visit(control);
  if (auto *container = dynamic_cast<forms::Container_control *>(&control))
    for (forms::Control *child : container->children()) walk(*child, visit);
}

}  // namespace

void change_no_value(forms::Form &form) {
  std::vector<forms::Page_control *> page_controls;
  std::vector<Plexadane::TAutoDateButton *> date_buttons;
  std::vector<forms::File_name_edit *> file_edits;
  std::vector<Plexadane::TAutoFileEditBar *> file_bars;
  walk(form, [&](forms::Control &control) {
    if (auto *pages = dynamic_cast<forms::Page_control *>(&control)) page_controls.push_back(pages);
    if (auto *date = dynamic_cast<Plexadane::TAutoDateButton *>(&control)) date_buttons.push_back(date);
    if (auto *file = dynamic_cast<forms::File_name_edit *>(&control)) file_edits.push_back(file);
    if (auto *bar = dynamic_cast<Plexadane::TAutoFileEditBar *>(&control)) file_bars.push_back(bar);
  });
  for (forms::Page_control *pages : page_controls) {
    const int shown = pages->active_page_index();
    for (int page = 0; page < pages->page_count(); ++page) pages->set_active_page_index(page);
    pages->set_active_page_index(shown);
  }
  for (Plexadane::TAutoDateButton *date : date_buttons) {
    forms::Dialog_script script;
    script.expect_form(
        [](forms::Form &calendar) { dynamic_cast<Plexadane::TAutoCalendar_form &>(calendar).cancel_button.click(); });
    date->click();
    script.forget_unanswered();
  }
  for (forms::File_name_edit *file : file_edits) {
    forms::Dialog_script script;
    script.expect_open({});
    file->browse();
    script.forget_unanswered();
  }
  for (Plexadane::TAutoFileEditBar *bar : file_bars) {
    forms::Dialog_script script;
    script.expect_open({});
    bar->filename_button_clicked();
    script.forget_unanswered();
  }
}

namespace {
// Today's date as the files hold dates: year and day of year, and ISO.
std::vector<std::string> todays_date_texts() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char doy[32], iso[32];
  std::snprintf(doy, sizeof doy, "%04d%03d", local.tm_year + 1900, local.tm_yday + 1);
  std::strftime(iso, sizeof iso, "%Y-%m-%d", &local);
  return {doy, iso};
}

// A text that is a number and only that.
bool is_number(const std::string &text, double &value) {
  if (text.empty()) return false;
  std::size_t used = 0;
  try {
    value = std::stod(text, &used);
  } catch (...) {
    return false;
  }
  return used == text.size();
}

// The stamp of the program that last wrote the file: a save writes its own.
bool is_writer_stamp(const std::string &key) {
  return key == "version/program" || key == "version/major" || key == "version/release" || key == "version/minor";
}

// The value as the file gives it: the older syntax writes an entry's
// caption after a value that has no blank ("35.000 Carbon percent"), the
// newer its units; a number keeps its text, whatever annotation follows.
std::string value_without_annotation(const std::string &saved, const std::string &before) {
  if (before.find(' ') == std::string::npos) return saved.substr(0, saved.find(' '));
  double number = 0;
  const std::string first_word = before.substr(0, before.find(' '));
  if (is_number(first_word, number) && saved.substr(0, saved.find(' ')) == first_word) return before;
  return saved;
}

}  // namespace

void expect_kept(const std::map<std::string, std::string> &before, const std::map<std::string, std::string> &after,
                 bool no_new_keys, const std::string &what) {
  std::ostringstream faults;
  for (const auto &[key, value] : before) {
    if (is_writer_stamp(key)) continue;
    auto found = after.find(key);
    double was = 0, now = 0;
    if (found == after.end()) {
      faults << "lost " << key << "=" << value << "\n";
      continue;
    }
    const std::string saved = value_without_annotation(found->second, value);
    if (saved != value && is_number(value, was) && is_number(saved, now) && was == now)
      faults << "rewritten " << key << "=" << value << " as " << saved << "\n";
    else if (saved != value)
      faults << "changed " << key << "=" << value << " to " << found->second << "\n";
  }
  const std::vector<std::string> today = todays_date_texts();
  for (const auto &[key, value] : after) {
    if (before.contains(key) || is_writer_stamp(key)) continue;
    if (no_new_keys) faults << "appeared " << key << "=" << value << "\n";
    for (const std::string &date : today)
      if (value.find(date) != std::string::npos) faults << "today's date in " << key << "=" << value << "\n";
  }
  EXPECT_EQ(faults.str(), "") << what;
}

void PrintTo(const Row &row, std::ostream *out) { *out << row.name; }

void expect_kept_in(const std::map<std::string, std::string> &before, const fs::path &saved, bool no_new_keys,
                    const std::string &what) {
  expect_kept(before, test_support::read_with_configparser(saved.string()).values, no_new_keys, what);
  std::istringstream lines(read(saved));
  std::string line, section;
  std::set<std::string> keys;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '[') {
      section = line;
      continue;
    }
    const std::size_t equal = line.find('=');
    if (equal == std::string::npos || line.front() == ';' || line.front() == '#') continue;
    EXPECT_TRUE(keys.insert(section + line.substr(0, equal)).second)
        << what << ": " << section << " " << line.substr(0, equal) << " twice";
  }
}

void Untouched_save::SetUpTestSuite() { forms::ensure_application(); }

void Untouched_save::SetUp() {
  environment.set("XDG_DATA_HOME", (folder.path() / "data").string());
  // The calibrator writes its log into the working folder: the test's own.
  inside.emplace(folder.path());
}

std::string row_name(const ::testing::TestParamInfo<Row> &info) { return info.param.name; }

}  // namespace untouched_save

namespace {

using namespace untouched_save;

TEST_P(Untouched_save, KeepsEverySectionKeyAndValueAndSavesAsTheDocumentNowOpen) {
  const Row &row = GetParam();
  const fs::path source = fs::path(SUITE_SOURCE_DIR) / row.corpus;
  const fs::path document = folder.path() / "field" / source.filename();
  fs::create_directories(document.parent_path());
  if (row.write) {
    row.write(document);
    ASSERT_TRUE(fs::is_regular_file(document)) << "the corpus file was not written";
  } else {
    const std::string text = read(source);
    std::ofstream(document, std::ios::binary) << (row.crlf ? with_crlf(text) : text);
  }
  // A file the program wrote itself: the program's own save of the corpus
  // under another name (a save in place that changes nothing writes
  // nothing), put in its place.
  if (row.written_by_itself) {
    const fs::path own = folder.path() / "own" / source.filename();
    fs::create_directories(own.parent_path());
    {
      std::unique_ptr<Open_document> open = row.open(document, folder.path());
      if (open->has_save_as())
        ASSERT_TRUE(open->save_as(own));
      else
        ASSERT_TRUE(open->save());
    }
    if (fs::exists(own)) fs::rename(own, document);
  }
  const auto before = test_support::read_with_configparser(document.string());
  ASSERT_EQ(before.status, 0);
  ASSERT_FALSE(before.values.empty());

  const fs::path renamed = folder.path() / "elsewhere" / ("renamed" + source.extension().string());
  fs::create_directories(renamed.parent_path());
  {
    const std::string bytes = read(document);
    // An hour back: a rewrite within the clock's step would not show.
    const fs::file_time_type time = fs::last_write_time(document) - std::chrono::hours(1);
    fs::last_write_time(document, time);
    std::unique_ptr<Open_document> open = row.open(document, folder.path());
    open->touch_nothing();
    ASSERT_TRUE(open->save());
    expect_kept_in(before.values, document, row.written_by_itself, "saved in place");
    // A save that changes nothing writes nothing: the file's bytes and time.
    // (A tool's run over a file written by hand records what it ran with:
    // the database and location it wrote, so only its own file stays so.)
    const Open_document::Saved saved = open->how_saved();
    if (saved == Open_document::Saved::in_place ||
        (saved == Open_document::Saved::copied_back && row.written_by_itself)) {
      EXPECT_EQ(read(document), bytes) << "an untouched save rewrote the file";
    }
    if (saved == Open_document::Saved::in_place) {
      EXPECT_EQ(fs::last_write_time(document), time) << "an untouched save rewrote the file";
    }
    if (!open->has_save_as()) return;

    ASSERT_TRUE(open->save_as(renamed));
    expect_kept_in(before.values, renamed, row.written_by_itself, "saved as a new name");
    // The next save acts on the document now open, not on the first one.
    EXPECT_EQ(fs::path(open->file_name()), renamed);
    std::ofstream(document, std::ios::binary) << "[marker]\n";
    ASSERT_TRUE(open->save());
    EXPECT_EQ(read(document), "[marker]\n") << "the first document was written again";
    expect_kept_in(before.values, renamed, row.written_by_itself, "saved again under the new name");
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, Untouched_save, ::testing::ValuesIn(rows()), row_name);

namespace {
// The keys of the suite's documents that name files (the last part of the
// configparser key), and whether a value is a relative name of a file.
bool names_a_file_by_key(const std::string &key) {
  static const std::set<std::string> keys{"crop",
                                          "management",
                                          "soil",
                                          "report_format",
                                          "options",
                                          "weather_database",
                                          "active",
                                          "template_scenario",
                                          "rotation",
                                          "fixed_management",
                                          "cropping_system_model"};
  return keys.contains(key.substr(key.rfind('/') + 1));
}
bool relative_file_name(const std::string &value) {
  static const std::regex name(R"([A-Za-z0-9_.][^ :<>|]*\.[A-Za-z][A-Za-z0-9_]*)");
  return std::regex_match(value, name) && !value.starts_with('/') && !value.starts_with('$');
}
std::string slashed(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}
}  // namespace

// A file of another kind that holds an [inherit] section, opened in each
// editor of the host form: said to be none of the editor's kind (a missing
// inherited file named), and a save the user does not confirm leaves it byte
// for byte.
TEST_P(Untouched_save, AFileOfAnotherKindThatInheritsIsRefusedAndKeptByteForByte) {
  const Row &row = GetParam();
  if (row.write || row.written_by_itself || row.crlf) return;
  const fs::path source = fs::path(SUITE_SOURCE_DIR) / row.corpus;
  const struct {
    const char *name, *text, *said;
  } cases[] = {
      {"another kind's section", "[inherit]\n0=../base.x\n[not_this_kind]\nname=loam\n", "base.x"},
      {"only an inherited file that is missing", "[inherit]\n0=missing_base.x\n", "missing_base.x"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path document = folder.path() / "field" / ("other" + source.extension().string());
    fs::create_directories(document.parent_path());
    std::ofstream(document, std::ios::binary) << c.text;
    std::vector<std::string> said;
    forms::Scoped_dialog_hook hook([&](const forms::Dialog_request &request) {
      said.push_back(request.text);
      return forms::Dialog_answer{forms::Modal_result::no, {}};
    });
    std::unique_ptr<Open_document> open = row.open(document, folder.path());
    if (!open->has_save_as()) return;  // not an editor of the host form
    open->touch_nothing();
    EXPECT_FALSE(open->save());
    EXPECT_EQ(read(document), c.text);
    ASSERT_FALSE(said.empty());
    EXPECT_NE(said.front().find("is not a"), std::string::npos) << said.front();
    EXPECT_NE(said.front().find(c.said), std::string::npos) << said.front();
  }
}

// Save as into another folder: each relative file name the document holds
// reaches the same file from the new place (the same bytes), written with
// the separator it had.
TEST_P(Untouched_save, SaveAsIntoAnotherFolderKeepsTheFilesItsNamesReach) {
  const Row &row = GetParam();
  if (row.write || row.written_by_itself) return;
  const fs::path source = fs::path(SUITE_SOURCE_DIR) / row.corpus;
  const fs::path document = folder.path() / "field" / source.filename();
  fs::create_directories(document.parent_path());
  const std::string text = read(source);
  std::ofstream(document, std::ios::binary) << (row.crlf ? with_crlf(text) : text);
  std::map<std::string, std::string> names;  // key: the name written
  for (const auto &[key, value] : test_support::read_with_configparser(document.string()).values) {
    if (!names_a_file_by_key(key) || !relative_file_name(value)) continue;
    const fs::path file = document.parent_path() / slashed(value);
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << "reached by " << key << "\n";
    names[key] = value;
  }
  const fs::path renamed = folder.path() / "elsewhere/deeper" / ("renamed" + source.extension().string());
  fs::create_directories(renamed.parent_path());
  {
    std::unique_ptr<Open_document> open = row.open(document, folder.path());
    if (!open->has_save_as()) return;
    open->touch_nothing();
    ASSERT_TRUE(open->save_as(renamed));
  }
  // The separator the document's names share, or none.
  std::string written_names;
  for (const auto &[key, written] : names) written_names += written;
  const char shared = ORVEX::written_separator(written_names, 0);
  const auto after = test_support::read_with_configparser(renamed.string()).values;
  for (const auto &[key, written] : names) {
    SCOPED_TRACE(key + "=" + written);
    ASSERT_TRUE(after.contains(key));
    const std::string name = after.at(key);
    const fs::path reached =
        fs::path(slashed(name)).is_absolute() ? fs::path(slashed(name)) : renamed.parent_path() / slashed(name);
    EXPECT_TRUE(fs::is_regular_file(reached)) << name;
    if (fs::is_regular_file(reached)) {
      EXPECT_EQ(read(reached), "reached by " + key + "\n") << name;
    }
    // Never a mix: a name keeps its separator, one without takes the
    // document's.
    EXPECT_FALSE(name.find('/') != std::string::npos && name.find('\\') != std::string::npos) << name;
    const char separator = ORVEX::written_separator(written, shared);
    if (separator != 0) {
      EXPECT_EQ(name.find(separator == '/' ? '\\' : '/'), std::string::npos) << name;
    }
  }
}

namespace {
// The lines of a text, each with its line end.
std::vector<std::string> lines_with_ends(const std::string &text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    const std::size_t next = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(start, next - start));
    start = next;
  }
  return lines;
}

std::vector<Row> line_rows() {
  return {
      {"Cadrillon_by_hand_crlf", opener<Cadrillon_document>(), "programs/untouched_save/testdata/by_hand.rot", true,
       false},
      {"Sorrivane_by_hand_crlf", opener<Sorrivane_document>(), "programs/untouched_save/testdata/by_hand.FMT", true,
       false},
      {"Ambrovel_by_hand_crlf", opener<Ambrovel_document>(),
       "programs/untouched_save/testdata/by_hand.Verdano_scenario", true, false},
      {"Ambrovel_separators", opener<Ambrovel_document>(),
       "programs/untouched_save/testdata/separators.Verdano_scenario", false, false},
      {"Ambrovel_without_dates", opener<Ambrovel_document>(),
       "programs/untouched_save/testdata/without_dates.Verdano_scenario", false, false},
      // The example project template's files.
      {"Ambrovel_example_template", opener<Ambrovel_document>(), "examples/projects/example/scenario.Verdano_scenario",
       false, false},
      {"Cadrillon_example_template", opener<Cadrillon_document>(), "examples/projects/example/example.VD_rotation",
       false, false},
      {"Brunnick_example_template", opener<Brunnick_document>(), "examples/projects/example/example.VD_soil", false,
       false},
      {"Tollimer_example_template", opener<Tollimer_document>(), "examples/projects/example/example.VD_crop", false,
       false},
  };
}
}  // namespace

// A save that changes nothing gives every line back as it was written: its
// bytes, its line end, the separators of its file names, its comments.
class Lines_as_written : public Untouched_save {};

TEST_P(Lines_as_written, EveryLineOfTheFileComesBackByteForByte) {
  const Row &row = GetParam();
  const fs::path source = fs::path(SUITE_SOURCE_DIR) / row.corpus;
  const fs::path document = folder.path() / "field" / source.filename();
  fs::create_directories(document.parent_path());
  const std::string text = row.crlf ? with_crlf(read(source)) : read(source);
  std::ofstream(document, std::ios::binary) << text;
  {
    std::unique_ptr<Open_document> open = row.open(document, folder.path());
    open->touch_nothing();
    ASSERT_TRUE(open->save());
  }
  // Nothing changed, so nothing is written: every line, comments and blank
  // lines included, with its end.
  const std::vector<std::string> saved = lines_with_ends(read(document));
  const std::vector<std::string> written = lines_with_ends(text);
  for (std::size_t line = 0; line < std::max(saved.size(), written.size()); ++line)
    EXPECT_EQ(line < saved.size() ? saved[line] : "(none)", line < written.size() ? written[line] : "(none)")
        << "line " << line + 1;
}

INSTANTIATE_TEST_SUITE_P(Rows, Lines_as_written, ::testing::ValuesIn(line_rows()), row_name);

}  // namespace

namespace {
// "Create and calibrate a new crop": the new crop file is the chosen default
// crop with every section and key it holds, also those the calibrator does
// not declare.
TEST_F(Untouched_save, ANewCropFromADefaultCropKeepsEverythingTheDefaultHolds) {
  const fs::path defaults = folder.path() / "Default crops";
  fs::create_directories(defaults);
  const fs::path source = defaults / "potato.crp";
  {
    const std::string text = read(fs::path(SUITE_SOURCE_DIR) / "programs/untouched_save/testdata/by_hand.crp");
    std::ofstream(source, std::ios::binary) << text;
  }
  const auto before = test_support::read_with_configparser(source.string());
  ASSERT_EQ(before.status, 0);
  ORVEX::Smart_file_name target((folder.path() / "trial/new potato.crp").string());
  fs::create_directories(folder.path() / "trial");
  Tollimer::Tdefault_selector_form selector;
  selector.bind_to_target(&target, defaults.string());
  change_no_value(selector);
  selector.default_crop_filelistbox.set_item_index(0);
  selector.default_crop_selected();
  selector.OK_button_onclick();
  ASSERT_EQ(selector.modal_result(), forms::Modal_result::ok);
  expect_kept_in(before.values, target.text(), false, "the new crop");
}

}  // namespace

namespace {

// Deleting an observed season in the middle: the seasons after it move up
// one number, and the keys the calibrator does not declare move with their
// season; those of the deleted season go with it.
TEST_F(Untouched_save, DeletingASeasonKeepsTheUndeclaredKeysWithTheirSeasons) {
  std::string text = read(fs::path(SUITE_SOURCE_DIR) / "programs/untouched_save/testdata/by_hand.crp");
  // A third observed season, maturing in 2003.
  const std::string count = "phenology_observed:count=2";
  ASSERT_NE(text.find(count), std::string::npos);
  text.replace(text.find(count), count.size(), "phenology_observed:count=3");
  text += "\n[phenology_observed:2]\nfield_note=east plot\nplanting_date=2003120\nmaturity_date=2003250\n";
  const fs::path document = folder.path() / "seasons.crp";
  std::ofstream(document, std::ios::binary) << text;
  const auto before = test_support::read_with_configparser(document.string()).values;
  ASSERT_EQ(before.at("phenology_observed:1/field_note"), "south plot");
  {
    Tollimer::Tcrop_calibration_form form;
    form.open_calibration_file(document.string());
    ASSERT_EQ(form.parameters->phenology_observed.count(), 3u);
    // The second observed season's tab (after the typical season's), its
    // Delete, then another tab.
    form.phenology_pagecontrol->set_active_page_index(2);
    form.season_forms()[2]->delete_season_button.click();
    form.phenology_pagecontrol->choose_page(1);
    ASSERT_EQ(form.parameters->phenology_observed.count(), 2u);
    ASSERT_TRUE(form.store_calibration());
  }
  std::map<std::string, std::string> expected = before;
  for (auto it = expected.begin(); it != expected.end();)
    it = it->first.rfind("phenology_observed:", 0) == 0 ? expected.erase(it) : std::next(it);
  expected.erase("crop/phenology_observed");  // the count, "count=3" as the outside reader splits it
  expect_kept_in(expected, document, false, "after the deletion");
  const auto after = test_support::read_with_configparser(document.string()).values;
  EXPECT_EQ(after.at("phenology_observed:0/field_note"), "north plot, 1.50 m rows");
  EXPECT_EQ(after.at("phenology_observed:1/field_note"), "east plot");
  EXPECT_EQ(after.at("phenology_observed:1/planting_date").rfind("2003120", 0), 0u);
  EXPECT_FALSE(after.contains("phenology_observed:2/field_note"));
  for (const auto &[key, value] : after) EXPECT_NE(value, "south plot") << key;
}

// Deleting an observation row or clearing a production row: the keys the
// calibrator does not declare stay with their rows, whose numbers move up,
// and those of the row that goes go with it.
TEST_F(Untouched_save, DeletingAnObservationOrProductionRowKeepsTheUndeclaredKeysWithTheirRows) {
  struct Case {
    const char *family;
    std::function<void(Tollimer::Tcrop_calibration_form &)> delete_first_row;
    std::vector<std::pair<std::string, std::string>> kept;  // key, value after
    const char *gone;
  };
  const Case cases[] = {
      {"observation",
       [](Tollimer::Tcrop_calibration_form &form) {
         form.new_biomass_GAI_grid.set_current_cell(0, 1);
         form.delete_biomass_LAI_button_onclick();
       },
       {{"observation:0/plot", "B"},
        {"observation:1/plot", "C"},
        {"observation:2/plot", "D"},
        {"observation:0/date", "2001180"}},
       "A"},
      {"production",
       [](Tollimer::Tcrop_calibration_form &form) {
         for (int column = 0; column < 3; ++column) form.new_production_grid.set_cell(column, 1, "");
       },
       {{"production:0/plot", "B"}, {"production:0/year", "2002"}},
       "A"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.family);
    std::string text = read(fs::path(SUITE_SOURCE_DIR) / "programs/untouched_save/testdata/by_hand.crp");
    const std::string plots = "ABCD";
    for (std::size_t row = 0; row < 4; ++row) {
      const std::string section = "[" + std::string(c.family) + ":" + std::to_string(row) + "]\n";
      if (const std::size_t at = text.find(section); at != std::string::npos)
        text.insert(at + section.size(), std::string("plot=") + plots[row] + "\n");
    }
    const fs::path document = folder.path() / (std::string(c.family) + ".crp");
    std::ofstream(document, std::ios::binary) << text;
    {
      Tollimer::Tcrop_calibration_form form;
      form.open_calibration_file(document.string());
      c.delete_first_row(form);
      ASSERT_TRUE(form.store_calibration());
    }
    const auto after = test_support::read_with_configparser(document.string()).values;
    for (const auto &[key, value] : c.kept) {
      ASSERT_TRUE(after.contains(key)) << key;
      EXPECT_EQ(after.at(key).substr(0, value.size()), value) << key;
    }
    for (const auto &[key, value] : after) EXPECT_FALSE(key.ends_with("/plot") && value == c.gone) << key;
  }
}

}  // namespace

namespace {

// The rows of a rotation's sowings and of a management file's events,
// deleted or moved: the keys the programs do not declare stay with their
// rows, whose numbers change, and a deleted row's keys go with it.
TEST_F(Untouched_save, DeletingOrMovingASowingOrAnEventKeepsTheUndeclaredKeysWithTheirRows) {
  // Three rows, each with its own note: the row numbered n holds the n-th
  // date and plot of the case.
  const auto rows_text = [](const char *family, const char *date_key, const std::vector<std::string> &dates) {
    std::string text;
    const std::string plots = "ABC";
    for (std::size_t row = 0; row < dates.size(); ++row)
      text += "[" + std::string(family) + ":" + std::to_string(row + 1) + "]\nID=" + family + plots[row] +
              "\nevent_synchronization=actual_date\nevent_date=" + dates[row] + "\n" + date_key + "=" + dates[row] +
              "\nplot=" + plots[row] + "\n";
    return text;
  };
  const std::string rotation =
      "[rotation]\nend_year=2003\nyears=3\nsowing:count=3\n"
      "[version]\nmajor=4\nrelease=17\nminor=4\n" +
      rows_text("sowing", "date", {"2003100", "2001100", "2002100"});
  const std::string management =
      "[management]\ndescription=by hand\nirrigation:count=3\n"
      "[version]\nmajor=4\nrelease=17\nminor=4\n" +
      rows_text("irrigation", "start_date", {"2001150", "2001170", "2001190"});
  // The suite has no editor of management files' events (the model's own
  // editor is no part of it): the record is changed as such an editor
  // would, and saved through the suite's management class.
  const auto management_changed = [](const fs::path &file, const std::function<void(Common_event_list &)> &change) {
    Verdano::Management_parameters record;
    record.set_preserve_unexpected_entries(true);
    ORVEX::VV_File reader(file.string().c_str());
    ASSERT_TRUE(reader.get(record));
    ASSERT_EQ(record.irrigation_events.count(), 3u);
    change(record.irrigation_events);
    ORVEX::VV_File writer(file.string().c_str());
    ASSERT_TRUE(test_support::write_document(writer, record));
  };
  struct Case {
    const char *name;
    const std::string *text;
    const char *file;
    std::function<void(const fs::path &file, const fs::path &folder)> edit;
    std::vector<std::pair<std::string, std::string>> kept;  // key, value after
    const char *gone;                                       // the plot of a deleted row
  };
  const Case cases[] = {
      {"Cadrillon: the first sowing deleted",
       &rotation,
       "r.rot",
       [](const fs::path &file, const fs::path &folder) {
         Cadrillon_document document(file, folder);
         document.editor_form.listbox_rotation.set_selected(0, true);
         document.editor_form.button_delete.click();
         ASSERT_EQ(document.record.sowing_events.count(), 2u);
         ASSERT_TRUE(document.save());
       },
       {{"sowing:1/plot", "B"}, {"sowing:1/date", "2001100"}, {"sowing:2/plot", "C"}, {"sowing:2/date", "2002100"}},
       "A"},
      {"Cadrillon: the sowings sorted by date",
       &rotation,
       "r.rot",
       [](const fs::path &file, const fs::path &folder) {
         Cadrillon_document document(file, folder);
         document.editor_form.button_sort.click();
         ASSERT_TRUE(document.save());
       },
       {{"sowing:1/plot", "B"},
        {"sowing:1/date", "2001100"},
        {"sowing:2/plot", "C"},
        {"sowing:3/plot", "A"},
        {"sowing:3/date", "2003100"}},
       nullptr},
      {"management: the first irrigation deleted",
       &management,
       "m.VD_management",
       [&](const fs::path &file, const fs::path &) {
         management_changed(file, [](Common_event_list &events) { events.delete_at(0); });
       },
       {{"irrigation:1/plot", "B"}, {"irrigation:1/ID", "irrigationB"}, {"irrigation:2/plot", "C"}},
       "A"},
      {"management: the last irrigation moved to the front",
       &management,
       "m.VD_management",
       [&](const fs::path &file, const fs::path &) {
         management_changed(file, [](Common_event_list &events) { events.prepend(events.pop_last()); });
       },
       {{"irrigation:1/plot", "C"},
        {"irrigation:1/ID", "irrigationC"},
        {"irrigation:2/plot", "A"},
        {"irrigation:3/plot", "B"}},
       nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path document = folder.path() / c.file;
    std::ofstream(document, std::ios::binary) << *c.text;
    c.edit(document, folder.path());
    const auto after = test_support::read_with_configparser(document.string());
    ASSERT_EQ(after.status, 0) << read(document);
    for (const auto &[key, value] : c.kept) {
      ASSERT_TRUE(after.values.contains(key)) << key << "\n" << read(document);
      EXPECT_EQ(after.values.at(key).substr(0, value.size()), value) << key << "\n" << read(document);
    }
    for (const auto &[key, value] : after.values) {
      EXPECT_FALSE(c.gone && key.ends_with("/plot") && value == c.gone) << key;
    }
  }
}

}  // namespace
