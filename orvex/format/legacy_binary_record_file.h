#pragma once
// The older library generation's indexed record files: the current record
// file (framing, index scan, in-place rewrite, relocation of records that
// no longer fit) with the older replace rules of its two builds.

#include "orvex/format/binary_record_file.h"

#include <cstdint>
#include <memory>

namespace legacy::ORVEX {

// How replace treats a new record of another body length than the one it replaces.
enum class Replace_rule : std::uint8_t {
  // The existing record's node takes the new record; finishing rewrites it
  // in place or moves it to the end.
  earlier,
  // The existing record's place becomes free space at once and the new
  // record is appended (written when finished).
  later,
};

class Binary_record_file_dynamic_indexed : public ::ORVEX::Binary_record_file_dynamic_indexed {
  Replace_rule replace_rule;

public:
  Binary_record_file_dynamic_indexed(const char *file_name, bool big_body_sizes, bool read_only, bool big_endian,
                                     Replace_rule rule = Replace_rule::later);

  // Puts the new record in the existing one's place (the existing must be a
  // record of this file, else nothing changes and the new record is
  // returned). The existing record is deleted with free_existing, else
  // returned to the caller.
  std::unique_ptr<::ORVEX::Binary_record> replace(::ORVEX::Binary_record *existing,
                                                  std::unique_ptr<::ORVEX::Binary_record> new_record,
                                                  bool free_existing);
  // Detaches the record from its node without writing it; the node keeps
  // its header. Null when the record is not one of this file's.
  std::unique_ptr<::ORVEX::Binary_record> relinquish(::ORVEX::Binary_record *record);
  // Writes what changed and closes the stream. The file's permissions stay
  // as they were (a read-only file stays read-only).
  bool close();
  Replace_rule get_replace_rule() const { return replace_rule; }
};

// The earlier build's record file (the Canadian importer's): the earlier replace rule.
class Binary_record_file_indexed : public Binary_record_file_dynamic_indexed {
public:
  Binary_record_file_indexed(const char *file_name, bool big_body_sizes, bool read_only, bool big_endian)
      : Binary_record_file_dynamic_indexed(file_name, big_body_sizes, read_only, big_endian, Replace_rule::earlier) {}
};

}  // namespace legacy::ORVEX
