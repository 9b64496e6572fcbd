#pragma once
// Memory for many large blocks that live as long as one job.
#include <memory_resource>

namespace platform::os {

// Hands out memory in whole large pages (2 MiB) where the system offers
// them, each piece its own mapping given back when deallocated: touching
// such memory for the first time costs one page fault per large page
// rather than one per small page. Meant as the upstream of a
// std::pmr::monotonic_buffer_resource that asks for pieces of a few MiB;
// an allocation that cannot be served throws std::bad_alloc.
std::pmr::memory_resource &large_block_memory();

}  // namespace platform::os
