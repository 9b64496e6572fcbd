#include "platform/os/large_block_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory_resource>
#include <vector>

namespace {

constexpr std::size_t large_page = std::size_t{2} << 20;

// Each block starts at a large page's boundary and holds every byte asked
// for, apart from the others; given back, its place may serve again.
TEST(large_block_memory, GivesAlignedBlocksOfTheSizesAsked) {
  std::pmr::memory_resource &memory = platform::os::large_block_memory();
  struct Block {
    std::size_t size;
    unsigned char *bytes;
  };
  std::vector<Block> blocks;
  for (const std::size_t size : {std::size_t{1}, large_page - 1, large_page, large_page + 1, 5 * large_page / 2})
    blocks.push_back({size, static_cast<unsigned char *>(memory.allocate(size, 64))});
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks[i].bytes) % large_page, 0u) << blocks[i].size;
    std::memset(blocks[i].bytes, int(i + 1), blocks[i].size);
  }
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_EQ(blocks[i].bytes[0], i + 1) << blocks[i].size;
    EXPECT_EQ(blocks[i].bytes[blocks[i].size - 1], i + 1) << blocks[i].size;
  }
  for (const Block &block : blocks) memory.deallocate(block.bytes, block.size, 64);
  EXPECT_TRUE(memory.is_equal(platform::os::large_block_memory()));
  EXPECT_FALSE(memory.is_equal(*std::pmr::new_delete_resource()));
}

// As the upstream of a monotonic resource: vectors of many small items
// across several of its pieces.
TEST(large_block_memory, ServesAMonotonicResource) {
  std::pmr::monotonic_buffer_resource pieces(large_page, &platform::os::large_block_memory());
  std::vector<std::pmr::vector<std::uint32_t>> vectors;
  for (std::uint32_t v = 0; v < 40; ++v) {
    vectors.emplace_back(&pieces);
    for (std::uint32_t i = 0; i < 100000; ++i) vectors.back().push_back(v * 100000 + i);
  }
  for (std::uint32_t v = 0; v < 40; ++v) {
    ASSERT_EQ(vectors[v].size(), 100000u);
    EXPECT_EQ(vectors[v].front(), v * 100000);
    EXPECT_EQ(vectors[v].back(), v * 100000 + 99999);
  }
}

}  // namespace
