#pragma once
// Checked downloads: one https address fetched into a file, refused unless
// the body has exactly the expected size and SHA-256. Certificates are always
// checked; a CA file may be named in place of the system's certificates.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace platform::http {

// How far a transfer has come.
struct Transfer_progress {
  std::uint64_t received = 0;
  std::uint64_t expected = 0;  // the body's size; 0 when only a limit is known
};

struct Download_options {
  // PEM file of the certificate authorities to trust; empty: the system's.
  std::string ca_file;
  // Empty selects default_user_agent().
  std::string user_agent;
  // Whole-transfer limit in seconds (0: none) and connection limit.
  long timeout_seconds = 600;
  long connect_timeout_seconds = 30;
  // A transfer that moves less than 1 byte a second for this long has
  // stalled and fails, as the other transfers of platform/http do.
  long low_speed_seconds = 60;
  // Called in the caller's thread while the transfer runs, at least every
  // tenth of a second whether data flows or not; false cancels the transfer.
  std::function<bool(const Transfer_progress &)> on_progress;
};

struct Expected_body {
  // The body must have this size; the transfer stops as soon as it grows past it.
  std::uint64_t size = 0;
  // The size is only an upper limit (for a body of unknown size).
  bool size_is_limit = false;
  // Lower-case hexadecimal SHA-256 of the body; empty: not checked.
  std::string sha256;
};

// Fetches the https address into the file (created or replaced; removed again
// on failure or cancel). None on success, else why it failed (cancelled_text
// when on_progress cancelled it).
std::optional<std::string> download_file(const std::string &url, const std::filesystem::path &file,
                                         const Expected_body &expected, const Download_options &options = {});

extern const char *const cancelled_text;

// Lower-case hexadecimal SHA-256 of a file's bytes; none when it cannot be read.
std::optional<std::string> file_sha256(const std::filesystem::path &file);

// Whether a text is 64 hexadecimal digits.
bool is_sha256_text(const std::string &text);

}  // namespace platform::http
