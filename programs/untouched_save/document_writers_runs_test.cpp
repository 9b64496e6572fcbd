// The rows of the writers that a run, a wizard or a window's own writer
// drives: Tarvessin's Save and Save as of its response file, the wizards'
// convert.rsp, each convertor's write-back of its response file, the options
// file a prompted run offers to keep, and a window's --screenshot. The
// convertors, the collator and the editor are the built programs, run as
// users run them.

#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "VD_suite/forms/parameter_file_form.h"
#include "VD_suite/interpolation/zeb_database_interpolate_data_record.h"
#include "convert/convert_response_data_record.h"
#include "convert/convert_response_file.h"
#include "convert/nimbrel_settings.h"
#include "platform/forms/dialog_script.h"
#include "platform/os/testdata/folder_snapshot.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "platform/os/testdata/wait_until.h"
#include "programs/Hestramont/engine/export_wizard.h"
#include "programs/Tarvessin/forms/tarvessin_form.h"
#include "programs/Vollicrane/engine/import_wizard.h"
#include "programs/untouched_save/document_writers.h"
#include "programs/untouched_save/untouched_save.h"
#include "programs/untouched_save/writer_checks_test_support.h"

extern char **environ;

namespace {

namespace fs = std::filesystem;
namespace forms = platform::forms;
using namespace document_writers;
using Kind = forms::Dialog_request::Kind;
using Comments = ZEB::Convert_response_file::Comments;
using untouched_save::read;
using untouched_save::with_crlf;

bool holds(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// The text with its first `from` (after `after`) replaced by `to`.
std::string replaced(std::string text, const std::string &from, const std::string &to, std::size_t after = 0) {
  const std::size_t at = text.find(from, after);
  EXPECT_NE(at, std::string::npos) << from << " in " << text;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// ---- What the cells share

// A file as it stands: its bytes, its time of writing and its inode.
struct File_facts {
  std::string bytes;
  fs::file_time_type time;
  ino_t inode = 0;
};

File_facts facts_of(const fs::path &file) {
  std::error_code error;
  File_facts facts{read(file), fs::last_write_time(file, error), 0};
  struct stat entry {};
  if (::stat(file.c_str(), &entry) == 0) facts.inode = entry.st_ino;
  return facts;
}

// Dated two days back: written again, even with the same bytes, the file
// has another time.
File_facts dated_back(const fs::path &file) {
  fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(48));
  return facts_of(file);
}

void expect_kept(const fs::path &file, const File_facts &before) {
  const File_facts after = facts_of(file);
  EXPECT_EQ(after.bytes, before.bytes) << file;
  EXPECT_TRUE(after.time == before.time) << file << " was written again";
  EXPECT_EQ(after.inode, before.inode) << file << " was replaced";
}

// Values as users type them that a reader may take otherwise: "#" inside a
// value and at its start, ";" at its start, "=", a leading blank and a
// non-ASCII letter.
const std::vector<std::string> typed_values{"site #2", "#first", ";first", "a=b", " leading blank", "Z\xc3\xbcrich"};

// What is planted at a working name of a file: a link, a hard link or a
// FIFO, at the old fixed name "<file>.saving" and at a name of the kind a
// working file is made under, ".<file>.saving" and six characters.
enum class Planted_kind { link, hard_link, fifo };
struct Plant {
  const char *what;
  Planted_kind kind;
  bool hidden;
};
constexpr Plant plants[] = {
    {"a link at <file>.saving", Planted_kind::link, false},
    {"a hard link at <file>.saving", Planted_kind::hard_link, false},
    {"a FIFO at <file>.saving", Planted_kind::fifo, false},
    {"a link at .<file>.savingAAAAAA", Planted_kind::link, true},
    {"a hard link at .<file>.savingAAAAAA", Planted_kind::hard_link, true},
    {"a FIFO at .<file>.savingAAAAAA", Planted_kind::fifo, true},
};

constexpr const char *victim_bytes = "MY FILE\n";

// A plant beside a target: a link or hard link reaching a file of the
// user's (the victim), or a FIFO held open for reading, so that a writer
// that opens it never waits and what it wrote there is seen.
class Planted {
public:
  Planted(const Plant &plant, const fs::path &target, const fs::path &victim)
      : target(target),
        victim(victim),
        at(target.parent_path() / (plant.hidden ? "." + target.filename().string() + ".savingAAAAAA"
                                                : target.filename().string() + ".saving")) {
    put(victim, victim_bytes);
    fs::create_directories(at.parent_path());
    switch (plant.kind) {
      case Planted_kind::link:
        fs::create_symlink(victim, at);
        break;
      case Planted_kind::hard_link:
        fs::create_hard_link(victim, at);
        break;
      case Planted_kind::fifo:
        EXPECT_EQ(::mkfifo(at.c_str(), 0600), 0) << at;
        reader = ::open(at.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        break;
    }
  }
  ~Planted() {
    if (reader >= 0) ::close(reader);
  }
  Planted(const Planted &) = delete;
  Planted &operator=(const Planted &) = delete;

  // Nothing went through the plant, and the target is a file of its own.
  void expect_nothing_written_through() const {
    EXPECT_EQ(read(victim), victim_bytes) << "written through " << at;
    if (reader >= 0) {
      char byte = 0;
      EXPECT_LE(::read(reader, &byte, 1), 0) << "written into the FIFO " << at;
    }
    std::error_code error;
    EXPECT_EQ(fs::symlink_status(target, error).type(), fs::file_type::regular) << target;
    EXPECT_FALSE(fs::equivalent(target, victim, error)) << target << " is " << victim;
  }

private:
  fs::path target, victim, at;
  int reader = -1;
};

// What a cell does while the program holds the document as read and the
// user's change, before it saves: plants something at a working name,
// changes the file behind the program's back, holds it. It is given the file
// the save writes.
using Meanwhile = std::function<void(const fs::path &target)>;
// A row's changed save in the folder: the document made and read, one value
// changed, `meanwhile`, the save, and the save checked done.
using Changed_save = std::function<void(const fs::path &folder, const Meanwhile &meanwhile)>;

// Every plant, each in a folder of its own: nothing outside the document is
// written through it, and the save is done (and does not hang).
Cell planted_not_followed(Changed_save save) {
  return checked([save](const fs::path &folder) {
    int number = 0;
    for (const Plant &plant : plants) {
      SCOPED_TRACE(plant.what);
      const fs::path place = folder / ("plant" + std::to_string(++number));
      std::optional<Planted> planted;
      save(place, [&](const fs::path &target) { planted.emplace(plant, target, place / "victim.txt"); });
      ASSERT_TRUE(planted) << "the save reached no file";
      planted->expect_nothing_written_through();
    }
  });
}

// Another program's hold of a file: an exclusive advisory lock on it, as a
// writer takes the lock of a file that exists.
class Held {
public:
  explicit Held(const fs::path &file) : fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC)) {
    EXPECT_GE(fd.load(), 0) << file;
    EXPECT_EQ(::flock(fd.load(), LOCK_EX), 0) << file;
  }
  ~Held() { release(); }
  Held(const Held &) = delete;
  Held &operator=(const Held &) = delete;
  void release() {
    const int was = fd.exchange(-1);
    if (was >= 0) ::close(was);
  }

private:
  std::atomic<int> fd;
};

// Lets a hold go from another thread after a moment, unless stopped first:
// a window that waited for the hold, instead of saying it at once, goes on
// then, and let_go_first() tells.
class Let_go_later {
public:
  explicit Let_go_later(Held &held)
      : thread([this, &held] {
          std::unique_lock<std::mutex> lock(mutex);
          if (!condition.wait_for(lock, std::chrono::seconds(3), [this] { return stopped; })) {
            held.release();
            let_go = true;
          }
        }) {}
  ~Let_go_later() { stop(); }
  void stop() {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      stopped = true;
    }
    condition.notify_all();
    if (thread.joinable()) thread.join();
  }
  bool let_go_first() const { return let_go; }

private:
  std::mutex mutex;
  std::condition_variable condition;
  bool stopped = false;
  std::atomic<bool> let_go{false};
  std::thread thread;  // last: it starts once the others are made
};

