#pragma once
// What the variable index needs of a data record on file: the header part and
// the number of values, the body checked as a full read checks it, the values
// themselves left unread (so it holds no value storage of its own).

#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

#include "zeb/library/binary_data_record.h"

namespace ZEB {

class Data_record_index_part final : public Binary_data_record_cowl {
  std::vector<float> no_values;
  std::uint32_t count = 0;
  // The code whose fields' flags identify_IO settled last, and the size of
  // the body's start they give (body_start_size).
  std::optional<std::uint16_t> identified_code;
  std::uint32_t start_size = 0;
  // The span of the record read last, when there is one: a file holds a
  // year's records of its variables one after another, of the same span.
  std::optional<Record_span> kept_span;

public:
  explicit Data_record_index_part(std::uint16_t code) : Binary_data_record_cowl(no_values, code) {}
  std::uint32_t get_num_values() const override { return value_kind() == kind_single_value ? 1 : count; }
  // get_span, the one kept when the fields it follows from are those of the record read last.
  const Record_span &span() {
    const std::uint16_t code = get_code();
    const std::uint32_t values = get_num_values();
    if (!kept_span || kept_span->code != code || kept_span->time_step != time_step || kept_span->count != values ||
        std::bit_cast<std::uint64_t>(kept_span->time_stamp) != std::bit_cast<std::uint64_t>(time_stamp))
      kept_span = get_span();
    return *kept_span;
  }
  bool read_body(ORVEX::Binary_file_interface &file) override {
    std::uint16_t announced = 0;
    std::uint64_t needed = 0;
    identify();
    const char *start = start_ahead(file);
    const bool read =
        start ? read_body_start_bytes(start, announced, needed) != nullptr : read_body_start(file, announced, needed);
    return accepted(read, announced, needed);
  }
  // read_after_header for a record known to lie whole in the file (as a walk
  // over the file's records finds it), its header just read into this
  // part's code and length: from the body's start read ahead when it is
  // there, without the checks of a body that might not fit; otherwise as
  // read_after_header reads it.
  void read_after_whole_header(ORVEX::Binary_file_interface &file, bool big_body_sizes) {
    // The fields' flags follow from the code alone: settled once for a run of records of one code.
    if (identified_code != rec_code) identify();
    if (const char *start = start_ahead(file)) {
      read_start_from(start);
      return;
    }
    read_after_header(file, big_body_sizes);
  }
  // The same from the body's bytes in memory (all rec_length of them); false,
  // nothing read, when the body is shorter than the start the index reads
  // (a full read of the record then decides).
  bool read_whole_body_start(const char *body) {
    if (identified_code != rec_code) identify();
    if (start_size > rec_length) return false;
    read_start_from(body);
    return true;
  }

private:
  void identify() {
    identify_IO();
    identified_code = rec_code;
    start_size = body_start_size();
  }
  // Reads the body's start from its bytes, leaving the part as
  // read_after_header leaves it (a part holds no values to keep a window over).
  void read_start_from(const char *start) {
    std::uint16_t announced = 0;
    std::uint64_t needed = 0;
    const bool read = read_body_start_bytes(start, announced, needed) != nullptr;
    set_body_read(accepted(read, announced, needed));
    Binary_record::set_modified(false);
  }
  // The body's start read ahead (always so in a mapped pass), to be read
  // from its bytes without a file access each; null when it is not there.
  const char *start_ahead(ORVEX::Binary_file_interface &file) {
    return start_size <= rec_length ? file.take_bytes_ahead(start_size) : nullptr;
  }
  // Whether the body's start read (read) holds the values it announces; the
  // count kept when so.
  bool accepted(bool read, std::uint16_t announced, std::uint64_t needed) {
    if (!read) return false;
    count = announced;
    return value_kind() == kind_single_value || !(attribute & attribute_markers) || needed + announced <= rec_length;
  }
};

}  // namespace ZEB
