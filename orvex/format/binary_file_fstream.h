#pragma once
// Binary file over a standard file stream, opened on first use.

#include "orvex/format/binary_file_abstract.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

namespace ORVEX {

class Binary_file_fstream : public Binary_file_abstract {
   std::unique_ptr<std::fstream> stream;
   std::uint64_t position = 0;          // the one position shared by reads and writes
   std::uint64_t known_length = 0;      // the file's length
   bool          last_was_write = false;
   bool          limited = false;
   std::uint64_t limit = 0;
   bool          overrun = false;
public:
   Binary_file_fstream(const std::string &file_name, bool big_endian, std::int32_t mode);
   ~Binary_file_fstream() override;

   std::iostream &write_raw(const void *buffer, std::size_t count) override;
   std::iostream &read_raw(void *buffer, std::size_t count) override;
   bool          seek(std::uint32_t position, int direction = 0) override;
   bool          goto_EOF() override;
   std::uint32_t get_file_length() override;
   std::uint32_t tell() const override;
   bool          at_eof() override;
   bool          close() override;
   bool          goto_BOF() override;
   std::iostream &provide_stream() override;

   void          set_read_limit(std::uint32_t end_position) override;
   void          clear_read_limit() override;
   bool          overran() const override { return overrun; }
   std::uint32_t bytes_to_limit() const override;
   // The stream exists and is not in a failed state.
   bool          good();
protected:
   void put_bytes(const void *buffer, std::size_t count) override;
   bool get_bytes(void *buffer, std::size_t count) override;
private:
   void prepare(bool for_write);
};

} // namespace ORVEX
