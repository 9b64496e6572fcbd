#pragma once
// What the rows of the table over the document writers check alike, in any
// family of writers: files laid out for a case, a rerun that must leave files
// as they are, and things planted at a document's working names.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/update_lock.h"
#include "programs/untouched_save/untouched_save.h"

namespace document_writers {

namespace fs = std::filesystem;

// Writes the text into the file, its folders made; the file.
inline fs::path put(const fs::path &file, const std::string &text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  return file;
}

// The regular files below the folder.
inline std::vector<fs::path> files_below(const fs::path &folder) {
  std::vector<fs::path> files;
  for (const fs::directory_entry &entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path());
  return files;
}

// A file's time set far back, so that a write now shows in it.
inline void age(const fs::path &file) {
  fs::last_write_time(file, fs::last_write_time(file) - std::chrono::hours(24 * 400));
}

// Each file keeps its bytes, its time and its inode through `again`. Its
// time is first set far back (so that a write shows even where file times
// are coarse), unless a window holds the file as it read it: a time set
// after would be another program's change.
inline void expect_kept_through(const std::vector<fs::path> &files, const std::function<void()> &again,
                                bool age_first = true) {
  ASSERT_FALSE(files.empty()) << "nothing was written";
  struct Before {
    std::string bytes;
    std::optional<platform::os::File_state> state;
  };
  std::vector<Before> before;
  for (const fs::path &file : files) {
    EXPECT_TRUE(fs::is_regular_file(file)) << file;
    if (age_first) age(file);
    before.push_back({untouched_save::read(file), platform::os::file_state(file.string())});
  }
  again();
  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(untouched_save::read(files[i]), before[i].bytes) << files[i] << " was rewritten with other bytes";
    EXPECT_EQ(platform::os::file_state(files[i].string()), before[i].state)
        << files[i] << " was written again (its time or inode changed)";
  }
}

// For a link, a hard link and a FIFO in turn, each planted at the old fixed
// working name "<document>.saving" and at a name of the door's working files
// ".<document>.savingAAAAAA": `prepare` makes a fresh case in a folder of its
// own (the document to be written), `write` writes it and checks it is
// written. Nothing planted is written through: the file the links name keeps
// its bytes, and the document is a file of its own.
inline void expect_nothing_planted_followed(const fs::path &folder,
                                            const std::function<fs::path(const fs::path &place)> &prepare,
                                            const std::function<void(const fs::path &document)> &write) {
  enum class Planted { symbolic_link, hard_link, fifo };
  const std::pair<Planted, const char *> kinds[] = {
      {Planted::symbolic_link, "link"}, {Planted::hard_link, "hard_link"}, {Planted::fifo, "fifo"}};
  for (const auto &[kind, what] : kinds) {
    SCOPED_TRACE(what);
    const fs::path place = folder / ("planted_" + std::string(what));
    fs::create_directories(place);
    const fs::path victim = put(folder / ("victim_" + std::string(what) + ".txt"), "MY FILE\n");
    const fs::path document = prepare(place);
    for (const fs::path &name : {fs::path(document.string() + ".saving"),
                                 document.parent_path() / ("." + document.filename().string() + ".savingAAAAAA")}) {
      fs::create_directories(name.parent_path());
      if (kind == Planted::symbolic_link)
        fs::create_symlink(victim, name);
      else if (kind == Planted::hard_link)
        fs::create_hard_link(victim, name);
      else
        ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0) << name;
    }
    write(document);
    EXPECT_EQ(untouched_save::read(victim), "MY FILE\n")
        << "written through the " << what << " planted beside " << document;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(document))) << document << " is no file of its own";
    std::error_code error;
    EXPECT_FALSE(fs::equivalent(document, victim, error)) << document << " is the planted file";
  }
}

}  // namespace document_writers
