#include "platform/os/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/os/file_stream.h"
#include "platform/os/random_access_file.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/socket_entry.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
namespace os = platform::os;

class File_system : public ::testing::Test {
protected:
  test_support::Temporary_folder folder;
  test_support::Environment_override env;
};

TEST_F(File_system, NativePathMapsSeparatorsAndDrives) {
  env.set("HOME", folder / "home");
  env.set("VD_DRIVE_D", folder / "d");
  env.set("VD_DRIVE_C", std::nullopt);
  EXPECT_EQ(os::native_path("C:\\Simulation\\Database"), folder / "home/Simulation/Database");
  EXPECT_EQ(os::native_path("c:/x"), folder / "home/x");
  EXPECT_EQ(os::native_path("D:\\a\\b.txt"), folder / "d/a/b.txt");
  EXPECT_EQ(os::native_path("D:"), folder / "d");
  EXPECT_EQ(os::native_path("rel\\dir\\f"), "rel/dir/f");
  env.set("VD_DRIVE_C", folder / "c");
  EXPECT_EQ(os::native_path("C:\\x"), folder / "c/x");
}

TEST_F(File_system, MissingPathsAreResolvedWithoutRegardToCase) {
  folder.write("soil/x.sil", "1");
  folder.write("Mixed Case/ünï.txt", "2");
  EXPECT_EQ(os::native_path(folder / "SOIL\\X.SIL"), folder / "soil/x.sil");
  EXPECT_EQ(os::native_path(folder / "mixed case/ünï.TXT"), folder / "Mixed Case/ünï.txt");
  // A missing component keeps the rest as written.
  EXPECT_EQ(os::native_path(folder / "SOIL/New/File"), folder / "soil/New/File");
  EXPECT_TRUE(os::exists(folder / "Soil\\X.sil"));
  EXPECT_FALSE(os::exists(folder / "Soil\\Y.sil"));
}

TEST_F(File_system, ALastNameMissingInAnExactFolderIsFoundInThatFolder) {
  folder.write("soil/x.sil", "1");
  folder.write("soil/deep/Y.SIL", "2");
  const struct {
    std::string given, expected;
  } cases[] = {
      {"soil/X.SIL", "soil/x.sil"},               // only the last name differs in case
      {"soil//deep///y.sil", "soil/deep/Y.SIL"},  // repeated separators are dropped
      {"soil/./deep/y.sil", "soil/./deep/Y.SIL"},
      {"soil/deep/../X.sil", "soil/deep/../x.sil"},
      {"soil/x.sil", "soil/x.sil"},            // an exact name is kept as given
      {"soil//new.sil", "soil/new.sil"},       // a new name keeps its case
      {"soil/x.sil/z", "soil/x.sil/z"},        // a file is no folder to look in
      {"SOIL/deep/y.sil", "soil/deep/Y.SIL"},  // a folder on the way differs in case
      {"soil/deep/", "soil/deep/"},
  };
  for (const auto &c : cases) EXPECT_EQ(os::native_path(folder / c.given), folder / c.expected) << c.given;
}

TEST_F(File_system, ExistAllAnswersAsExistsForEachPath) {
  folder.write("Suite/Nimbrel/n", "");
  folder.write("Suite/cmakelists.TXT", "");
  fs::create_symlink(folder / "nowhere", folder / "Suite/verdano");
  std::vector<std::string> paths;
  for (const char *name : {"Suite/CMakeCache.txt", "Suite/CMakeLists.txt", "Suite/Nimbrel", "suite/NIMBREL",
                           "Suite/Verdano", "Suite\\nimbrel\\N", "missing/Nimbrel", "missing/other", "Suite/x/y"})
    paths.push_back(folder / name);
  std::vector<bool> expected;
  for (const std::string &path : paths) expected.push_back(os::exists(path));
  EXPECT_EQ(os::exist_all(paths), expected);
  EXPECT_EQ(expected, (std::vector<bool>{false, true, true, true, false, true, false, false, false}));
}

// Lookups through one set of listings resolve names as native_path does,
// each folder read once: a file made after its folder was read is not seen
// through them, and is through a lookup of its own.
TEST_F(File_system, LookupsThroughOneListingReadEachFolderOnce) {
  folder.write("Suite/Nimbrel/n", "");
  folder.write("Suite/cmakelists.TXT", "");
  os::Folder_listings listings;
  for (const char *name : {"Suite/CMakeLists.txt", "suite/NIMBREL/N", "Suite/new.txt", "Suite/x/y"})
    EXPECT_EQ(os::native_path(folder / name, listings), os::native_path(folder / name)) << name;
  folder.write("Suite/NEW.TXT", "");
  EXPECT_EQ(os::native_path(folder / "Suite/new.txt", listings), folder / "Suite/new.txt");
  EXPECT_EQ(os::native_path(folder / "Suite/new.txt"), folder / "Suite/NEW.TXT");
  // The entry itself, a link whatever it names; found without regard to case.
  EXPECT_EQ(os::own_entry_type(folder / "Suite/new.txt"), 8);
  EXPECT_EQ(os::own_entry_type(folder / "Suite/none.txt"), 0);
  fs::create_symlink(folder / "nowhere", folder / "Suite/link");
  EXPECT_EQ(os::own_entry_type(folder / "suite/LINK"), 10);
}

