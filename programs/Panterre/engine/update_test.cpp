/*
 * Runs whole installations against a local HTTPS server and checks what they leave on disk and
 * what they report. `publish` writes the contents and a control file under the server's root,
 * `run` calls `run_update` with callbacks that collect labels and lines, and the tests compare the
 * installed release with what was published. Publishing comes before running, and a test changes
 * the offer by publishing again. The fixture builds the folder, certificates, server and settings
 * anew for each test, so tests share nothing on disk. Tests of faults first install a good release
 * where they need a state that must survive.
 */
#include "programs/Panterre/engine/update.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "platform/http/testdata/local_http_server.h"
#include "platform/http/testdata/test_certificates.h"
#include "platform/os/file_system.h"
#include "platform/os/testdata/folder_snapshot.h"
#include "platform/os/testdata/temporary_folder.h"
#include "platform/os/testdata/wait_until.h"
#include "programs/Panterre/engine/freedesktop.h"

namespace Panterre {
namespace {

const std::string control = "update_control_Verdano_complete.inf";

// Reads in binary, so line ends and lengths compare exactly. A file that cannot be opened gives an
// empty text, not an error: a missing file shows up as a failed comparison.
std::string read(const fs::path &file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// One listed file of a control file: where it goes and what the server holds.
struct Entry {
  // Control files write targets with backslashes and a leading placeholder. The tests expect this
  // one to arrive in `Verdano/` under the suite folder, and `{WIN}` in its `lib/`.
  std::string targetdir = "{PF}\\VD_suite_4\\Verdano";
  std::string name;
  std::string content;
  std::string kind = "files";  // how the server answers: files, longer, drop, stall
  std::string sha256;          // empty: the content's
  // When empty, `publish` leaves the whole date line out of the control file.
  std::string date = "2012/3/7";
};

Entry entry(const std::string &name, const std::string &content,
            const std::string &targetdir = "{PF}\\VD_suite_4\\Verdano") {
  Entry e;
  e.name = name;
  e.content = content;
  e.targetdir = targetdir;
  return e;
}
Entry served(Entry e, const std::string &kind) {
  e.kind = kind;
  return e;
}

class Update : public ::testing::Test {
protected:
  // The order matters: the server is started with the certificate files, so they are made first,
  // and its port is known only once it runs, so the address is set after that. A failed ASSERT
  // here keeps the test body from running.
  void SetUp() override {
    test_support::clear_proxy_environment();
    certificates = test_support::make_test_certificates(folder.path());
    ASSERT_TRUE(certificates.made);
    // `publish` creates folders for the contents but not for the control file, and an ofstream
    // creates none, so this one must exist beforehand.
    fs::create_directories(root() / "VD_suite_4" / "installation");
    server = std::make_unique<test_support::Local_http_server>(
        SUITE_SOURCE_DIR "/platform/http/testdata/file_test_server.py",
        std::vector<std::string>{root().string(), certificates.certificate_file, certificates.key_file});
    ASSERT_NE(server->port, 0);
    settings.layout.base_folder = folder.path() / "opt";
    // The first part of the path picks how the server answers, as `Entry::kind` does in the listed
    // addresses; the control file itself is served in the plain way.
    settings.server = "https://127.0.0.1:" + std::to_string(server->port) + "/files";
    settings.control_file = control;
    settings.download.ca_file = certificates.ca_file;
    settings.download.timeout_seconds = 30;
  }

  fs::path root() const { return folder.path() / "server"; }

  // Publishes the files and the control file that lists them.
  void publish(const std::vector<Entry> &entries) {
    std::string text = "[files]\r\nfile:count=" + std::to_string(entries.size()) + "\r\n";
    // Sections are numbered from 1: two entries give `file:count=2`, then `[file:1]` and
    // `[file:2]`. Error texts name these numbers.
    int n = 0;
    for (const Entry &e : entries) {
      // A name may hold slashes, hence the creation of its own parent folder. With `../../x` the
      // content lands beside the server's root, still inside the temporary folder.
      const fs::path file = root() / "content" / e.name;
      fs::create_directories(file.parent_path());
      // The unnamed stream closes at the end of the statement, so the bytes are on disk before
      // `file_sha256` reads the file for the control file below.
      std::ofstream(file, std::ios::binary) << e.content;
      text += "[file:" + std::to_string(++n) + "]\r\ntargetdir=" + e.targetdir + "\r\nlocalversion=" + e.name + "\r\n" +
              (e.date.empty() ? "" : "date=" + e.date + "\r\n") +
              "url=https://127.0.0.1:" + std::to_string(server->port) + "/" + e.kind + "/content/" + e.name +
              "\r\nsize=" + std::to_string(e.content.size()) +
              "\r\nsha256=" + (e.sha256.empty() ? platform::http::file_sha256(file).value() : e.sha256) + "\r\n";
    }
    std::ofstream(root() / "VD_suite_4" / "installation" / control, std::ios::binary) << text;
  }

  // Labels and lines are emptied first, so they tell of the latest run alone. The transfer and
  // end-of-step callbacks are left empty, which `run_update` has to accept.
  Update_result run() {
    labels.clear();
    lines.clear();
    return run_update(settings, {[this](const std::string &text, bool) { labels.push_back(text); },
                                 [this](const std::string &line) { lines.push_back(line); },
                                 {},
                                 {}});
  }

  // The suite folder is a link, so it is resolved first and the snapshot is of the release behind
  // it. `canonical` throws when nothing is there: call this after a successful run.
  std::map<std::string, std::uint64_t> installed() const {
    return test_support::folder_snapshot(fs::canonical(settings.layout.suite_folder()));
  }
  // Goes through the suite link, so it reads from whichever release is current.
  std::string installed_file(const std::string &relative) const {
    return read(settings.layout.suite_folder() / relative);
  }
  // Matches the text anywhere in a line, not just at its end.
  bool listed(const std::string &tail) const {
    for (const auto &line : lines)
      if (line.find(tail) != std::string::npos) return true;
    return false;
  }

  // Declared before the server and so destroyed after it: the server works from files in this
  // folder.
  test_support::Temporary_folder folder;
  test_support::Test_certificates certificates;
  std::unique_ptr<test_support::Local_http_server> server;
  Update_settings settings;
  std::vector<std::string> labels, lines;
};

// One entry for each kind of target: the program folder, `{WIN}` and a subfolder. Tests replace
// entries by index, the program at 0 and the library at 1, so the order must stay.
const std::vector<Entry> release_one = {
    entry("Ambrovel", "scenario editor 1\n"),
    entry("libcommon.so", std::string(200000, 'c'), "{WIN}"),
    entry("scenario.png", "png", "{PF}\\VD_suite_4\\Verdano\\icons"),
};

// The first release with a longer library that the server sends half of,
// then nothing more.
std::vector<Entry> with_stalled_library() {
  auto stalled = release_one;
  // Differs from the installed 200000 bytes in length and letter, so the library counts as changed
  // and is fetched. Half of it is 150000 bytes, the figure the progress test waits for.
  stalled[1].content = std::string(300000, 'd');
  stalled[1].kind = "stall";
  return stalled;
}

TEST_F(Update, FreshInstallationSwitchesToACheckedRelease) {
  publish(release_one);
  const auto result = run();
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_TRUE(fs::is_symlink(settings.layout.suite_folder()));
  // Compares the whole sequence, so a label that is added, dropped or moved fails here.
  EXPECT_EQ(labels, (std::vector<std::string>{retrieving_text, retrieved_text, identifying_text, downloading_text,
                                              complete_text}));
  EXPECT_TRUE(listed("/VD_suite_4/Verdano/Ambrovel : Not previously installed"));
  // Every file as sha256sum sees it.
  for (const Entry &e : release_one) {
    const auto relative = e.targetdir == "{WIN}"     ? "lib/" + e.name
                          : e.name == "scenario.png" ? "Verdano/icons/" + e.name
                                                     : "Verdano/" + e.name;
    // The digest is computed by a separate program, so a mistake in the engine's own hashing
    // cannot confirm itself. `sha256sum` prints 64 hex digits before the file name, hence the cut.
    const auto sum = test_support::run_program({"sha256sum", (settings.layout.suite_folder() / relative).string()});
    EXPECT_EQ(sum.output.substr(0, 64), platform::http::file_sha256(root() / "content" / e.name)) << relative;
  }
  EXPECT_TRUE(fs::exists(settings.layout.installation_folder() / control));
  EXPECT_FALSE(fs::exists(settings.layout.staging_folder()));
  // The downloads have the bits of a new file, not those of a working file.
  for (const std::string &relative :
       std::vector<std::string>{"Verdano/Ambrovel", "Verdano/icons/scenario.png", "installation/" + control}) {
    const fs::path file = settings.layout.suite_folder() / relative;
    EXPECT_EQ(unsigned(fs::status(file).permissions() & fs::perms::all), platform::os::new_file_mode()) << file;
  }
  // The registration without a run finds the installed files through the control file.
  const Path_table paths = installed_paths(settings.layout);
  EXPECT_EQ(paths[Ambrovel_path], (settings.layout.suite_folder() / "Verdano" / "Ambrovel").string());
  EXPECT_EQ(paths[scenario_icon_path], (settings.layout.suite_folder() / "Verdano/icons/scenario.png").string());
  // `release_one` lists no such program, so its slot stays empty and does not name a file that is
  // absent.
  EXPECT_EQ(paths[Kestrane_path], "");
}

TEST_F(Update, UpToDateAndChangedFiles) {
  publish(release_one);
  ASSERT_TRUE(run().ok);
  // Resolved now, because the suite link points at a newer release after the next runs.
  const fs::path first_release = fs::canonical(settings.layout.suite_folder());
  ASSERT_TRUE(run().ok);
  EXPECT_TRUE(listed("Verdano/Ambrovel : Up-to-date"));
  EXPECT_TRUE(listed("lib/libcommon.so : Up-to-date"));

  auto changed = release_one;
  changed[0].content = "scenario editor 2, longer\n";
  publish(changed);
  const auto result = run();
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_TRUE(listed("Verdano/Ambrovel : Updating"));
  EXPECT_EQ(installed_file("Verdano/Ambrovel"), changed[0].content);
  // The earlier release is not written through its hard links.
  EXPECT_EQ(read(first_release / "Verdano" / "Ambrovel"), release_one[0].content);
  // Three runs, three releases: the unchanged library is one file with a name in each, so the
  // count is 3. A copy in place of a link would give a lower count.
  EXPECT_EQ(fs::hard_link_count(settings.layout.suite_folder() / "lib" / "libcommon.so"), 3u);
}

TEST_F(Update, FaultsLeaveTheInstallationByteForByte) {
  publish(release_one);
  ASSERT_TRUE(run().ok);
  const auto before = installed();
  const fs::path release = fs::canonical(settings.layout.suite_folder());
  Entry wrong_sha256 = entry("Ambrovel", "new\n");
  wrong_sha256.sha256 = std::string(64, '0');
  Entry no_date = entry("Ambrovel", "new\n");
  no_date.date.clear();
  struct Case {
    const char *what;
    Entry entry;
    std::string message;
  };
  const Case cases[] = {
      {"wrong SHA-256", wrong_sha256, "SHA-256"},
      {"longer body", served(entry("Ambrovel", "new\n"), "longer"), "longer than"},
      {"dropped connection", served(entry("Ambrovel", "new contents\n"), "drop"), "not downloaded"},
      {"missing date", no_date, "[file:2]: no \"date\""},
      {"other prefix", entry("x", "x", "C:\\Windows"), "[file:2] (x): refused"},
      {"absolute", entry("x", "x", "/usr/lib"), "refused"},
      {"parent", entry("x", "x", "{PF}\\VD_suite_4\\..\\elsewhere"), "refused"},
      {"other suite", entry("x", "x", "{PF}\\other"), "refused"},
      {"slash in name", entry("../../x", "x"), "refused"},
  };
  for (const Case &c : cases) {
    // The faulty entry comes second, after a library that is already installed, which is why the
    // expected messages say `[file:2]`.
    publish({release_one[1], c.entry});
    const auto result = run();
    EXPECT_FALSE(result.ok) << c.what;
    EXPECT_NE(result.error.find(c.message), std::string::npos) << c.what << ": " << result.error;
    EXPECT_NE(labels.back(), complete_text) << c.what;
    EXPECT_EQ(fs::canonical(settings.layout.suite_folder()), release) << c.what;
    EXPECT_EQ(installed(), before) << c.what;
    // `symlink_status` does not follow links, so even a dangling link left at the staging name
    // would count as a leftover.
    EXPECT_FALSE(fs::exists(fs::symlink_status(settings.layout.staging_folder()))) << c.what;
    EXPECT_FALSE(fs::exists(folder.path() / "opt" / "elsewhere")) << c.what;
  }
}

// A server of an authority the machine does not trust: the failure names the
// key that trusts it.
TEST_F(Update, ACertificateFailureNamesTheKeyThatTrustsTheServer) {
  publish({entry("Verdano/Ambrovel", "program")});
  // Without the test authority's file, the certificate made in `SetUp` has no authority the
  // machine knows.
  settings.download.ca_file.clear();
  run();
  EXPECT_TRUE(listed("SSL certificate problem"));
  EXPECT_TRUE(listed("trusted through ca_file=<its PEM file> in Panterre.conf)"));
  EXPECT_FALSE(fs::exists(settings.layout.suite_folder()));
}

TEST_F(Update, WhatStandsWhereTheSuiteFolderGoesIsRefusedAndKept) {
  publish(release_one);
  const fs::path suite = settings.layout.suite_folder();
  struct Case {
    const char *kind;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"a regular file", [&] { std::ofstream(suite, std::ios::binary) << "my notes\n"; }},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(suite.c_str(), 0644), 0); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    // No run has succeeded yet, so the folder that holds the suite folder may not exist.
    fs::create_directories(suite.parent_path());
    c.make();
    const auto result = run();
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(suite.string() + ": " + c.kind + " stands where the suite folder goes"),
              std::string::npos)
        << result.error;
    EXPECT_NE(labels.back(), complete_text);
    EXPECT_FALSE(fs::is_symlink(suite));
    const auto type = fs::symlink_status(suite).type();
    // A FIFO must not be read here: opening one for reading blocks until a writer comes, and the
    // test would hang. Its type is checked instead.
    if (std::string(c.kind) == "a FIFO")
      EXPECT_EQ(type, fs::file_type::fifo);
    else
      EXPECT_EQ(read(suite), "my notes\n");
    // Clears the name for the next case, as `mkfifo` fails on a name that exists.
    fs::remove(suite);
  }
}

