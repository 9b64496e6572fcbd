/*
 * Adds the older replace rules, relinquish and close on top of the current indexed record file.
 * Records belong to index nodes; replace and relinquish find the node by the record's address and
 * move ownership out of it. Except for the freed header that the later rule writes at once,
 * changes wait for finish, which close runs before it closes the stream.
 */
#include "orvex/format/legacy_binary_record_file.h"

namespace legacy::ORVEX {

using ::ORVEX::Binary_record;
using ::ORVEX::Binary_record_header;

Binary_record_file_dynamic_indexed::Binary_record_file_dynamic_indexed(const char *file_name, bool big_body_sizes,
                                                                       bool read_only, bool big_endian,
                                                                       Replace_rule rule)
    : ::ORVEX::Binary_record_file_dynamic_indexed(
          file_name, big_body_sizes, read_only ? ::ORVEX::binary_mode_read : ::ORVEX::binary_mode_read_write,
          big_endian),
      replace_rule(rule) {}

std::unique_ptr<Binary_record> Binary_record_file_dynamic_indexed::replace(Binary_record *existing,
                                                                           std::unique_ptr<Binary_record> new_record,
                                                                           bool free_existing) {
  Node *node = get_index_node_for(existing);
  if (!node || !new_record) return new_record;
  // Taken before the node changes: both branches need the length on file.
  const std::uint32_t stored_length = node->get_stored_length();
  new_record->identify_IO();
  const bool same_length = new_record->compute_record_body_size() == existing->compute_record_body_size();
  std::unique_ptr<Binary_record> old;
  note_record_change();
  // With the later rule, "abc" replaced by "xyz" still comes here (3 and 3), while "wxyz" (4) goes
  // to the other branch. A node without a position has no place on file to free.
  if (replace_rule == Replace_rule::earlier || same_length || !node->positioned) {
    // The node holds the new record, compared at finishing with the length on file.
    new_record->rec_length = stored_length;
    new_record->set_modified(true);
    old = std::move(node->record);
    node->record = std::move(new_record);
    note_filled(*node);
  } else {
    // The old place is freed now; the new record goes to the end when finished.
    const std::uint16_t free_code = get_free_code(existing->get_code());
    // Only the header is overwritten, so the old body bytes stay behind it. A read-only file skips
    // the write, but its node is made bare all the same.
    if (!is_read_only()) {
      if (::ORVEX::Binary_file_fstream *file = provide_binary_file(); file && file->seek(node->position))
        Binary_record_header(free_code, stored_length).write_header(*file, big_body_sizes, free_code);
    }
    old = std::move(node->record);
    node->make_bare(free_code, stored_length);
    new_record->set_modified(true);
    append_record(std::move(new_record), false);
  }
  // The old record is destroyed on this return.
  if (free_existing) return nullptr;
  return old;
}

std::unique_ptr<Binary_record> Binary_record_file_dynamic_indexed::relinquish(Binary_record *record) {
  Node *node = get_index_node_for(record);
  if (!node) return nullptr;
  note_record_change();
  return node->relinquish();
}

bool Binary_record_file_dynamic_indexed::close() {
  const bool finished = is_read_only() || finish();
  ::ORVEX::Binary_file_fstream *file = provide_binary_file();
  // The close comes before the test of finished, so the stream is closed even when finishing
  // failed.
  return (file ? file->close() : true) && finished;
}

}  // namespace legacy::ORVEX