// What a fresh read of the folder finds for a name, as native_path answers:
// the first entry of the name without regard to case, else the name as given.
std::string found_by_reading(const fs::path &folder, const std::string &name) {
  for (const fs::directory_entry &entry : fs::directory_iterator(folder)) {
    const std::string listed = entry.path().filename().string();
    if (listed.size() == name.size() && std::equal(listed.begin(), listed.end(), name.begin(), [](char a, char b) {
          return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == (b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b);
        }))
      return (folder / listed).string();
  }
  return (folder / name).string();
}

// A folder read for a lookup is read once: every later lookup in it, of a
// new name too, costs no listing, and answers as a fresh read of the folder
// would, whatever changed it since and however (this program through the
// layer or around it, another program, a child of this one).
TEST_F(File_system, AFolderReadForALookupIsNotReadAgainAndFollowsEveryChange) {
  const fs::path many = folder.path() / "many";
  for (int i = 0; i < 300; ++i) folder.write("many/x" + std::to_string(i) + ".txt", "");
  folder.write("outside/linked.txt", "");
  folder.write("outside/moved.txt", "");
  const std::vector<std::string> probes = {"made.txt",   "LAYER.TXT", "renamed.txt", "dangling",   "other.txt",
                                           "LINKED.txt", "moved.TXT", "child.txt",   "CHILD2.TXT", "x7.TXT"};
  EXPECT_EQ(os::native_path((many / "New.txt").string()), (many / "New.txt").string());
  const std::uint64_t read_before = os::folder_listings_read();
  const struct {
    const char *change;
    std::function<void()> make;
  } changes[] = {
      {"a file made around the layer", [&] { std::ofstream(many / "Made.TXT"); }},
      {"a file made through the layer", [&] { EXPECT_TRUE(os::write_new_file(many / "Layer.txt", "", false)); }},
      {"a file renamed", [&] { fs::rename(many / "Made.TXT", many / "Renamed.TXT"); }},
      {"a file removed", [&] { EXPECT_TRUE(os::remove_file(many / "Layer.txt")); }},
      {"a link made", [&] { fs::create_symlink("nowhere", many / "Dangling"); }},
      {"a file made by another program",
       [&] {
         EXPECT_EQ(test_support::run_program({"/usr/bin/touch", many / "Other.TXT"}).status, 0);
       }},
      {"a hard link from another folder",
       [&] { fs::create_hard_link(folder / "outside/linked.txt", many / "Linked.TXT"); }},
      {"a file moved in from another folder", [&] { fs::rename(folder / "outside/moved.txt", many / "Moved.txt"); }},
      {"a file moved out", [&] { fs::rename(many / "Moved.txt", folder / "outside/moved.txt"); }},
      {"a file made and looked up in a child process, then one made there",
       [&] {
         const pid_t child = ::fork();
         if (child == 0) {
           std::ofstream(many / "Child.TXT");
           const bool found = os::native_path((many / "child.txt").string()) == (many / "Child.TXT").string();
           std::ofstream(many / "Child2.txt");
           ::_exit(found ? 0 : 1);
         }
         int status = -1;
         ASSERT_EQ(::waitpid(child, &status, 0), child);
         EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's lookup missed its own file";
       }},
  };
  for (const auto &change : changes) {
    change.make();
    for (const std::string &probe : probes)
      EXPECT_EQ(os::native_path((many / probe).string()), found_by_reading(many, probe))
          << "after " << change.change << ": " << probe;
  }
  // As a writer of many new files does: each name looked up, then made.
  for (int i = 0; i < 200; ++i) {
    const std::string name = "Series" + std::to_string(i) + ".txt";
    EXPECT_EQ(os::native_path((many / name).string()), (many / name).string());
    std::ofstream(many / name);
    EXPECT_EQ(os::native_path((many / ("SERIES" + std::to_string(i) + ".TXT")).string()), (many / name).string());
  }
  EXPECT_EQ(os::folder_listings_read() - read_before, 0u);
  // Another folder put at the path is read anew.
  fs::rename(many, folder / "many.old");
  folder.write("many/Fresh.txt", "");
  EXPECT_EQ(os::native_path((many / "FRESH.TXT").string()), (many / "Fresh.txt").string());
  EXPECT_EQ(os::native_path((many / "x7.txt").string()), (many / "x7.txt").string());
  // Two entries of one name in other letter case: the first the folder lists.
  folder.write("many/Twin.txt", "");
  folder.write("many/TWIN.txt", "");
  EXPECT_EQ(os::native_path((many / "twin.TXT").string()), found_by_reading(many, "twin.TXT"));
}

