/*
 * Downloads a file over https and checks its size and SHA-256 on the way. download_file sets up a
 * curl request whose body goes through Transfer::on_body, which writes each piece to disk and
 * feeds it to the digest, so the file need not be read again. perform runs the request, with or
 * without progress reports. Afterwards the first failure found is returned as text and the partial
 * file is removed.
 */
#include "platform/http/download.h"

#include <curl/curl.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <memory>
#include <system_error>

#include "platform/http/session.h"
#include "platform/os/ascii.h"

namespace platform::http {
namespace {

// Owns an OpenSSL SHA-256 context. If setting it up fails, context is null and update and hex
// report failure, so callers check only those two. Copying is off because two owners would free
// the same context.
struct Digest {
  EVP_MD_CTX *context = EVP_MD_CTX_new();
  Digest() {
    if (context && EVP_DigestInit_ex(context, EVP_sha256(), nullptr) != 1) {
      EVP_MD_CTX_free(context);
      context = nullptr;
    }
  }
  ~Digest() { EVP_MD_CTX_free(context); }
  Digest(const Digest &) = delete;
  Digest &operator=(const Digest &) = delete;
  bool update(const void *data, std::size_t size) { return context && EVP_DigestUpdate(context, data, size) == 1; }
  // Finalizes the context, so call it once, after the last update.
  std::optional<std::string> hex() {
    unsigned char value[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!context || EVP_DigestFinal_ex(context, value, &length) != 1) return std::nullopt;
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
      text += digits[value[i] >> 4];
      text += digits[value[i] & 15];
    }
    return text;
  }
};

// State shared by the curl callback, perform and download_file. It has to stay in place while the
// transfer runs, because curl holds its address.
struct Transfer {
  std::FILE *out = nullptr;
  Digest digest;
  std::uint64_t received = 0;
  std::uint64_t limit = 0;
  bool too_long = false;
  // The error number of a failed write of the body, 0 while none failed.
  int write_error = 0;

  // Returning fewer bytes than were given makes curl abort the transfer; too_long and write_error
  // keep the reason, which curl's own code would not tell.
  static std::size_t on_body(char *data, std::size_t size, std::size_t count, void *self) {
    auto &t = *static_cast<Transfer *>(self);
    const std::size_t bytes = size * count;
    // Checked before writing, so the file never grows past the limit: with a limit of 100 and 90
    // received, a piece of 11 is refused whole.
    if (t.received + bytes > t.limit) {
      t.too_long = true;
      return 0;
    }
    // Cleared first so that an old error number is not reported; EIO stands in when the failure
    // sets none, as a digest failure may not.
    errno = 0;
    if (std::fwrite(data, 1, bytes, t.out) != bytes || !t.digest.update(data, bytes)) {
      t.write_error = errno != 0 ? errno : EIO;
      return 0;
    }
    t.received += bytes;
    return bytes;
  }
};

// Runs the transfer, handing the caller its progress between waits of at
// most a tenth of a second; cancelled when the caller answers false.
CURLcode perform(CURL *easy, const Expected_body &expected, const Transfer &transfer,
                 const std::function<bool(const Transfer_progress &)> &on_progress, bool &cancelled) {
  // Without a progress callback nothing has to run between waits, so the simple blocking call is
  // enough.
  if (!on_progress) return curl_easy_perform(easy);
  std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), &curl_multi_cleanup);
  if (!multi || curl_multi_add_handle(multi.get(), easy) != CURLM_OK) return CURLE_OUT_OF_MEMORY;
  CURLcode result = CURLE_OK;
  for (int running = 1; running;) {
    if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
      result = CURLE_RECV_ERROR;
      break;
    }
    // A total of 0 is passed when the size is only an upper limit and the real length is not
    // known.
    if (running && !on_progress({transfer.received, expected.size_is_limit ? 0 : expected.size})) {
      cancelled = true;
      break;
    }
    if (running && curl_multi_poll(multi.get(), nullptr, 0, 100, nullptr) != CURLM_OK) {
      result = CURLE_RECV_ERROR;
      break;
    }
  }
  int left = 0;
  // The multi interface reports the outcome of the transfer through its message queue, not through
  // curl_multi_perform, so an error such as a failed connection is picked up here.
  while (const CURLMsg *message = curl_multi_info_read(multi.get(), &left))
    if (message->msg == CURLMSG_DONE) result = message->data.result;
  // The easy handle belongs to the caller and must be detached before the multi handle is cleaned
  // up.
  curl_multi_remove_handle(multi.get(), easy);
  return result;
}