TEST_F(Update, ALinkLeadingOutIsRefusedBeforeAnyFetch) {
  publish(release_one);
  ASSERT_TRUE(run().ok);
  const fs::path outside = folder.make_folder("outside");
  // Placed in the installed release itself, so the next run meets the link at the folder its
  // control file names as a target.
  fs::create_directory_symlink(outside, fs::canonical(settings.layout.suite_folder()) / "data");
  publish({entry("x", "x", "{PF}\\VD_suite_4\\data")});
  const auto result = run();
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("passes through a link"), std::string::npos) << result.error;
  // Neither a finished file nor a working file may have gone through the link.
  EXPECT_TRUE(fs::is_empty(outside));
}

TEST_F(Update, PlainHttpAndAMissingControlFileFail) {
  publish(release_one);
  // The same server and port with another scheme, so the refusal must come from the address
  // itself.
  settings.server = "http://127.0.0.1:" + std::to_string(server->port) + "/files";
  auto result = run();
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("not an https address"), std::string::npos) << result.error;
  settings.server = "https://127.0.0.1:" + std::to_string(server->port) + "/nothing";
  result = run();
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(fs::exists(fs::symlink_status(settings.layout.suite_folder())));
  EXPECT_NE(labels.back(), complete_text);
  // The half-made release goes with the failed run.
  EXPECT_TRUE(fs::is_empty(settings.layout.releases_folder()));
}

