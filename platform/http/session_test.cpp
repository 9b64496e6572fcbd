/*
 * Exercises Session against real loopback servers, a new one for each test, and so covers
 * libcurl's behaviour together with the code around it. A test builds a Request with make(), sends
 * it and then drains the body through read_all() or looks at status() and error(). Some tests
 * bring their own counterpart: a TLS server with a self-signed certificate, or a bare listening
 * socket that never replies. Stalls are tested with a low-speed limit of one second to keep the
 * wait short.
 */
#include "platform/http/session.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "platform/http/testdata/local_http_server.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using platform::http::Request;

// The fixture carries the same name as the class under test, so the tests spell out
// platform::http::Session.
class Session : public ::testing::Test {
protected:
  void SetUp() override {
    // Comes before any request, because libcurl reads these variables and would send the loopback
    // requests to a proxy.
    test_support::clear_proxy_environment();
    ASSERT_NE(server.port, 0) << "the loopback test server (/usr/bin/python3) did not start";
  }

  Request make(const std::string &object) const {
    Request request;
    request.host = "127.0.0.1";
    request.port = server.port;
    request.object = object;
    return request;
  }

  // The whole body read in pieces of at most piece bytes; none on failure.
  static std::optional<std::string> read_all(platform::http::Session &session, std::size_t piece,
                                             std::size_t *reads = nullptr) {
    std::string body;
    // A piece of 0 would look like the end of the body at once, as read() copies at most that many
    // bytes.
    std::string buffer(piece, '\0');
    for (;;) {
      const auto got = session.read(buffer.data(), buffer.size());
      if (!got) return std::nullopt;
      // Counts the final read of 0 bytes too, so an empty body gives 1.
      if (reads) ++*reads;
      if (*got == 0) return body;
      body.append(buffer.data(), *got);
    }
  }

  test_support::Local_http_server server;
};

TEST_F(Session, GetDeliversTheBodyOfA200) {
  platform::http::Session session;
  ASSERT_TRUE(session.is_open());
  ASSERT_TRUE(session.request(make("text"))) << session.error();
  EXPECT_EQ(session.status(), 200);
  EXPECT_EQ(read_all(session, 1024), "hello, world\n");
}

TEST_F(Session, NonSuccessStatusFailsAndDeliversNoBody) {
  platform::http::Session session;
  EXPECT_FALSE(session.request(make("/missing")));
  EXPECT_EQ(session.status(), 404);
  EXPECT_NE(session.error().find("404"), std::string::npos);
  char buffer[64];
  // After a 404 read() gives none rather than 0, so the answer cannot be taken for a success with
  // an empty body.
  EXPECT_FALSE(session.read(buffer, sizeof buffer).has_value());
}

TEST_F(Session, EmptyBodyEndsAtOnce) {
  platform::http::Session session;
  ASSERT_TRUE(session.request(make("/empty")));
  std::size_t reads = 0;
  EXPECT_EQ(read_all(session, 1024, &reads), "");
  EXPECT_EQ(reads, 1u);
}

TEST_F(Session, LargeBinaryBodyArrivesIntactInSmallPieces) {
  platform::http::Session session;
  ASSERT_TRUE(session.request(make("/large")));
  const auto body = read_all(session, 1000);
  ASSERT_TRUE(body.has_value());
  EXPECT_EQ(body->size(), 3u * 1024 * 1024);
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing 3 MiB of binary data.
  EXPECT_TRUE(*body == test_support::body_pattern(3 * 1024 * 1024));
}

TEST_F(Session, BodyOfExactlyTheBufferSizeIsOnePieceThenTheEnd) {
  platform::http::Session session;
  ASSERT_TRUE(session.request(make("/exact1024")));
  char buffer[1024];
  std::string body;
  std::optional<std::size_t> got;
  while ((got = session.read(buffer, sizeof buffer)) && *got) body.append(buffer, *got);
  // A full buffer does not mean the end: after all 1024 bytes one more read must return 0, and not
  // none.
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(body, test_support::body_pattern(1024));
}

TEST_F(Session, PostSendsBodyAndHeaders) {
  platform::http::Session session;
  Request request = make("/echo?a=1&b=2#not-sent");
  request.post = true;
  request.headers = "X-Test: first\r\nContent-Type: text/plain\r\n";
  // The explicit length keeps the zero byte: 9 characters, the zero and 6 more make 16.
  request.body = std::string("key=value\0binary", 16);
  ASSERT_TRUE(session.request(request)) << session.error();
  EXPECT_EQ(read_all(session, 7), "POST\n/echo?a=1&b=2\nfirst\ntext/plain\n" + std::string("key=value\0binary", 16));
}

TEST_F(Session, PostWithoutBodySendsAnEmptyOne) {
  platform::http::Session session;
  Request request = make("/echo");
  request.post = true;
  ASSERT_TRUE(session.request(request));
  const auto body = read_all(session, 512);
  ASSERT_TRUE(body.has_value());
  // "POST" and "/echo" with their line ends take 5 and 6 characters; what follows them is not
  // compared.
  EXPECT_EQ(body->substr(0, 11), "POST\n/echo\n");
}

