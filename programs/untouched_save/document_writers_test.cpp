// The table over every writer of a parameter document or a response file:
// every cell of every row run, or its reason given; and a row for every
// program that saves documents through the door.

#include "programs/untouched_save/document_writers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/string/ascii.h"
#include "platform/forms/application.h"

namespace document_writers {

namespace {

// A name of letters and digits only, as a test's name must be.
std::string identifier(const std::string &text) {
  std::string name;
  bool upper = true;
  for (const char c : text) {
    if (ORVEX::ascii::is_alnum(c)) {
      name += upper ? ORVEX::ascii::to_upper(c) : c;
      upper = false;
    } else {
      upper = true;
    }
  }
  return name;
}

class Document_writer_cell : public ::testing::Test {
public:
  Document_writer_cell(const Writer_row &row, int column) : row(row), column(column) {}
  void TestBody() override {
    const Cell &cell = row.cells[column];
    ASSERT_TRUE(cell.check) << row.program << " " << row.writer << ": " << column_name(column);
    platform::forms::ensure_application();
    test_support::Temporary_folder folder;
    test_support::Environment_override environment;
    environment.set("XDG_DATA_HOME", (folder.path() / "data").string());
    environment.set("XDG_CONFIG_HOME", (folder.path() / "config").string());
    const test_support::Working_folder inside(folder.path());
    cell.check(folder.path());
  }

private:
  const Writer_row &row;
  int column;
};

}  // namespace

std::deque<Writer_row> &rows() {
  static std::deque<Writer_row> registered;
  return registered;
}

// The rows stay where they are (a deque does not move its elements when it
// grows): each test refers to its own.
Registration::Registration(std::vector<Writer_row> more) {
  for (Writer_row &added : more) {
    const Writer_row &row = rows().emplace_back(std::move(added));
    const std::string suite = "Document_writers/" + identifier(row.program) + identifier(row.writer);
    for (int column = 0; column < column_count; ++column) {
      if (!row.cells[column].check) continue;
      ::testing::RegisterTest(suite.c_str(), column_name(column), nullptr, nullptr, __FILE__, __LINE__,
                              [&row, column]() -> ::testing::Test * { return new Document_writer_cell(row, column); });
    }
  }
}

const char *column_name(int column) {
  static const char *const names[column_count] = {"OwnLinesKept",       "OtherFolder",  "UnchangedKept",
                                                  "PlantedNotFollowed", "ChangedAsked", "ValuesReadBack",
                                                  "HeldSaysInUse",      "TargetTaken",  "NoInstallationPath"};
  return column >= 0 && column < column_count ? names[column] : "?";
}

}  // namespace document_writers