// A built program started as a user starts it in a folder: at a console with
// no input, or at a terminal with the answers typed ahead. Its messages are
// read as they come.
class Started_program {
public:
  Started_program(const std::vector<std::string> &argv, const fs::path &folder, bool at_terminal = false,
                  const std::string &typed = {}) {
    std::vector<char *> words;
    for (const std::string &word : argv) words.push_back(const_cast<char *>(word.c_str()));
    words.push_back(nullptr);
    if (at_terminal) {
      termios raw{};
      ::cfmakeraw(&raw);
      pid = ::forkpty(&fd, nullptr, &raw, nullptr);
      if (pid == 0) {
        if (::chdir(folder.c_str()) == 0) ::execve(words[0], words.data(), environ);
        ::_exit(127);
      }
      if (pid > 0 && !typed.empty()) {
        EXPECT_EQ(::write(fd, typed.data(), typed.size()), ssize_t(typed.size()));
      }
    } else {
      int ends[2];
      EXPECT_EQ(::pipe(ends), 0);
      posix_spawn_file_actions_t actions;
      ::posix_spawn_file_actions_init(&actions);
      ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
      ::posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
      ::posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
      ::posix_spawn_file_actions_addclose(&actions, ends[0]);
      ::posix_spawn_file_actions_addclose(&actions, ends[1]);
      ::posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
      if (::posix_spawn(&pid, words[0], &actions, nullptr, words.data(), environ) != 0) pid = -1;
      ::posix_spawn_file_actions_destroy(&actions);
      ::close(ends[1]);
      fd = ends[0];
    }
    EXPECT_GT(pid, 0) << argv.front();
    reader = std::thread([this] {
      char buffer[4096];
      for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        const std::lock_guard<std::mutex> lock(mutex);
        said.append(buffer, std::size_t(n));
      }
      ended = true;
    });
  }
  ~Started_program() { finish(); }
  Started_program(const Started_program &) = delete;
  Started_program &operator=(const Started_program &) = delete;

  // Whether its messages hold the text, waiting for it while it runs.
  bool says(const std::string &text) {
    test_support::wait_until([&] { return ended || holds(output(), text); });
    return holds(output(), text);
  }
  // Its exit status, once it ended.
  int finish() {
    if (reader.joinable()) reader.join();
    if (fd >= 0) ::close(fd);
    fd = -1;
    if (pid > 0) {
      int status = 0;
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
      exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      pid = -1;
    }
    return exit_status;
  }
  std::string output() const {
    const std::lock_guard<std::mutex> lock(mutex);
    return said;
  }

private:
  pid_t pid = -1;
  int fd = -1;
  int exit_status = -1;
  mutable std::mutex mutex;
  std::string said;
  std::atomic<bool> ended{false};
  std::thread reader;
};

// ---- Tarvessin: the window's Save and Save as of a response file

// A response file as a user keeps it: comments, a line without "=", a key
// given twice (the later line counts), a section of the user's, CR LF.
const std::string tarvessin_users_file = with_crlf(
    "# my interpolation notes\n[ZEB_database_interpolate]\ninterpolation_mode=inverse_distance\nwithin_radius=50\n"
    "; widened for the sparse north\nwithin_radius=75\ntarget_mode=1\nsource_mode=1\nsource_directory=stations\n"
    "target_directory=targets\nthe stations of the valley\n[source_ZEB_filenames]\n0=stations/north.ZEB\n"
    "[geolocation]\nstation_name=Amid the stations\nlatitude=-28.6\nlongitude=31.95\n[mine]\nkey=1.50\n");

// One written by hand with a few keys, a comment and a float as typed.
const std::string tarvessin_hand_written =
    "# my interpolation notes\n[ZEB_database_interpolate]\ninterpolation_mode=inverse_distance\nwithin_radius=200\n"
    "target_mode=1\nsource_mode=0\nsource_directory=stations\ntarget_ZEB_filename=out/mid.ZEB\n[geolocation]\n"
    "station_name=Amid the stations\nlatitude=-28.6\nlongitude=31.95\nelevation=120\n";

// Tarvessin's form on a response file in its host, bound as the program
// binds them; its engine is never started here.
struct Tarvessin_window {
  ZEB_database_interpolate_data_record record;
  VD_suite::Tparameter_file_form host{{"Tarvessin"}};
  Tarvessin::TTarvessin_form editor;
  explicit Tarvessin_window(const std::string &file, const fs::path &folder) {
    const std::vector<VD_suite::File_type_description> types{
        {"ZEB_response", ZEB_database_interpolate_data_record::file_type_caption(), "*.rsp"}};
    EXPECT_TRUE(host.bind_to(editor, record, file, &types, &editor.page_control(), true, nullptr, "en"));
    editor.bind(record, host, (folder / "suite/Tarquillan").string());
  }
  void change_radius(int kilometres) {
    editor.edit_within_radius.set_text(std::to_string(kilometres));
    editor.edit_within_radius.update_value();
    EXPECT_EQ(record.within_radius, kilometres);
  }
};

// How a Tarvessin row saves: Save into the file read, or Save as under a new
// name beside it, answered in the file dialog.
struct Tarvessin_save {
  bool as;
  fs::path target(const fs::path &document) const { return as ? document.parent_path() / "saved as.rsp" : document; }
  void expect_file_dialog(forms::Dialog_script &script, const fs::path &target) const {
    if (as)
      script.expect(Kind::save_file, [target](const forms::Dialog_request &) {
        return forms::Dialog_answer{forms::Modal_result::ok, {target.string()}};
      });
  }
  bool save(Tarvessin_window &window) const { return as ? window.host.save_as() : window.host.save(); }
};

// Every line of `expected` is a line of `saved`, in its order; the lines
// between them are the entries the file lacked.
void expect_lines_in_order(const std::string &saved, const std::string &expected) {
  std::istringstream wanted(expected), got(saved);
  std::string line, have;
  while (std::getline(wanted, line)) {
    bool found = false;
    while (!found && std::getline(got, have)) found = have == line;
    ASSERT_TRUE(found) << "\"" << line << "\" is not in its place in\n" << saved;
  }
}

// A changed save of the user's file keeps its lines, its values' texts and
// its line ends: the change goes into the later line of the key given
// twice. A Save as writes the entries the file lacked too.
Cell tarvessin_own_lines(Tarvessin_save how) {
  return checked([how](const fs::path &folder) {
    const fs::path document = folder / "run.rsp";
    put(document, tarvessin_users_file);
    Tarvessin_window window(document, folder);
    ASSERT_EQ(window.record.within_radius, 75);
    window.change_radius(80);
    const fs::path target = how.target(document);
    forms::Dialog_script script;
    how.expect_file_dialog(script, target);
    ASSERT_TRUE(how.save(window));
    const std::string expected = replaced(tarvessin_users_file, "within_radius=75", "within_radius=80");
    if (how.as) {
      expect_lines_in_order(read(target), expected);
    } else {
      EXPECT_EQ(read(target), expected);
    }
  });
}

