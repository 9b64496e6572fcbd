#include "orvex/command/http_request.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/http/testdata/local_http_server.h"

namespace {

using ORVEX::OS::Uniform_resource_identifier;

// Plain-http requests reach the loopback server as their proxy, so the
// identifiers can name real-looking hosts.
class http_request : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_NE(server.port, 0) << "the loopback test server (/usr/bin/python3) did not start";
    test_support::use_as_proxy(server.port);
  }

  bool fetch(bool post, const std::string &text, std::string &body, const char *headers = nullptr,
             const char *data = nullptr) {
    std::ostringstream out;
    const bool ok = ORVEX::http_request(post, Uniform_resource_identifier(text), headers, data, out);
    body = out.str();
    return ok;
  }

  test_support::Local_http_server server;
};

TEST_F(http_request, GetCopiesTheBodyOfSuccessfulAnswers) {
  struct Case {
    const char *uri;
    std::string body;
  };
  for (const Case &c :
       {Case{"http://data.example.net/text", "hello, world\n"}, Case{"http://data.example.net/empty", ""},
        Case{"http://data.example.net/large", test_support::body_pattern(3 * 1024 * 1024)},
        Case{"http://data.example.net/exact1024", test_support::body_pattern(1024)}}) {
    std::string body = "unset";
    EXPECT_TRUE(fetch(false, c.uri, body)) << c.uri;
    EXPECT_TRUE(body == c.body) << c.uri << ": " << body.size() << " bytes";
  }
}

TEST_F(http_request, ErrorAnswerFailsAndWritesNothing) {
  std::string body;
  EXPECT_FALSE(fetch(false, "http://data.example.net/missing", body));
  EXPECT_EQ(body, "");
}

TEST_F(http_request, PostSendsHostPortPathQueryHeadersAndBody) {
  std::string body;
  ASSERT_TRUE(fetch(true, "http://data.example.net:8080/echo?var=a&time=b#part", body,
                    "X-Test: converter\r\nContent-Type: application/x-www-form-urlencoded", "north=47.5"));
  EXPECT_EQ(body,
            "POST\nhttp://data.example.net:8080/echo?var=a&time=b\nconverter\n"
            "application/x-www-form-urlencoded\nnorth=47.5");
}

TEST_F(http_request, MissingPortSelectsTheSchemesPort) {
  std::string body;
  ASSERT_TRUE(fetch(false, "http://data.example.net/echo", body));
  EXPECT_EQ(body.substr(0, body.find('\n', 4)), "GET\nhttp://data.example.net/echo");
  ASSERT_TRUE(fetch(false, "http://data.example.net:0/echo", body));
  EXPECT_EQ(body.substr(0, body.find('\n', 4)), "GET\nhttp://data.example.net/echo");
}

TEST_F(http_request, HttpsGoesToPort443ThroughATunnel) {
  test_support::use_as_proxy_for_both_schemes(server.port);
  std::string body;
  EXPECT_FALSE(fetch(false, "https://data.example.net/text", body));
  EXPECT_EQ(body, "");
  ASSERT_TRUE(fetch(false, "http://data.example.net/last-connect", body));
  EXPECT_EQ(body, "data.example.net:443");
}

TEST_F(http_request, AuthorityCredentialsAreUsed) {
  std::string body;
  ASSERT_TRUE(fetch(false, "http://reader:s3cret@data.example.net/auth", body));
  EXPECT_EQ(body, "reader:s3cret");
}

TEST_F(http_request, FailsWithoutHostOrWithAnUnsupportedScheme) {
  std::string body;
  EXPECT_FALSE(fetch(false, "http://localhost/text", body));
  EXPECT_FALSE(fetch(false, "ftp://data.example.net/text", body));
  EXPECT_EQ(body, "");
}

TEST_F(http_request, FailingOutputStreamIsAFailure) {
  std::ostringstream out;
  out.setstate(std::ios::badbit);
  EXPECT_FALSE(
      ORVEX::http_request(false, Uniform_resource_identifier("http://data.example.net/text"), nullptr, nullptr, out));
}

}  // namespace
