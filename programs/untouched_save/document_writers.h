#pragma once
// One table over every writer of a parameter document or a response file,
// each run as a user runs it. A row is one writer (an editor's Save, a
// generation, a run's write-back); it fills every cell, each a check of one
// rule of the document door, or the reason the rule does not apply to that
// writer. The rows of each family of writers are in their own file
// (document_writers_*_test.cpp) and register themselves here.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/os/testdata/temporary_folder.h"

namespace document_writers {

namespace fs = std::filesystem;

// A cell: the check, run in a fresh folder of its own (the working folder
// while it runs), or why the rule does not apply to the row's writer.
struct Cell {
  std::function<void(const fs::path &folder)> check;
  std::string not_applicable;
};
inline Cell checked(std::function<void(const fs::path &folder)> check) { return {std::move(check), {}}; }
inline Cell not_applicable(std::string why) { return {nullptr, std::move(why)}; }

// The cells, in the order of the table's columns.
enum Column : int {
  own_lines_kept,        // comment lines, lines without "=", CR LF and the later of two keys kept on a changed save
  other_folder,          // written into another folder, a subfolder and a parent: every relative name opens the same
                         // bytes, the document's own folder goes along and nothing else does
  unchanged_kept,        // a save or rerun that changes nothing keeps bytes, time and inode
  planted_not_followed,  // a link, a hard link and a FIFO planted at the working name: nothing outside the document
                         // written, the save done
  changed_asked,         // the file changed by another program or window since it was read: asked, never replaced
                         // silently
  values_read_back,      // values with "#", ";", "=", a leading blank and a non-ASCII letter read back, or are
                         // refused before anything is written
  held_in_use,           // the file held by another program: "File in use" at once
  target_taken,          // a target named like an input or an existing file: refused, or asked with its name
  no_installation_path,  // an untouched or first save writes no installation path, and placeholders stay as written
  column_count
};

struct Writer_row {
  // Every cell must be given: a row cannot leave one out.
  Writer_row(std::string program, std::string writer, Cell a, Cell b, Cell c, Cell d, Cell e, Cell f, Cell g, Cell h,
             Cell i)
      : program(std::move(program)), writer(std::move(writer)), cells{std::move(a), std::move(b), std::move(c),
                                                                      std::move(d), std::move(e), std::move(f),
                                                                      std::move(g), std::move(h), std::move(i)} {}
  std::string program;  // the program's folder name under programs/ (or the suite's shared writer's name)
  std::string writer;   // what the user does: "Save", "Save as", "Reset", "generation"
  Cell cells[column_count];
};

// The rows registered so far, in registration order.
std::deque<Writer_row> &rows();
// Registers rows at start-up, each cell that applies as a test of its own
// (Document_writers/<Program><Writer>.<Column>), as a file of rows says:
// `const document_writers::Registration registered{{Writer_row{...}, ...}};`
struct Registration {
  explicit Registration(std::vector<Writer_row> more);
};

// The column's name, for the test's name.
const char *column_name(int column);

}  // namespace document_writers