// Save as into another folder, a subfolder and a parent of the document's:
// every folder and file the response file names is the one it named, and
// nothing comes along (a response file has no folder of its own).
Cell tarvessin_other_folder() {
  return checked([](const fs::path &folder) {
    for (const char *moved : {"x/deep/moved.rsp", "p/q/sub/moved.rsp", "p/moved.rsp"}) {
      SCOPED_TRACE(moved);
      const fs::path root = folder / fs::path(moved).parent_path().filename();
      const fs::path own = root / "p/q";
      put(own / "stations/north.ZEB", "north");
      put(own / "targets/mid.ZEB", "mid");
      const fs::path document = own / "run.rsp";
      put(document,
          "[ZEB_database_interpolate]\ntarget_directory=targets\nsource_directory=stations\nsource_mode=1\n"
          "target_ZEB_filename=targets/mid.ZEB\n[source_ZEB_filenames]\n0=stations/north.ZEB\n");
      const fs::path target = root / moved;
      fs::create_directories(target.parent_path());
      const auto before = test_support::folder_snapshot(target.parent_path());
      Tarvessin_window window(document, folder);
      {
        forms::Dialog_script script;
        Tarvessin_save{true}.expect_file_dialog(script, target);
        ASSERT_TRUE(window.host.save_as());
      }
      ZEB_database_interpolate_data_record back;
      ASSERT_TRUE(back.read(target.string())) << read(target);
      std::error_code error;
      EXPECT_TRUE(fs::equivalent(back.target_directory, own / "targets", error)) << back.target_directory;
      EXPECT_TRUE(fs::equivalent(back.source_directory, own / "stations", error)) << back.source_directory;
      ASSERT_EQ(back.source_ZEB_filenames.size(), 1u);
      EXPECT_EQ(read(back.source_ZEB_filenames[0]), "north") << back.source_ZEB_filenames[0];
      EXPECT_EQ(read(back.target_ZEB_filename), "mid") << back.target_ZEB_filename;
      auto after = test_support::folder_snapshot(target.parent_path());
      after.erase("moved.rsp");
      EXPECT_EQ(after, before) << "something came along into " << target.parent_path();
    }
  });
}

// An untouched Save/Close of a hand-written file writes nothing; after an
// untouched Save as, a save of the new file writes nothing.
Cell tarvessin_unchanged(Tarvessin_save how) {
  return checked([how](const fs::path &folder) {
    const fs::path document = folder / "mid.rsp";
    put(document, tarvessin_hand_written);
    const File_facts read_first = dated_back(document);
    Tarvessin_window window(document, folder);
    untouched_save::change_no_value(window.editor);
    const fs::path target = how.target(document);
    {
      forms::Dialog_script script;
      how.expect_file_dialog(script, target);
      if (how.as) {
        ASSERT_TRUE(window.host.save_as());
      } else {
        window.host.save_and_close();
      }
    }
    expect_kept(document, read_first);
    if (!how.as) return;
    const File_facts saved_as = dated_back(target);
    ASSERT_TRUE(window.host.save());
    expect_kept(target, saved_as);
  });
}

Changed_save tarvessin_changed_save(Tarvessin_save how) {
  return [how](const fs::path &folder, const Meanwhile &meanwhile) {
    const fs::path document = folder / "run.rsp";
    put(document, tarvessin_users_file);
    Tarvessin_window window(document, folder);
    window.change_radius(80);
    const fs::path target = how.target(document);
    meanwhile(target);
    forms::Dialog_script script;
    how.expect_file_dialog(script, target);
    ASSERT_TRUE(how.save(window));
    EXPECT_TRUE(holds(read(target), "within_radius=80\r\n")) << read(target);
  };
}

// Another program replaces the file after the window read it: the save asks
// "File changed", naming the file; Cancel keeps the other program's file
// and the window's edit; Replace writes the window's change into that file.
Cell tarvessin_changed_since_read() {
  return checked([](const fs::path &folder) {
    const fs::path document = folder / "run.rsp";
    put(document, tarvessin_users_file);
    Tarvessin_window window(document, folder);
    window.change_radius(80);
    const std::string theirs = replaced(tarvessin_users_file, "key=1.50", "key=2.75");
    put(folder / "theirs.rsp", theirs);
    fs::rename(folder / "theirs.rsp", document);
    forms::Dialog_script script;
    for (const forms::Modal_result answer : {forms::Modal_result::cancel, forms::Modal_result::yes})
      script.expect(Kind::message, [&document, answer](const forms::Dialog_request &request) {
        EXPECT_EQ(request.caption, "File changed");
        EXPECT_TRUE(holds(request.text, document.string())) << request.text;
        return forms::Dialog_answer{answer, {}};
      });
    EXPECT_FALSE(window.host.save());
    EXPECT_EQ(read(document), theirs);
    EXPECT_EQ(window.record.within_radius, 80);
    EXPECT_TRUE(window.host.save());
    EXPECT_EQ(read(document), replaced(theirs, "within_radius=75", "within_radius=80"));
  });
}

// A typed prefix reads back from the saved file as typed, or the save is
// refused by the entry's name and nothing is written.
Cell tarvessin_values(Tarvessin_save how) {
  return checked([how](const fs::path &folder) {
    int number = 0;
    for (const std::string &typed : typed_values) {
      SCOPED_TRACE("typed \"" + typed + "\"");
      const fs::path place = folder / ("value" + std::to_string(++number));
      const fs::path document = place / "mid.rsp";
      put(document, tarvessin_hand_written);
      Tarvessin_window window(document, place);
      window.editor.edit_target_ZEB_filename_prefix.set_text(typed);
      ASSERT_EQ(window.record.target_ZEB_filename_prefix, typed);
      const fs::path target = how.target(document);
      std::vector<std::string> said;
      bool saved = false;
      {
        forms::Scoped_dialog_hook answers([&](const forms::Dialog_request &request) {
          if (request.kind == Kind::save_file) return forms::Dialog_answer{forms::Modal_result::ok, {target.string()}};
          said.push_back(request.text);
          return forms::Dialog_answer{forms::Modal_result::cancel, {}};
        });
        saved = how.save(window);
      }
      if (saved) {
        ZEB_database_interpolate_data_record back;
        ASSERT_TRUE(back.read(target.string()));
        EXPECT_EQ(back.target_ZEB_filename_prefix, typed) << read(target);
      } else {
        EXPECT_EQ(read(document), tarvessin_hand_written);
        EXPECT_EQ(fs::exists(target), !how.as);
        ASSERT_FALSE(said.empty()) << "refused without a word";
        EXPECT_TRUE(holds(said.front(), "target_ZEB_filename_prefix")) << said.front();
      }
    }
  });
}

// Another program holds the file saved: "File in use" at once, naming it,
// with Retry and Cancel; Cancel keeps the file and the window's edit.
Cell tarvessin_held(Tarvessin_save how) {
  return checked([how](const fs::path &folder) {
    const fs::path document = folder / "run.rsp";
    put(document, tarvessin_users_file);
    const fs::path target = how.target(document);
    // Save as over another response file, which another program has open.
    if (how.as) put(target, tarvessin_hand_written);
    const std::string before = read(target);
    Tarvessin_window window(document, folder);
    window.change_radius(80);
    Held held(target);
    Let_go_later later(held);
    {
      forms::Dialog_script script;
      how.expect_file_dialog(script, target);
      if (how.as) script.expect_message(forms::Modal_result::yes);  // "File already exists"
      script.expect(Kind::message, [&target](const forms::Dialog_request &request) {
        EXPECT_EQ(request.caption, "File in use");
        EXPECT_EQ(request.buttons, forms::Message_buttons::retry_cancel);
        EXPECT_TRUE(holds(request.text, target.string())) << request.text;
        return forms::Dialog_answer{forms::Modal_result::cancel, {}};
      });
      EXPECT_FALSE(how.save(window));
    }
    EXPECT_FALSE(later.let_go_first()) << "the window waited for the other program";
    later.stop();
    EXPECT_EQ(read(target), before);
    EXPECT_EQ(window.record.within_radius, 80);
  });
}