// Links in the installed release at the names of the downloads' working
// files, as an older run or a user may have left them: the run copies them
// into its staging folder, and writes through none of them.
TEST_F(Update, ALinkAtADownloadsWorkingNameIsNotWrittenThrough) {
  publish(release_one);
  ASSERT_TRUE(run().ok);
  const fs::path release = fs::canonical(settings.layout.suite_folder());
  const std::string mine = folder.write("mine.txt", "MY FILE\n");
  for (const std::string &name : std::vector<std::string>{"installation/" + control + ".part", "Verdano/Ambrovel.part"})
    fs::create_symlink(mine, release / name);
  auto changed = release_one;
  // The program has to change, or it would count as up to date, would not be downloaded, and the
  // link at its working name would go untested.
  changed[0].content = "scenario editor 2\n";
  publish(changed);
  const auto result = run();
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(read(mine), "MY FILE\n");
  EXPECT_EQ(installed_file("Verdano/Ambrovel"), changed[0].content);
  // Looks at the name itself without following it: a link to a regular file would not pass.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(settings.layout.suite_folder() / "Verdano/Ambrovel")));
  EXPECT_FALSE(fs::exists(settings.layout.staging_folder()));
}

TEST_F(Update, ARunKilledMidDownloadLeavesTheOldReleaseWorking) {
  publish(release_one);
  ASSERT_TRUE(run().ok);
  const auto before = installed();
  auto stalled = with_stalled_library();
  publish(stalled);
  // The child works on the same folders, but its labels and lines stay in its own memory, so the
  // parent can follow it through the disk alone.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    run();
    // `_exit` runs no destructors, so the child does not tear down the fixture, whose server and
    // folder the parent still uses.
    _exit(0);
  }
  // The library's working file, once the download has begun to fill it.
  const auto library_arriving = [&] {
    std::error_code ec;
    // The folder may not exist yet; the error code turns that into "not arriving" in place of an
    // exception. The match is on names that begin with `.libcommon.so.`, dot first, so the library
    // under its final name does not count.
    for (fs::directory_iterator it(settings.layout.staging_folder() / "lib", ec), end; !ec && it != end;
         it.increment(ec))
      if (it->path().filename().string().rfind(".libcommon.so.", 0) == 0 && it->file_size(ec) > 0) return true;
    return false;
  };
  test_support::wait_until(library_arriving);
  // The outcome of the wait is not looked at, so the condition is asked again. EXPECT, not ASSERT,
  // so that the child is still killed and reaped below.
  EXPECT_TRUE(library_arriving());
  // SIGKILL cannot be caught, so the child gets no chance to tidy its staging folder.
  kill(child, SIGKILL);
  int status = 0;
  // Waits until the child is gone, so nothing can still write while the snapshot is taken.
  waitpid(child, &status, 0);
  EXPECT_EQ(installed(), before);
  EXPECT_EQ(installed_file("Verdano/Ambrovel"), release_one[0].content);

  // The same contents, now served whole. This run starts with what the killed one left in staging
  // and must finish and clear it.
  stalled[1].kind = "files";
  publish(stalled);
  const auto result = run();
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(installed_file("lib/libcommon.so"), stalled[1].content);
  EXPECT_FALSE(fs::exists(settings.layout.staging_folder()));
}

