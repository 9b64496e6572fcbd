// Two programs saving one parameter file at once: the second save waits for
// the first and keeps what that one wrote; the file is always the whole
// document of one save after the other, never a mix nor a truncated file.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "orvex/parameters/data_record.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "platform/os/update_lock.h"

namespace {

constexpr int entry_count = 400;

// An editor's document: many entries of one letter, and the file's entries
// it does not declare kept. Document A alone declares `only_in_a`, which a
// later save of B keeps only if it read the file A saved.
class Document_record : public ORVEX::Data_record {
public:
  explicit Document_record(char letter)
      : Data_record("document"), letter(letter), values(entry_count, std::string(60, letter)), extra("from A") {
    set_preserve_unexpected_entries(true);
  }
  bool expect_structure(bool for_write) override {
    Data_record::expect_structure(for_write);
    for (int i = 0; i < entry_count; ++i) expect_string("key" + std::to_string(i), values[i], 80);
    if (letter == 'A') expect_string("only_in_a", extra, 80);
    return true;
  }

private:
  char letter;
  std::vector<std::string> values;
  std::string extra;
};

// The save pauses once its whole new file is written, before it is put in
// place, until the test lets it go on.
class Pausing_file : public ORVEX::VV_File {
public:
  Pausing_file(const char *name, int paused, int resume) : VV_File(name), paused(paused), resume(resume) {}

protected:
  bool before_replace(const std::string &) override {
    char signal = 'p';
    if (::write(paused, &signal, 1) != 1) return false;
    return ::read(resume, &signal, 1) == 1;
  }

private:
  int paused, resume;
};

const std::string original = "[document]\nkey0=old\n[notes]\nwritten_by=hand\nkept=yes\n";

std::string read_text(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_text(const std::string &path, const std::string &text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

bool save(const std::string &path, char letter) {
  Document_record record(letter);
  ORVEX::VV_File file(path.c_str());
  std::ostringstream waiting;  // a save that waits says so
  file.set_errors(waiting);
  return test_support::write_document(file, record);
}

// A child process that saves the document once the test writes to `go`; its id.
pid_t start_save(const std::string &path, char letter, int go) {
  const pid_t child = ::fork();
  if (child == 0) {
    char signal;
    if (::read(go, &signal, 1) != 1) ::_exit(2);
    ::_exit(save(path, letter) ? 0 : 1);
  }
  return child;
}

int exit_status(pid_t child) {
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether another program can lock the file exclusively now, as a writer
// would (Python's flock): "held" when a lock is in the way, else "free".
std::string as_a_writer_finds(const std::string &path) {
  return test_support::run_program({"/usr/bin/python3", "-c",
                                    "import fcntl, sys\n"
                                    "f = open(sys.argv[1], 'r+b')\n"
                                    "try:\n    fcntl.flock(f, fcntl.LOCK_EX | fcntl.LOCK_NB); print('free')\n"
                                    "except BlockingIOError:\n    print('held')\n",
                                    path})
      .output;
}

// The file as one save after the other makes it, from the original or from no file.
std::string saved_in_turn(const test_support::Temporary_folder &folder, char first, char second,
                          bool from_original = true) {
  const std::string path = folder / "in_turn.VD_document";
  std::filesystem::remove(path);
  if (from_original) write_text(path, original);
  EXPECT_TRUE(save(path, first));
  EXPECT_TRUE(save(path, second));
  return read_text(path);
}

TEST(VV_File_two_saves, SavesAtOnceLeaveTheWholeFileOfOneSaveAfterTheOther) {
  test_support::Temporary_folder folder;
  const std::string path = folder / "soil.VD_document";
  for (const bool existing : {true, false}) {
    const std::string a_then_b = saved_in_turn(folder, 'A', 'B', existing);
    const std::string b_then_a = saved_in_turn(folder, 'B', 'A', existing);
    ASSERT_NE(a_then_b.find("only_in_a=from A\n"), std::string::npos) << a_then_b;
    if (existing) {
      ASSERT_NE(a_then_b.find("kept=yes\n"), std::string::npos) << a_then_b;
    }
    for (int trial = 0; trial < 100; ++trial) {
      std::filesystem::remove(path);
      if (existing) write_text(path, original);
      int go[2];
      ASSERT_EQ(::pipe(go), 0);
      const pid_t a = start_save(path, 'A', go[0]);
      const pid_t b = start_save(path, 'B', go[0]);
      ASSERT_GE(a, 0);
      ASSERT_GE(b, 0);
      ASSERT_EQ(::write(go[1], "gg", 2), 2);
      const int status_a = exit_status(a), status_b = exit_status(b);
      ::close(go[0]);
      ::close(go[1]);
      ASSERT_EQ(status_a, 0) << "trial " << trial;
      ASSERT_EQ(status_b, 0) << "trial " << trial;
      const std::string saved = read_text(path);
      ASSERT_TRUE(saved == a_then_b || saved == b_then_a)
          << (existing ? "over a file" : "of no file") << ", trial " << trial
          << ": the file is no one save after the other (" << saved.size() << " bytes)";
      for (const auto &entry : std::filesystem::directory_iterator(folder.path()))
        ASSERT_EQ(entry.path().filename().string().find("soil.VD_document."), std::string::npos)
            << "trial " << trial << ": " << entry.path() << " is left";
    }
  }
}

// A save holds the file against other writers from reading what it keeps
// until its new file is in place; a second save says it waits for the file,
// does not write while the first holds it, and then keeps what it saved.
TEST(VV_File_two_saves, ASecondSaveWaitsForTheFirstAndKeepsWhatItSaved) {
  test_support::Temporary_folder folder;
  const std::string a_then_b = saved_in_turn(folder, 'A', 'B');
  const std::string path = folder / "soil.VD_document";
  write_text(path, original);
  EXPECT_EQ(as_a_writer_finds(path), "free\n");
  int paused[2], resume[2];
  ASSERT_EQ(::pipe(paused), 0);
  ASSERT_EQ(::pipe(resume), 0);
  const pid_t first = ::fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    Document_record record('A');
    Pausing_file file(path.c_str(), paused[1], resume[0]);
    ::_exit(test_support::write_document(file, record) ? 0 : 1);
  }
  char signal = 0;
  ASSERT_EQ(::read(paused[0], &signal, 1), 1);
  EXPECT_EQ(as_a_writer_finds(path), "held\n") << "the first save does not hold the file";

  const std::string messages = folder / "second.txt";
  const pid_t second = ::fork();
  ASSERT_GE(second, 0);
  if (second == 0) {
    std::ofstream errors(messages);
    Document_record record('B');
    ORVEX::VV_File file(path.c_str());
    file.set_errors(errors);
    ::_exit(test_support::write_document(file, record) ? 0 : 1);
  }
  const std::string waiting = "Waiting for " + path + ": another program is saving it\n";
  // Until the second save says it waits, or ends without waiting.
  int second_status = 0;
  pid_t second_ended = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (read_text(messages).find(waiting) == std::string::npos && std::chrono::steady_clock::now() < until &&
         (second_ended = ::waitpid(second, &second_status, WNOHANG)) == 0)
    std::this_thread::yield();
  EXPECT_EQ(read_text(messages), waiting);
  if (second_ended == 0) second_ended = ::waitpid(second, &second_status, WNOHANG);
  EXPECT_EQ(second_ended, 0) << "the second save did not wait";
  EXPECT_EQ(read_text(path), original);

  ASSERT_EQ(::write(resume[1], "r", 1), 1);
  EXPECT_EQ(exit_status(first), 0);
  if (second_ended == 0) {
    EXPECT_EQ(exit_status(second), 0);
  }
  EXPECT_EQ(read_text(path), a_then_b) << "the second save lost what the first saved";
  EXPECT_EQ(as_a_writer_finds(path), "free\n");
  for (int end : {paused[0], paused[1], resume[0], resume[1]}) ::close(end);
}

// A program that holds the file for reading saves it unlocked (its own read
// lock would make it wait for ever); one that already saves it is refused.
TEST(VV_File_two_saves, ASaveNeverWaitsOnItsOwnProgram) {
  test_support::Temporary_folder folder;
  const std::string path = folder / "soil.VD_document";
  write_text(path, original);
  {
    std::optional<platform::os::Update_lock> reading = platform::os::lock_for_reading(path);
    ASSERT_TRUE(reading && reading->held());
    EXPECT_TRUE(save(path, 'A'));
  }
  EXPECT_NE(read_text(path).find(std::string(60, 'A')), std::string::npos);
  std::optional<platform::os::Update_lock> writing = platform::os::lock_for_update(path);
  ASSERT_TRUE(writing && writing->held());
  std::ostringstream errors;
  Document_record record('B');
  ORVEX::VV_File file(path.c_str());
  file.set_errors(errors);
  EXPECT_FALSE(test_support::write_document(file, record));
  EXPECT_EQ(errors.str(), "error: " + path + " is not saved: this program is already saving it.\n");
  EXPECT_EQ(read_text(path).find('B'), std::string::npos);
}

}  // namespace