// Save: the file the window opened is no response file (a letter): asked
// before it is replaced, by its name; No keeps it. Save as: onto another
// response file, and onto a station database the run reads: asked by its
// name; No keeps it.
Cell tarvessin_target_taken(Tarvessin_save how) {
  return checked([how](const fs::path &folder) {
    const fs::path document = folder / "run.rsp";
    std::vector<fs::path> targets{document};
    if (how.as) {
      put(document, tarvessin_users_file);
      put(folder / "stations/north.ZEB", std::string("ZEB\x01\0\0station", 14));
      put(folder / "other.rsp", tarvessin_hand_written);
      targets = {folder / "other.rsp", folder / "stations/north.ZEB"};
    } else {
      put(document, "Dear user,\nthis is a letter.\n");
    }
    for (const fs::path &target : targets) {
      SCOPED_TRACE(target.string());
      const File_facts before = dated_back(target);
      forms::Dialog_script script;
      if (!how.as) script.expect_message(forms::Modal_result::ok);  // "Unable to load"
      Tarvessin_window window(document, folder);
      window.change_radius(80);
      how.expect_file_dialog(script, target);
      script.expect(Kind::message, [&target](const forms::Dialog_request &request) {
        EXPECT_TRUE(holds(request.text, target.string())) << request.text;
        return forms::Dialog_answer{forms::Modal_result::no, {}};
      });
      EXPECT_FALSE(how.save(window));
      expect_kept(target, before);
    }
  });
}

// Save: a changed save of a hand-written file adds nothing but the change
// (no default, no full name of a file). Save as: the first save of a new
// document names no file of the installation nor of the folder by its full
// name, and the points table keeps its placeholder's name.
Cell tarvessin_installation(Tarvessin_save how) {
  return checked([how](const fs::path &folder) {
    if (!how.as) {
      const fs::path document = folder / "mid.rsp";
      put(document, tarvessin_hand_written);
      Tarvessin_window window(document, folder);
      window.change_radius(80);
      ASSERT_TRUE(window.host.save());
      EXPECT_EQ(read(document), replaced(tarvessin_hand_written, "within_radius=200", "within_radius=80"));
      return;
    }
    // A new document's name is asked for as the window opens.
    const fs::path target = folder / "new.rsp";
    forms::Dialog_script script;
    how.expect_file_dialog(script, target);
    Tarvessin_window window("", folder);
    window.host.save_and_close();
    const std::string saved = read(target);
    ASSERT_FALSE(saved.empty());
    EXPECT_FALSE(holds(saved, folder.string())) << saved;
    EXPECT_FALSE(holds(saved, "<Required")) << saved;
    EXPECT_TRUE(holds(saved, "\npoints_dbf_filename=points.dbf\n")) << saved;
  });
}

std::vector<Writer_row> tarvessin_rows() {
  const Tarvessin_save save{false}, save_as{true};
  return {
      Writer_row{"Tarvessin", "Save", tarvessin_own_lines(save),
                 not_applicable("A Save writes the response file where it was read; only Save as moves it into "
                                "another folder, and that is its own row."),
                 tarvessin_unchanged(save), planted_not_followed(tarvessin_changed_save(save)),
                 tarvessin_changed_since_read(), tarvessin_values(save), tarvessin_held(save),
                 tarvessin_target_taken(save), tarvessin_installation(save)},
      Writer_row{"Tarvessin", "Save as", tarvessin_own_lines(save_as), tarvessin_other_folder(),
                 tarvessin_unchanged(save_as), planted_not_followed(tarvessin_changed_save(save_as)),
                 not_applicable("Save as writes a new file and leaves the document read as it is, so no change "
                                "another program made to that one can be replaced; an existing target is asked "
                                "for by its name."),
                 tarvessin_values(save_as), tarvessin_held(save_as), tarvessin_target_taken(save_as),
                 tarvessin_installation(save_as)},
  };
}

// ---- The wizards' convert.rsp

// What the wizard's pages give a run, varied by the cells: a text the user
// types, the first year, and the file the run reads (none: the row's own).
struct Wizard_choice {
  std::string text;
  int16_t first_year = 1990;
  std::optional<fs::path> input;
};
Wizard_choice first_year(int16_t year) {
  Wizard_choice choice;
  choice.first_year = year;
  return choice;
}
Wizard_choice typed_text(const std::string &text) {
  Wizard_choice choice;
  choice.text = text;
  return choice;
}

// The response file of a wizard's run in the folder (beside the source, or
// where the export wizard is told to write it).
fs::path wizard_response(const fs::path &folder) { return folder / "data/convert.rsp"; }

// The import wizard on the tabular route over one source file, a station's
// identifier typed; its convertor a stand-in that records the start.
std::optional<std::string> Vollicrane_run(const fs::path &folder, const Wizard_choice &choice) {
  const fs::path source = choice.input.value_or(folder / "data/station.csv");
  if (!fs::exists(source)) put(source, "Year,Day,Tmax\n2001,1,4.5\n");
  Nimbrel_Settings settings;
  bool ran = false;
  Vollicrane::Import_run::Services services;
  services.inform = [](const std::string &, const std::string &) {};
  services.warn = [](const std::string &, const std::string &) {};
  services.run_waiting = [&ran](const std::vector<std::string> &) -> platform::os::Ended_program {
    ran = true;
    return {0, {}};
  };
  Vollicrane::Import_run run((folder / "suite/ZEB").string(), (folder / "suite/ZEB/convert/Falvenor").string(),
                             settings, services);
  Vollicrane::Import_choices choices;
  choices.earliest_year = choice.first_year;
  choices.TDF_filename = (folder / "data/daily.TDF").string();
  if (!choice.text.empty()) {
    choices.stations = Vollicrane::Station_choice::one;
    choices.station_ID = choice.text;
  }
  run.import_files(Vollicrane::tabular_route, {source.string()}, choices);
  if (!run.failures.empty()) return run.failures.front();
  if (!ran) return std::string("the convertor was not started");
  return std::nullopt;
}

// The export wizard's Dremmick export of one database, a prefix typed; the
// dialog's text when it failed.
std::optional<std::string> Hestramont_run(const fs::path &folder, const Wizard_choice &choice) {
  const fs::path database = choice.input.value_or(folder / "data/site.ZEB");
  if (!fs::exists(database)) put(database, "db");
  bool ran = false;
  Hestramont::Export_run::Services services;
  services.run_waiting = [&ran](const std::vector<std::string> &) -> platform::os::Ended_program {
    ran = true;
    return {0, {}};
  };
  Hestramont::Export_run run(services);
  run.response_file = wizard_response(folder).string();
  Hestramont::Export_choices choices;
  choices.database = database.string();
  choices.prefix = choice.text;
  choices.start_year_text = std::to_string(choice.first_year);
  const std::optional<std::string> failure =
      run.export_format(Hestramont::Export_format::Dremmick, (folder / "suite/ZEB/convert/Dremmick").string(), choices);
  if (failure) return Hestramont::completion_text(failure);
  if (!ran) return std::string("the convertor was not started");
  return std::nullopt;
}

struct Wizard {
  const char *program;
  std::optional<std::string> (*run)(const fs::path &folder, const Wizard_choice &choice);
  const char *text_key;  // the entry the typed text goes into
  std::string (*text_read)(const Convert_response_data_record &record);
};

const Wizard wizards[] = {
    {"Vollicrane", Vollicrane_run, "station_ID_filter",
     [](const Convert_response_data_record &record) { return record.station_ID_filter; }},
    {"Hestramont", Hestramont_run, "prefix", [](const Convert_response_data_record &record) { return record.prefix; }},
};

// The user's amended file (comments, a line without "=", the first year
// given twice, CR LF) keeps every line; a run with another year writes it
// into the later line.
Cell wizard_own_lines(const Wizard &wizard) {
  return checked([&wizard](const fs::path &folder) {
    ASSERT_FALSE(wizard.run(folder, {}));
    const fs::path response = wizard_response(folder);
    std::string users = replaced(read(response), "[convert]\n", "[convert]\nearliest=1800\n");
    users = with_crlf("# my note\n; a note\n" + users + "bare words\n[user]\nk=1\n");
    put(response, users);
    ASSERT_FALSE(wizard.run(folder, first_year(2000)));
    EXPECT_EQ(read(response), replaced(users, "earliest=1990\r", "earliest=2000\r"));
  });
}

