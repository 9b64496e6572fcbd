#pragma once
// Files of records laid back to back, with an in-memory index of one node
// per record, lazy loading through a factory and write-back at finish.

#include "orvex/format/binary_file_fstream.h"
#include "orvex/format/binary_record.h"
#include "orvex/format/block_places.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ORVEX {

class Binary_record_file_dynamic;

class Binary_record_index_node_dynamic final {
public:
  std::uint32_t position = 0;

private:
  // A record not held in memory is its code and stored body length alone:
  // no record object is made for it until it is loaded.
  std::uint32_t bare_length = 0;
  std::uint16_t bare_code = 0;

public:
  bool positioned = false;
  // The record in memory, or null for a bare header (bare_code, bare_length).
  std::unique_ptr<Binary_record> record;
  // Its place in the index's order (later nodes have larger ones).
  std::uint64_t order = 0;

public:
  // A node that reads the header at the file's current position.
  Binary_record_index_node_dynamic(Binary_file_interface &file, bool big_body_sizes, std::uint32_t position);
  // A node holding a record (owned from now on), not yet positioned.
  explicit Binary_record_index_node_dynamic(std::unique_ptr<Binary_record> record);
  // A node holding the record read whole from the position.
  Binary_record_index_node_dynamic(std::unique_ptr<Binary_record> record, std::uint32_t position);
  // A bare header at the position: a record on file not loaded.
  Binary_record_index_node_dynamic(std::uint16_t code, std::uint32_t stored_length, std::uint32_t position)
      : position(position), bare_length(stored_length), bare_code(code), positioned(true) {}
  // Nodes are equal when they are the very same node.
  int compare(const Binary_record_index_node_dynamic &other) const;
  bool in_memory() const { return record && record->in_memory(); }
  void dump(std::ostream &stream);
  void dump(std::ostream &stream, std::uint16_t indent);

  // The loaded record (loading it on demand), or null.
  Binary_record *get(Binary_record_file_dynamic &file);
  // Writes the record back as needed and unloads it; returns the record
  // when it had to move (the caller writes it at the end of the file).
  std::unique_ptr<Binary_record> finish(Binary_record_file_dynamic &file);
  // Hands the loaded record to the caller; the node keeps a bare header.
  std::unique_ptr<Binary_record> relinquish();
  // The node drops its record object (if any) and stands for the header alone.
  void make_bare(std::uint16_t code, std::uint32_t stored_length) {
    record.reset();
    bare_code = code;
    bare_length = stored_length;
  }
  // Header and body bytes, in 64 bits: a stored length near 4 GiB does not wrap.
  std::uint64_t size_on_file(bool big_body_sizes) const;
  std::uint16_t get_code() const { return record ? record->get_code() : bare_code; }
  // The body length the record's header on file states (as last read or written).
  std::uint32_t get_stored_length() const { return record ? record->get_stored_length() : bare_length; }
};

class Binary_record_file_dynamic {
  std::optional<std::string> file_name;
  std::unique_ptr<Binary_file_fstream> binary_file;

protected:
  std::uint16_t BOF_code = 0;
  std::uint16_t EOF_code = 0xFFFF;
  std::uint16_t free_code = 0xFFFF;
  bool at_eof = false;
  bool big_body_sizes;
  std::int32_t mode;
  bool big_endian;
  // Counts the changes of the records the nodes hold (loaded, unloaded,
  // replaced, dropped): a pointer to a record kept since holds while the
  // count is the same.
  std::uint64_t record_changes = 1;
  // The count of record changes in the top 16 bits, never 0 there (the
  // bits below are 0): a shortcut keyed by a 48-bit key combined with it
  // (get_change_tag) holds while the tag is the same. After 65,535 changes
  // the tag comes round again: change_tags_renewed then forgets every such
  // shortcut first.
  static constexpr std::uint64_t change_tag_step = std::uint64_t(1) << 48;
  std::uint64_t change_tag = change_tag_step;
  // The nodes that came to hold a record in memory since the last finish,
  // in any order, some more than once (note_filled).
  std::vector<Binary_record_index_node_dynamic *> filled;

public:
  Binary_record_file_dynamic(const char *file_name, bool big_body_sizes, std::int32_t mode, bool big_endian);
  virtual ~Binary_record_file_dynamic() = default;

  // A new empty record of the class for the code, or null for unknown codes.
  virtual std::unique_ptr<Binary_record> instanciate_record(std::uint16_t code) = 0;
  virtual std::uint16_t get_free_code(std::uint16_t for_code) const;
  virtual bool reset();
  virtual const char *get_file_name() const;

