#pragma once
// Blocks of one size kept for reuse by the thread that freed them. Index nodes
// and bare record headers are made and dropped by the thousand while a file is
// indexed, read or written; reusing their blocks spares the allocator.

#include <cstddef>
#include <new>
#include <vector>

namespace ORVEX {

// Blocks of the size of T (instantiated where T is complete).
template <typename T>
class Recycled_blocks {
  static constexpr std::size_t block_size = sizeof(T);
  static constexpr std::size_t most_kept = 4096;
  struct Kept {
    std::vector<void *> blocks;
    // Blocks freed after the thread's store is gone (at exit) go straight back.
    static bool &gone() {
      thread_local bool ended = false;
      return ended;
    }
    ~Kept() {
      for (void *block : blocks) ::operator delete(block);
      blocks.clear();
      gone() = true;
    }
  };
  static Kept *kept() {
    if (Kept::gone()) return nullptr;
    thread_local Kept held;
    return &held;
  }

public:
  // A block of size bytes (recycled when it has this size).
  static void *take(std::size_t size) {
    if (size == block_size) {
      Kept *store = kept();
      if (store && !store->blocks.empty()) {
        void *block = store->blocks.back();
        store->blocks.pop_back();
        return block;
      }
    }
    return ::operator new(size);
  }
  // Returns a block from take (kept for reuse up to a bound).
  static void give(void *block, std::size_t size) noexcept {
    if (!block) return;
    if (size == block_size) {
      Kept *store = kept();
      if (store && store->blocks.size() < most_kept) {
        try {
          if (store->blocks.capacity() == 0) store->blocks.reserve(most_kept);
          store->blocks.push_back(block);
          return;
        } catch (const std::bad_alloc &) {}
      }
    }
    ::operator delete(block);
  }
};

}  // namespace ORVEX
