/*
 * Runs download_file against a loopback https server and checks both the returned failure text and
 * whether a file is left behind. The fixture writes a small body into a served folder, makes
 * certificates and then starts the server, in that order, because the server is given the paths of
 * both. Tests choose the server's behaviour through the first part of the object name and state
 * what must arrive through expect().
 */
#include "platform/http/download.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>

#include "platform/http/testdata/local_http_server.h"
#include "platform/http/testdata/test_certificates.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::http::download_file;
using platform::http::Expected_body;

const std::string body = "checked body\n";

// size_is_limit stays false, so the body must have exactly this size. Without a hash only the size
// is checked.
Expected_body expect(std::uint64_t size, const std::string &sha256 = {}) {
  Expected_body expected;
  expected.size = size;
  expected.sha256 = sha256;
  return expected;
}

// Each test gets its own folder and server process. Members are destroyed in reverse order, so the
// server is stopped before the folder it serves from is destroyed.
class Download : public ::testing::Test {
protected:
  void SetUp() override {
    // Has to come before the first transfer: a proxy named in the environment would otherwise
    // receive the requests meant for the loopback server.
    test_support::clear_proxy_environment();
    certificates = test_support::make_test_certificates(folder.path());
    ASSERT_TRUE(certificates.made) << "openssl could not make the test certificates";
    fs::create_directories(folder.path() / "root");
    std::ofstream(folder.path() / "root" / "a.txt", std::ios::binary) << body;
    actual_sha256 = platform::http::file_sha256(folder.path() / "root" / "a.txt").value_or("");
    server = std::make_unique<test_support::Local_http_server>(
        SUITE_SOURCE_DIR "/platform/http/testdata/file_test_server.py",
        std::vector<std::string>{(folder.path() / "root").string(), certificates.certificate_file,
                                 certificates.key_file});
    ASSERT_NE(server->port, 0);
    options.ca_file = certificates.ca_file;
  }
  std::string url(const std::string &object) const {
    return "https://127.0.0.1:" + std::to_string(server->port) + "/" + object;
  }
  test_support::Temporary_folder folder;
  test_support::Test_certificates certificates;
  std::unique_ptr<test_support::Local_http_server> server;
  platform::http::Download_options options;
  std::string actual_sha256;
};

TEST_F(Download, MatchingBodyIsKept) {
  const fs::path target = folder.path() / "out";
  const auto failure = download_file(url("files/a.txt"), target, expect(body.size(), actual_sha256), options);
  ASSERT_FALSE(failure) << *failure;
  EXPECT_EQ(platform::http::file_sha256(target), actual_sha256);
}

TEST_F(Download, EveryFaultLeavesNoFile) {
  struct Case {
    std::string object;
    Expected_body expected;
    std::string cause;
  };
  const std::string wrong(64, '0');
  // The body has 13 bytes. The first case has the right size but another hash, the second asks for
  // 14 bytes and finds the body too short, and the third expects 13 from an answer that runs past
  // them.
  const std::vector<Case> cases = {
      {"files/a.txt", expect(body.size(), wrong), "SHA-256"},
      {"files/a.txt", expect(body.size() + 1), "instead of the expected"},
      {"longer/a.txt", expect(body.size()), "longer than"},
      {"drop/a.txt", expect(body.size()), ""},
      {"files/missing", expect(1), "404"},
  };
  for (const auto &c : cases) {
    const fs::path target = folder.path() / "out";
    const auto failure = download_file(url(c.object), target, c.expected, options);
    ASSERT_TRUE(failure) << c.object;
    EXPECT_NE(failure->find(c.cause), std::string::npos) << c.object << ": " << *failure;
    EXPECT_FALSE(fs::exists(target)) << c.object;
  }
}