// Threads that make files in one folder and look each one up in other
// letter case at once each find their own file.
TEST_F(File_system, LookupsFromThreadsAtOnceFindWhatEachMade) {
  const fs::path shared = folder.path() / "shared";
  fs::create_directory(shared);
  EXPECT_EQ(os::native_path((shared / "none").string()), (shared / "none").string());
  std::vector<std::thread> threads;
  std::vector<int> missed(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 100; ++i) {
        const std::string name = "T" + std::to_string(t) + "_" + std::to_string(i) + ".TXT";
        std::ofstream(shared / name);
        if (os::native_path((shared / ("t" + std::to_string(t) + "_" + std::to_string(i) + ".txt")).string()) !=
            (shared / name).string())
          ++missed[static_cast<std::size_t>(t)];
      }
    });
  for (std::thread &thread : threads) thread.join();
  EXPECT_EQ(missed, std::vector<int>(4, 0));
}

TEST_F(File_system, TrashFollowsTheFreedesktopLayout) {
  env.set("XDG_DATA_HOME", folder / "data");
  std::string file = folder.write("work/a b $(x).txt", "text");
  folder.write("work/dir/inner", "x");
  ASSERT_TRUE(os::move_to_trash(file));
  EXPECT_FALSE(fs::exists(file));
  fs::path trash = folder.path() / "data/Trash";
  EXPECT_EQ(test_support::read_file((trash / "files/a b $(x).txt").string()), "text");
  std::string info = test_support::read_file((trash / "info/a b $(x).txt.trashinfo").string()).value_or("");
  EXPECT_EQ(info.rfind("[Trash Info]\nPath=", 0), 0u) << info;
  EXPECT_NE(info.find("/work/a%20b%20%24%28x%29.txt\n"), std::string::npos) << info;
  EXPECT_NE(info.find("\nDeletionDate="), std::string::npos);
  // A second entry of the same name gets a name of its own.
  folder.write("work/a b $(x).txt", "second");
  ASSERT_TRUE(os::move_to_trash(file));
  EXPECT_EQ(test_support::read_file((trash / "files/a b $(x).txt.2").string()), "second");
  ASSERT_TRUE(os::move_to_trash(folder / "work/dir"));
  EXPECT_TRUE(fs::exists(trash / "files/dir/inner"));
  EXPECT_FALSE(os::move_to_trash(folder / "work/missing"));
}

TEST_F(File_system, FileUrlsRoundTrip) {
  const std::string path = "/tmp/a b/\"q\"/ü%.txt";
  std::string url = os::file_url(path);
  EXPECT_EQ(url, "file:///tmp/a%20b/%22q%22/%C3%BC%25.txt");
  EXPECT_EQ(os::path_of_file_url(url), path);
  EXPECT_EQ(os::path_of_file_url("file://localhost/x"), "/x");
  EXPECT_FALSE(os::path_of_file_url("http://host/x").has_value());
  EXPECT_EQ(os::path_of_file_url("file:///x%2"), "/x%2");
}

TEST_F(File_system, RemoveTreeNeverFollowsLinks) {
  std::string outside = folder.write("outside/keep.txt", "keep");
  folder.make_folder("tree/sub");
  fs::create_directory_symlink(folder.path() / "outside", folder.path() / "tree/sub/link");
  ASSERT_TRUE(os::remove_tree(folder / "tree"));
  EXPECT_FALSE(fs::exists(folder.path() / "tree"));
  EXPECT_TRUE(fs::exists(outside));
}

