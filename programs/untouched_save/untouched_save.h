#pragma once
// What the untouched-save rows share: a document open in its program, what
// the user does that changes no value, a table row, the comparison of a
// saved file with what it held, and the test fixture. The rows of each
// family of programs are instantiated in their own file.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/os/testdata/temporary_folder.h"

namespace untouched_save {

namespace fs = std::filesystem;

std::string read(const fs::path &path);

// The same text with every line ended by CR LF.
std::string with_crlf(const std::string &text);

// Brambolet's import of the bundled soil profiles: its first profile's soil
// file, moved to file.
void Brambolet_soil(const fs::path &file);

// What a user does that changes no value: every page of every page control
// shown (and the first one again), every date button's calendar and every
// file button's dialog opened and cancelled.
void change_no_value(platform::forms::Form &form);

// A document open in its program, and what the user does with it.
struct Open_document {
  virtual ~Open_document() = default;
  // Only what changes no value.
  virtual void touch_nothing() = 0;
  virtual bool save() = 0;
  // False where the program has no Save as.
  virtual bool has_save_as() const { return false; }
  virtual bool save_as(const fs::path &) { return false; }
  // The file the next save writes.
  virtual std::string file_name() = 0;
  // How the row's save reaches the document: the program's own save of it
  // (a save that changes nothing leaves its bytes and its time), a run
  // whose copy of it the test puts back in its place (its bytes), or a new
  // file the program makes from it (a variant, compared by its values).
  enum class Saved { in_place, copied_back, as_new_file };
  virtual Saved how_saved() const { return Saved::in_place; }
};

using Opener = std::function<std::unique_ptr<Open_document>(const fs::path &file, const fs::path &folder)>;
template <class Document>
Opener opener() {
  return [](const fs::path &file, const fs::path &folder) { return std::make_unique<Document>(file, folder); };
}

struct Row {
  const char *name;        // the row's name: program and corpus file
  Opener open;             //
  const char *corpus;      // below the source tree
  bool crlf;               // the corpus file's lines ended by CR LF
  bool written_by_itself;  // a file the program wrote: a save adds no key either
  // The corpus file written into the field folder by another program of
  // the suite, through its own writing code (corpus then only names the
  // file); none: the corpus file is copied.
  std::function<void(const fs::path &file)> write = nullptr;
};

void PrintTo(const Row &row, std::ostream *out);

// Every value of before is in after with its text; with no_new_keys, after
// holds no key before lacks; no value after names today's date unless before
// held it. Each difference is one line of the failure.
void expect_kept(const std::map<std::string, std::string> &before, const std::map<std::string, std::string> &after,
                 bool no_new_keys, const std::string &what);

// Every value of before is in the saved file (as expect_kept says), and the
// file holds no key twice in a section (the outside reader, lenient, would
// take the last one only).
void expect_kept_in(const std::map<std::string, std::string> &before, const fs::path &saved, bool no_new_keys,
                    const std::string &what);

// Each row: the corpus file copied into a field folder (the program's own
// save of it first, for a file the program wrote), opened, touched with
// nothing that changes a value, saved, saved as a new name, saved again.
class Untouched_save : public ::testing::TestWithParam<Row> {
protected:
  static void SetUpTestSuite();
  void SetUp() override;
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  std::optional<test_support::Working_folder> inside;  // gone before the folder
};

// The row's name as the test's name.
std::string row_name(const ::testing::TestParamInfo<Row> &info);

}  // namespace untouched_save