// A second run with the same choices writes nothing.
Cell wizard_unchanged(const Wizard &wizard) {
  return checked([&wizard](const fs::path &folder) {
    ASSERT_FALSE(wizard.run(folder, {}));
    const File_facts first = dated_back(wizard_response(folder));
    ASSERT_FALSE(wizard.run(folder, {}));
    expect_kept(wizard_response(folder), first);
  });
}

Changed_save wizard_changed_save(const Wizard &wizard) {
  return [&wizard](const fs::path &folder, const Meanwhile &meanwhile) {
    ASSERT_FALSE(wizard.run(folder, {}));
    meanwhile(wizard_response(folder));
    const std::optional<std::string> said = wizard.run(folder, first_year(2000));
    ASSERT_FALSE(said) << *said;
    EXPECT_TRUE(holds(read(wizard_response(folder)), "\nearliest=2000\n")) << read(wizard_response(folder));
  };
}

// A typed text reads back from the file as the convertors read it, or the
// run is refused by the entry's name with nothing written and nothing run:
// into a new file and into the wizard's earlier one.
Cell wizard_values(const Wizard &wizard) {
  return checked([&wizard](const fs::path &folder) {
    int number = 0;
    for (const std::string &typed : typed_values)
      for (const bool earlier_file : {false, true}) {
        SCOPED_TRACE("typed \"" + typed + (earlier_file ? "\" over the earlier file" : "\" into a new file"));
        const fs::path place = folder / ("value" + std::to_string(++number));
        const fs::path response = wizard_response(place);
        if (earlier_file) {
          ASSERT_FALSE(wizard.run(place, {}));
        }
        const std::string before = earlier_file ? read(response) : std::string();
        const std::optional<std::string> said = wizard.run(place, typed_text(typed));
        if (!said) {
          Convert_response_data_record back;
          ZEB::Convert_response_file file(response.string(), Comments::after_blank);
          ASSERT_TRUE(file.read(back, false));
          EXPECT_EQ(wizard.text_read(back), typed) << read(response);
        } else {
          EXPECT_TRUE(holds(*said, wizard.text_key)) << *said;
          EXPECT_EQ(fs::exists(response), earlier_file);
          if (earlier_file) {
            EXPECT_EQ(read(response), before);
          }
        }
      }
  });
}

// Another program holds the file: the window says so at once, with the
// cause, and writes and runs nothing.
Cell wizard_held(const Wizard &wizard) {
  return checked([&wizard](const fs::path &folder) {
    ASSERT_FALSE(wizard.run(folder, {}));
    const fs::path response = wizard_response(folder);
    const std::string before = read(response);
    Held held(response);
    Let_go_later later(held);
    const std::optional<std::string> said = wizard.run(folder, first_year(2000));
    EXPECT_FALSE(later.let_go_first()) << "the window waited for the other program";
    later.stop();
    ASSERT_TRUE(said) << "written while another program held it";
    EXPECT_TRUE(holds(*said, response.string()) && holds(*said, "another program")) << *said;
    EXPECT_EQ(read(response), before);
  });
}

// What stands at convert.rsp: a folder (the window gives the cause), a
// station database, and the run's own input: each refused by name with its
// cause, kept, and no convertor run.
Cell wizard_target_taken(const Wizard &wizard) {
  return checked([&wizard](const fs::path &folder) {
    struct Taken {
      const char *what;
      bool folder;
      bool the_input;
    };
    const Taken cases[] = {{"a folder", true, false}, {"a station database", false, false}, {"the input", false, true}};
    int number = 0;
    for (const Taken &taken : cases) {
      SCOPED_TRACE(taken.what);
      const fs::path place = folder / ("case" + std::to_string(++number));
      const fs::path response = wizard_response(place);
      Wizard_choice choice;
      if (taken.folder) {
        fs::create_directories(response / "inside");
      } else {
        put(response, std::string("ZEB\x01\0\0station 17\n", 18));
        if (taken.the_input) choice.input = response;
      }
      const std::string before = taken.folder ? std::string() : read(response);
      const std::optional<std::string> said = wizard.run(place, choice);
      ASSERT_TRUE(said) << "the convertor was run";
      EXPECT_TRUE(holds(*said, response.string())) << *said;
      // The cause, not only that it failed.
      EXPECT_FALSE(holds(*said, "written: it could not be written") || holds(*said, "written;")) << *said;
      if (taken.folder) {
        EXPECT_TRUE(fs::is_directory(response / "inside"));
      } else {
        EXPECT_EQ(read(response), before);
      }
    }
  });
}

// The first run's file names nothing of the installation (the suite's
// folder, the convertor) and no placeholder.
Cell wizard_installation(const Wizard &wizard) {
  return checked([&wizard](const fs::path &folder) {
    ASSERT_FALSE(wizard.run(folder, {}));
    const std::string written = read(wizard_response(folder));
    EXPECT_FALSE(holds(written, (folder / "suite").string())) << written;
    EXPECT_FALSE(holds(written, "<Required")) << written;
  });
}

std::vector<Writer_row> wizard_rows() {
  std::vector<Writer_row> rows;
  for (const Wizard &wizard : wizards)
    rows.push_back(Writer_row{
        wizard.program, "convert.rsp", wizard_own_lines(wizard),
        not_applicable("The wizard writes convert.rsp where its convertor reads it, from its pages' values with "
                       "full names; it never moves a document into another folder."),
        wizard_unchanged(wizard), planted_not_followed(wizard_changed_save(wizard)),
        not_applicable("The wizard reads convert.rsp only under its writer's lock, as it writes its record into "
                       "it: there is no earlier reading that another program's change could come after."),
        wizard_values(wizard), wizard_held(wizard), wizard_target_taken(wizard), wizard_installation(wizard)});
  return rows;
}

// ---- The convertors' write-back of their response files

bool station_databases(const fs::path &folder) {
  fs::create_directories(folder);
  return test_support::run_program(
             {"/usr/bin/python3", SUITE_SOURCE_DIR "/examples/station_databases.py", folder.string()})
             .status == 0;
}

bool copied(const char *source_relative, const fs::path &to) {
  fs::create_directories(to.parent_path());
  return fs::copy_file(fs::path(SUITE_SOURCE_DIR) / source_relative, to, fs::copy_options::overwrite_existing);
}

bool legacy_records(const char *format, const fs::path &folder) {
  fs::create_directories(folder);
  return test_support::run_program({"/usr/bin/python3", SUITE_SOURCE_DIR "/convert/legacy/testdata/legacy_formats.py",
                                    format, (folder / "records.txt").string()})
             .status == 0;
}

bool tabular_export_files(const fs::path &folder) {
  return station_databases(folder) && copied("examples/export/falvenor_daily.TDF", folder / "daily.TDF");
}

struct Convertor {
  std::string program;  // its folder below programs/
  std::string writer;
  std::string path;
  std::function<bool(const fs::path &folder)> prepare;  // the files the run reads
  std::vector<std::string> keys;                        // of the run over them, in [convert]
  // A key word after the response file that changes one of the keys'
  // values; empty for a program whose run sets no value of its file.
  std::string changed_word;
  // The key (with "=") whose value the typed values are given on the
  // command line, and the extension after each.
  std::string value_key;
  std::string value_extension;
  // A key word that names the run's output (its database, its target) as
  // the response file; empty where no name given to the run is an output.
  std::string output_word;
  Comments comments = Comments::after_blank;  // of its reader
  bool lines_are_words = false;               // the build takes the file's lines as command words (--response=)
};

// An importer of one source file, copied from the tree, into the database
// the response file names (or, where the output is not named, one per
// station in that database's folder).
Convertor importer(const char *program, const char *path, const char *source, const std::string &copy_as,
                   bool output_named, Comments comments = Comments::after_blank) {
  return {program,
          "write-back",
          path,
          [source, copy_as](const fs::path &folder) { return copied(source, folder / copy_as); },
          {"operation=import", "target_filename=" + copy_as, "ZEB_filename=x.zeb"},
          "ZEB_filename=n.zeb",
          "ZEB_filename=",
          ".zeb",
          output_named ? "ZEB_filename=convert.rsp" : "",
          comments};
}