// Making a folder with its missing ancestors names the step that failed and
// its true cause.
TEST_F(File_system, MakeDirectoriesNamesTheFailedStepAndItsCause) {
  folder.write("file", "notes");
  folder.make_folder("locked");
  fs::permissions(folder.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  const struct {
    const char *path;  // below the folder
    const char *failed;
    const char *cause;  // "": made
  } cases[] = {
      {"a/b/c", "", ""},
      {"a/b/c", "", ""},  // already there
      {"a//b/d/", "", ""},
      {"file/x/y", "file", "a file of that name is in its place"},
      {"a/b/c/../../../file/z", "a/b/c/../../../file", "a file of that name is in its place"},
      {"locked/x/y", "locked/x", "Permission denied"},
  };
  for (const auto &c : cases) {
    if (std::string(c.cause) == "Permission denied" && ::geteuid() == 0) continue;  // the superuser writes anywhere
    std::string failed;
    const std::string path = folder / c.path;
    const bool made = os::make_directories(path, &failed);
    EXPECT_EQ(made, *c.cause == 0) << c.path;
    if (made) {
      EXPECT_TRUE(fs::is_directory(path)) << c.path;
    } else {
      EXPECT_EQ(failed, folder / c.failed) << c.path;
      EXPECT_EQ(os::last_failure().text, c.cause) << c.path;
    }
  }
  fs::permissions(folder.path() / "locked", fs::perms::owner_all);
}

TEST_F(File_system, MoveAcrossNamesWithoutShell) {
  std::string source = folder.write("a \"b\" $(touch pwned).txt", "data");
  std::string target = folder / "ü target.txt";
  folder.write("ü target.txt", "old");
  ASSERT_TRUE(os::move_entry(source, target));
  EXPECT_EQ(test_support::read_file(target), "data");
  EXPECT_FALSE(fs::exists(source));
  EXPECT_FALSE(fs::exists(folder.path() / "pwned"));
  EXPECT_FALSE(os::move_entry(folder / "missing", folder / "x"));
}

// Between file systems a move copies, then removes the source: a file, and a
// folder with a link in it that is copied as a link.
TEST_F(File_system, MoveBetweenFileSystemsCopiesThenRemoves) {
  struct stat here {
  }, there{};
  if (::stat(folder.path().c_str(), &here) != 0 || ::stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev ||
      ::access("/dev/shm", W_OK) != 0)
    GTEST_SKIP() << "no second writable file system at /dev/shm";
  test_support::Temporary_folder other("/dev/shm");
  const std::string file = folder.write("moved.txt", "data");
  ASSERT_TRUE(os::move_entry(file, other / "moved.txt"));
  EXPECT_EQ(test_support::read_file(other / "moved.txt"), "data");
  EXPECT_FALSE(fs::exists(file));

  folder.write("tree/sub/inner.txt", "inner");
  fs::create_symlink("sub/inner.txt", folder.path() / "tree" / "link");
  ASSERT_TRUE(os::move_entry(folder / "tree", other / "tree"));
  EXPECT_EQ(test_support::read_file(other / "tree/sub/inner.txt"), "inner");
  EXPECT_TRUE(fs::is_symlink(fs::path(other / "tree/link")));
  EXPECT_EQ(fs::read_symlink(fs::path(other / "tree/link")), "sub/inner.txt");
  EXPECT_FALSE(fs::exists(folder.path() / "tree"));
}

TEST_F(File_system, ReadsAndWritesOnlyRegularFilesAndSaysWhyNot) {
  const std::string fifo = folder / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  folder.make_folder("dir.delta");
  const std::string socket = folder / "socket";
  test_support::make_socket(socket);
  struct Case {
    std::string path;
    int code;
    std::string text;
  };
  const Case cases[] = {
      {folder / "dir.delta", EISDIR, "Is a directory"},          {fifo, EINVAL, "not a regular file: a FIFO"},
      {socket, EINVAL, "not a regular file: a socket"},          {"/dev/zero", EINVAL, "not a regular file: a device"},
      {folder / "missing", ENOENT, "No such file or directory"},
  };
  for (const Case &c : cases) {
    // Neither call waits for a FIFO's other end nor reads a device without end.
    std::ifstream stream;
    EXPECT_FALSE(os::open_regular(c.path, stream)) << c.path;
    EXPECT_FALSE(stream.is_open()) << c.path;
    EXPECT_EQ(os::last_failure().text, c.text) << c.path;
    std::fstream both;
    EXPECT_FALSE(os::open_regular(c.path, both, std::ios::in | std::ios::out)) << c.path;
    EXPECT_FALSE(os::is_regular_file(c.path)) << c.path;
    EXPECT_EQ(os::last_failure().text, c.text) << c.path;
    os::Random_access_file picked;
    EXPECT_FALSE(picked.open(c.path)) << c.path;
    EXPECT_EQ(os::last_failure().text, c.text) << c.path;
    os::File_stream beside;
    EXPECT_FALSE(picked.open_with_stream(c.path, beside, std::ios::in | std::ios::out)) << c.path;
    EXPECT_FALSE(beside.is_open() || picked.is_open()) << c.path;
    EXPECT_EQ(os::last_failure().text, c.text) << c.path;
    EXPECT_FALSE(os::read_file(c.path)) << c.path;
    EXPECT_EQ(os::last_failure().code, c.code) << c.path;
    EXPECT_EQ(os::last_failure().text, c.text) << c.path;
    if (c.code == ENOENT) continue;
    EXPECT_FALSE(os::write_file(c.path, "x")) << c.path;
    EXPECT_EQ(os::last_failure().text, c.text) << c.path;
  }
  EXPECT_EQ(os::last_error(), ENOENT);
  EXPECT_TRUE(os::write_file(folder / "plain", "one"));
  EXPECT_TRUE(os::write_file(folder / "plain", "two"));
  EXPECT_EQ(os::read_file(folder / "plain"), "two");
  std::ifstream stream;
  ASSERT_TRUE(os::open_regular(folder / "plain", stream));
  std::string text;
  EXPECT_TRUE(std::getline(stream, text));
  EXPECT_EQ(text, "two");
  std::ifstream small;
  EXPECT_FALSE(os::open_regular(folder / "plain", small, std::ios::binary, 2));
  EXPECT_EQ(os::last_failure().text, "is larger than 2 bytes");
  std::fstream both;
  ASSERT_TRUE(os::open_regular(folder / "plain", both, std::ios::in | std::ios::out | std::ios::binary));
  both << "T";
  both.close();
  EXPECT_EQ(os::read_file(folder / "plain"), "Two");
  os::Random_access_file picked;
  ASSERT_TRUE(picked.open(folder / "plain"));
  char bytes[2] = {};
  EXPECT_TRUE(picked.read_at(1, bytes, 2));
  EXPECT_EQ(std::string(bytes, 2), "wo");
  EXPECT_FALSE(picked.read_at(2, bytes, 2)) << "one byte short of the end";
  // The stream and the file it keeps are one file, also once the name leads elsewhere.
  os::File_stream beside;
  ASSERT_TRUE(picked.open_with_stream(folder / "plain", beside, std::ios::in | std::ios::out | std::ios::binary));
  EXPECT_EQ(picked.size_when_opened(), 3u);
  ASSERT_TRUE(os::write_file(folder / "newer", "new"));
  fs::rename(fs::path(folder / "newer"), fs::path(folder / "plain"));
  beside << "t";
  beside.flush();
  EXPECT_TRUE(picked.read_at(0, bytes, 2));
  EXPECT_EQ(std::string(bytes, 2), "tw") << "the t written over the T";
  EXPECT_EQ(os::read_file(folder / "plain"), "new");
  EXPECT_TRUE(os::same_file(folder / "plain", folder / "dir.delta/../plain"));
  EXPECT_FALSE(os::same_file(folder / "plain", folder / "dir.delta"));
  EXPECT_FALSE(os::same_file(folder / "plain", folder / "missing"));
}

// A reader refuses a FIFO by its entry: it never opens it, which would let a
// writer waiting at the other end go on into a pipe closed at once.
TEST_F(File_system, AReaderLeavesAWriterWaitingAtAFIFOWaiting) {
  const std::string fifo = folder / "feed";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::atomic<bool> writer_went_on{false};
  std::thread writer([&] {
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);  // waits for a reader
    writer_went_on = true;
    if (fd >= 0) ::close(fd);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::ifstream stream;
  EXPECT_FALSE(os::open_regular(fifo, stream));
  std::fstream both;
  EXPECT_FALSE(os::open_regular(fifo, both, std::ios::in | std::ios::out));
  os::Random_access_file picked;
  EXPECT_FALSE(picked.open(fifo));
  EXPECT_EQ(os::last_failure().text, "not a regular file: a FIFO");
  EXPECT_FALSE(os::read_file(fifo));
  EXPECT_FALSE(os::same_contents(fifo, fifo));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(writer_went_on) << "a reader opened the FIFO";
  // The test's own reader lets the writer go.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  writer.join();
  if (reader >= 0) ::close(reader);
}

TEST_F(File_system, OpenForWritingNamesTheFolderThatCannotTakeTheFile) {
  const std::string plain = folder.write("plain", "old");
  const std::string fifo = folder / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  folder.make_folder("locked");
  ASSERT_EQ(::chmod((folder / "locked").c_str(), 0500), 0);
  const std::string socket = folder / "socket";
  test_support::make_socket(socket);
  struct Case {
    std::string path, text;
  } cases[] = {
      {folder / "missing/new", "cannot write in the folder " + (folder / "missing") + ": No such file or directory"},
      {plain + "/new", "cannot write in the folder " + plain + ": Not a directory"},
      {folder / "locked/new", "cannot write in the folder " + (folder / "locked") + ": Permission denied"},
      {fifo, "not a regular file: a FIFO"},
      {socket, "not a regular file: a socket"},
      {"/dev/null", "not a regular file: a device"},
      {folder / "locked", "Is a directory"},
  };
  for (const Case &c : cases) {
    if (c.text.find("Permission") != std::string::npos && test_support::running_as_superuser()) continue;
    std::ofstream stream;
    EXPECT_FALSE(os::open_for_writing(c.path, stream)) << c.path;
    EXPECT_FALSE(stream.is_open()) << c.path;
    EXPECT_EQ(os::last_failure().text, c.text) << c.path;
  }
  // An existing file is emptied and written; a new one gets 0666 less the umask.
  std::ofstream stream;
  ASSERT_TRUE(os::open_for_writing(plain, stream));
  stream << "new";
  stream.close();
  EXPECT_EQ(test_support::read_file(plain), "new");
  ASSERT_TRUE(os::open_for_writing(folder / "made", stream));
  stream.close();
  struct stat st;
  ASSERT_EQ(::stat((folder / "made").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, os::new_file_mode());
}

TEST_F(File_system, ReplaceFileRenamesAWholeFileOverTheOldOne) {
  const std::string page = folder.write("page.htm", "old");
  ASSERT_EQ(::chmod(page.c_str(), 0640), 0);
  EXPECT_TRUE(os::replace_file(page, "new"));
  EXPECT_EQ(os::read_file(page), "new");
  struct stat st;
  ASSERT_EQ(::stat(page.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // A folder in the way, or a missing folder: nothing replaced, nothing left beside.
  folder.make_folder("taken.htm");
  EXPECT_FALSE(os::replace_file(folder / "taken.htm", "x"));
  EXPECT_EQ(os::last_failure().code, EISDIR);
  EXPECT_FALSE(os::replace_file(folder / "missing/page.htm", "x"));
  EXPECT_EQ(os::last_failure().code, ENOENT);
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto &entry : fs::directory_iterator(folder.path())) ++entries;
  EXPECT_EQ(entries, 2u);
  // Beside: same folder, hidden, unique.
  const auto first = os::make_file_beside(page);
  const auto second = os::make_file_beside(page);
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
  EXPECT_EQ(fs::path(*first).parent_path(), folder.path());
  EXPECT_EQ(fs::path(*first).filename().string().rfind(".page.htm.", 0), 0u);
}

// The working file beside a name as long as the folder takes (255 bytes)
// fits the folder too: a save works and leaves nothing beside. Its name is
// the document's cut at a character's start, and the clearing of leftovers
// finds it by that name, not the leftovers of a long name that starts alike.
TEST_F(File_system, WorkingFilesBesideALongNameFitTheFolderAndAreClearedUnderTheirOwnName) {
  std::string two_byte_letters;
  for (int i = 0; i < 126; ++i) two_byte_letters += "\xC3\xA9";
  const struct {
    const char *what;
    std::string name;
  } cases[] = {
      {"a name short enough to keep whole", std::string(200, 'a')},
      {"255 ASCII bytes", std::string(255, 'a')},
      // The cut falls inside a letter of two bytes.
      {"255 bytes of mostly two-byte letters", "x" + two_byte_letters + "yz"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_LE(c.name.size(), 255u);
    fs::remove_all(folder / "site");
    const std::string path = folder.write("site/" + c.name, "old");
    ASSERT_TRUE(os::replace_file(path, "new")) << os::last_failure().text;
    EXPECT_EQ(os::read_file(path), "new");
    std::vector<std::string> beside;
    for (const auto &entry : fs::directory_iterator(folder / "site")) beside.push_back(entry.path().filename());
    EXPECT_EQ(beside, std::vector<std::string>{c.name});

    const std::optional<std::string> working = os::make_file_beside(path, "saving");
    ASSERT_TRUE(working) << os::last_failure().text;
    const std::string working_name = fs::path(*working).filename();
    EXPECT_LE(working_name.size(), 255u);
    if (c.name.size() == 200) {
      EXPECT_EQ(working_name.substr(0, working_name.size() - 6), "." + c.name + ".saving");
    } else {
      // ".<the name cut>~<8 hex digits>.saving" and six unique characters.
      const std::size_t mark = working_name.find('~');
      ASSERT_NE(mark, std::string::npos) << working_name;
      const std::size_t kept = mark - 1;
      EXPECT_EQ(working_name.substr(0, mark), "." + c.name.substr(0, kept));
      EXPECT_NE(static_cast<unsigned char>(c.name[kept]) & 0xC0, 0x80) << "cut inside a letter at " << kept;
      // No more than the folder needs, and the bytes of the letter cut through.
      EXPECT_GE(working_name.size(), 252u) << "cut more than the folder needs";
      EXPECT_EQ(working_name.substr(mark + 9), ".saving" + working_name.substr(working_name.size() - 6));
    }
    // A long name that starts alike has leftovers of its own, which stay.
    std::string alike = c.name;
    alike.back() = alike.back() == 'a' ? 'b' : 'w';
    const std::optional<std::string> other = os::make_file_beside(folder / ("site/" + alike), "saving");
    ASSERT_TRUE(other);
    EXPECT_EQ(os::remove_files_beside(path, "saving"), 1);
    EXPECT_FALSE(fs::exists(*working));
    EXPECT_TRUE(fs::exists(*other));
  }
}

// Two files hold the same bytes only when every block matches, the last
// (short) one included; what is no regular file is never the same. A file
// holds a text on the same terms.
TEST_F(File_system, SameContentsComparesEveryByteOfTwoRegularFiles) {
  const std::size_t block = 1 << 16;
  const std::string long_text(3 * block + 17, 'x');
  std::string late_difference = long_text;
  late_difference[3 * block + 5] = 'y';
  std::string block_difference = long_text;
  block_difference[block] = 'y';
  const struct {
    const char *what;
    std::string first, second;
    bool same;
  } cases[] = {
      {"both empty", "", "", true},
      {"equal", "a=1\n", "a=1\n", true},
      {"one empty", "", "a", false},
      {"a byte differs", "a=1\n", "a=2\n", false},
      {"one a prefix of the other", "a=1", "a=1\n", false},
      {"equal over several blocks", long_text, long_text, true},
      {"differs in the short last block", long_text, late_difference, false},
      {"differs at a block's first byte", long_text, block_difference, false},
      {"a NUL byte", std::string("a\0b", 3), std::string("a\0c", 3), false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string first = folder.write("first", c.first);
    const std::string second = folder.write("second", c.second);
    EXPECT_EQ(os::same_contents(first, second), c.same);
    EXPECT_EQ(os::same_contents(second, first), c.same);
    EXPECT_EQ(os::holds_bytes(first, c.second), c.same);
    EXPECT_EQ(os::holds_bytes(second, c.first), c.same);
  }
  // Missing, a folder or a FIFO: not the same, with the cause, never waited on.
  const std::string file = folder.write("file", "");
  EXPECT_FALSE(os::same_contents(file, folder / "missing"));
  EXPECT_EQ(os::last_failure().code, ENOENT);
  folder.make_folder("sub");
  EXPECT_FALSE(os::same_contents(folder / "sub", file));
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  EXPECT_FALSE(os::same_contents(file, folder / "fifo"));
  EXPECT_NE(os::last_failure().text.find("FIFO"), std::string::npos) << os::last_failure().text;
  EXPECT_FALSE(os::holds_bytes(folder / "missing", ""));
  EXPECT_EQ(os::last_failure().code, ENOENT);
  EXPECT_FALSE(os::holds_bytes(folder / "sub", ""));
  EXPECT_FALSE(os::holds_bytes(folder / "fifo", ""));
  EXPECT_NE(os::last_failure().text.find("FIFO"), std::string::npos) << os::last_failure().text;
  // Names are found as the layer finds them, without regard to case.
  EXPECT_TRUE(os::same_contents(folder.write("Case.txt", "x"), folder / "CASE.TXT"));
  EXPECT_TRUE(os::holds_bytes(folder / "CASE.TXT", "x"));
}

// A writer never takes a file whose name differs only in letter case: the
// output is made under its own name (the folder on the way is still found
// without regard to case) and the other file stays byte for byte.
TEST_F(File_system, AWriterMakesItsOwnNameBesideAFileOfOtherCaseAndLeavesThatOne) {
  const struct {
    const char *writer;
    std::function<bool(const std::string &)> write;
  } writers[] = {
      {"replace_file", [](const std::string &path) { return os::replace_file(path, "new"); }},
      {"write_file", [](const std::string &path) { return os::write_file(path, "new"); }},
      {"open_for_writing",
       [](const std::string &path) {
         std::ofstream out;
         return os::open_for_writing(path, out) && (out << "new").flush().good();
       }},
      {"put_in_place",
       [&](const std::string &path) {
         const std::optional<std::string> working = os::make_file_beside(path);
         return working && os::write_file(*working, "new") && os::put_in_place(*working, path);
       }},
      {"copy_file",
       [&](const std::string &path) { return os::copy_file(folder.write("source.txt", "new"), path, false); }},
      {"move_entry", [&](const std::string &path) { return os::move_entry(folder.write("moved.txt", "new"), path); }},
      {"rename_entry",
       [&](const std::string &path) { return os::rename_entry(folder.write("renamed.txt", "new"), path); }},
  };
  for (const auto &w : writers) {
    fs::remove_all(folder / "Site");
    const std::string page = folder.write("Site/Page.HTM", "old");
    EXPECT_TRUE(w.write(folder / "SITE/page.htm")) << w.writer << ": " << os::last_failure().text;
    EXPECT_EQ(os::read_file(page), "old") << w.writer;
    EXPECT_EQ(os::read_file(folder / "Site/page.htm"), "new") << w.writer;
    // A file of exactly the name is replaced as before.
    EXPECT_TRUE(w.write(folder / "Site/Page.HTM")) << w.writer;
    EXPECT_EQ(os::read_file(page), "new") << w.writer;
  }
}

// A file put in place (or replaced whole) over a file keeps that file's
// permissions; over a link, the link itself is replaced and the new file takes the umask's
// permissions, not those of the file the link named, which stays as it was.
TEST_F(File_system, PutInPlaceOverALinkReplacesTheLinkWithANewFilesPermissions) {
  const mode_t saved_umask = ::umask(022);
  const std::string victim = folder.write("victim.txt", "MY FILE\n");
  ASSERT_EQ(::chmod(victim.c_str(), 0755), 0);
  for (const bool whole : {false, true}) {
    const std::string own = folder.write("own.txt", "old");
    ASSERT_EQ(::chmod(own.c_str(), 0600), 0);
    fs::remove(folder / "link.txt");
    fs::create_symlink(victim, folder.path() / "link.txt");
    for (const auto &[name, mode] : {std::pair<std::string, unsigned>{own, 0600}, {folder / "link.txt", 0644}}) {
      SCOPED_TRACE(whole ? "replace_file" : "put_in_place");
      if (whole) {
        ASSERT_TRUE(os::replace_file(name, "new")) << name << ": " << os::last_failure().text;
      } else {
        const std::optional<std::string> working = os::make_file_beside(name);
        ASSERT_TRUE(working && os::write_file(*working, "new")) << name;
        ASSERT_TRUE(os::put_in_place(*working, name)) << name << ": " << os::last_failure().text;
      }
      struct stat st;
      ASSERT_EQ(::lstat(name.c_str(), &st), 0) << name;
      EXPECT_TRUE(S_ISREG(st.st_mode)) << name;
      EXPECT_EQ(st.st_mode & 07777, mode) << name;
      EXPECT_EQ(test_support::read_file(name), "new") << name;
    }
    EXPECT_EQ(test_support::read_file(victim), "MY FILE\n");
    EXPECT_EQ(fs::status(victim).permissions() & fs::perms::mask, static_cast<fs::perms>(0755));
  }
  ::umask(saved_umask);
}

TEST_F(File_system, WriteNewFileMakesOnlyANewFileWithTheUmasksMode) {
  const mode_t saved_umask = ::umask(022);
  struct Made {
    mode_t umask;
    bool program;
    unsigned mode;
  } made[] = {{022, false, 0644}, {022, true, 0755}, {077, false, 0600}, {077, true, 0700}, {027, true, 0750}};
  for (const Made &m : made) {
    ::umask(m.umask);
    const std::string file = folder / ("new" + std::to_string(m.umask) + (m.program ? ".sh" : ".txt"));
    EXPECT_TRUE(os::write_new_file(file, std::string("a\0b\n", 4), m.program)) << file;
    struct stat st;
    ASSERT_EQ(::lstat(file.c_str(), &st), 0) << file;
    EXPECT_TRUE(S_ISREG(st.st_mode)) << file;
    EXPECT_EQ(st.st_mode & 07777, m.mode) << file;
    EXPECT_EQ(test_support::read_file(file), std::string("a\0b\n", 4)) << file;
  }
  ::umask(saved_umask);
  // Whatever is at the name stays as it was and is never written through.
  const std::string plain = folder.write("plain", "old");
  ASSERT_EQ(::chmod(plain.c_str(), 0600), 0);
  const std::string fifo = folder / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink(folder / "plain", folder.path() / "to_plain");
  fs::create_symlink(folder / "absent", folder.path() / "dangling");
  folder.make_folder("dir");
  for (const std::string &taken : {plain, fifo, folder / "to_plain", folder / "dangling", folder / "dir"}) {
    EXPECT_FALSE(os::write_new_file(taken, "new", true)) << taken;
    EXPECT_EQ(os::last_failure().code, EEXIST) << taken;
  }
  EXPECT_EQ(test_support::read_file(plain), "old");
  EXPECT_EQ(fs::status(plain).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(fs::exists(folder / "absent"));
  EXPECT_FALSE(os::write_new_file(folder / "missing/new", "new", false));
  EXPECT_EQ(os::last_failure().code, ENOENT);
  EXPECT_FALSE(fs::exists(folder / "missing"));
}

// Every entry below the folder, so that a test can show that nothing was made.
std::vector<std::string> entries_below(const fs::path &top) {
  std::vector<std::string> names;
  for (const auto &entry : fs::recursive_directory_iterator(top)) names.push_back(entry.path().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(File_system, ProbesNameWhyAFileCannotBeUsedAndMakeNothing) {
  env.set("VD_DRIVE_C", folder / "c");
  const std::string plain = folder.write("c/Data/Weather.txt", "text");
  folder.write("c/Data/empty.txt", "");
  const std::string fifo = folder / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  folder.make_folder("locked");
  folder.write("locked/kept.txt", "text");
  ASSERT_EQ(::chmod((folder / "locked/kept.txt").c_str(), 0400), 0);
  ASSERT_EQ(::chmod((folder / "locked").c_str(), 0500), 0);
  const std::string socket = folder / "socket";
  test_support::make_socket(socket);
  const std::string missing = "No such file or directory";
  struct Case {
    std::string path;
    std::optional<std::string> input, output;  // the causes; none: usable
  } cases[] = {
      {plain, std::nullopt, std::nullopt},
      {folder / "c/Data/empty.txt", std::nullopt, std::nullopt},
      {folder / "c/data/weather.TXT", std::nullopt, std::nullopt},  // only the letter case differs
      {"C:\\Data\\Weather.txt", std::nullopt, std::nullopt},
      {"c:/DATA/new.txt", missing, std::nullopt},  // a new name in a folder found by letter case
      {folder / "absent.txt", missing, std::nullopt},
      {folder / "absent/new.txt", missing, "cannot write in the folder " + (folder / "absent") + ": " + missing},
      {"C:\\absent\\new.txt", missing, "cannot write in the folder C:\\absent: " + missing},
      {plain + "/new.txt", "Not a directory", "cannot write in the folder " + plain + ": Not a directory"},
      {folder / "c/Data", "Is a directory", "Is a directory"},
      {fifo, "not a regular file: a FIFO", "not a regular file: a FIFO"},
      {socket, "not a regular file: a socket", "not a regular file: a socket"},
      {"/dev/null", "not a regular file: a device", "not a regular file: a device"},
      {folder / "locked/new.txt", missing, "cannot write in the folder " + (folder / "locked") + ": Permission denied"},
      {folder / "locked/kept.txt", std::nullopt, "Permission denied"},
  };
  const std::vector<std::string> before = entries_below(folder.path());
  for (const Case &c : cases) {
    const bool bound = c.output && c.output->find("Permission") != std::string::npos;
    if (bound && test_support::running_as_superuser()) continue;  // the superuser writes anywhere
    EXPECT_EQ(os::probe_input(c.path), c.input) << c.path;
    if (c.input) {
      EXPECT_EQ(os::last_failure().text, *c.input) << c.path;
    }
    EXPECT_EQ(os::probe_output(c.path), c.output) << c.path;
    if (c.output) {
      EXPECT_EQ(os::last_failure().text, *c.output) << c.path;
    }
  }
  EXPECT_EQ(entries_below(folder.path()), before);
  EXPECT_EQ(test_support::read_file(plain), "text");
}

TEST_F(File_system, FailureMessageJoinsTheOperationThePathAndTheCause) {
  EXPECT_FALSE(os::read_file(folder / "absent.txt"));
  EXPECT_EQ(os::failure_message("read", folder / "absent.txt"),
            "cannot read " + (folder / "absent.txt") + ": No such file or directory");
  EXPECT_TRUE(os::probe_output(folder / "missing/out.txt"));
  EXPECT_EQ(os::failure_message("write", "missing/out.txt"),
            "cannot write missing/out.txt: cannot write in the folder " + (folder / "missing") +
                ": No such file or directory");
}

TEST(error_text, IsTheSystemsText) {
  EXPECT_EQ(os::error_text(ENOENT), "No such file or directory");
  EXPECT_EQ(os::error_text(EACCES), "Permission denied");
}

}  // namespace
