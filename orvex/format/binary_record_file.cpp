#include "orvex/format/binary_record_file.h"

#include "orvex/format/record_frames.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

namespace ORVEX {

// ---- index node -------------------------------------------------------------

Binary_record_index_node_dynamic::Binary_record_index_node_dynamic(Binary_file_interface &file, bool big_body_sizes,
                                                                   std::uint32_t position_)
    : position(position_), positioned(true) {
  Binary_record_header header;
  header.read_header(file, big_body_sizes);
  bare_code = header.rec_code;
  bare_length = header.rec_length;
}

Binary_record_index_node_dynamic::Binary_record_index_node_dynamic(std::unique_ptr<Binary_record> record_)
    : record(std::move(record_)) {}

Binary_record_index_node_dynamic::Binary_record_index_node_dynamic(std::unique_ptr<Binary_record> record_,
                                                                   std::uint32_t position_)
    : position(position_), positioned(true), record(std::move(record_)) {}

int Binary_record_index_node_dynamic::compare(const Binary_record_index_node_dynamic &other) const {
  if (this == &other) return 0;
  return std::less<const Binary_record_index_node_dynamic *>()(this, &other) ? -1 : 1;
}

void Binary_record_index_node_dynamic::dump(std::ostream &stream) {
  stream << position << " | position" << '\n';
  if (record)
    record->dump(stream);
  else
    Binary_record_without_body(bare_code, bare_length).dump(stream);
}

void Binary_record_index_node_dynamic::dump(std::ostream &stream, std::uint16_t indent) {
  if (record)
    record->dump(stream, indent);
  else
    Binary_record_without_body(bare_code, bare_length).dump(stream, indent);
}

std::uint64_t Binary_record_index_node_dynamic::size_on_file(bool big_body_sizes) const {
  const std::uint32_t body = record ? record->get_body_size() : bare_length;
  return std::uint64_t(body) + Binary_record_header::header_size(big_body_sizes);
}

Binary_record *Binary_record_index_node_dynamic::get(Binary_record_file_dynamic &file) {
  if (in_memory()) return record.get();
  if (!positioned) return nullptr;
  Binary_file_fstream *binary_file = file.provide_binary_file();
  if (!binary_file || !binary_file->seek(position)) return nullptr;
  std::unique_ptr<Binary_record> loaded = file.instanciate_record(get_code());
  if (!loaded) return nullptr;
  loaded->read(*binary_file, file.uses_big_body_sizes());
  if (!loaded->in_memory()) return nullptr;  // damaged or truncated body
  file.note_record_change();
  record = std::move(loaded);
  file.note_filled(*this);
  return record.get();
}

std::unique_ptr<Binary_record> Binary_record_index_node_dynamic::finish(Binary_record_file_dynamic &file) {
  if (!in_memory()) return nullptr;
  file.note_record_change();
  const bool big = file.uses_big_body_sizes();
  Binary_file_fstream *binary_file = file.is_read_only() ? nullptr : file.provide_binary_file();
  const std::uint16_t code = record->get_code();
  const std::uint32_t old_size = record->get_stored_length();
  const std::uint16_t free_code = file.get_free_code(code);
  std::unique_ptr<Binary_record> moved;
  if (code == free_code) {
    // A record given the free code is freed in place: only its header changes.
    if (positioned && binary_file && binary_file->seek(position))
      Binary_record_header(free_code, old_size).write_header(*binary_file, big, free_code);
    make_bare(free_code, old_size);
    return nullptr;
  }
  if (!positioned && binary_file && record->is_modified() && record->has_valid_values()) {
    // A record new to the file goes at its end; writing settles its encoding
    // and size itself (whether it holds valid values does not depend on them).
    binary_file->goto_EOF();
    position = binary_file->tell();
    record->write(*binary_file, big);
    positioned = true;
    make_bare(record->get_code(), record->rec_length);
    return nullptr;
  }
  record->identify_IO();
  const std::uint32_t new_size = record->compute_record_body_size();
  // A stored record is always written back when changed, even when none of
  // its values is valid any more, so that the file does not keep old values.
  const bool worth_writing = record->is_modified() && (positioned || record->has_valid_values());
  if (worth_writing && binary_file) {
    if (!positioned) {
      binary_file->goto_EOF();
      position = binary_file->tell();
      record->write(*binary_file, big);
      positioned = true;
    } else if (new_size == old_size) {
      if (binary_file->seek(position)) record->write(*binary_file, big);
    } else {
      if (binary_file->seek(position))
        Binary_record_header(free_code, old_size).write_header(*binary_file, big, free_code);
      record->rec_length = new_size;
      moved = std::move(record);
      positioned = false;
    }
  }
  const Binary_record &kept = moved ? *moved : *record;
  make_bare(kept.get_code(), kept.rec_length);
  return moved;
}

std::unique_ptr<Binary_record> Binary_record_index_node_dynamic::relinquish() {
  if (!record) return std::make_unique<Binary_record_without_body>(bare_code, bare_length);
  std::unique_ptr<Binary_record> held = std::move(record);
  make_bare(held->get_code(), held->get_body_size());
  return held;
}

// ---- record file ------------------------------------------------------------

Binary_record_file_dynamic::Binary_record_file_dynamic(const char *file_name_, bool big_body_sizes_, std::int32_t mode_,
                                                       bool big_endian_)
    : big_body_sizes(big_body_sizes_), mode(mode_ | binary_mode_binary), big_endian(big_endian_) {
  if (file_name_) file_name = file_name_;
}

std::uint16_t Binary_record_file_dynamic::get_free_code(std::uint16_t) const { return free_code; }

void Binary_record_file_dynamic::renew_change_tags() {
  change_tag = change_tag_step;
  change_tags_renewed();
}

bool Binary_record_file_dynamic::reset() {
  if (Binary_file_fstream *file = provide_binary_file()) return file->seek(0);
  return true;
}

const char *Binary_record_file_dynamic::get_file_name() const { return file_name ? file_name->c_str() : nullptr; }

bool Binary_record_file_dynamic::read_file_open_at(int descriptor) {
  Binary_file_fstream *file = provide_binary_file();
  return file && file->read_file_open_at(descriptor);
}

Binary_file_fstream *Binary_record_file_dynamic::open_binary_file() {
  if (!binary_file && file_name) binary_file = std::make_unique<Binary_file_fstream>(*file_name, big_endian, mode);
  return binary_file.get();
}

// ---- indexed record file ----------------------------------------------------

Binary_record_file_dynamic_indexed::Binary_record_file_dynamic_indexed(const char *file_name_, bool big_body_sizes_,
                                                                       std::int32_t mode_, bool big_endian_)
    : Binary_record_file_dynamic(file_name_, big_body_sizes_, mode_, big_endian_) {}

Binary_record_file_dynamic_indexed::~Binary_record_file_dynamic_indexed() {
  if (!is_read_only()) Binary_record_file_dynamic_indexed::finish();
  clear_index();
  // The index's array is kept for the next file the thread indexes, which
  // then need not grow one record by record from nothing.
  Recycled_vectors<Node *>::give(index);
}

template <typename... Arguments>
inline Binary_record_file_dynamic_indexed::Node &Binary_record_file_dynamic_indexed::append_node(
    Arguments &&...arguments) {
  // Room in the array first: a node made is never lost.
  if (index.size() == index.capacity()) index.reserve(index.empty() ? 64 : 2 * index.size());
  void *place = node_places.take();
  Node *node = nullptr;
  try {
    node = ::new (place) Node(std::forward<Arguments>(arguments)...);
  } catch (...) {
    node_places.vacate(place);
    throw;
  }
  node->order = next_order++;
  index.push_back(node);
  return *node;
}

void Binary_record_file_dynamic_indexed::clear_index() noexcept {
  for (Node *node : index) node->~Node();
  index.clear();
  node_places.release();
}

bool Binary_record_file_dynamic_indexed::initialize() {
  note_record_change();
  clear_index();
  Recycled_vectors<Node *>::take(index);
  filled.clear();
  current = no_current;
  index_node = nullptr;
  at_eof = false;
  index_error.clear();
  index_saw_change = false;
  Binary_file_fstream *file = provide_binary_file();
  bool fits = true;
  if (file && (mode & binary_mode_read)) {
    const std::uint64_t length = file->get_file_length_64();
    // A file to be read must be there to be read (and be a regular file).
    if (!file->good()) {
      initialized = true;
      return false;
    }
    // Record positions are 32-bit: nothing past 4 GiB can be reached.
    if (length > 0xFFFFFFFFu) {
      index_error = "it is larger than a record file can be (4 GiB): it has " + std::to_string(length) + " bytes";
      fits = false;
    }
    // The pass reads each record's header (and what node_indexed reads
    // after it) from the file's bytes read a window at a time.
    const auto indexed = [&](const Record_frame &frame, const char *body) {
      node_indexed(
          append_node(frame.header.rec_code, frame.header.rec_length, static_cast<std::uint32_t>(frame.position)),
          body);
      return true;
    };
    std::optional<Record_frame_damage> damage;
    if (fits) damage = walk_record_frames_of(*file, length, big_body_sizes, indexed);
    if (damage) {
      index_error = damage->text;
      index_saw_change = damage->changed;
      fits = false;
    }
    file->seek(0);
  }
  initialized = true;
  return fits;
}

Binary_record *Binary_record_file_dynamic_indexed::append_record(std::unique_ptr<Binary_record> record,
                                                                 bool write_immediately) {
  if (!record) return nullptr;
  if (!initialized) initialize();
  // Room to note it first: a node made is always noted. The room grows by
  // doubling, so that appending many records moves the notes a few times.
  if (filled.size() == filled.capacity()) filled.reserve(filled.empty() ? 64 : 2 * filled.size());
  Node &node = append_node(std::move(record));
  note_filled(node);
  Binary_record *appended = node.record.get();
  Binary_file_fstream *file = is_read_only() ? nullptr : provide_binary_file();
  if (write_immediately && file) {
    file->goto_EOF();
    node.position = file->tell();
    appended->write(*file, big_body_sizes);
    file->provide_stream().flush();
    node.positioned = true;
  }
  return appended;
}

bool Binary_record_file_dynamic_indexed::step(int direction) {
  if (!initialized) initialize();
  if (direction == 0) {
    at_eof = false;
    current = 0;
  } else {
    if (at_eof) return false;
    current = current == no_current ? 0 : current + 1;
  }
  return true;
}

Binary_record *Binary_record_file_dynamic_indexed::read_record(int direction) {
  if (!step(direction)) return nullptr;
  if (current >= index.size()) {
    current = no_current;
    at_eof = true;
    index_node = nullptr;
    return nullptr;
  }
  index_node = index[current];
  return index_node->get(*this);
}

Binary_record *Binary_record_file_dynamic_indexed::read_record(std::uint16_t code, int direction) {
  if (!step(direction)) return nullptr;
  for (; current < index.size(); ++current) {
    Node &node = *index[current];
    if (node.get_code() != code) continue;
    if (Binary_record *record = node.get(*this)) {
      index_node = &node;
      return record;
    }
  }
  current = no_current;
  at_eof = true;
  index_node = nullptr;
  return nullptr;
}

void Binary_record_file_dynamic_indexed::finish_node(Node &node) {
  std::unique_ptr<Binary_record> moved = node.finish(*this);
  if (!moved) return;
  Binary_file_fstream *file = is_read_only() ? nullptr : provide_binary_file();
  if (!file) return;
  // The record moved to the end of the file; the node follows it.
  file->goto_EOF();
  node.position = file->tell();
  moved->write(*file, big_body_sizes);
  file->provide_stream().flush();
  node.positioned = true;
  note_record_change();
  node.make_bare(moved->get_code(), moved->rec_length);
}

bool Binary_record_file_dynamic_indexed::finish() {
  // Only a node noted since the last finish can hold a record in memory
  // (every other is a bare header, which finishing leaves as it is); they
  // are finished in index order, as a walk over the index would, so that
  // records moved to the end of the file land there in the same order.
  std::sort(filled.begin(), filled.end(), [](const Node *a, const Node *b) { return a->order < b->order; });
  filled.erase(std::unique(filled.begin(), filled.end()), filled.end());
  std::vector<Node *> noted;
  noted.swap(filled);
  for (Node *node : noted) finish_node(*node);
  // A failed write (a full disk) is reported: the records did not all reach the file.
  if (Binary_file_fstream *file = is_read_only() ? nullptr : provide_binary_file()) return file->flush_to_file();
  return true;
}

void Binary_record_file_dynamic_indexed::finished_with(Binary_record *record) {
  if (Node *node = get_index_node_for(record)) {
    finish_node(*node);
    if (Binary_file_fstream *file = is_read_only() ? nullptr : provide_binary_file()) file->flush_to_file();
  }
}

Binary_record_file_dynamic_indexed::Node *Binary_record_file_dynamic_indexed::get_index_node_for(
    const Binary_record *record) {
  if (!record) return nullptr;
  for (Node *node : index)
    if (node->record.get() == record) return node;
  return nullptr;
}

void Binary_record_file_dynamic_indexed::remove_node(Node *node) {
  const auto found = std::find(index.begin(), index.end(), node);
  if (found == index.end()) return;
  // The traversal stays on its node: a later one moves down a place.
  const auto at = static_cast<std::size_t>(found - index.begin());
  if (at == current)
    current = no_current;
  else if (current != no_current && at < current)
    --current;
  if (index_node == node) index_node = nullptr;
  note_record_change();
  std::erase(filled, node);
  index.erase(found);
  node->~Node();
  node_places.vacate(node);
}

bool Binary_record_file_dynamic_indexed::reset() {
  if (!initialized) initialize();
  current = no_current;
  index_node = nullptr;
  at_eof = false;
  return Binary_record_file_dynamic::reset();
}

void Binary_record_file_dynamic_indexed::dump(std::ostream &stream, bool load_records) {
  for (Node *node : index) {
    if (load_records) node->get(*this);
    node->dump(stream);
  }
}

void Binary_record_file_dynamic_indexed::dump(std::ostream &stream, std::uint16_t indent) {
  const std::string blanks(indent, ' ');
  for (Node *node : index) {
    stream << blanks << node->position << ":"
           << " # position" << '\n';
    node->dump(stream, static_cast<std::uint16_t>(indent + 1));
  }
}

}  // namespace ORVEX