  // The binary file, created on first use; null without a name.
  Binary_file_fstream *provide_binary_file() { return binary_file ? binary_file.get() : open_binary_file(); }
  // Before the file's first use, of a file opened only for reading: the file
  // open at the descriptor is read, not the file at the name
  // (Binary_file_fstream::read_file_open_at). False, the file then opened by
  // its name, where that cannot be.
  bool read_file_open_at(int descriptor);
  bool is_read_only() const { return (mode & binary_mode_write) == 0; }
  bool uses_big_body_sizes() const { return big_body_sizes; }
  bool is_at_eof() const { return at_eof; }
  // Called wherever a node's record changes or a node goes.
  void note_record_change() {
    ++record_changes;
    change_tag += change_tag_step;
    if (change_tag == 0) [[unlikely]]
      renew_change_tags();
  }
  // Called wherever a node comes to hold a record in memory (loaded, made,
  // or put in its place): finish writes back only the nodes noted since it
  // last ran, so a node not noted is never written.
  void note_filled(Binary_record_index_node_dynamic &node) { filled.push_back(&node); }
  std::uint64_t get_record_changes() const { return record_changes; }
  std::uint64_t get_change_tag() const { return change_tag; }

protected:
  // Called when the change tag comes round to its first value again: a
  // class that keeps shortcuts by the tag forgets every one here.
  virtual void change_tags_renewed() {}

private:
  void renew_change_tags();

private:
  Binary_file_fstream *open_binary_file();
};

class Binary_record_file_dynamic_indexed : public Binary_record_file_dynamic {
public:
  using Node = Binary_record_index_node_dynamic;
  // One flat array of the nodes in file order: opening a file of many
  // records grows it a few times instead of allocating a link per record.
  // The nodes themselves (owned by the index) stay where they are while the
  // array grows and other nodes come and go.
  using Index = std::vector<Node *>;

private:
  // The places of the nodes: side by side in blocks of 32, then of 256; up
  // to about 4 MiB of the larger blocks kept by a thread for its next file.
  using Node_places = Block_places<Node, 32, 256, (std::size_t(4) << 20) / (256 * sizeof(Node))>;
  Node_places node_places;

protected:
  Index index;                   // file order
  std::uint64_t next_order = 0;  // of the next node put in the index
  bool initialized = false;
  std::string index_error;        // why the last indexing pass ended early; empty: it did not
  bool index_saw_change = false;  // it ended as another program cut the file
  // The traversal's place in the index; no_current when there is no current
  // node (also after the last, so that records appended then are not met).
  static constexpr std::size_t no_current = ~std::size_t(0);
  std::size_t current = no_current;
  Node *index_node = nullptr;

public:
  Binary_record_file_dynamic_indexed(const char *file_name, bool big_body_sizes, std::int32_t mode, bool big_endian);
  ~Binary_record_file_dynamic_indexed() override;

  // Takes the record; returns it (null for null).
  virtual Binary_record *append_record(std::unique_ptr<Binary_record> record, bool write_immediately);
  // Indexes the records on file. False when the file opened only for reading
  // is missing, or when a record does not fit in the file (its header is cut
  // short or its body runs past the end): the pass ends there, the records
  // before it stay indexed, and get_index_error says which and where. Also
  // false when another program cut the file while the pass read it:
  // get_index_error then says "it changed while it was read".
  virtual bool initialize();
  const std::string &get_index_error() const { return index_error; }
  // Whether the last pass ended because the file changed while it was read
  // (no damage of the file's own: what is on file now is not what was read).
  bool index_ended_by_change() const { return index_saw_change; }
  // Direction 0: first record; otherwise the next. Null at the end or when
  // the record reached cannot be loaded.
  virtual Binary_record *read_record(int direction);
  virtual Binary_record *read_record(std::uint16_t code, int direction);
  virtual bool finish();
  virtual void dump(std::ostream &stream, bool load_records);
  virtual void dump(std::ostream &stream, std::uint16_t indent);
  bool reset() override;

  // The caller is done with the loaded record: written back as needed and freed.
  void finished_with(Binary_record *record);
  Node *get_index_node_for(const Binary_record *record);
  std::size_t record_count() const { return index.size(); }
  const Index &get_index() const { return index; }

protected:
  // Called by initialize for each record on file as its pass meets it, the
  // record lying whole in the file: with its body's bytes when the pass
  // reads them from memory (the file then stands anywhere), else with null
  // and the file standing right after the record's header, the bytes there
  // read ahead; does nothing here.
  virtual void node_indexed(Node &, const char *) {}
  // Writes a node back; a record that moved is written at the end at once.
  void finish_node(Node &node);
  // Removes the node from the index (and the traversal), deleting it.
  void remove_node(Node *node);

private:
  // A node made from the arguments, put at the end of the index (inline:
  // the indexing pass makes one a record).
  template <typename... Arguments>
  [[gnu::always_inline]] inline Node &append_node(Arguments &&...arguments);
  // Every node goes, and their places with them.
  void clear_index() noexcept;
  // Moves the traversal for a read: to the first node, or past the current one.
  // False when a forward traversal has already ended.
  bool step(int direction);
};

}  // namespace ORVEX
