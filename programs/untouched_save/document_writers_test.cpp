// The table over every writer of a parameter document or a response file:
// every cell of every row run, or its reason given; and a row for every
// program that saves documents through the door.

#include "programs/untouched_save/document_writers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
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

// Every program whose own code saves through the document door has a row.
TEST(Document_writers_table, EveryProgramThatSavesThroughTheDoorHasARow) {
  std::set<std::string> with_rows;
  for (const Writer_row &row : rows()) with_rows.insert(row.program);
  const fs::path programs = fs::path(SUITE_SOURCE_DIR) / "programs";
  std::set<std::string> saving;
  const std::regex door(R"(\bDocument_save\b)");
  for (const fs::directory_entry &entry : fs::recursive_directory_iterator(programs)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || !(name.ends_with(".cpp") || name.ends_with(".h")) || name.ends_with("_test.cpp") ||
        name.ends_with("_fuzz.cpp") || name.ends_with("_benchmark.cpp") ||
        entry.path().string().find("/testdata/") != std::string::npos)
      continue;
    const std::string program = fs::relative(entry.path(), programs).begin()->string();
    if (program == "untouched_save") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    if (std::regex_search(text, door)) saving.insert(program);
  }
  for (const std::string &program : saving)
    EXPECT_TRUE(with_rows.contains(program)) << program << " saves documents through the door and has no row";
}

}  // namespace
