#pragma once
// The key index of one survey table: for every row its key, its parent key
// and the byte position at which the row begins, kept in an index file in
// the index folder so that later runs need not read the table again. The
// file holds every row; the selection (an inclusion list for map units, the
// parent index for the others) applies when the index is built or loaded.
// The file is rebuilt when the table's size or modification time changed.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ORVEX {
class Seclusion;
}

namespace USDA_NRCS::STATSGO2_SSURGO {

class Table_indexer {
public:
  struct Indice {
    std::string key;
    std::string parent_key;
    uint64_t position = 0;  // byte offset of the row's line
  };

  // Builds or loads the index at once. The record name, key and parent key
  // columns name the index file (<record>_<key>.index); key_column and
  // parent_column are the positions of the two columns in a row. With an
  // inclusion list a row is selected by its key, otherwise by its parent key
  // being in the parent index; with neither every row is. With a column
  // count, a row of fewer fields is reported (file and line) on errors and
  // left out. log receives the progress.
  Table_indexer(const std::string &table_path, std::string_view record_name, std::string key_column_name,
                uint32_t key_column, uint32_t parent_column, const std::optional<std::string> &index_folder,
                const Table_indexer *parent, const ORVEX::Seclusion *inclusion, std::ostream &log, std::ostream &errors,
                uint32_t column_count = 0);

  // The entry of the key (exact text), none when it is not selected.
  const Indice *find(std::string_view key) const;
  // The selected entries of a parent key, in table order.
  std::vector<const Indice *> find_children(std::string_view parent_key) const;
  // In ascending key order.
  const std::vector<Indice> &entries() const { return list; }
  std::size_t count() const { return list.size(); }
  bool was_loaded() const { return loaded; }
  const std::string &get_index_file() const { return index_file; }

  uint32_t rows = 0;
  uint32_t included = 0;
  uint32_t excluded = 0;
  // The table could not be read whole, or rows of it were left out as
  // damaged (each named on the errors stream).
  bool damaged = false;

private:
  bool is_selected(const Indice &entry) const;
  // Whether the index file is whole and made from the table as it is now.
  bool load(const std::string &table_path, std::ostream &log);
  void build(const std::string &table_path, std::ostream &log, std::ostream &errors);
  void sort(std::ostream &log);

  std::string key_column_name;
  uint32_t key_column;
  uint32_t parent_column;
  uint32_t column_count;
  const Table_indexer *parent;        // not owned
  const ORVEX::Seclusion *inclusion;  // not owned
  std::string index_file;             // empty without an index folder
  std::vector<Indice> list;
  mutable std::vector<const Indice *> by_parent;  // list by parent key, then position; made on first use
  bool loaded = false;
};

// "<size> <modification time>" of a file, none when it cannot be read.
std::optional<std::string> file_stamp(const std::string &path);

}  // namespace USDA_NRCS::STATSGO2_SSURGO
