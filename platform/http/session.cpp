/*
 * Drives one libcurl transfer at a time through the multi interface, so that the caller pulls the
 * body instead of receiving it in a callback. Session::request clears the last transfer, sets the
 * options anew and calls pump, which runs libcurl until body bytes wait in pending or the transfer
 * ends; Session::read takes bytes from pending and pumps again once it is empty. on_body fills
 * that buffer and stops the transfer when the status is not a 2xx. All of them share one State,
 * whose handles live until close or destruction.
 */
#include "platform/http/session.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/os/ascii.h"

namespace platform::http {

namespace {

// libcurl's process-wide set-up, done once before the first session.
bool global_ready() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

bool is_success(long status) { return status >= 200 && status <= 299; }

}  // namespace

const std::string &default_user_agent() {
  static const std::string agent = "orvex-http/1.0";
  return agent;
}

// Owns the libcurl handles of a session and the state of its current transfer. libcurl holds
// pointers to url, header_list, error_buffer and the State itself, so these must outlive the
// transfer that uses them.
struct Session::State {
  CURL *easy = nullptr;
  CURLM *multi = nullptr;
  CURLU *url = nullptr;
  curl_slist *header_list = nullptr;
  bool attached = false;  // easy is added to multi
  bool body_started = false;
  bool rejected = false;  // the answer was not a 2xx
  bool done = false;
  CURLcode result = CURLE_OK;
  long status = 0;
  std::string pending;  // received body bytes not yet read
  std::size_t pending_offset = 0;
  std::string error;
  char error_buffer[CURL_ERROR_SIZE] = {};

  ~State() { release(); }

  // Detaches the transfer before either handle is freed, and frees the URL and headers only after
  // the easy handle that refers to them. The pointers are nulled, so the destructor may run this
  // again after close().
  void release() {
    if (attached) curl_multi_remove_handle(multi, easy);
    attached = false;
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
    if (url) curl_url_cleanup(url);
    if (header_list) curl_slist_free_all(header_list);
    easy = nullptr;
    multi = nullptr;
    url = nullptr;
    header_list = nullptr;
  }

  // Needs an open session. curl_easy_reset drops the options that point to the old URL and
  // headers, so it comes before those are freed. The handles stay, and with them connections that
  // the next request may reuse.
  void reset_transfer() {
    if (attached) curl_multi_remove_handle(multi, easy);
    attached = false;
    curl_easy_reset(easy);
    if (url) curl_url_cleanup(url);
    url = nullptr;
    if (header_list) curl_slist_free_all(header_list);
    header_list = nullptr;
    body_started = rejected = done = false;
    result = CURLE_OK;
    status = 0;
    pending.clear();
    pending_offset = 0;
    error.clear();
    error_buffer[0] = 0;
  }

  std::size_t available() const { return pending.size() - pending_offset; }

  static std::size_t on_body(char *data, std::size_t size, std::size_t count, void *user) {
    auto *self = static_cast<State *>(user);
    const std::size_t bytes = size * count;
    // The status is known once the first body bytes arrive, so it is taken here, once. Returning 0
    // for the page of a 404 makes libcurl end the transfer with a write error, which pump()
    // reports as the HTTP status instead.
    if (!self->body_started) {
      self->body_started = true;
      curl_easy_getinfo(self->easy, CURLINFO_RESPONSE_CODE, &self->status);
      if (!is_success(self->status)) self->rejected = true;
    }
    if (self->rejected) return 0;  // ends the transfer; the body is not data
    if (self->pending_offset == self->pending.size()) {
      self->pending.clear();
      self->pending_offset = 0;
    }
    self->pending.append(data, bytes);
    return bytes;
  }

  // Runs the transfer until body data is waiting or the transfer has ended.
  void pump() {
    while (!done && available() == 0 && !rejected) {
      int running = 0;
      const CURLMcode code = curl_multi_perform(multi, &running);
      if (code != CURLM_OK) {
        // A failure of the multi handle leaves no result for the transfer, so one is set here to
        // make failed() true.
        done = true;
        result = CURLE_FAILED_INIT;
        error = curl_multi_strerror(code);
        break;
      }
      int queued = 0;
      while (CURLMsg *message = curl_multi_info_read(multi, &queued)) {
        if (message->msg == CURLMSG_DONE) {
          done = true;
          result = message->data.result;
        }
      }
      // Waits for socket activity, but at most 200 ms, so that libcurl's own time limits are still
      // looked at when nothing arrives.
      if (!done && available() == 0 && !rejected) curl_multi_poll(multi, nullptr, 0, 200, nullptr);
    }
    if (rejected) done = true;
    if (done && status == 0) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    // The status is looked at first because a rejected answer also ends with a write error, whose
    // text would hide the 404 or 500.
    if (done && error.empty()) {
      if (rejected || (result == CURLE_OK && !is_success(status)))
        error = "HTTP status " + std::to_string(status);
      else if (result != CURLE_OK)
        error = error_buffer[0] ? error_buffer : curl_easy_strerror(result);
    }
  }

  // A transfer that ended in an error counts as failed even while bytes of it are still waiting,
  // so read() no longer delivers them.
  bool failed() const { return rejected || (done && (result != CURLE_OK || !is_success(status))); }

