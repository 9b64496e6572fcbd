#include "orvex/OS/uniform_resource_identifier.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/os/testdata/damaged_input.h"

namespace {

using ORVEX::OS::Uniform_resource_identifier;

// The parts found are the text's own, in their places: the scheme before
// the first ":", the query after the first "?", the fragment after the
// first "#" that follows it, an authority only with a host, and the text for
// messages without the user information.
void expect_parts_of_the_text(const Uniform_resource_identifier &uri, const std::string &text) {
  SCOPED_TRACE(text);
  const std::optional<std::string> &scheme = uri.get_scheme();
  EXPECT_EQ(scheme.has_value(), text.find(':') != std::string::npos);
  if (scheme) {
    EXPECT_EQ(text.substr(0, text.find(':')), *scheme);
  }
  std::string tail;
  if (uri.get_query()) tail = "?" + *uri.get_query();
  if (uri.get_fragment()) tail += "#" + *uri.get_fragment();
  EXPECT_TRUE(text.ends_with(tail));
  if (uri.get_query()) {
    EXPECT_EQ(uri.get_query()->find('#'), std::string::npos);
  }
  ASSERT_NE(uri.get_path(), nullptr);
  if (const Uniform_resource_identifier::Authority *authority = uri.get_authority()) {
    ASSERT_TRUE(authority->get_host().has_value());
    EXPECT_NE(text.find(*authority + "/"), std::string::npos);
    EXPECT_NE(authority->find(*authority->get_host()), std::string::npos);
    if (authority->get_port() != 0) {
      EXPECT_NE(authority->find(":" + std::to_string(authority->get_port())), std::string::npos);
    }
    EXPECT_FALSE(authority->get_password().has_value() && !authority->get_user().has_value());
  }
  std::string shown;
  uri.append_without_credentials_to(shown);
  EXPECT_LE(shown.size(), text.size());
  if (const Uniform_resource_identifier::Authority *authority = uri.get_authority()) {
    if (authority->get_password() && !authority->get_password()->empty()) {
      EXPECT_EQ(shown.find(*authority->get_user() + ":" + *authority->get_password() + "@"), std::string::npos);
    }
  }
}

// Damaged identifiers split into parts of their own text, or leave out the
// part they do not hold.
TEST(Uniform_resource_identifier, DamagedIdentifiersSplitIntoTheirOwnParts) {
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
      expect_parts_of_the_text(uri, text);
      std::string buffer;
      EXPECT_TRUE(uri.append_path_and_query_to(buffer));
    }
  }
}

// Identifiers damaged at a known place: the part damaged is left out, the
// others are read.
TEST(Uniform_resource_identifier, AnIdentifierDamagedAtAKnownPlaceLeavesThatPartOut) {
  {  // the port beyond 16 bits
    const Uniform_resource_identifier uri("http://example.org:99999/a");
    ASSERT_NE(uri.get_authority(), nullptr);
    EXPECT_EQ(uri.get_authority()->get_host(), "example.org");
    EXPECT_EQ(uri.get_authority()->get_port(), 0);
  }
  {  // the host cut inside its top-level domain: no authority, its text is the path
    const Uniform_resource_identifier uri("http://user:secret@example.o/a");
    EXPECT_EQ(uri.get_authority(), nullptr);
    std::string shown;
    EXPECT_EQ(uri.append_without_credentials_to(shown), "http://example.o/a");
  }
  {  // the host missing before the port
    const Uniform_resource_identifier uri("http://:8080/a?q");
    EXPECT_EQ(uri.get_authority(), nullptr);
    EXPECT_EQ(uri.get_query(), "q");
  }
  {  // cut before the path: the authority stays unread
    const Uniform_resource_identifier uri("https://example.org");
    EXPECT_EQ(uri.get_authority(), nullptr);
    EXPECT_EQ(uri.get_scheme(), "https");
  }
}

}  // namespace