// An export of a station database to a target file, under the format the
// file names (none: the one the program installs).
Convertor exporter(const char *writer, const char *path, const std::string &extension, bool format_named,
                   Comments comments) {
  std::vector<std::string> keys{"operation=export", "ZEB_filename=valley_plot.ZEB", "target_filename=o" + extension};
  if (format_named) keys.push_back("format_filename=daily.TDF");
  return {format_named ? "Falvenor" : "Dremmick",
          writer,
          path,
          format_named ? tabular_export_files : station_databases,
          keys,
          "target_filename=other" + extension,
          "target_filename=",
          extension,
          "target_filename=convert.rsp",
          comments};
}

// A legacy convertor: the response file is its only word, and its run sets
// no value of it.
Convertor legacy(const char *program, const char *path, const char *format) {
  return {program,
          "write-back",
          path,
          [format](const fs::path &folder) { return legacy_records(format, folder); },
          {"command=import", "ZEB_filename=", "target_filename=records.txt", "station_ID_filter="},
          "",
          "",
          "",
          "",
          Comments::none};
}

const std::vector<Convertor> convertors{
    importer("Perrindal", PERRINDAL_PROGRAM, "examples/import/perrindal_sample.WTH", "a.WTH", true),
    importer("Gravossin", GRAVOSSIN_PROGRAM,
             "programs/Gravossin/engine/testdata/fuzz/gravossin_record_fuzz/records.txt", "records.txt", false,
             Comments::none),
    importer("Mossvarrow", MOSSVARROW_PROGRAM,
             "programs/Mossvarrow/engine/testdata/fuzz/mossvarrow_export_fuzz/metric.csv", "m.csv", true),
    importer("Hobrenna", HOBRENNA_PROGRAM, "programs/Hobrenna/engine/testdata/fuzz/hobrenna_export_fuzz/comma.csv",
             "h.csv", true),
    importer("Querrasol", QUERRASOL_PROGRAM, "programs/Querrasol/engine/testdata/fuzz/querrasol_lines_fuzz/flagged.txt",
             "q.txt", false),
    importer("Ilvandra", ILVANDRA_PROGRAM, "programs/Ilvandra/engine/testdata/fuzz/ilvandra_report_fuzz/pages.txt",
             "i.txt", false),
    exporter("write-back", DREMMICK_PROGRAM, ".sr", false, Comments::after_blank),
    exporter("write-back (2014 build)", FALVENOR_PROGRAM, ".csv", true, Comments::anywhere),
    exporter("write-back (2016 build)", FALVENOR_2016_PROGRAM, ".csv", true, Comments::none),
    {"Falvenor",
     "write-back (2019 build)",
     FALVENOR_DEBUG_PROGRAM,
     [](const fs::path &folder) {
       if (!tabular_export_files(folder)) return false;
       fs::remove(folder / "lake_station.ZEB");
       fs::remove(folder / "ridge_farm.ZEB");
       return true;
     },
     {"export", "target_filename=o.csv", "format_filename=daily.TDF"},
     "",
     "",
     "",
     "",
     Comments::anywhere,
     true},
    legacy("Galvorran", GALVORRAN_PROGRAM, "vendor"),
    legacy("Hevrillon", HEVRILLON_PROGRAM, "spanish"),
};

fs::path convertor_response(const fs::path &folder) { return folder / "convert.rsp"; }

std::string lines_of(const std::vector<std::string> &lines, const char *end) {
  std::string text;
  for (const std::string &line : lines) (text += line) += end;
  return text;
}

// The key of a key word, with its "=".
std::string key_of(const std::string &word) { return word.substr(0, word.find('=') + 1); }

// The response file of a run as a user keeps it: a note before the header
// (and, with `twice`, the changed key given once before its line, which
// counts), the keys, a line without "=", a blank line and a section of the
// user's; the line ends given.
std::string convertor_file(const Convertor &convertor, const char *end, bool twice = false) {
  if (convertor.lines_are_words) return lines_of(convertor.keys, end);
  std::string text = std::string("# my note") + end + "; a note" + end + "[convert]" + end;
  if (twice) text += key_of(convertor.changed_word) + "early.x" + end;
  return text + lines_of(convertor.keys, end) + "bare words" + end + end + "[user]" + end + "k=1" + end;
}

// The file with the changed word in place of its key's line (the later one).
std::string with_change(const Convertor &convertor, const std::string &file, const std::string &word) {
  const std::string key = key_of(word);
  const std::size_t keys = file.find(convertor.keys.front());
  const std::size_t line = file.find("\n" + key, keys == std::string::npos ? 0 : keys - 1) + 1;
  EXPECT_NE(line, 0u) << key << " in " << file;
  if (line == 0) return file;
  std::string changed = file;
  changed.replace(line, changed.find_first_of("\r\n", line) - line, word);
  return changed;
}

std::vector<std::string> convertor_command(const Convertor &convertor, const fs::path &folder,
                                           const std::vector<std::string> &words) {
  const std::string response = convertor_response(folder).string();
  std::vector<std::string> argv{convertor.path, convertor.lines_are_words ? "--response=" + response : response};
  argv.insert(argv.end(), words.begin(), words.end());
  return argv;
}

// Prepares the run's files and the response file in the folder.
void prepare(const Convertor &convertor, const fs::path &folder, const std::string &response) {
  ASSERT_TRUE(convertor.prepare(folder)) << "the files of a run of " << convertor.program;
  put(convertor_response(folder), response);
}

test_support::Program_output run(const Convertor &convertor, const fs::path &folder,
                                 const std::vector<std::string> &words = {}) {
  return test_support::run_program(convertor_command(convertor, folder, words), {.merge = true, .file = {}},
                                   folder.string(), "/dev/null");
}

// A changed run writes the change into the later line of its key; every
// other line, CR LF included, stays as written.
Cell convertor_own_lines(const Convertor &convertor) {
  return checked([&convertor](const fs::path &folder) {
    const std::string users = convertor_file(convertor, "\r\n", true);
    prepare(convertor, folder, users);
    const test_support::Program_output result = run(convertor, folder, {convertor.changed_word});
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(read(convertor_response(folder)), with_change(convertor, users, convertor.changed_word));
  });
}

// A rerun that changes nothing (after a run that changed a value, where a
// run can) leaves the file's bytes, time and inode.
Cell convertor_unchanged(const Convertor &convertor) {
  return checked([&convertor](const fs::path &folder) {
    prepare(convertor, folder, convertor_file(convertor, "\n"));
    if (!convertor.changed_word.empty()) {
      const test_support::Program_output changed = run(convertor, folder, {convertor.changed_word});
      ASSERT_EQ(changed.status, 0) << changed.output;
    }
    const File_facts before = dated_back(convertor_response(folder));
    const test_support::Program_output again = run(convertor, folder);
    EXPECT_EQ(again.status, 0) << again.output;
    expect_kept(convertor_response(folder), before);
  });
}

Changed_save convertor_changed_save(const Convertor &convertor) {
  return [&convertor](const fs::path &folder, const Meanwhile &meanwhile) {
    const std::string file = convertor_file(convertor, "\n");
    prepare(convertor, folder, file);
    meanwhile(convertor_response(folder));
    const test_support::Program_output result = run(convertor, folder, {convertor.changed_word});
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(read(convertor_response(folder)), with_change(convertor, file, convertor.changed_word));
  };
}