namespace {

using namespace document_writers;

TEST(Document_writers_table, EveryCellIsCheckedOrSaysWhyItDoesNotApply) {
  ASSERT_FALSE(rows().empty());
  std::set<std::string> names;
  for (const Writer_row &row : rows())
    EXPECT_TRUE(names.insert(row.program + "\n" + row.writer).second)
        << "two rows " << row.program << " " << row.writer;
  for (const Writer_row &row : rows())
    for (int column = 0; column < column_count; ++column) {
      const Cell &cell = row.cells[column];
      EXPECT_TRUE(cell.check || cell.not_applicable.size() >= 12)
          << row.program << " " << row.writer << ": " << column_name(column) << " neither checked nor said why not";
      EXPECT_FALSE(cell.check && !cell.not_applicable.empty()) << row.program << " " << row.writer;
    }
}

// The source files below the folder (its tests, fuzz harnesses, benchmarks
// and test data left out) that save through the door, by their names in
// the source tree.
std::set<std::string> door_callers_below(const fs::path &folder) {
  const std::regex door(R"(\bDocument_save\b)");
  std::set<std::string> callers;
  for (auto entry = fs::recursive_directory_iterator(folder); entry != fs::recursive_directory_iterator(); ++entry) {
    const std::string name = entry->path().filename().string();
    if (entry->is_directory() && (name == "testdata" || name.starts_with("."))) {
      entry.disable_recursion_pending();
      continue;
    }
    if (!entry->is_regular_file() || !(name.ends_with(".cpp") || name.ends_with(".h")) || name.ends_with("_test.cpp") ||
        name.ends_with("_fuzz.cpp") || name.ends_with("_benchmark.cpp") || name.ends_with("_test_support.h"))
      continue;
    std::ifstream in(entry->path(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    if (std::regex_search(text, door))
      callers.insert(fs::relative(entry->path(), fs::path(SUITE_SOURCE_DIR)).generic_string());
  }
  return callers;
}

// The programs of the table's rows.
std::set<std::string> programs_with_rows() {
  std::set<std::string> programs;
  for (const Writer_row &row : rows()) programs.insert(row.program);
  return programs;
}

// Every program whose own code saves through the document door has a row.
TEST(Document_writers_table, EveryProgramThatSavesThroughTheDoorHasARow) {
  const std::set<std::string> with_rows = programs_with_rows();
  std::set<std::string> saving;
  for (const std::string &caller : door_callers_below(fs::path(SUITE_SOURCE_DIR) / "programs")) {
    const std::string program = fs::path(caller).lexically_relative("programs").begin()->string();
    if (program != "untouched_save") saving.insert(program);
  }
  for (const std::string &program : saving)
    EXPECT_TRUE(with_rows.contains(program)) << program << " saves documents through the door and has no row";
}

// The suite's code outside programs/ that saves through the door, and the
// programs whose rows run it as its users do.
const std::map<std::string, std::vector<std::string>> shared_writers{
    {"VD_suite/forms/parameter_file_form.cpp",
     {"Ambrovel", "Brunnick", "Cadrillon", "Malquarrie", "Kestrane", "Sorrivane"}},
    {"VD_suite/convert_wizard/convert_wizard.cpp", {"Vollicrane", "Hestramont"}},
    {"VD_suite/interpolation/zeb_database_interpolate_data_record.cpp", {"Tarvessin"}},
    {"VD_suite/interpolation/zeb_database_interpolate_data_record.h", {"Tarvessin"}},
    {"Verdano/source/management_parameters_4_9.cpp", {"Pomaretto"}},
    {"Verdano/source/management_parameters_4_9.h", {"Pomaretto"}},
    {"convert/convert_response_file.cpp",
     {"Perrindal", "Gravossin", "Mossvarrow", "Hobrenna", "Querrasol", "Ilvandra", "Dremmick", "Galvorran",
      "Hevrillon"}},
    {"convert/legacy/legacy_convertor.cpp", {"Falvenor"}},
    {"orvex/command/arguments.cpp", {"prompted options file"}},
    {"VD_suite/explorer/explorer_engine_abstract.cpp", {"explorer"}},
    {"Verdano/source/soil_database.cpp", {"soil database"}},
    {"convert/convertor.cpp", {"convertors"}},
    {"orvex/application/user_settings.cpp", {"explorer", "convertors"}},
    {"orvex/application/user_settings.h", {"explorer", "convertors"}},
    {"orvex/application/simulation_paths.cpp", {"suite paths file"}},
    {"examples/journey/journey_driver.cpp", {"journey"}},
};

// Writers outside programs/ whose rows are still to be written: each is
// named by the test's skip, so that it stays in sight until its row is there.
const std::map<std::string, std::string> writers_awaiting_rows{};

// Every file of the suite's other source folders (the door itself left out)
// that saves through the door is run by a row.
TEST(Document_writers_table, EverySharedWriterThroughTheDoorHasARow) {
  const std::set<std::string> with_rows = programs_with_rows();
  const std::set<std::string> not_sources{"programs", "build", "cmake", "scripts"};
  const std::set<std::string> door{"orvex/parameters/document_save.h", "orvex/parameters/document_save.cpp",
                                   "orvex/parameters/vv_file.h",       "orvex/parameters/vv_file.cpp",
                                   "orvex/parameters/response_file.h", "orvex/parameters/response_file.cpp"};
  std::set<std::string> callers;
  for (const fs::directory_entry &folder : fs::directory_iterator(fs::path(SUITE_SOURCE_DIR))) {
    const std::string name = folder.path().filename().string();
    if (!folder.is_directory() || name.starts_with(".") || not_sources.contains(name)) continue;
    for (const std::string &caller : door_callers_below(folder.path()))
      if (!door.contains(caller)) callers.insert(caller);
  }
  std::string awaiting;
  for (const std::string &caller : callers) {
    if (writers_awaiting_rows.contains(caller)) {
      awaiting += "\n" + caller + ": " + writers_awaiting_rows.at(caller);
      continue;
    }
    const auto writer = shared_writers.find(caller);
    if (writer == shared_writers.end()) {
      ADD_FAILURE() << caller << " saves documents through the door and no row runs it";
      continue;
    }
    for (const std::string &program : writer->second)
      EXPECT_TRUE(with_rows.contains(program)) << caller << " is run by the rows of " << program << ", which has none";
  }
  for (const auto &[caller, programs] : shared_writers)
    EXPECT_TRUE(callers.contains(caller)) << caller << " saves through the door no more: take it off the list";
  for (const auto &[caller, what] : writers_awaiting_rows)
    EXPECT_TRUE(callers.contains(caller)) << caller << " saves through the door no more: take it off the list";
  if (!awaiting.empty()) GTEST_SKIP() << "writers through the door that have no row yet:" << awaiting;
}

}  // namespace
