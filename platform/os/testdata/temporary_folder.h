#pragma once
// Test helpers: a temporary folder (or file) removed at the end of the test,
// environment variables set for the test and restored afterwards, and whether
// the tests run as the superuser.

#include <errno.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace test_support {

// True for the superuser, whom access rights do not bind.
inline bool running_as_superuser() { return ::geteuid() == 0; }

class Temporary_folder {
public:
  // A new folder in parent (the system's temporary folder by default).
  explicit Temporary_folder(const std::filesystem::path &parent = std::filesystem::temp_directory_path()) {
    std::string pattern = (parent / "orvex-test-XXXXXX").string();
    char *made = ::mkdtemp(pattern.data());
    // Without its folder a test would write into the current folder: stop it.
    if (!made)
      throw std::filesystem::filesystem_error("cannot make a temporary folder", parent,
                                              std::error_code(errno, std::generic_category()));
    path_ = made;
  }
  ~Temporary_folder() {
    std::error_code ec;
    // Restore write permission wherever a test took it away.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_directory(ec) && !it->is_symlink(ec))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ec);
    }
    std::filesystem::remove_all(path_, ec);
  }
  Temporary_folder(const Temporary_folder &) = delete;
  Temporary_folder &operator=(const Temporary_folder &) = delete;

  const std::filesystem::path &path() const { return path_; }
  std::string operator/(const std::string &relative) const { return (path_ / relative).string(); }

  // Writes a file (making its folders) and returns its path.
  std::string write(const std::string &relative, const std::string &contents) const {
    std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << contents;
    return file.string();
  }
  std::string make_folder(const std::string &relative) const {
    std::filesystem::create_directories(path_ / relative);
    return (path_ / relative).string();
  }

private:
  std::filesystem::path path_;
};

// A file name in a temporary folder of its own; the folder and what it holds
// are removed at the end of the scope.
class Temporary_file {
public:
  explicit Temporary_file(const std::string &name) : path(folder_.path() / name) {}
  std::string str() const { return path.string(); }
  const char *c_str() const { return path.c_str(); }

private:
  Temporary_folder folder_;

public:
  const std::filesystem::path path;
};

inline std::optional<std::string> read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The arguments a stand-in program recorded: each followed by a NUL byte.
inline std::vector<std::string> read_arguments(const std::string &path) {
  std::vector<std::string> args;
  std::string bytes = read_file(path).value_or("");
  for (std::size_t pos = 0; pos < bytes.size();) {
    std::size_t end = bytes.find('\0', pos);
    args.push_back(bytes.substr(pos, end - pos));
    pos = end + 1;
  }
  return args;
}

// A path in the system's temporary folder, named apart for this process,
// that is removed with everything below it when the program ends.
inline std::filesystem::path path_removed_at_exit(const std::string &name) {
  struct Sweeper {
    std::vector<std::filesystem::path> paths;
    ~Sweeper() {
      for (const std::filesystem::path &path : paths) {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
      }
    }
  };
  static Sweeper sweeper;
  std::filesystem::path path = std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "_" + name);
  sweeper.paths.push_back(path);
  return path;
}

// Sets variables for the scope of the object (a value of nullopt unsets).
class Environment_override {
public:
  void set(const std::string &name, const std::optional<std::string> &value) {
    if (!saved_.count(name)) {
      const char *old = ::getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      ::setenv(name.c_str(), value->c_str(), 1);
    else
      ::unsetenv(name.c_str());
  }
  ~Environment_override() {
    for (auto &[name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }

private:
  std::map<std::string, std::optional<std::string>> saved_;
};

// Works in a folder for the scope of the object, then returns to the old one.
class Working_folder {
public:
  explicit Working_folder(const std::filesystem::path &path) : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~Working_folder() { std::filesystem::current_path(saved_); }
  Working_folder(const Working_folder &) = delete;
  Working_folder &operator=(const Working_folder &) = delete;

private:
  std::filesystem::path saved_;
};

}  // namespace test_support