// The run started while another program holds its response file: it says
// that it waits for the file, `meanwhile` runs during the wait, then the
// hold goes and the run ends well.
void run_while_held(const Convertor &convertor, const fs::path &folder, const std::function<void()> &meanwhile) {
  const fs::path response = convertor_response(folder);
  Held held(response);
  Started_program started(convertor_command(convertor, folder, {convertor.changed_word}), folder);
  EXPECT_TRUE(started.says("Waiting for " + response.string())) << started.output();
  meanwhile();
  held.release();
  EXPECT_EQ(started.finish(), 0) << started.output();
}

// Another program saves the response file while the run waits to write it
// back: the run writes only its own change into that program's file.
Cell convertor_changed_since_read(const Convertor &convertor) {
  return checked([&convertor](const fs::path &folder) {
    const std::string file = convertor_file(convertor, "\r\n");
    prepare(convertor, folder, file);
    const std::string theirs = replaced(file, "k=1\r\n", "k=2\r\n# theirs\r\n");
    run_while_held(convertor, folder, [&] {
      put(folder / "theirs.rsp", theirs);
      fs::rename(folder / "theirs.rsp", convertor_response(folder));
    });
    EXPECT_EQ(read(convertor_response(folder)), with_change(convertor, theirs, convertor.changed_word));
  });
}

// A typed value given on the command line reads back from the written file
// by the program's reader, or the write-back is refused by the entry's name
// and the file is left as it was.
Cell convertor_values(const Convertor &convertor) {
  return checked([&convertor](const fs::path &folder) {
    const std::string key = convertor.value_key;
    const std::string entry = key.substr(0, key.size() - 1);
    int number = 0;
    for (const std::string &typed : typed_values) {
      const std::string value = typed + convertor.value_extension;
      SCOPED_TRACE(key + value);
      const fs::path place = folder / ("value" + std::to_string(++number));
      const std::string file = convertor_file(convertor, "\n");
      prepare(convertor, place, file);
      const test_support::Program_output result = run(convertor, place, {key + value});
      const std::string written = read(convertor_response(place));
      if (written != file) {
        EXPECT_EQ(result.status, 0) << result.output;
        Convert_response_data_record back;
        ZEB::Convert_response_file reader(convertor_response(place).string(), convertor.comments);
        ASSERT_TRUE(reader.read(back, false));
        EXPECT_EQ(entry == "ZEB_filename" ? back.ZEB_filename : back.target_filename, value) << written;
      } else {
        EXPECT_NE(result.status, 0) << result.output;
        EXPECT_TRUE(holds(result.output, "entry " + entry)) << result.output;
      }
    }
  });
}

// While another program holds the response file, the run waits for it
// saying so, and writes its change once the file is let go.
Cell convertor_held(const Convertor &convertor) {
  return checked([&convertor](const fs::path &folder) {
    const std::string file = convertor_file(convertor, "\n");
    prepare(convertor, folder, file);
    run_while_held(convertor, folder, [] {});
    EXPECT_EQ(read(convertor_response(folder)), with_change(convertor, file, convertor.changed_word));
  });
}

// The run's output named like its own response file is refused by name,
// and the response file stays as it was.
Cell convertor_target_taken(const Convertor &convertor) {
  return checked([&convertor](const fs::path &folder) {
    prepare(convertor, folder, convertor_file(convertor, "\n"));
    const File_facts before = dated_back(convertor_response(folder));
    const test_support::Program_output result = run(convertor, folder, {convertor.output_word});
    EXPECT_NE(result.status, 0) << result.output;
    EXPECT_TRUE(holds(result.output, "convert.rsp")) << result.output;
    expect_kept(convertor_response(folder), before);
  });
}

// A file that holds only the keys the run needs gets only the change: no
// default the run took (from its installation or elsewhere) is written, and
// no full name of the program's folder.
Cell convertor_installation(const Convertor &convertor) {
  return checked([&convertor](const fs::path &folder) {
    const std::string file = "[convert]\n" + lines_of(convertor.keys, "\n");
    prepare(convertor, folder, file);
    const test_support::Program_output result = run(convertor, folder, {convertor.changed_word});
    ASSERT_EQ(result.status, 0) << result.output;
    const std::string written = read(convertor_response(folder));
    EXPECT_EQ(written, with_change(convertor, file, convertor.changed_word));
    EXPECT_FALSE(holds(written, fs::path(convertor.path).parent_path().string())) << written;
  });
}

Writer_row convertor_row(const Convertor &convertor) {
  const auto unless_changed = [&convertor](Cell cell) {
    if (!convertor.changed_word.empty()) return cell;
    return not_applicable(convertor.lines_are_words
                              ? "This build takes its response file's lines as command words and never writes the "
                                "file back."
                              : "The run takes no key word and sets no value of its response file, so its "
                                "write-back never writes the file.");
  };
  return Writer_row{
      convertor.program,
      convertor.writer,
      unless_changed(convertor_own_lines(convertor)),
      not_applicable("A run writes its changes back into the response file it read, in its place; it never "
                     "writes the file into another folder."),
      convertor_unchanged(convertor),
      unless_changed(planted_not_followed(convertor_changed_save(convertor))),
      unless_changed(convertor_changed_since_read(convertor)),
      unless_changed(convertor_values(convertor)),
      unless_changed(convertor_held(convertor)),
      !convertor.output_word.empty()
          ? convertor_target_taken(convertor)
          : not_applicable("The run names its databases after the stations it reads, in the "
                           "folder of ZEB_filename; no name given to it is an output file that "
                           "could be its response file."),
      unless_changed(convertor_installation(convertor)),
  };
}

std::vector<Writer_row> convertor_rows() {
  std::vector<Writer_row> rows;
  for (const Convertor &convertor : convertors) rows.push_back(convertor_row(convertor));
  return rows;
}

// ---- The options file a prompted run offers to keep

// The collator at a terminal, asked nothing but the name of the options
// file, over the station databases below its folder.
bool collator_folder(const fs::path &folder) { return station_databases(folder / "t/s1/Output"); }

// A run of the collator with the words, the answers typed ahead (the options
// file's name, and the answer to whether to replace it).
int collate(const fs::path &folder, const std::vector<std::string> &words, const std::string &typed,
            std::string *said = nullptr) {
  std::vector<std::string> argv{MOLLRANE_PROGRAM, "valley_plot.ZEB"};
  argv.insert(argv.end(), words.begin(), words.end());
  Started_program started(argv, folder, true, typed);
  const int status = started.finish();
  if (said) *said = started.output();
  return status;
}

// Asked again for the same name, with the same options: the file keeps its
// bytes, time and inode.
Cell options_unchanged() {
  return checked([](const fs::path &folder) {
    ASSERT_TRUE(collator_folder(folder));
    std::string said;
    ASSERT_EQ(collate(folder, {"--exclude=old"}, "opts.rsp\n", &said), 0) << said;
    const File_facts first = dated_back(folder / "opts.rsp");
    EXPECT_EQ(collate(folder, {"--exclude=old"}, "opts.rsp\ny\n", &said), 0) << said;
    expect_kept(folder / "opts.rsp", first);
  });
}

Changed_save options_changed_save() {
  return [](const fs::path &folder, const Meanwhile &meanwhile) {
    ASSERT_TRUE(collator_folder(folder));
    meanwhile(folder / "opts.rsp");
    std::string said;
    ASSERT_EQ(collate(folder, {"--exclude=new"}, "opts.rsp\n", &said), 0) << said;
    EXPECT_TRUE(holds(read(folder / "opts.rsp"), "\n--exclude=new\n")) << read(folder / "opts.rsp");
  };
}

