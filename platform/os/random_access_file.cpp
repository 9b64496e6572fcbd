#include "platform/os/random_access_file.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <cstdint>

namespace platform::os {

Random_access_file::Mapping::~Mapping() { release(); }

void Random_access_file::Mapping::release() {
  if (address) ::munmap(address, static_cast<std::size_t>(size));
  address = nullptr;
  size = device = inode = 0;
  tried = false;
}

const unsigned char *Random_access_file::mapped_bytes() {
  if (mapping.tried || descriptor < 0) return static_cast<const unsigned char *>(mapping.address);
  mapping.tried = true;
  struct stat st;
  if (::fstat(descriptor, &st) != 0) return nullptr;
  if (st.st_size <= 0 || static_cast<std::uint64_t>(st.st_size) > SIZE_MAX) return nullptr;
  void *address = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_SHARED, descriptor, 0);
  if (address == MAP_FAILED) return nullptr;
  mapping.address = address;
  mapping.size = static_cast<std::uint64_t>(st.st_size);
  mapping.device = static_cast<std::uint64_t>(st.st_dev);
  mapping.inode = static_cast<std::uint64_t>(st.st_ino);
  return static_cast<const unsigned char *>(address);
}

std::optional<std::uint64_t> Random_access_file::size_now() const {
  struct stat st;
  if (descriptor < 0 || ::fstat(descriptor, &st) != 0 || st.st_size < 0) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

bool Random_access_file::holds_mapped_bytes() const {
  if (!mapping.address || descriptor < 0) return false;
  struct stat st;
  return ::fstat(descriptor, &st) == 0 && static_cast<std::uint64_t>(st.st_dev) == mapping.device &&
         static_cast<std::uint64_t>(st.st_ino) == mapping.inode && st.st_size >= 0 &&
         static_cast<std::uint64_t>(st.st_size) >= mapping.size;
}

}  // namespace platform::os