TEST_F(Session, RedirectIsFollowed) {
  platform::http::Session session;
  ASSERT_TRUE(session.request(make("/redirect")));
  EXPECT_EQ(read_all(session, 64), "hello, world\n");
}

TEST_F(Session, CredentialsAnswerTheServersChallenge) {
  platform::http::Session session;
  Request request = make("/auth");
  // Without credentials the 401 is the final answer. The same session can then succeed, since each
  // request sets its options anew.
  EXPECT_FALSE(session.request(request));
  EXPECT_EQ(session.status(), 401);
  request.user = "reader";
  request.password = "s3cret";
  ASSERT_TRUE(session.request(request)) << session.error();
  EXPECT_EQ(read_all(session, 64), "reader:s3cret");
  EXPECT_EQ(session.error().find("s3cret"), std::string::npos);
}

TEST_F(Session, HttpsSpeaksTlsAndFailsAgainstAPlainServer) {
  platform::http::Session session;
  Request request = make("/text");
  request.scheme = "HTTPS";
  EXPECT_FALSE(session.request(request));
  // The TLS handshake fails before any HTTP answer, so there is no status.
  EXPECT_EQ(session.status(), 0);
}

// A TLS server whose certificate no authority signed is refused: the
// certificate is always checked.
TEST_F(Session, HttpsRefusesACertificateNoAuthoritySigned) {
  test_support::Temporary_folder folder;
  const std::string certificate = folder / "server.pem", key = folder / "server.key";
  const auto made = test_support::run_program(
      {"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
       "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", certificate},
      {.merge = true, .file = {}});
  ASSERT_EQ(made.status, 0) << "openssl could not make a certificate: " << made.output;
  test_support::Local_http_server tls_server({"--tls", certificate, key});
  ASSERT_NE(tls_server.port, 0) << "the TLS test server did not start";
  platform::http::Session session;
  Request request = make("/text");
  request.scheme = "https";
  request.port = tls_server.port;
  EXPECT_FALSE(session.request(request));
  EXPECT_EQ(session.status(), 0);
  EXPECT_NE(session.error().find("certificate"), std::string::npos) << session.error();
}

TEST_F(Session, RefusesOtherSchemesAndBadHosts) {
  platform::http::Session session;
  struct Case {
    const char *scheme;
    const char *host;
  };
  // Other schemes and the empty host are stopped in request() itself, while "a b" and "host/other"
  // are refused by set_url().
  for (const Case &c : {Case{"ftp", "127.0.0.1"}, Case{"file", "127.0.0.1"}, Case{"http", ""}, Case{"http", "a b"},
                        Case{"http", "host/other"}}) {
    Request request = make("/text");
    request.scheme = c.scheme;
    request.host = c.host;
    EXPECT_FALSE(session.request(request)) << c.scheme << " " << c.host;
  }
}

TEST_F(Session, ClosedPortIsAFailure) {
  platform::http::Session session;
  Request request = make("/text");
  // Relies on nothing listening on port 1 of the machine.
  request.port = 1;
  EXPECT_FALSE(session.request(request));
  EXPECT_FALSE(session.error().empty());
}

TEST_F(Session, AServiceThatStopsAnsweringFailsTheTransfer) {
  // A listening socket that never answers: the connection is made, no byte
  // ever comes.
  const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(silent, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
  // The system completes connections to a listening socket without accept(), so the connect
  // succeeds and the low-speed limit has to end the transfer, not the connection limit.
  ASSERT_EQ(::listen(silent, 4), 0);
  // The port was left at 0 for bind, so the system chose one; it is read back here.
  ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr *>(&address), &length), 0);
  {
    platform::http::Session session;
    Request request = make("/text");
    request.port = ntohs(address.sin_port);
    request.low_speed_seconds = 1;
    EXPECT_FALSE(session.request(request));
    EXPECT_NE(session.error().find("too slow"), std::string::npos) << session.error();
  }
  ::close(silent);
  // A body that stops half way fails the read.
  platform::http::Session session;
  Request request = make("/stall");
  request.low_speed_seconds = 1;
  ASSERT_TRUE(session.request(request)) << session.error();
  char buffer[64];
  std::optional<std::size_t> got;
  // Ends on 0 or on none. Only none is right here, as 0 would pass half a body off as a whole one.
  while ((got = session.read(buffer, sizeof buffer)) && *got > 0) {}
  EXPECT_FALSE(got);
  EXPECT_NE(session.error().find("too slow"), std::string::npos) << session.error();
}

TEST_F(Session, SessionServesOneRequestAfterAnother) {
  platform::http::Session session;
  ASSERT_FALSE(session.request(make("/missing")));
  ASSERT_TRUE(session.request(make("/text")));
  EXPECT_EQ(read_all(session, 64), "hello, world\n");
  // Closing is final, unlike a failed request, after which the session goes on serving.
  session.close();
  EXPECT_FALSE(session.is_open());
  EXPECT_FALSE(session.request(make("/text")));
}

}  // namespace
