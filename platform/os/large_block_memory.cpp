#include "platform/os/large_block_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace platform::os {

namespace {

constexpr std::size_t large_page = std::size_t{2} << 20;

std::size_t whole_large_pages(std::size_t bytes) { return (bytes + large_page - 1) / large_page * large_page; }

class Large_block_memory final : public std::pmr::memory_resource {
  void *do_allocate(std::size_t bytes, std::size_t alignment) override {
    if (alignment > large_page || bytes > SIZE_MAX - 2 * large_page) throw std::bad_alloc();
    const std::size_t size = whole_large_pages(bytes == 0 ? 1 : bytes);
    // Mapped a large page longer than asked, so that the piece kept can
    // start at a large page's boundary; the rest goes back at once.
    const std::size_t mapped = size + large_page;
    void *address = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (address == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(address);
    const std::uintptr_t aligned = (start + large_page - 1) / large_page * large_page;
    if (aligned > start) ::munmap(address, aligned - start);
    if (const std::uintptr_t end = start + mapped; end > aligned + size)
      ::munmap(reinterpret_cast<void *>(aligned + size), end - (aligned + size));
#ifdef MADV_HUGEPAGE
    // Only advice: where large pages are not offered, small ones serve.
    ::madvise(reinterpret_cast<void *>(aligned), size, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<void *>(aligned);
  }
  void do_deallocate(void *block, std::size_t bytes, std::size_t) noexcept override {
    ::munmap(block, whole_large_pages(bytes == 0 ? 1 : bytes));
  }
  bool do_is_equal(const std::pmr::memory_resource &other) const noexcept override { return this == &other; }
};

}  // namespace

std::pmr::memory_resource &large_block_memory() {
  // Never destroyed: blocks may be given back during the program's exit.
  static Large_block_memory *const memory = new Large_block_memory;
  return *memory;
}

}  // namespace platform::os
