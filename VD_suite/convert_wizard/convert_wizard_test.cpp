#include "VD_suite/convert_wizard/convert_wizard.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/adjunct_directory.h"
#include "platform/os/testdata/temporary_folder.h"

namespace VD_suite {
namespace {

TEST(find_manual, IsTheManualPageOfTheProgramsDocumentationFolder) {
  struct Case {
    const char *file;   // made below the program's folder, when not empty
    const char *found;  // relative to the program's folder; empty: none
  };
  const Case cases[] = {
      {"manual.pdf", "manual.pdf"},
      {"Documentation/manual.htm", "Documentation/manual.htm"},
      {"manual/index.html", "manual/index.html"},
      {"Documentation/format.htm", ""},
      {"", ""},
  };
  for (const Case &c : cases) {
    test_support::Temporary_folder program_folder;
    program_folder.write("Vollicrane", "program");
    if (*c.file) program_folder.write(c.file, "page");
    ORVEX::OS_FS::Program_directory program(
        ORVEX::OS::Directory_entry_name_concrete(program_folder.path().string(), ORVEX::OS::entry_type_directory),
        true);
    const std::optional<std::string> expected =
        *c.found ? std::optional((program_folder.path() / c.found).string()) : std::nullopt;
    EXPECT_EQ(find_manual(program), expected) << c.file;
  }
}

}  // namespace
}  // namespace VD_suite
