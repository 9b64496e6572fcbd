#pragma once
// A limit on the size of the files the process writes, for tests of writes
// that fail part way (as on a full disk): writes past it fail with EFBIG
// instead of raising SIGXFSZ. The limit and the signal's handling before are
// restored at the end of the scope.
#include <sys/resource.h>

#include <csignal>

namespace test_support {

class File_size_limit {
public:
  explicit File_size_limit(rlim_t bytes) {
    if (::getrlimit(RLIMIT_FSIZE, &saved) != 0) return;
    saved_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    limited.rlim_cur = bytes;
    set = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
  }
  ~File_size_limit() {
    if (set) ::setrlimit(RLIMIT_FSIZE, &saved);
    if (saved_handler != SIG_ERR) std::signal(SIGXFSZ, saved_handler);
  }
  File_size_limit(const File_size_limit &) = delete;
  File_size_limit &operator=(const File_size_limit &) = delete;
  // Whether the limit holds.
  bool active() const { return set; }

private:
  struct rlimit saved {};
  void (*saved_handler)(int) = SIG_ERR;
  bool set = false;
};

}  // namespace test_support