// An option typed reads back as typed: a run restarted from the options
// file offers the same option again; or the file is refused by the option's
// name and not written.
Cell options_values() {
  return checked([](const fs::path &folder) {
    ASSERT_TRUE(collator_folder(folder));
    int number = 0;
    for (const std::string &typed : typed_values) {
      SCOPED_TRACE("--exclude=" + typed);
      const std::string first = "first" + std::to_string(++number) + ".rsp";
      std::string said;
      collate(folder, {"--exclude=" + typed}, first + "\n", &said);
      if (!fs::exists(folder / first)) {
        EXPECT_TRUE(holds(said, "--exclude")) << said;
        continue;
      }
      const std::string again = "again" + std::to_string(number) + ".rsp";
      EXPECT_EQ(collate(folder, {"--response=" + first}, again + "\n", &said), 0) << said;
      const auto exclusion = [](const std::string &file) {
        const std::size_t at = file.find("\n--exclude=");
        return at == std::string::npos ? std::string() : file.substr(at + 1, file.find('\n', at + 1) - at - 1);
      };
      EXPECT_EQ(exclusion(read(folder / first)), "--exclude=" + typed);
      EXPECT_EQ(exclusion(read(folder / again)), "--exclude=" + typed);
    }
  });
}

// While another program holds the options file, the run waits for it,
// saying so, and writes it once it is let go.
Cell options_held() {
  return checked([](const fs::path &folder) {
    ASSERT_TRUE(collator_folder(folder));
    std::string said;
    ASSERT_EQ(collate(folder, {"--exclude=old"}, "opts.rsp\n", &said), 0) << said;
    Held held(folder / "opts.rsp");
    std::vector<std::string> argv{MOLLRANE_PROGRAM, "valley_plot.ZEB", "--exclude=new"};
    Started_program started(argv, folder, true, "opts.rsp\ny\n");
    EXPECT_TRUE(started.says("Waiting for ")) << started.output();
    held.release();
    EXPECT_EQ(started.finish(), 0) << started.output();
    EXPECT_TRUE(holds(read(folder / "opts.rsp"), "\n--exclude=new\n")) << read(folder / "opts.rsp");
  });
}

// The name answered is the run's database, a text of another kind, or an
// options file kept: refused by name, or asked by name and kept on "n".
Cell options_target_taken() {
  return checked([](const fs::path &folder) {
    ASSERT_TRUE(collator_folder(folder));
    put(folder / "old.rsp", "[arguments]\n--exclude=old\n");
    put(folder / "my notes.txt", "my notes, no options\n");
    struct Taken {
      const char *name;
      const char *answer;
      const char *said;
    };
    const Taken cases[] = {
        {"t/s1/Output/valley_plot.ZEB", "", "is not written: it"},
        {"my notes.txt", "", "is not written: it"},
        {"old.rsp", "n\n", "Replace the response file "},
    };
    for (const Taken &taken : cases) {
      SCOPED_TRACE(taken.name);
      const File_facts before = dated_back(folder / taken.name);
      std::string said;
      collate(folder, {"--exclude=new"}, std::string(taken.name) + "\n" + taken.answer, &said);
      EXPECT_TRUE(holds(said, std::string(taken.said)) && holds(said, taken.name)) << said;
      expect_kept(folder / taken.name, before);
    }
  });
}

// The options file names no file of the installation (the program's
// folder) and no placeholder.
Cell options_installation() {
  return checked([](const fs::path &folder) {
    ASSERT_TRUE(collator_folder(folder));
    std::string said;
    ASSERT_EQ(collate(folder, {}, "opts.rsp\n", &said), 0) << said;
    const std::string written = read(folder / "opts.rsp");
    ASSERT_FALSE(written.empty()) << said;
    EXPECT_FALSE(holds(written, fs::path(MOLLRANE_PROGRAM).parent_path().string())) << written;
    EXPECT_FALSE(holds(written, "<Required")) << written;
  });
}

Writer_row options_row() {
  return Writer_row{
      "prompted options file",
      "Enter response file name",
      not_applicable("The options file is made whole from the run's options at the user's request; it is no "
                     "document read and amended, and an old one is replaced only after the question naming it."),
      not_applicable("The options file holds option values only: no entry of it names a file relative to its own "
                     "folder, and it has no folder of its own."),
      options_unchanged(),
      planted_not_followed(options_changed_save()),
      not_applicable("The options file is not read by the run that writes it (one the run read is refused as its "
                     "input): there is no reading another program's change could come after."),
      options_values(),
      options_held(),
      options_target_taken(),
      options_installation(),
  };
}

// ---- A window's --screenshot

const std::string scenario_text = "[scenario]\ndescription=Maize\n";
constexpr std::string_view png_signature{"\x89PNG\r\n\x1a\n", 8};

// The editor on a scenario in the folder, with --screenshot and the name.
test_support::Program_output screenshot(const fs::path &folder, const std::string &name) {
  test_support::Environment_override environment;
  environment.set("QT_QPA_PLATFORM", "offscreen");
  if (!fs::exists(folder / "a.Verdano_scenario")) put(folder / "a.Verdano_scenario", scenario_text);
  return test_support::run_program({AMBROVEL_PROGRAM, "a.Verdano_scenario", "--screenshot", name},
                                   {.merge = true, .file = {}}, folder.string(), "/dev/null");
}

// Taken again of the same window, the same image leaves the file's bytes,
// time and inode.
Cell screenshot_unchanged() {
  return checked([](const fs::path &folder) {
    const test_support::Program_output first = screenshot(folder, "shot.png");
    ASSERT_EQ(first.status, 0) << first.output;
    const File_facts before = dated_back(folder / "shot.png");
    const test_support::Program_output again = screenshot(folder, "shot.png");
    ASSERT_EQ(again.status, 0) << again.output;
    expect_kept(folder / "shot.png", before);
  });
}

Changed_save screenshot_save() {
  return [](const fs::path &folder, const Meanwhile &meanwhile) {
    fs::create_directories(folder);
    meanwhile(folder / "shot.png");
    const test_support::Program_output result = screenshot(folder, "shot.png");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(read(folder / "shot.png").substr(0, png_signature.size()), png_signature);
  };
}

// Named like the open document or a file of another kind: refused by name,
// both kept. A link at the name to a file of the user's: that file is kept.
Cell screenshot_target_taken() {
  return checked([](const fs::path &folder) {
    put(folder / "notes.txt", "my notes\n");
    for (const char *name : {"a.Verdano_scenario", "notes.txt"}) {
      SCOPED_TRACE(name);
      put(folder / "a.Verdano_scenario", scenario_text);
      const File_facts before = dated_back(folder / name);
      const test_support::Program_output result = screenshot(folder, name);
      EXPECT_NE(result.status, 0) << result.output;
      EXPECT_TRUE(holds(result.output, "cannot save the screenshot " + std::string(name))) << result.output;
      expect_kept(folder / name, before);
    }
    put(folder / "victim.txt", victim_bytes);
    fs::create_symlink("victim.txt", folder / "link.png");
    const test_support::Program_output result = screenshot(folder, "link.png");
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(read(folder / "victim.txt"), victim_bytes);
  });
}

Writer_row screenshot_row() {
  return Writer_row{
      "screenshot",
      "of an editor window",
      not_applicable("A screenshot is an image made whole; it has no lines of the user's to keep."),
      not_applicable("A screenshot names no file: written into another folder it takes nothing along and no name "
                     "in it can come to reach another file."),
      screenshot_unchanged(),
      planted_not_followed(screenshot_save()),
      not_applicable("The program never reads the image it writes: an existing image is replaced whole, so there "
                     "is no reading another program's change could come after."),
      not_applicable("An image holds no values that a reader takes back as text."),
      not_applicable("A screenshot takes no writer's lock: the image is put in place whole by a rename, which no "
                     "reader of it can see half written, and no two programs amend it."),
      screenshot_target_taken(),
      not_applicable("An image names no file: it can hold no path of the installation nor a placeholder."),
  };
}

std::vector<Writer_row> all_rows() {
  std::vector<Writer_row> rows;
  for (std::vector<Writer_row> family : {tarvessin_rows(), wizard_rows(), convertor_rows()})
    for (Writer_row &row : family) rows.push_back(std::move(row));
  rows.push_back(options_row());
  rows.push_back(screenshot_row());
  return rows;
}

const Registration registered{all_rows()};

}  // namespace