// A body that cannot be written is named with the system's cause (here the
// file-size limit of the process) and leaves no file.
TEST_F(Download, AnUnwritableBodyIsNamedWithItsCause) {
  const fs::path target = folder.path() / "out";
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  // Writing past the limit raises SIGXFSZ, which by default ends the process. When it is ignored,
  // the write fails with EFBIG instead, the cause the message has to carry.
  const auto ignored = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  // Only the soft limit is lowered, so it can be raised again without privileges. The 13-byte body
  // does not fit into 4 bytes.
  small.rlim_cur = 4;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const auto failure = download_file(url("files/a.txt"), target, expect(body.size(), actual_sha256), options);
  // Limit and handler belong to the whole process, so both are restored before the result is
  // asserted, as a failing ASSERT leaves the test at once.
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, ignored);
  ASSERT_TRUE(failure);
  EXPECT_EQ(*failure, "cannot write " + target.string() + ": File too large");
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(Download, AStalledTransferEndsAtTheLowSpeedLimitOrWhenCancelled) {
  // Half the body, then silence.
  const std::string big(200000, 'b');
  std::ofstream(folder.path() / "root" / "big", std::ios::binary) << big;
  options.low_speed_seconds = 2;
  for (const bool with_progress : {false, true})
    for (const bool cancel : {false, true}) {
      // Cancelling needs the callback, which leaves three runs: no callback, callback only, and
      // callback with cancel.
      if (cancel && !with_progress) continue;
      SCOPED_TRACE(std::string(with_progress ? "progress " : "") + (cancel ? "cancel" : ""));
      std::vector<platform::http::Transfer_progress> reports;
      platform::http::Download_options these = options;
      if (cancel) these.low_speed_seconds = 30;  // the cancel comes first
      if (with_progress)
        these.on_progress = [&](const platform::http::Transfer_progress &progress) {
          reports.push_back(progress);
          // Cancels at the 21st report at the earliest, and only with 100000 of the 200000 bytes
          // received. At one report each tenth of a second that takes about two seconds, far below
          // the 30-second limit set for this run.
          return !(cancel && progress.received == big.size() / 2 && reports.size() > 20);
        };
      const fs::path target = folder.path() / "out";
      const auto started = std::chrono::steady_clock::now();
      const auto failure = download_file(url("stall/big"), target, expect(big.size()), these);
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      ASSERT_TRUE(failure);
      if (cancel)
        EXPECT_EQ(*failure, platform::http::cancelled_text);
      else
        EXPECT_NE(failure->find("too slow"), std::string::npos) << *failure;
      // The message tells a cancel from the low-speed limit; the bound only
      // catches a transfer that never ends, far above what a busy machine needs.
      EXPECT_GE(seconds, cancel ? 0.0 : 1.5);
      EXPECT_LT(seconds, 60.0);
      EXPECT_FALSE(fs::exists(target));
      if (with_progress) {
        // Reported every tenth of a second, also while nothing comes (a busy
        // machine may skip some ticks, not most of them).
        EXPECT_GT(reports.size(), std::size_t(cancel ? 20 : seconds * 2));
        EXPECT_EQ(reports.back().received, big.size() / 2);
        EXPECT_EQ(reports.back().expected, big.size());
      }
    }
}

TEST_F(Download, UntrustedCertificateAndPlainHttpAreRefused) {
  const fs::path target = folder.path() / "out";
  platform::http::Download_options system_trust;
  // With ca_file left empty the system's authorities decide, and the test's own authority is not
  // among them.
  EXPECT_TRUE(download_file(url("files/a.txt"), target, expect(body.size()), system_trust));
  EXPECT_FALSE(fs::exists(target));
  const auto plain = download_file("http://127.0.0.1:" + std::to_string(server->port) + "/files/a.txt", target,
                                   expect(body.size()), options);
  ASSERT_TRUE(plain);
  EXPECT_NE(plain->find("not an https address"), std::string::npos);
}

TEST(FileSha256, MatchesSha256sum) {
  test_support::Temporary_folder folder;
  std::ofstream(folder.path() / "f", std::ios::binary) << body;
  const auto out = test_support::run_program({"sha256sum", (folder.path() / "f").string()});
  // sha256sum prints the 64 digits first and the file name after them, so the output is cut to the
  // hash.
  EXPECT_EQ(platform::http::file_sha256(folder.path() / "f"), out.output.substr(0, 64));
}

}  // namespace
