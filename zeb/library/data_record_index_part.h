#pragma once
// What the variable index needs of a data record on file: the header part and
// the number of values, the body checked as a full read checks it, the values
// themselves left unread (so it holds no value storage of its own).

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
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
  // Where the variable code and the time stamp lie in the body's start
  // (from and to the same: none).
  std::uint32_t variable_from = 0;
  std::uint32_t variable_to = 0;
  std::uint32_t stamp_from = 0;
  std::uint32_t stamp_to = 0;
  // The span of the record read last, when there is one: a file holds a
  // year's records of its variables one after another, of the same span.
  std::optional<Record_span> kept_span;
  // The body's start read whole from bytes last (read_start_from), while the
  // part holds what it read (kept_start_size 0: none). A file's records of
  // one year differ only in their variables, those of one variable only in
  // their years (and a leap year's count): a start the same but for its
  // count, its stamp and its variable code reads to the same fields, those
  // aside, when its values fit its body as the kept one's did.
  static constexpr std::size_t most_start_bytes = 32;
  std::array<char, most_start_bytes> kept_start{};
  std::uint32_t kept_start_size = 0;
  std::uint32_t kept_length = 0;
  // The bytes each value of the kept start took in its body with its
  // quality (0: none known, the kept start having no values).
  std::uint32_t kept_value_bytes = 0;
  bool kept_accepted = false;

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
    kept_start_size = 0;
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
  // The bytes of the body's start that the part reads (of the code read last).
  std::uint32_t body_start_bytes() const { return start_size; }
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
    kept_start_size = 0;
    identify_IO();
    identified_code = rec_code;
    start_size = body_start_size();
    // The variable code is the header part's last field.
    variable_from = has_variable ? header_part_size() - 4 : start_size;
    variable_to = has_variable ? variable_from + 4 : start_size;
    stamp_from = time_stamp_offset();
    stamp_to = stamp_from + time_stamp_bytes();
  }
  // Reads the body's start from its bytes, leaving the part as
  // read_after_header leaves it (a part holds no values to keep a window over).
  void read_start_from(const char *start) {
    if (!read_as_kept_start(start)) {
      kept_start_size = 0;
      std::uint16_t announced = 0;
      std::uint64_t needed = 0;
      const bool read = read_body_start_bytes(start, announced, needed) != nullptr;
      kept_accepted = accepted(read, announced, needed);
      set_body_read(kept_accepted);
      if (read && start_size <= most_start_bytes) {
        std::memcpy(kept_start.data(), start, start_size);
        kept_start_size = start_size;
        kept_length = rec_length;
        // A start that reads announces values that fill the body after it.
        kept_value_bytes = has_num_values && count > 0 ? (rec_length - start_size) / count : 0;
      }
    }
    Binary_record::set_modified(false);
  }
  // Reads a start the same as the kept one but for its count, stamp and
  // variable code, whose stamp is a date-time and whose values fill its body
  // as the kept one's did, as read_body_start_bytes would read it; false,
  // for a whole read to decide, otherwise. The count and the stamp come
  // before the variable code.
  bool read_as_kept_start(const char *start) {
    const char *kept = kept_start.data();
    if (kept_start_size != start_size || !same_bytes(start + stamp_to, kept + stamp_to, variable_from - stamp_to) ||
        !same_bytes(start + variable_to, kept + variable_to, start_size - variable_to))
      return false;
    std::uint32_t values = count;
    if (has_num_values) {
      values = load<std::uint16_t>(start);
      if (kept_value_bytes ? rec_length != start_size + values * kept_value_bytes
                           : values != count || rec_length != kept_length)
        return false;
    } else if (rec_length != kept_length) {
      return false;
    }
    if (!read_time_stamp_from(start + stamp_from)) return false;
    count = values;
    if (has_variable) variable_code = load<std::uint32_t>(start + variable_from);
    note_header_change();
    set_body_read(kept_accepted);
    return true;
  }
  // Whether the count bytes are the same: a few fields' bytes, compared in
  // words that may overlap (no library call, no byte past the count read).
  static bool same_bytes(const char *a, const char *b, std::size_t count) {
    for (; count > 16; count -= 8, a += 8, b += 8)
      if (load<std::uint64_t>(a) != load<std::uint64_t>(b)) return false;
    if (count >= 8)
      return load<std::uint64_t>(a) == load<std::uint64_t>(b) &&
             load<std::uint64_t>(a + count - 8) == load<std::uint64_t>(b + count - 8);
    if (count >= 4)
      return load<std::uint32_t>(a) == load<std::uint32_t>(b) &&
             load<std::uint32_t>(a + count - 4) == load<std::uint32_t>(b + count - 4);
    if (count >= 2)
      return load<std::uint16_t>(a) == load<std::uint16_t>(b) &&
             load<std::uint16_t>(a + count - 2) == load<std::uint16_t>(b + count - 2);
    return count == 0 || *a == *b;
  }
  template <typename T>
  static T load(const char *at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
  }
  // The body's start read ahead (a read ahead holds many records), to be read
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
