#pragma once
// Places for objects of one type that keep their address while others come
// and go, side by side in blocks of their owner's: a small block first (an
// owner of a few objects), then larger ones, taken as the owner grows and
// given up together (kept for reuse by the thread, so that the next owner
// finds them). The place of an object that went is taken by the next one.
// The owner makes and destroys the objects; the places only hold them.

#include "orvex/format/recycled_blocks.h"

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace ORVEX {

template <typename T, std::size_t first_count, std::size_t later_count, std::size_t later_kept>
class Block_places {
  template <std::size_t count>
  struct Block {
    alignas(T) std::byte places[count * sizeof(T)];
  };
  using First_block = Block<first_count>;
  using Later_block = Block<later_count>;
  using First_blocks = Recycled_blocks<First_block, 256>;
  using Later_blocks = Recycled_blocks<Later_block, later_kept>;
  std::vector<void *> blocks;  // the first of First_block, the others of Later_block
  T *unused = nullptr;
  std::size_t unused_left = 0;
  // The places of objects that went, taken first.
  std::vector<T *> vacated;

  void take_from(Block_places &from) noexcept {
    blocks = std::move(from.blocks);
    vacated = std::move(from.vacated);
    unused = std::exchange(from.unused, nullptr);
    unused_left = std::exchange(from.unused_left, 0);
    from.blocks.clear();
    from.vacated.clear();
  }
  // A new block, its places unused (out of line: take's usual path stays short).
  [[gnu::noinline]] void take_block() {
    // Room for the block's pointer first: a block taken is never lost.
    if (blocks.size() == blocks.capacity()) blocks.reserve(2 * blocks.size() + 1);
    const bool first = blocks.empty();
    void *block = first ? First_blocks::take(sizeof(First_block)) : Later_blocks::take(sizeof(Later_block));
    blocks.push_back(block);
    unused = static_cast<T *>(block);
    unused_left = first ? first_count : later_count;
  }

public:
  Block_places() = default;
  Block_places(Block_places &&from) noexcept { take_from(from); }
  Block_places &operator=(Block_places &&from) noexcept {
    if (this != &from) {
      release();
      take_from(from);
    }
    return *this;
  }
  Block_places(const Block_places &) = delete;
  Block_places &operator=(const Block_places &) = delete;
  ~Block_places() { release(); }

  // The place for a new object: a vacated one, else the next of the last
  // block, else the first of a new block.
  void *take() {
    if (!vacated.empty()) [[unlikely]] {
      T *place = vacated.back();
      vacated.pop_back();
      return place;
    }
    if (unused_left == 0) [[unlikely]]
      take_block();
    --unused_left;
    return unused++;
  }
  // A place taken and left unfilled, or an object's that was destroyed.
  void vacate(void *place) noexcept {
    try {
      vacated.push_back(static_cast<T *>(place));
    } catch (const std::bad_alloc &) {
      // Not reused then: the place is freed with its block.
    }
  }
  // Every place goes, and the blocks with them (the objects are destroyed already).
  void release() noexcept {
    vacated.clear();
    for (std::size_t at = 0; at < blocks.size(); ++at) {
      if (at == 0)
        First_blocks::give(blocks[at], sizeof(First_block));
      else
        Later_blocks::give(blocks[at], sizeof(Later_block));
    }
    blocks.clear();
    unused = nullptr;
    unused_left = 0;
  }
};

}  // namespace ORVEX
