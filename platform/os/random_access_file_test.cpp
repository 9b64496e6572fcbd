#include "platform/os/random_access_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/os/file_system.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace os = platform::os;

// Whether the address sanitizer runs (its handler of faults then comes before ours).
#if defined(__SANITIZE_ADDRESS__)
#define SANITIZED_ADDRESSES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SANITIZED_ADDRESSES 1
#endif
#endif

// The mapping holds the bytes read_at reads, and stops being offered once the
// file is cut short under it (reading it then would fault); the open file's
// size now follows the cut, its size when opened stays.
TEST(Random_access_file, MappedBytesAreTheFilesUntilItIsCutShort) {
  const test_support::Temporary_folder folder;
  const std::string file = folder.write("values", "0123456789");
  os::Random_access_file picked;
  ASSERT_TRUE(picked.open(file));
  const unsigned char *bytes = picked.mapped_bytes();
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(picked.mapped_size(), 10u);
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(bytes), 10), "0123456789");
  EXPECT_EQ(picked.mapped_bytes(), bytes) << "mapped once";
  EXPECT_TRUE(picked.holds_mapped_bytes());
  std::filesystem::resize_file(file, 20);
  EXPECT_TRUE(picked.holds_mapped_bytes()) << "a longer file still holds the mapped bytes";
  EXPECT_EQ(picked.size_now(), 20u);
  std::filesystem::resize_file(file, 4);
  EXPECT_FALSE(picked.holds_mapped_bytes());
  EXPECT_EQ(picked.size_now(), 4u);
  EXPECT_EQ(picked.size_when_opened(), 10u);
  char read[2] = {};
  EXPECT_TRUE(picked.read_at(2, read, 2));
  EXPECT_FALSE(picked.read_at(3, read, 2));

  // An empty file and a file not open have no mapping.
  os::Random_access_file empty;
  ASSERT_TRUE(empty.open(folder.write("empty", "")));
  EXPECT_EQ(empty.mapped_bytes(), nullptr);
  EXPECT_FALSE(empty.holds_mapped_bytes());
  os::Random_access_file closed;
  EXPECT_EQ(closed.mapped_bytes(), nullptr);
  EXPECT_FALSE(closed.holds_mapped_bytes());
  EXPECT_EQ(closed.size_now(), std::nullopt);
}

// A file opened at a descriptor is read through a duplicate of it, which
// stays open when the descriptor is closed, whatever the name leads to
// since. A descriptor of what is no regular file, or none, is refused with
// the cause, and stays its owner's. Reads up to a count stop where the file
// ends.
TEST(Random_access_file, OpensTheFileOpenAtADescriptorThroughADuplicate) {
  const test_support::Temporary_folder folder;
  const std::string file = folder.write("values", "0123456789");
  const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(descriptor, 0);
  os::Random_access_file picked;
  ASSERT_TRUE(picked.open_duplicate(descriptor)) << os::last_failure().text;
  ASSERT_EQ(::close(descriptor), 0);
  EXPECT_EQ(picked.size_when_opened(), 10u);
  folder.write("newer", "abcdefghij");
  std::filesystem::rename(folder / "newer", file);
  char read[4] = {};
  EXPECT_TRUE(picked.read_at(2, read, 2));
  EXPECT_EQ(std::string(read, 2), "23") << "the file open, not the one now at its name";
  EXPECT_EQ(picked.read_up_to(8, read, 4), 2u);
  EXPECT_EQ(std::string(read, 2), "89");
  EXPECT_FALSE(picked.read_at(8, read, 4));
  EXPECT_EQ(picked.read_up_to(10, read, 4), 0u);
  ASSERT_NE(picked.mapped_bytes(), nullptr);
  EXPECT_EQ(picked.mapped_size(), 10u);
  picked.unmap();
  EXPECT_EQ(picked.mapped_size(), 0u);
  EXPECT_TRUE(picked.read_at(0, read, 1)) << "still open";

  ::mkfifo((folder / "fifo").c_str(), 0600);
  struct Case {
    const char *what;
    int descriptor;
    int code;
    std::string text;
  };
  const Case cases[] = {
      {"a folder", ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), EISDIR, os::error_text(EISDIR)},
      {"a FIFO", ::open((folder / "fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC), EINVAL,
       "not a regular file: a FIFO"},
      {"none", -1, EBADF, os::error_text(EBADF)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    os::Random_access_file refused;
    EXPECT_FALSE(refused.open_duplicate(c.descriptor));
    EXPECT_FALSE(refused.is_open());
    EXPECT_EQ(os::last_failure().code, c.code);
    EXPECT_EQ(os::last_failure().text, c.text);
    EXPECT_EQ(refused.read_up_to(0, read, 1), 0u);
    if (c.descriptor >= 0) {
      EXPECT_EQ(::close(c.descriptor), 0) << "still its owner's";
    }
  }
}

// A file opened again, by name or at a descriptor, maps and reads the file
// opened then, not the one it had open before.
TEST(Random_access_file, OpenedAgainItMapsTheFileOpenedThen) {
  const test_support::Temporary_folder folder;
  const std::string first = folder.write("first", "aaaa");
  const std::string second = folder.write("second", "bbbbbb");
  os::Random_access_file picked;
  ASSERT_TRUE(picked.open(first));
  ASSERT_NE(picked.mapped_bytes(), nullptr);
  ASSERT_TRUE(picked.open(second));
  const unsigned char *bytes = picked.mapped_bytes();
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(picked.mapped_size(), 6u);
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(bytes), 6), "bbbbbb");
  const int descriptor = ::open(first.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(descriptor, 0);
  ASSERT_TRUE(picked.open_duplicate(descriptor));
  ASSERT_EQ(::close(descriptor), 0);
  bytes = picked.mapped_bytes();
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(bytes), picked.mapped_size()), "aaaa");
}