TEST(ChosenControlFile, FollowsComponentAndFileSets) {
  // The flags stand for programs and documentation, in that order. Component 0 follows them,
  // component 1 gives its complete set even with both false, and component 2 has no control file
  // even with both true.
  EXPECT_EQ(chosen_control_file(0, true, true), "update_control_Verdano_complete.inf");
  EXPECT_EQ(chosen_control_file(0, true, false), "update_control_Verdano_programs.inf");
  EXPECT_EQ(chosen_control_file(0, false, true), "update_control_Verdano_documentation.inf");
  EXPECT_EQ(chosen_control_file(0, false, false), "");
  EXPECT_EQ(chosen_control_file(1, false, false), "update_control_Nimbrel_complete.inf");
  EXPECT_EQ(chosen_control_file(2, true, true), "");
}

TEST_F(Update, AStalledDownloadEndsAtTheLowSpeedLimitOrWhenCancelledAndReportsItsProgress) {
  publish(release_one);
  ASSERT_TRUE(run().ok);
  const auto before = installed();
  auto stalled = with_stalled_library();
  publish(stalled);
  const std::string url = "https://127.0.0.1:" + std::to_string(server->port) + "/stall/content/libcommon.so";
  // Both rounds start from the same installed release, because a failed run must leave it as it
  // was.
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancelled" : "stalled");
    settings.download.low_speed_seconds = cancel ? 30 : 2;  // a cancel comes before the limit
    std::vector<Transfer_state> states;
    int done = 0;
    Progress progress{[this](const std::string &text, bool) { labels.push_back(text); },
                      [this](const std::string &line) { lines.push_back(line); },
                      [&](const Transfer_state &state) {
                        // Recorded before the decision below, so the size counts this call and
                        // those for other files. More than 30 reports with 150000 bytes in hand
                        // means the transfer has stood still for a while; the false then asks for
                        // the cancel.
                        states.push_back(state);
                        // Cancelled once half the file has come and nothing more does.
                        return !(cancel && state.url == url && state.file.received == 150000u && states.size() > 30);
                      },
                      [&] { ++done; }};
    // This test calls `run_update` itself, without `run`, so it empties the lists by hand.
    labels.clear();
    lines.clear();
    const auto result = run_update(settings, progress);
    EXPECT_FALSE(result.ok);
    // The error tells a cancel from the low-speed limit.
    if (cancel) {
      EXPECT_EQ(result.error, cancelled_run_text);
    } else {
      EXPECT_NE(result.error.find("not downloaded from " + url + ": "), std::string::npos) << result.error;
      EXPECT_NE(result.error.find("too slow"), std::string::npos) << result.error;
    }
    EXPECT_EQ(labels.back(), result.error);
    EXPECT_EQ(done, 2);  // the control files, then the listed files
    // The stalled file was reported again and again, its bytes rising to half.
    std::size_t reports = 0;
    std::uint64_t most = 0;
    for (const Transfer_state &state : states)
      if (state.url == url) {
        ++reports;
        // Three files are listed but just the library changed, so it is file 1 of 1 and the step
        // expects its 300000 bytes and no more.
        EXPECT_EQ(state.count, 1u);
        EXPECT_EQ(state.file.expected, 300000u);
        EXPECT_EQ(state.step_expected, 300000u);
        most = std::max(most, state.file.received);
      }
    EXPECT_GT(reports, 10u);
    EXPECT_EQ(most, 150000u);
    EXPECT_EQ(installed(), before);
    // The old library of 200000 bytes is still in place, with no part of the new one.
    EXPECT_EQ(installed_file("lib/libcommon.so"), release_one[1].content);
  }
}

}  // namespace
}  // namespace Panterre
