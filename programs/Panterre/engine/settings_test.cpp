/*
 * Runs load_settings against real files in a temporary folder that XDG_CONFIG_HOME points to, so
 * the user's own settings are not read. Both tests walk a table of cases, writing the file anew
 * for each one before loading it. The environment belongs to the whole process, so each test notes
 * the variables it changes and puts them back at its end.
 */
#include "programs/Panterre/engine/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// Without ca_file the authority comes from CURL_CA_BUNDLE, else from
// SSL_CERT_FILE; the file's own key wins over both.
TEST(load_settings, TheCertificateAuthorityIsTheFilesElseTheCurlToolsVariables) {
  test_support::Temporary_folder folder;
  struct Saved {
    std::string name, value;
    bool set;
  };
  // Unset and set-but-empty are kept apart, since getenv returns null only for the first and the
  // restore must choose between setenv and unsetenv.
  std::vector<Saved> saved;
  for (const char *name : {"XDG_CONFIG_HOME", "CURL_CA_BUNDLE", "SSL_CERT_FILE"}) {
    const char *value = std::getenv(name);
    saved.push_back({name, value ? value : "", value != nullptr});
  }
  ::setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
  const fs::path file = folder.path() / "VD_suite_4" / "Panterre.conf";
  fs::create_directories(file.parent_path());
  // A null variable is unset for the case, while "" sets it to nothing. The third case shows the
  // difference matters little to the loader: an empty CURL_CA_BUNDLE is passed over and
  // /ca/cert.pem is taken.
  const struct {
    const char *conf, *bundle, *cert_file, *expected;
  } cases[] = {
      {"", nullptr, nullptr, ""},
      {"", "/ca/bundle.pem", "/ca/cert.pem", "/ca/bundle.pem"},
      {"", "", "/ca/cert.pem", "/ca/cert.pem"},
      {"", nullptr, "/ca/cert.pem", "/ca/cert.pem"},
      {"ca_file=/mine.pem\n", "/ca/bundle.pem", "/ca/cert.pem", "/mine.pem"},
  };
  for (const auto &c : cases) {
    std::ofstream(file) << c.conf;
    // Both variables are set or cleared in every case, or a value from the case before would leak
    // in.
    for (const auto &[name, value] : {std::pair{"CURL_CA_BUNDLE", c.bundle}, std::pair{"SSL_CERT_FILE", c.cert_file}})
      if (value)
        ::setenv(name, value, 1);
      else
        ::unsetenv(name);
    std::ostringstream errors;
    EXPECT_EQ(Panterre::load_settings(errors).download.ca_file, c.expected) << c.conf << c.expected;
  }
  for (const Saved &s : saved)
    if (s.set)
      ::setenv(s.name.c_str(), s.value.c_str(), 1);
    else
      ::unsetenv(s.name.c_str());
}

// The settings file as it is found: missing, sound, or there but not one
// that can be read. Nothing waits on a FIFO; what cannot be read is named
// with its cause, and the defaults are used.
TEST(load_settings, ASettingsFileThatCannotBeReadIsNamedAndTheDefaultsAreUsed) {
  test_support::Temporary_folder folder;
  const std::string saved = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
  ::setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
  const fs::path file = folder.path() / "VD_suite_4" / "Panterre.conf";
  fs::create_directories(file.parent_path());
  // In the CR CR LF case getline leaves two CRs on the line. Both must go before the trailing
  // slash is looked for, or the address would keep "/" and a CR.
  const struct {
    const char *what;
    std::function<void()> make;
    const char *server;
    const char *cause;  // "": nothing said
  } cases[] = {
      {"missing", [] {}, "", ""},
      {"sound", [&] { std::ofstream(file) << "server=https://example.org/files/\r\n"; }, "https://example.org/files",
       ""},
      {"sound, its lines ended CR CR LF",
       [&] { std::ofstream(file) << "# converted twice\r\r\nserver=https://example.org/files/\r\r\n"; },
       "https://example.org/files", ""},
      {"a folder", [&] { fs::create_directory(file); }, "", "Is a directory"},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "", "not a regular file: a FIFO"},
  };
  for (const auto &c : cases) {
    // The case before may have left a folder or a FIFO here, which an ofstream could not replace
    // with a plain file.
    fs::remove_all(file);
    c.make();
    std::ostringstream errors;
    // Loaded on another thread, so that an open blocked on the FIFO fails the case after five
    // seconds instead of hanging the test.
    auto loaded = std::async(std::launch::async, [&] { return Panterre::load_settings(errors); });
    if (loaded.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      std::ofstream(file).close();  // release a reader that waits for a writer
      ADD_FAILURE() << c.what << ": the settings file is waited on";
      // The loader still writes to this round's errors stream, so it must end before the stream
      // goes out of scope.
      loaded.wait();
      continue;
    }
    const Panterre::Settings settings = loaded.get();
    EXPECT_EQ(settings.server, c.server) << c.what;
    if (*c.cause == 0) {
      EXPECT_EQ(errors.str(), "") << c.what;
    } else {
      EXPECT_EQ(errors.str(), "Panterre: the settings file " + file.string() + " cannot be read: " + c.cause +
                                  "; the defaults are used.\n")
          << c.what;
    }
  }
  fs::remove_all(file);
  if (saved.empty()) {
    ::unsetenv("XDG_CONFIG_HOME");
  } else {
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  }
}

}  // namespace
