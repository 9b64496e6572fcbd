#include "orvex/OS/special_prefixes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "orvex/OS/directory_entry_name.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using ORVEX::OS::Directory_entry_name_concrete;

class Special_prefixes : public ::testing::Test {
protected:
  void SetUp() override {
    saved_home = std::getenv("HOME") ? std::getenv("HOME") : "";
    had_home = std::getenv("HOME") != nullptr;
    ::setenv("HOME", "/home/tester", 1);
    folder.make_folder("project/Database/soil");
    folder.make_folder("project/Scenarios/one/two");
  }
  void TearDown() override {
    if (had_home) ::setenv("HOME", saved_home.c_str(), 1);
  }
  // The resolved text, or "none"; the message written, in written.
  std::string resolve(const std::wstring &name, std::string *written = nullptr) {
    const Directory_entry_name_concrete reference((folder.path() / "project/Scenarios/one/two").wstring(),
                                                  ORVEX::OS::entry_type_directory);
    std::ostringstream errors;
    auto resolved = ORVEX::OS::resolve_special_prefix(name, reference, ORVEX::OS::generator_special_prefixes(), errors);
    if (written) *written = errors.str();
    return resolved ? std::string(resolved->c_str()) : std::string("none");
  }
  test_support::Temporary_folder folder;
  std::string saved_home;
  bool had_home = false;
};

TEST_F(Special_prefixes, HomeContextAndRefusedForms) {
  EXPECT_EQ(resolve(L"~~/data/x.txt"), "/home/tester/data/x.txt");
  EXPECT_EQ(resolve(L"~~"), "/home/tester");
  EXPECT_EQ(resolve(L"~abc~/x.txt"), "/home/tester/x.txt");
  EXPECT_EQ(resolve(L"~/x.txt"), "/home/tester/x.txt");
  EXPECT_EQ(resolve(L"~CONTEXT:/Database/soil"), (folder.path() / "project/Database/soil").string());
  EXPECT_EQ(resolve(L"~CONTEXT:"), "none");
  EXPECT_EQ(resolve(L"~CONTEXT:/Nowhere/soil"), "none");
  std::string written;
  EXPECT_EQ(resolve(L"~OTHER:/Database", &written), "none");
  EXPECT_EQ(written, "");
  EXPECT_EQ(resolve(L"$DATA:/x.txt", &written), "none");
  EXPECT_EQ(written, "error: environment variable substitution in filenames not yet implemented. contact: ");
  EXPECT_EQ(resolve(L"$DATA/x.txt", &written), "none");
  EXPECT_EQ(written, "");
  EXPECT_EQ(resolve(L"plain/x.txt"), "none");
  ::unsetenv("HOME");
  EXPECT_EQ(resolve(L"~~/data/x.txt"), "/data/x.txt");
}

}  // namespace
