#pragma once
// Checked downloads: one https address fetched into a file, refused unless
// the body has exactly the expected size and SHA-256. Certificates are always
// checked; a CA file may be named in place of the system's certificates.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform::http {

struct Download_options {
  // PEM file of the certificate authorities to trust; empty: the system's.
  std::string ca_file;
  // Empty selects default_user_agent().
  std::string user_agent;
  // Whole-transfer limit in seconds (0: none) and connection limit.
  long timeout_seconds = 600;
  long connect_timeout_seconds = 30;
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
// on failure). None on success, else why it failed.
std::optional<std::string> download_file(const std::string &url, const std::filesystem::path &file,
                                         const Expected_body &expected, const Download_options &options = {});

// Lower-case hexadecimal SHA-256 of a file's bytes; none when it cannot be read.
std::optional<std::string> file_sha256(const std::filesystem::path &file);

// Whether a text is 64 hexadecimal digits.
bool is_sha256_text(const std::string &text);

}  // namespace platform::http
