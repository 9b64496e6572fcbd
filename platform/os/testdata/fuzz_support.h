#pragma once
// Helpers of the fuzz targets: the input written to a file (for readers that
// take a file name), and quiet console streams (the readers report damaged
// input there; the reports would slow the fuzzing down).

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

namespace fuzz_support {

inline std::string_view text_of(const std::uint8_t *data, std::size_t size) {
  return {reinterpret_cast<const char *>(data), size};
}

// A folder of the process's own, removed when the process ends.
class Scratch_folder {
public:
  Scratch_folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvex-fuzz-XXXXXX").string();
    if (char *made = ::mkdtemp(pattern.data())) path_ = made;
  }
  ~Scratch_folder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  Scratch_folder(const Scratch_folder &) = delete;
  Scratch_folder &operator=(const Scratch_folder &) = delete;

  // Writes the bytes as the folder's file of that name; returns its path.
  std::string write(const std::string &name, std::string_view bytes) const {
    const std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file.string();
  }
  std::string operator/(const std::string &name) const { return (path_ / name).string(); }

private:
  std::filesystem::path path_;
};

inline const Scratch_folder &scratch() {
  static const Scratch_folder folder;
  return folder;
}

// Standard input empty and the console streams discarded, for the life of
// the process.
inline void quiet_console() {
  static std::istringstream empty;
  static std::ostringstream sink;
  static const bool done = [] {
    std::cin.rdbuf(empty.rdbuf());
    std::cout.rdbuf(sink.rdbuf());
    std::cerr.rdbuf(sink.rdbuf());
    std::clog.rdbuf(sink.rdbuf());
    return true;
  }();
  (void)done;
  sink.str(std::string());
  empty.clear();
}

}  // namespace fuzz_support