// The file's bytes over several pages, each page's bytes its number.
std::string pages_of(std::size_t pages) {
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  std::string bytes;
  for (std::size_t i = 0; i < pages; ++i) bytes.append(page, static_cast<char>('a' + i));
  return bytes;
}

// A file cut in place under its mapping before the pages past its new end
// were read: reading them does not end the program; they read as zeros and
// the mapping is known to be cut (no longer holding its bytes), the pages
// the file still holds reading as before. Letting the mapping go and mapping
// anew starts afresh. Each of several threads, its own file mapped at once,
// finds only its own file cut.
TEST(Random_access_file, AMappingCutUnderItsReadReadsZerosAndTellsIt) {
  const test_support::Temporary_folder folder;
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::string bytes = pages_of(4);
  const std::string file = folder.write("pages", bytes);
  {
    os::Random_access_file picked;
    ASSERT_TRUE(picked.open(file));
    const auto *mapped = reinterpret_cast<const volatile char *>(picked.mapped_bytes());
    ASSERT_NE(mapped, nullptr);
    EXPECT_FALSE(picked.mapping_was_cut());
    std::filesystem::resize_file(file, page + 10);
    EXPECT_EQ(mapped[0], 'a');
    EXPECT_EQ(mapped[page + 9], 'b') << "a page the file still holds in part";
    EXPECT_FALSE(picked.mapping_was_cut());
    EXPECT_EQ(mapped[2 * page + 1], '\0');
    EXPECT_EQ(mapped[4 * page - 1], '\0');
    EXPECT_TRUE(picked.mapping_was_cut());
    EXPECT_FALSE(picked.holds_mapped_bytes());
    EXPECT_EQ(mapped[1], 'a');
  }
  std::filesystem::resize_file(file, 0);
  std::filesystem::resize_file(file, 4 * page);
  os::Random_access_file again;
  ASSERT_TRUE(again.open(file));
  ASSERT_NE(again.mapped_bytes(), nullptr);
  EXPECT_FALSE(again.mapping_was_cut());
  EXPECT_TRUE(again.holds_mapped_bytes());

  constexpr int threads = 8;
  std::vector<std::string> files;
  for (int t = 0; t < threads; ++t) files.push_back(folder.write("thread" + std::to_string(t), bytes));
  std::vector<int> outcome(threads, -1);
  std::vector<std::thread> running;
  for (int t = 0; t < threads; ++t)
    running.emplace_back([&, t] {
      os::Random_access_file own;
      if (!own.open(files[t])) return;
      const auto *mapped = reinterpret_cast<const volatile char *>(own.mapped_bytes());
      if (!mapped) return;
      // The odd threads' files are cut under them.
      if (t % 2) ::truncate(files[t].c_str(), static_cast<off_t>(page));
      int sum = 0;
      for (std::size_t at = 0; at < bytes.size(); at += page) sum += mapped[at];
      outcome[t] = (own.mapping_was_cut() ? 1000 : 0) + sum;
    });
  for (std::thread &thread : running) thread.join();
  const int whole = 'a' + 'b' + 'c' + 'd';
  for (int t = 0; t < threads; ++t) EXPECT_EQ(outcome[t], t % 2 ? 1000 + 'a' : whole) << "thread " << t;
}

// A thread that blocks the signal would be ended by a fault in a cut
// mapping (a blocked fault reaches no handler): its files are not mapped,
// and their bytes are read instead. Unblocked, the same thread maps them.
TEST(Random_access_file, AThreadThatBlocksBusErrorsReadsInsteadOfMapping) {
  const test_support::Temporary_folder folder;
  const std::string file = folder.write("pages", pages_of(2));
  std::thread([&] {
    sigset_t bus;
    sigemptyset(&bus);
    sigaddset(&bus, SIGBUS);
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &bus, nullptr), 0);
    {
      os::Random_access_file blocked;
      ASSERT_TRUE(blocked.open(file));
      EXPECT_EQ(blocked.mapped_bytes(), nullptr);
      char first = 0;
      EXPECT_TRUE(blocked.read_at(0, &first, 1));
      EXPECT_EQ(first, 'a');
    }
    ASSERT_EQ(::pthread_sigmask(SIG_UNBLOCK, &bus, nullptr), 0);
    os::Random_access_file unblocked;
    ASSERT_TRUE(unblocked.open(file));
    EXPECT_NE(unblocked.mapped_bytes(), nullptr);
  }).join();
}

// A bus error outside every guarded mapping (a mapping of the process's own,
// cut under it) still ends the program by the signal, as it did before the
// guard was there.
TEST(Random_access_file, ABusErrorOutsideTheGuardedMappingsStillEndsTheProgram) {
#if defined(SANITIZED_ADDRESSES)
  GTEST_SKIP() << "the sanitizer's own handler, there before ours, takes the bus error, and its report is a "
                  "fault of the run";
#endif
  const test_support::Temporary_folder folder;
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::string guarded = folder.write("guarded", pages_of(2));
  const std::string own = folder.write("own", pages_of(2));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The guard is there: a file mapped through this class.
    os::Random_access_file picked;
    if (!picked.open(guarded) || !picked.mapped_bytes()) ::_exit(2);
    const int descriptor = ::open(own.c_str(), O_RDWR);
    void *mapped = ::mmap(nullptr, 2 * page, PROT_READ, MAP_SHARED, descriptor, 0);
    if (mapped == MAP_FAILED || ::ftruncate(descriptor, 0) != 0) ::_exit(3);
    const char read = static_cast<const volatile char *>(mapped)[page + 1];
    ::_exit(read == 0 ? 4 : 5);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGBUS);
}

}  // namespace
