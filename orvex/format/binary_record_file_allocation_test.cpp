// How often indexing a file of records asks the allocator for memory. The
// program's operator new is replaced here by one that counts the calls of
// the thread that asks for counting, and otherwise does what the default
// one does.

#include "orvex/format/binary_record_file.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "orvex/format/testdata/blob_record.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

thread_local bool counting = false;
thread_local std::size_t allocations = 0;

}  // namespace

// Every form of new and delete but the aligned ones, so that each block is
// freed by the allocator it came from.
void *operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void *block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void *operator new[](std::size_t size) { return ::operator new(size); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
  if (counting) ++allocations;
  return std::malloc(size == 0 ? 1 : size);
}
void *operator new[](std::size_t size, const std::nothrow_t &nothrow) noexcept { return ::operator new(size, nothrow); }
void operator delete(void *block) noexcept { std::free(block); }
void operator delete[](void *block) noexcept { std::free(block); }
void operator delete(void *block, std::size_t) noexcept { std::free(block); }
void operator delete[](void *block, std::size_t) noexcept { std::free(block); }
void operator delete(void *block, const std::nothrow_t &) noexcept { std::free(block); }
void operator delete[](void *block, const std::nothrow_t &) noexcept { std::free(block); }

namespace {

using namespace ORVEX;

// A record of code 1 whose body is a byte string.
class Bytes_record : public test_support::Blob_record {
public:
  explicit Bytes_record(std::string body_ = {}) : Blob_record(1, std::move(body_)) {}
};

class Bytes_file : public Binary_record_file_dynamic_indexed {
public:
  Bytes_file(const std::string &name, std::int32_t mode)
      : Binary_record_file_dynamic_indexed(name.c_str(), true, mode, false) {}
  std::unique_ptr<Binary_record> instanciate_record(std::uint16_t code) override {
    return code == 1 ? std::make_unique<Bytes_record>() : nullptr;
  }
  using Binary_record_file_dynamic_indexed::remove_node;
};

// The 4-byte body of record number (little-endian).
std::string body_of(std::uint32_t number) {
  std::string body;
  for (int at = 0; at < 4; ++at) body.push_back(static_cast<char>(number >> (8 * at)));
  return body;
}

// A file of the count of records of code 1, each the body of its number.
void put_records(const std::string &path, std::uint32_t count) {
  std::ofstream out(path, std::ios::binary);
  for (std::uint32_t number = 0; number < count; ++number) out << std::string("\1\0\4\0\0\0", 6) << body_of(number);
}

// The allocations of the call, in a thread of its own: none of the memory a
// thread keeps for reuse is there yet, as in a program's first open.
template <typename Call>
std::size_t allocations_of_first(Call &&call) {
  std::size_t counted = 0;
  std::thread([&] {
    allocations = 0;
    counting = true;
    call();
    counting = false;
    counted = allocations;
  }).join();
  return counted;
}

TEST(Binary_record_file_allocations, IndexingTakesNodesABlockAtATimeThatStayWhereTheyAre) {
  const test_support::Temporary_file temporary{"records.bin"};
  const std::string path = temporary.path.string();
  constexpr std::uint32_t records = 4000;
  put_records(path, records);
  const auto body = [](Binary_record *record) {
    auto *bytes = dynamic_cast<Bytes_record *>(record);
    return bytes ? bytes->body : std::string("(none)");
  };
  std::size_t opening = 0;
  std::size_t indexed = 0;
  bool kept = true;
  std::string first_read, last_read;
  const std::size_t in_all = allocations_of_first([&] {
    Bytes_file file(path, binary_mode_read);
    opening = allocations;
    ASSERT_TRUE(file.initialize());
    opening = allocations - opening;
    indexed = file.record_count();
    // A node kept by its address while records come and go is still the record's.
    Binary_record_index_node_dynamic *second = &*file.get_index()[1];
    Binary_record_index_node_dynamic *last = &*file.get_index().back();
    first_read = body(second->get(file));
    for (std::uint32_t more = 0; more < records; ++more)
      file.append_record(std::make_unique<Bytes_record>("added"), false);
    file.remove_node(&*file.get_index().front());
    file.remove_node(&*file.get_index()[10]);
    file.append_record(std::make_unique<Bytes_record>("in a place left"), false);
    kept = &*file.get_index()[0] == second && &*file.get_index()[records - 3] == last;
    last_read = body(last->get(file));
  });
  EXPECT_EQ(indexed, records);
  EXPECT_TRUE(kept);
  EXPECT_EQ(first_read, body_of(1));
  EXPECT_EQ(last_read, body_of(records - 1));
  // Far fewer requests than records: the nodes come in blocks, the index's
  // array grows a few times, and no node is asked for by itself.
  EXPECT_LT(opening, records / 32) << "allocations while indexing " << records << " records";
  // The records appended take what a record takes (one request here); their
  // nodes, and the notes of the records to write back, a few requests in all.
  EXPECT_LT(in_all, records + records / 16) << "allocations in all";
}

}  // namespace
