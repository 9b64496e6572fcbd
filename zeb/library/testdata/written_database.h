#pragma once
// Test helper: a test's, a fixture's or a benchmark's write of a database,
// through the door as every writer's. The test opens its database class on
// access(), writes and finishes it; commit() (or the helper's end) puts the
// file in place. Declared before the database object, the helper ends after
// it:
//   zeb_test::Written_database writing(path);
//   ZEB::Database_file_indexed file(writing.access(), false);
// A write that cannot begin or be put in place throws (a test fails with the
// cause); at the helper's end, the cause is written and the program stops.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/os/run_inputs.h"
#include "zeb/library/database_access.h"
#include "zeb/library/database_update.h"

namespace zeb_test {

class Written_database {
public:
  // What the file opened holds: the database in place (none where nothing
  // is there), or nothing, whatever is there.
  enum class Start { as_in_place, empty };

  // Begins the update; throws (failing the test) when it cannot begin.
  explicit Written_database(const std::filesystem::path &path, Start start = Start::as_in_place) {
    std::string cause;
    update = ZEB::Database_update::begin(path.string(), ZEB::Station_written::none("a test fixture"),
                                         platform::os::Run_inputs::none("a test fixture"), cause,
                                         {.start_empty = start == Start::empty});
    if (!update) throw std::runtime_error("cannot write the test database " + path.string() + ": " + cause);
  }
  ~Written_database() {
    try {
      commit();
    } catch (const std::exception &failure) {
      std::cerr << failure.what() << std::endl;
      std::abort();
    }
  }
  Written_database(const Written_database &) = delete;
  Written_database &operator=(const Written_database &) = delete;

  // The file the database class is opened on for writing.
  ZEB::Write_access access() const { return update->access(); }
  // Puts the file written in place, once: the database object must be
  // finished first. Throws when it cannot be.
  void commit() {
    if (committed) return;
    committed = true;
    std::string cause;
    if (!update->put_in_place(cause)) throw std::runtime_error("the test database cannot be put in place: " + cause);
  }

private:
  std::optional<ZEB::Database_update> update;
  bool committed = false;
};

}  // namespace zeb_test
