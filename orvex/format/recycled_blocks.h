#pragma once
// Blocks of one size, and the storage of vectors, kept for reuse by the
// thread that freed them. Index nodes, bare record headers and the value
// arrays of records are made and dropped by the thousand while a file is
// indexed, read or written; reusing their memory spares the allocator.

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace ORVEX {

// Blocks of the size of T (instantiated where T is complete), at most
// most_kept of them kept.
template <typename T, std::size_t most_kept = 16384>
class Recycled_blocks {
  static constexpr std::size_t block_size = sizeof(T);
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

// The storage of vectors of T, up to a bound of bytes: a vector given up
// hands over its storage; a vector taken receives one, emptied.
template <typename T>
class Recycled_vectors {
  static constexpr std::size_t most_kept_bytes = std::size_t(4) << 20;
  struct Kept {
    std::vector<std::vector<T>> vectors;
    std::size_t bytes = 0;
    static bool &gone() {
      thread_local bool ended = false;
      return ended;
    }
    ~Kept() { gone() = true; }
  };
  static Kept *kept() {
    if (Kept::gone()) return nullptr;
    thread_local Kept held;
    return &held;
  }

public:
  // Storage kept, when there is some, for the empty vector.
  static void take(std::vector<T> &vector) noexcept {
    Kept *store = kept();
    if (!store || store->vectors.empty() || vector.capacity() != 0) return;
    vector.swap(store->vectors.back());
    store->vectors.pop_back();
    store->bytes -= vector.capacity() * sizeof(T);
    vector.clear();
  }
  // Storage kept, when there is some, for the empty vector, with the
  // elements it held when it was given (its size, its values as they were):
  // for a reader that writes over every element it keeps, so that none is
  // made twice. The vector's own storage is kept in its place.
  static void take_as_held(std::vector<T> &vector) noexcept {
    Kept *store = kept();
    if (!store || store->vectors.empty() || !vector.empty()) return;
    const std::size_t given = vector.capacity() * sizeof(T);
    vector.swap(store->vectors.back());
    store->bytes = store->bytes + given - vector.capacity() * sizeof(T);
    // Nothing kept of none.
    if (given == 0) store->vectors.pop_back();
  }
  // Keeps the vector's storage (within the bound); the vector is left empty.
  static void give(std::vector<T> &vector) noexcept {
    const std::size_t bytes = vector.capacity() * sizeof(T);
    Kept *store = kept();
    if (!store || bytes == 0 || store->bytes + bytes > most_kept_bytes) return;
    try {
      store->vectors.emplace_back();
    } catch (const std::bad_alloc &) {
      return;
    }
    store->vectors.back().swap(vector);
    store->bytes += bytes;
  }
};

// An allocator whose single objects come from Recycled_blocks: for the
// nodes of a container that gains and loses an entry per record.
template <typename T>
struct Recycling_allocator {
  using value_type = T;
  Recycling_allocator() = default;
  template <typename U>
  Recycling_allocator(const Recycling_allocator<U> &) noexcept {}
  T *allocate(std::size_t n) {
    if (n == 1) return static_cast<T *>(Recycled_blocks<T>::take(sizeof(T)));
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T *block, std::size_t n) noexcept {
    if (n == 1)
      Recycled_blocks<T>::give(block, sizeof(T));
    else
      std::allocator<T>().deallocate(block, n);
  }
  template <typename U>
  bool operator==(const Recycling_allocator<U> &) const noexcept {
    return true;
  }
};

}  // namespace ORVEX