  bool set_url(const Request &request, const std::string &scheme) {
    url = curl_url();
    if (!url) return false;
    const std::uint16_t port = request.port ? request.port : (scheme == "https" ? 443 : 80);
    std::string_view object = request.object;
    // For "echo?a=1#top" the fragment is cut first, which leaves the path "/echo" and the query
    // "a=1"; a '?' behind the '#' is therefore not taken for the start of a query.
    object = object.substr(0, object.find('#'));
    const auto question = object.find('?');
    std::string path(object.substr(0, question));
    if (path.empty() || path.front() != '/') path.insert(0, 1, '/');
    if (curl_url_set(url, CURLUPART_SCHEME, scheme.c_str(), 0) != CURLUE_OK ||
        curl_url_set(url, CURLUPART_HOST, request.host.c_str(), 0) != CURLUE_OK ||
        curl_url_set(url, CURLUPART_PORT, std::to_string(port).c_str(), 0) != CURLUE_OK ||
        curl_url_set(url, CURLUPART_PATH, path.c_str(), 0) != CURLUE_OK)
      return false;
    if (question != std::string_view::npos &&
        curl_url_set(url, CURLUPART_QUERY, std::string(object.substr(question + 1)).c_str(), 0) != CURLUE_OK)
      return false;
    // The composed URL must name the host given (no text of the object or
    // host may move into another part).
    char *host = nullptr;
    const bool same = curl_url_get(url, CURLUPART_HOST, &host, 0) == CURLUE_OK && host && request.host == host;
    curl_free(host);
    return same;
  }

  // Accepts CRLF and LF endings and a last line without either; blank lines are skipped. libcurl
  // copies each line, so the temporary string may go.
  void add_headers(const std::string &text) {
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) header_list = curl_slist_append(header_list, line.c_str());
      start = end + 1;
    }
  }
};

Session::Session() : state(std::make_unique<State>()) {
  if (!global_ready()) return;
  state->easy = curl_easy_init();
  state->multi = curl_multi_init();
  if (!state->easy || !state->multi) state->release();
}

Session::~Session() = default;

bool Session::is_open() const { return state->easy != nullptr; }

bool Session::request(const Request &request) {
  if (!is_open()) {
    state->error = "session not open";
    return false;
  }
  State &s = *state;
  s.reset_transfer();
  const std::string scheme = request.scheme.empty() ? std::string("http") : ascii::to_lower(request.scheme);
  if (scheme != "http" && scheme != "https") {
    s.error = "unsupported scheme";
    return false;
  }
  if (request.host.empty() || !s.set_url(request, scheme)) {
    s.error = "invalid host or object name";
    return false;
  }
  CURL *e = s.easy;
  bool ok = curl_easy_setopt(e, CURLOPT_CURLU, s.url) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, scheme.c_str()) == CURLE_OK;
  // Redirects are followed, but never from https to http.
  ok = ok && curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, scheme == "https" ? "https" : "http,https") == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, 60L) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK;
  // A time of 0 would switch the check off in libcurl, so one second is the least.
  ok = ok && curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, std::max(1L, request.low_speed_seconds)) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_ERRORBUFFER, s.error_buffer) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &State::on_body) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_WRITEDATA, &s) == CURLE_OK;
  const std::string &agent = request.user_agent.empty() ? default_user_agent() : request.user_agent;
  ok = ok && curl_easy_setopt(e, CURLOPT_USERAGENT, agent.c_str()) == CURLE_OK;
  if (request.user) {
    ok = ok && curl_easy_setopt(e, CURLOPT_USERNAME, request.user->c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_PASSWORD, request.password ? request.password->c_str() : "") == CURLE_OK;
    // Whichever scheme the server offers, the most secure one it accepts.
    ok = ok && curl_easy_setopt(e, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_ANY)) == CURLE_OK;
  }
  // Always fetched from the origin, never from a cache.
  s.add_headers("Pragma: no-cache\nCache-Control: no-cache\n" + request.headers);
  ok = ok && curl_easy_setopt(e, CURLOPT_HTTPHEADER, s.header_list) == CURLE_OK;
  if (request.post || request.body) {
    const std::string &body = request.body ? *request.body : std::string();
    // The size must be set before the copy is made; otherwise libcurl would take the data as text
    // that ends at its first zero byte.
    ok = ok && curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size())) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, body.data()) == CURLE_OK;
    // Setting a body turns the request into a POST; this puts the method back to GET and keeps the
    // body.
    if (!request.post) ok = ok && curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "GET") == CURLE_OK;
  } else {
    ok = ok && curl_easy_setopt(e, CURLOPT_HTTPGET, 1L) == CURLE_OK;
  }
  if (!ok || curl_multi_add_handle(s.multi, e) != CURLM_OK) {
    s.error = "request could not be prepared";
    return false;
  }
  // Set only after the add succeeded, since it decides whether the handle is removed later and
  // whether read() may run.
  s.attached = true;
  s.pump();
  return !s.failed();
}

long Session::status() const { return state->status; }

std::optional<std::size_t> Session::read(char *buffer, std::size_t capacity) {
  State &s = *state;
  if (!s.attached) return std::nullopt;
  s.pump();
  if (s.failed()) return std::nullopt;
  // A capacity of 0 also gives 0, the sign for the end of the body, so callers need a buffer with
  // room.
  const std::size_t count = std::min(capacity, s.available());
  if (count) {
    std::memcpy(buffer, s.pending.data() + s.pending_offset, count);
    s.pending_offset += count;
  }
  return count;
}

const std::string &Session::error() const { return state->error; }

// The status and the error text stay readable afterwards.
void Session::close() { state->release(); }

}  // namespace platform::http
