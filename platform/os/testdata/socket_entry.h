#pragma once
// A Unix socket's entry, as a server leaves one behind: what a user may name
// by mistake as a file to read or write.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

namespace test_support {

// Binds a Unix socket at the path and closes it: the entry stays.
inline void make_socket(const std::string &path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof address.sun_path) << path;
  path.copy(address.sun_path, path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0) << path;
  ::close(fd);
}

}  // namespace test_support
