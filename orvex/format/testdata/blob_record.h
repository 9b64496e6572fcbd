#pragma once
// A record for the tests of the record files: its body is a byte string of
// any length, written and read as it stands.

#include <cstdint>
#include <string>
#include <utility>

#include "orvex/format/binary_record_file.h"

namespace test_support {

class Blob_record : public ORVEX::Binary_record {
public:
  std::string body;
  explicit Blob_record(std::uint16_t code, std::string body_ = {}) : Binary_record(code), body(std::move(body_)) {
    set_body_read(true);
    set_modified(true);
  }
  std::uint32_t compute_record_body_size() override { return static_cast<std::uint32_t>(body.size()); }
  void write_body(ORVEX::Binary_file_interface &file) override { file.write(body.data(), body.size()); }
  bool read_body(ORVEX::Binary_file_interface &file) override {
    body.assign(rec_length, '\0');
    file.read(body.data(), rec_length);
    return true;
  }
};

}  // namespace test_support
