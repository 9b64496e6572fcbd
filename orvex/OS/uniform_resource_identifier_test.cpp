#include "orvex/OS/uniform_resource_identifier.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

namespace ORVEX::OS {
namespace {

using Text = std::optional<std::string>;

struct Uri_case {
  const char *name;  // the case's test name
  const char *text;
  Text scheme;
  Text host;  // none: no authority
  std::uint16_t port;
  const char *path;  // append_path_and_query_to without query and fragment
  Text query;
  Text fragment;
};

// A case shows as its name, in test names and messages alike.
void PrintTo(const Uri_case &c, std::ostream *out) { *out << c.name; }

class Uniform_resource_identifier_cases : public ::testing::TestWithParam<Uri_case> {};

TEST_P(Uniform_resource_identifier_cases, SplitsIntoItsParts) {
  const Uri_case &c = GetParam();
  const Uniform_resource_identifier uri(c.text);
  EXPECT_EQ(static_cast<const std::string &>(uri), c.text);
  EXPECT_EQ(uri.get_scheme(), c.scheme);
  if (c.host) {
    ASSERT_NE(uri.get_authority(), nullptr);
    EXPECT_EQ(uri.get_authority()->get_host(), c.host);
    EXPECT_EQ(uri.get_authority()->get_port(), c.port);
  } else {
    EXPECT_EQ(uri.get_authority(), nullptr);
  }
  EXPECT_EQ(uri.get_query(), c.query);
  EXPECT_EQ(uri.get_fragment(), c.fragment);
  std::string expected = c.path;
  if (c.query) expected += "?" + *c.query;
  if (c.fragment) expected += "#" + *c.fragment;
  std::string composed = "prefix:";
  EXPECT_TRUE(uri.append_path_and_query_to(composed));
  EXPECT_EQ(composed, "prefix:" + expected);
}

const Text none;

INSTANTIATE_TEST_SUITE_P(
    Uniform_resource_identifier, Uniform_resource_identifier_cases,
    ::testing::Values(
        Uri_case{"HostPortPathAndQuery", "http://data.example.net:8080/thredds/grid?var=a&time=b", "http",
                 "data.example.net", 8080, "thredds/grid", "var=a&time=b", none},
        // A two-letter country code passes; without the "/" there is no authority.
        Uri_case{"CountryCodeHostWithSlash", "http://www.example.de/", "http", "www.example.de", 0, "", none, none},
        Uri_case{"HostWithoutSlashIsAPath", "http://www.example.de", "http", none, 0, "www.example.de", none, none},
        // Numeric addresses and single labels are never hosts.
        Uri_case{"NumericAddressIsNoHost", "http://127.0.0.1:8080/x/y", "http", none, 0, "127.0.0.1:8080/x/y", none,
                 none},
        Uri_case{"SingleLabelIsNoHost", "localhost/path", none, none, 0, "localhost/path", none, none},
        // A last label is compared over the length of the domain name.
        Uri_case{"LongLastLabelIsAHost", "http://www.example.community/x", "http", "www.example.community", 0, "x",
                 none, none},
        Uri_case{"UnknownLastLabelIsNoHost", "http://www.example.cloud/x", "http", none, 0, "www.example.cloud/x", none,
                 none},
        // A port that is no number is no port.
        Uri_case{"PortThatIsNoNumber", "https://a.example.com:abc/x", "https", "a.example.com", 0, "x", none, none},
        Uri_case{"PortOutOfRange", "https://a.example.com:99999/x", "https", "a.example.com", 0, "x", none, none},
        // "//" is optional before the authority.
        Uri_case{"DoubleSlashBeforeAuthority", "//a.example.org/x.nc", none, "a.example.org", 0, "x.nc", none, none},
        Uri_case{"AuthorityWithoutDoubleSlash", "a.example.org/x.nc", none, "a.example.org", 0, "x.nc", none, none},
        Uri_case{"FragmentOnly", "page#top", none, none, 0, "page", none, "top"},
        Uri_case{"QueryAndFragment", "http://a.example.com/p/q.nc?x=1#frag", "http", "a.example.com", 0, "p/q.nc",
                 "x=1", "frag"},
        Uri_case{"QueryHoldingSlashes", "http://a.example.com/p?x=1&y=a/b", "http", "a.example.com", 0, "p",
                 "x=1&y=a/b", none}),
    [](const ::testing::TestParamInfo<Uri_case> &info) { return std::string(info.param.name); });

TEST(Uniform_resource_identifier, AuthorityWithCredentialsComposesBackUnchanged) {
  const char *text = "reader:pa:ss@files.example.org:2121";
  const Uniform_resource_identifier uri(std::string("ftp://") + text + "/pub/a.txt");
  const auto *authority = uri.get_authority();
  ASSERT_NE(authority, nullptr);
  EXPECT_EQ(authority->get_user(), "reader");
  EXPECT_EQ(authority->get_password(), "pa:ss");
  EXPECT_EQ(authority->get_host(), "files.example.org");
  EXPECT_EQ(authority->get_port(), 2121);
  std::string composed;
  EXPECT_STREQ(authority->append_to_string(composed), text);
}

TEST(Uniform_resource_identifier, TextForMessagesHoldsNoCredentials) {
  struct Case {
    const char *text;
    const char *shown;
  };
  for (const Case &c :
       {Case{"https://reader:s3cret@data.example.org:8443/a/b?x=1", "https://data.example.org:8443/a/b?x=1"},
        Case{"http://reader:s3cret@127.0.0.1/x", "http://127.0.0.1/x"},
        Case{"http://u:p@w@host.example.com", "http://host.example.com"},
        Case{"http://data.example.org/a?mail=x@y", "http://data.example.org/a?mail=x@y"},
        Case{"reader@data.example.org/x", "data.example.org/x"}}) {
    std::string shown = ">";
    EXPECT_EQ(Uniform_resource_identifier(c.text).append_without_credentials_to(shown), std::string(">") + c.shown);
  }
}

TEST(Uniform_resource_identifier, AuthorityWithoutHostKeepsNoUser) {
  const Uniform_resource_identifier::Authority authority("user:pw@intranet:80");
  EXPECT_FALSE(authority.has_host());
  EXPECT_FALSE(authority.get_user().has_value());
  EXPECT_FALSE(authority.get_password().has_value());
  const Uniform_resource_identifier::Authority user_only("user@host.example.com");
  EXPECT_EQ(user_only.get_user(), "user");
  EXPECT_FALSE(user_only.get_password().has_value());
  std::string composed;
  EXPECT_STREQ(user_only.append_to_string(composed), "user@host.example.com");
}

TEST(Uniform_resource_identifier, PathSetterDropsQuotesAndStreamWriterWritesTheFullName) {
  Directory_entry_name_concrete name("x");
  name.set_wstr(L"\"data/in/file.nc\"");
  std::ostringstream out;
  out << name;
  EXPECT_EQ(out.str(), "data/in/file.nc");
}

}  // namespace
}  // namespace ORVEX::OS
