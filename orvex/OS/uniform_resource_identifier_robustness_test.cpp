#include "orvex/OS/uniform_resource_identifier.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/os/testdata/damaged_input.h"

namespace {

using ORVEX::OS::Uniform_resource_identifier;

TEST(Uniform_resource_identifier, DamagedIdentifiersAreSplitWithoutFault) {
  const std::string texts[] = {"https://user:secret@example.org:8080/a/b/c.txt?x=1&y=2#top",
                               "ftp://[::1]:21/pub/a.txt",
                               "file:///C:/Simulation/Database/a.VD_soil",
                               "mailto:someone@example.org",
                               "//host/path",
                               "/just/a/path?q",
                               "http://h:99999/",
                               "http://@:/?#"};
  test_support::Damaged_input damage(1219);
  for (const std::string &valid : texts) {
    for (const std::string &text : damage.variants(valid, 80)) {
      const Uniform_resource_identifier uri(text);
      std::string buffer;
      uri.append_path_and_query_to(buffer);
      uri.append_without_credentials_to(buffer);
      if (const Uniform_resource_identifier::Authority *authority = uri.get_authority())
        authority->append_to_string(buffer);
    }
  }
}

}  // namespace
