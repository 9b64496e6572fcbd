#pragma once
// One HTTP or HTTPS request at a time: open a session, send a GET or POST,
// learn the status, read the body piece by piece, close. The body is
// delivered only for a successful (2xx) answer; every other answer is a
// failure. Certificates are always checked, a redirect from HTTPS to HTTP is
// never followed and credentials are never part of a message or a URL text.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform::http {

struct Request {
  bool post = false;
  // "http" or "https" in any case; empty means "http". Other schemes fail.
  std::string scheme;
  std::string host;
  // 0 selects the scheme's port: 80 for http, 443 for https.
  std::uint16_t port = 0;
  // The object: path with query, with or without its leading "/". A
  // fragment ("#...") is not sent.
  std::string object;
  std::optional<std::string> user;
  std::optional<std::string> password;
  // Additional header lines, separated by CRLF or LF.
  std::string headers;
  // Sent as the request body when present (binary-safe).
  std::optional<std::string> body;
  // Empty selects default_user_agent().
  std::string user_agent;
  // A transfer slower than one byte a second for this long fails, as does a
  // connection not made in 60 seconds: a service that accepts and never
  // answers keeps nobody waiting.
  long low_speed_seconds = 60;
};

// The user-agent text sent when a request names none.
const std::string &default_user_agent();

class Session {
public:
  // Opens the session; is_open tells whether that succeeded.
  Session();
  ~Session();
  Session(const Session &) = delete;
  Session &operator=(const Session &) = delete;

  bool is_open() const;

  // Sends the request and waits for the answer's status. True when the
  // answer is a 2xx; its body is then available through read. False when the
  // request could not be made or sent, the transfer failed, or the server
  // answered with another status (its body is discarded).
  bool request(const Request &request);

  // The HTTP status of the last answer, 0 when none was received.
  long status() const;

  // Copies the next part of the body into the buffer: the number of bytes
  // (at most capacity), 0 at the end of the body, none when the transfer
  // failed. Blocks until data arrives.
  std::optional<std::size_t> read(char *buffer, std::size_t capacity);

  // Why the last request or read failed (never holds credentials).
  const std::string &error() const;

  // Ends the transfer and releases the session; further requests fail.
  void close();

private:
  struct State;
  std::unique_ptr<State> state;
};

}  // namespace platform::http