bool starts_with_https(const std::string &url) {
  // Asks for at least one character after the scheme, and takes it in all lower or all upper case
  // only.
  return url.size() > 8 && (url.compare(0, 8, "https://") == 0 || url.compare(0, 8, "HTTPS://") == 0);
}

}  // namespace

const char *const cancelled_text = "cancelled";

bool is_sha256_text(const std::string &text) {
  if (text.size() != 64) return false;
  for (char c : text)
    if (platform::ascii::hex_digit_value(c) < 0) return false;
  return true;
}

std::optional<std::string> file_sha256(const std::filesystem::path &file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  Digest digest;
  char buffer[65536];
  while (in) {
    // The last read usually comes up short and sets the fail state, but gcount still tells how
    // much arrived: 70000 bytes are hashed as 65536 and then 4464.
    in.read(buffer, sizeof buffer);
    if (in.gcount() > 0 && !digest.update(buffer, static_cast<std::size_t>(in.gcount()))) return std::nullopt;
  }
  if (in.bad()) return std::nullopt;
  return digest.hex();
}

// Returns nothing on success and the reason on failure. The checks before the file is opened leave
// an existing file untouched; from then on its old content is gone, and any failure removes it.
std::optional<std::string> download_file(const std::string &url, const std::filesystem::path &file,
                                         const Expected_body &expected, const Download_options &options) {
  if (!starts_with_https(url)) return "not an https address: " + url;
  if (!expected.sha256.empty() && !is_sha256_text(expected.sha256)) return "not a SHA-256 value: " + expected.sha256;
  if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return std::string("the HTTP library did not start");
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), &curl_easy_cleanup);
  if (!easy) return std::string("the HTTP library did not start");
  Transfer transfer;
  transfer.limit = expected.size;
  transfer.out = std::fopen(file.c_str(), "wb");
  if (!transfer.out) return "cannot write " + file.string() + ": " + std::generic_category().message(errno);
  char error_buffer[CURL_ERROR_SIZE] = {0};
  CURL *e = easy.get();
  const std::string &agent = options.user_agent.empty() ? default_user_agent() : options.user_agent;
  bool ok = curl_easy_setopt(e, CURLOPT_URL, url.c_str()) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https") == CURLE_OK;
  // Redirects are followed, so they are held to https as well; otherwise a server could send the
  // transfer on to another protocol.
  ok = ok && curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https") == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
  if (!options.ca_file.empty()) ok = ok && curl_easy_setopt(e, CURLOPT_CAINFO, options.ca_file.c_str()) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
  // Makes an HTTP status of 400 or above a failure, so that an error page is not saved as the
  // file.
  ok = ok && curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, options.connect_timeout_seconds) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_TIMEOUT, options.timeout_seconds) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK;
  // Together with the limit of one byte per second this ends a stalled transfer. At least 1, since
  // 0 would turn the check off.
  ok = ok && curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, std::max(1L, options.low_speed_seconds)) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_USERAGENT, agent.c_str()) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_ERRORBUFFER, error_buffer) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::on_body) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_WRITEDATA, &transfer) == CURLE_OK;
  std::optional<std::string> failure;
  if (!ok) failure = "the request could not be prepared";
  bool cancelled = false;
  if (!failure) {
    const CURLcode result = perform(e, expected, transfer, options.on_progress, cancelled);
    // Our own reasons come before curl's: when on_body stops the transfer, curl reports only a
    // general write error.
    if (cancelled)
      failure = cancelled_text;
    else if (transfer.too_long)
      failure = "longer than the expected " + std::to_string(expected.size) + " bytes";
    else if (transfer.write_error != 0)
      failure = "cannot write " + file.string() + ": " + std::generic_category().message(transfer.write_error);
    else if (result != CURLE_OK)
      failure = error_buffer[0] ? std::string(error_buffer) : std::string(curl_easy_strerror(result));
  }
  errno = 0;
  // Buffered data may reach the disk only now, so a full disk can first show here. The file is
  // closed in any case, but an earlier failure keeps its text.
  if (std::fclose(transfer.out) != 0 && !failure)
    failure = "cannot write " + file.string() + ": " + std::generic_category().message(errno != 0 ? errno : EIO);
  if (!failure && !expected.size_is_limit && transfer.received != expected.size)
    failure = std::to_string(transfer.received) + " bytes instead of the expected " + std::to_string(expected.size);
  if (!failure && !expected.sha256.empty()) {
    const auto hex = transfer.digest.hex();
    // hex() writes lower case, while the expected value may come in either.
    const std::string want = platform::ascii::to_lower(expected.sha256);
    if (!hex || *hex != want) failure = "SHA-256 " + hex.value_or("?") + " instead of the expected " + want;
  }
  if (failure) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
  }
  return failure;
}

}  // namespace platform::http
