/*
 * Builds a sorted in-memory list of a table's rows, either by reading the table or from the index
 * file an earlier run left. The constructor does all the work: it tries load, falls back to build,
 * then sorts, and the lookups rely on that order. Both ways read through for_each_line and ask
 * is_selected which rows to keep, while the index file itself takes rows before selection. A stamp
 * file beside the index ties it to one state of the table.
 */
#include "USDA/NRCS/table_indexer.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

#include "USDA/NRCS/survey_records.h"
#include "orvex/OS/seclusion.h"
#include "orvex/string/text_line.h"
#include "platform/os/file_system.h"

namespace USDA_NRCS::STATSGO2_SSURGO {

namespace fs = std::filesystem;

namespace {

// Serves both as the size of one read and as the level at which gathered log or index text is
// written out.
constexpr std::size_t chunk_size = 1 << 20;

// Appends a progress line's fields: rows, included, excluded, key.
void append_progress(std::string &out, uint32_t rows, uint32_t included, uint32_t excluded, std::string_view key) {
  // The longest uint32_t, 4294967295, has 10 digits, so to_chars cannot run out of room and its
  // error code is not looked at.
  char digits[16];
  for (const uint32_t value : {rows, included, excluded}) {
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
    out += '\t';
  }
  out += key;
  out += '\t';
}

// Feeds the lines of a file (with their byte positions) to a visitor, the
// last one even when it has no line end; false with the cause when the file
// cannot be read or a line is longer than any row of a table (a file without
// line ends is never gathered whole).
template <typename Visit>
bool for_each_line(const std::string &path, Visit &&visit, std::string &cause) {
  // Works on a sliding buffer: each chunk is appended, the complete lines are visited, and the
  // unfinished rest stays for the next chunk. The view given to the visitor points into that
  // buffer, so it holds only during the call. Lines visited before a failure are not taken back;
  // the caller has to drop them.
  std::ifstream in;
  if (!platform::os::open_regular(path, in)) {
    cause = platform::os::last_failure().text;
    return false;
  }
  std::string buffer;
  uint64_t buffer_position = 0;  // file position of buffer[0]
  uint64_t lines = 0;
  std::vector<char> chunk(chunk_size);
  while (true) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    buffer.append(chunk.data(), got);
    std::size_t start = 0;
    while (true) {
      const std::size_t end = buffer.find('\n', start);
      // An overlong line also stops this loop when its end is already in the buffer, so that it
      // reaches the length check below instead of the visitor.
      if (end == std::string::npos || end - start > ORVEX::longest_text_line) break;
      visit(std::string_view(buffer).substr(start, end - start), buffer_position + start, true);
      ++lines;
      start = end + 1;
    }
    // Moves the unfinished line to the front. The position must advance by the same number of
    // bytes, or later rows would get wrong offsets.
    buffer.erase(0, start);
    buffer_position += start;
    // After the erase the buffer begins with the unfinished line. find gives npos, the largest
    // value, when there is no line end, so one comparison covers both a missing and a too distant
    // end.
    if (buffer.size() > ORVEX::longest_text_line && buffer.find('\n') > ORVEX::longest_text_line) {
      cause = "line " + std::to_string(lines + 1) + " is longer than " + std::to_string(ORVEX::longest_text_line) +
              " bytes";
      return false;
    }
    // The last, short read sets the stream's fail state but still delivers bytes, so this test
    // comes after they were handled. What remains is a line without an end, passed on with false.
    if (got == 0 || !in) {
      if (!buffer.empty()) visit(std::string_view(buffer), buffer_position, false);
      if (in.bad()) cause = "a read failed";
      return !in.bad();
    }
  }
}

}  // namespace

// The stamp is only compared as text for equality, so the clock's epoch and tick length do not
// matter. A table replaced by an older copy also counts as changed.
std::optional<std::string> file_stamp(const std::string &path) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec) return std::nullopt;
  const auto time = fs::last_write_time(path, ec);
  if (ec) return std::nullopt;
  return std::to_string(size) + " " + std::to_string(time.time_since_epoch().count());
}

// The parent must be complete when it is passed, because selection searches its sorted list.
// Parent and inclusion list are consulted only while this constructor runs.
Table_indexer::Table_indexer(const std::string &table_path, std::string_view record_name, std::string key_name,
                             uint32_t key_column_, uint32_t parent_column_,
                             const std::optional<std::string> &index_folder, const Table_indexer *parent_,
                             const ORVEX::Seclusion *inclusion_, std::ostream &log, std::ostream &errors,
                             uint32_t column_count_)
    : key_column_name(std::move(key_name)),
      key_column(key_column_),
      parent_column(parent_column_),
      column_count(column_count_),
      parent(parent_),
      inclusion(inclusion_) {
  if (index_folder) {
    std::error_code ec;
    fs::create_directories(*index_folder, ec);
    // Uses the member because key_name has been moved from. Record "chtexturegrp" with key
    // "chtgkey" gives chtexturegrp_chtgkey.index.
    index_file = (fs::path(*index_folder) / (std::string(record_name) + "_" + key_column_name + ".index")).string();
  }
  log << "Index:" << '\n' << index_file << '\n';
  // Without an index folder there is nothing to load, and the table is read each time.
  if (!(index_file.empty() == false && load(table_path, log))) build(table_path, log, errors);
  sort(log);
}

// The inclusion list wins when both are given. Through the parent, a selection passes down: a row
// whose parent was left out is left out too.
bool Table_indexer::is_selected(const Indice &entry) const {
  if (inclusion) return inclusion->is_included_path(entry.key, false, false);
  if (parent) return parent->find(entry.parent_key) != nullptr;
  return true;
}

// Returns false before counts or list are touched, so build can start afresh. A missing stamp file
// is treated like a changed table.
bool Table_indexer::load(const std::string &table_path, std::ostream &log) {
  const std::optional<std::string> table_stamp = file_stamp(table_path);
  std::ifstream stamp_file(index_file + ".stamp");
  std::string stored_stamp;
  if (!table_stamp || !stamp_file || !std::getline(stamp_file, stored_stamp) || stored_stamp != *table_stamp)
    return false;
  std::error_code ec;
  const auto length = fs::file_size(index_file, ec);
  if (ec) return false;

  // Read it whole first: a damaged line means the file is rebuilt, not half used.
  std::string unread_cause;
  std::vector<Indice> all;
  uint64_t line_number = 0;
  bool damaged = false;
  const bool read = for_each_line(
      index_file,
      [&](std::string_view line, uint64_t, bool ended) {
        ++line_number;
        // The visitor cannot stop the reading, so after the first damaged line the others are
        // passed over and a single warning is logged.
        if (damaged) return;
        const std::size_t tab1 = line.find('\t');
        const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        Indice entry;
        // tab1 is npos when the line has no tab; min keeps the end pointer inside the line. The
        // number must reach exactly to the tab, so "12x" before it counts as damage.
        const auto parsed = std::from_chars(line.data(), line.data() + std::min(tab1, line.size()), entry.position);
        if (!ended || tab2 == std::string_view::npos || parsed.ec != std::errc() || parsed.ptr != line.data() + tab1) {
          log << "warning: damaged index file " << index_file << " at line " << line_number << ", rebuilding it"
              << '\n';
          damaged = true;
          return;
        }
        // For "12\tT1\tH1" the tabs are at 2 and 5, which gives key "T1" from offset 3 with length
        // 2, and parent "H1".
        entry.key = line.substr(tab1 + 1, tab2 - tab1 - 1);
        entry.parent_key = ORVEX::without_line_end(line.substr(tab2 + 1));
        all.push_back(std::move(entry));
      },
      unread_cause);
  if (!read || damaged) return false;

  log << "Loading" << '\n' << "row\tincl\texcl\tKEY" << '\n';
  std::string out;
  const std::string *previous = nullptr;
  uint64_t reached = 0;
  for (Indice &entry : all) {
    ++rows;
    // The 3 stands for two tabs and the line feed: "12\tT1\tH1\n" is 2 + 2 + 3 + 2 = 9 bytes. The
    // sum only drives the percentage.
    reached += entry.key.size() + entry.parent_key.size() + 3 + std::to_string(entry.position).size();
    const bool selected = is_selected(entry);
    append_progress(out, rows, included, excluded, entry.key);
    out += std::to_string(length ? 100.0 * static_cast<double>(reached) / static_cast<double>(length) : 100.0);
    out += "%\t";
    if (previous && entry.key < *previous) out += "unsorted";
    // On a terminal the carriage return lets the next row overwrite an excluded one, so only
    // selected rows stay visible.
    out += selected ? '\n' : '\r';
    if (selected) {
      ++included;
      list.push_back(std::move(entry));
      // The entry was moved into the list, so its key must be read there. A later push_back may
      // relocate it, but previous is set again right after.
      previous = &list.back().key;
    } else {
      ++excluded;
      previous = &entry.key;
    }
    if (out.size() > chunk_size) {
      log << out;
      out.clear();
    }
  }
  log << out;
  loaded = true;
  return true;
}

void Table_indexer::build(const std::string &table_path, std::ostream &log, std::ostream &errors) {
  // Starts from zero and an empty list, and counts only rows that pass the damage checks below.
  rows = included = excluded = 0;
  list.clear();
  log << "Indexing" << '\n' << "row\tincl\texcl\tKEY" << '\n';
  // The index grows under another name, so an interrupted run leaves no half-written file under
  // the final one.
  const std::string partial = index_file.empty() ? std::string() : index_file + ".partial";
  std::ofstream index_out;
  if (!partial.empty()) {
    index_out.open(partial, std::ios::binary | std::ios::trunc);
    if (!index_out) log << "warning: unable to write index file " << index_file << ", index kept in memory" << '\n';
  }
  const std::optional<std::string> stamp_before = file_stamp(table_path);
  std::string out, index_text;
  std::vector<std::string_view> fields;
  std::string storage;
  uint64_t line_number = 0;
  std::string unread_cause;
  const bool read = for_each_line(
      table_path,
      [&](std::string_view line, uint64_t position, bool) {
        ++line_number;
        // Takes the line end off before splitting, so the last field does not carry it and the
        // control byte check does not see it. The row's position stays as it was.
        line = ORVEX::without_line_end(line);
        // Blank lines are no rows, but they were counted above, so the line numbers in warnings
        // match the file.
        if (line.empty()) return;
        split_import_export_line(line, fields, storage);
        // A column_count of 0 lets every row through, since no size is below 0.
        if (fields.size() < column_count) {
          errors << "warning: " << table_path << " line " << line_number << " has " << fields.size()
                 << " fields, fewer than the table's " << column_count << "; row skipped" << '\n';
          damaged = true;
          return;
        }
        // Text tables hold no control bytes but the tab: others are damage.
        const auto control = std::find_if(line.begin(), line.end(), [](char c) {
          // Where char is signed, bytes from 0x80 up are negative and would pass for control bytes
          // without this cast.
          const auto u = static_cast<unsigned char>(c);
          return u < 0x20 && c != '\t';
        });
        if (control != line.end()) {
          errors << "warning: " << table_path << " line " << line_number
                 << " holds control bytes: it is damaged; row skipped" << '\n';
          damaged = true;
          return;
        }
        ++rows;
        Indice entry;
        entry.position = position;
        // A row too short for the column keeps an empty key instead of reading past the fields.
        // The assignment copies the text, as the view does not outlast this line.
        if (key_column < fields.size()) entry.key = fields[key_column];
        if (parent_column < fields.size()) entry.parent_key = fields[parent_column];
        const bool selected = is_selected(entry);
        append_progress(out, rows, included, excluded, entry.key);
        out += selected ? '\n' : '\r';
        // Written before the selection is looked at, so a later run with another selection can use
        // the same file.
        index_text += std::to_string(entry.position);
        index_text += '\t';
        index_text += entry.key;
        index_text += '\t';
        index_text += entry.parent_key;
        index_text += '\n';
        if (selected) {
          ++included;
          list.push_back(std::move(entry));
        } else {
          ++excluded;
        }
        if (out.size() > chunk_size) {
          log << out;
          out.clear();
        }
        if (index_text.size() > chunk_size && index_out) {
          index_out << index_text;
          index_text.clear();
        }
      },
      unread_cause);
  log << out << '\n' << "Indexed." << '\n';
  if (!read) {
    // Also keeps the partial index from being renamed below.
    damaged = true;
    errors << "error: unable to read survey table " << table_path << ": " << unread_cause << std::endl;
    // A table read only in part gives no entries: none of its rows is looked up.
    list.clear();
  }
  if (index_out) {
    index_out << index_text;
    // Closing flushes the last bytes; a failed write or close makes index_out false, and the test
    // below then discards the partial file.
    index_out.close();
    std::error_code ec;
    // Only an index of a readable table that did not change while it was read is kept.
    // A table with damaged rows is indexed again each run, so that each run names them.
    if (!damaged && index_out && stamp_before && stamp_before == file_stamp(table_path)) {
      // The old stamp goes first and the new one is written last. A run that stops in between
      // leaves an index without a stamp, which load refuses.
      fs::remove(index_file + ".stamp", ec);
      fs::rename(partial, index_file, ec);
      std::ofstream(index_file + ".stamp") << *stamp_before << '\n';
    } else {
      fs::remove(partial, ec);
    }
  }
}

// Keys compare as text, so "10" comes before "9". The stable sort keeps rows of equal key in table
// order, which makes find return the first of them.
void Table_indexer::sort(std::ostream &log) {
  log << '\n' << "Sorting...." << '\n';
  std::stable_sort(list.begin(), list.end(), [](const Indice &a, const Indice &b) { return a.key < b.key; });
  log << '\n' << "Sorted." << '\n';
}

// Needs the order made by sort, with the same comparison. The result points into list.
const Table_indexer::Indice *Table_indexer::find(std::string_view key) const {
  const auto it = std::lower_bound(list.begin(), list.end(), key,
                                   [](const Indice &entry, std::string_view k) { return entry.key < k; });
  return it != list.end() && it->key == key ? &*it : nullptr;
}

// The first call fills by_parent with pointers into list, so list must not change afterwards; a
// difference in size is what triggers the filling.
std::vector<const Table_indexer::Indice *> Table_indexer::find_children(std::string_view parent_key) const {
  if (by_parent.size() != list.size()) {
    by_parent.clear();
    for (const Indice &entry : list) by_parent.push_back(&entry);
    std::sort(by_parent.begin(), by_parent.end(), [](const Indice *a, const Indice *b) {
      // list is in key order by now, so the position is compared to bring siblings back into table
      // order.
      return a->parent_key != b->parent_key ? a->parent_key < b->parent_key : a->position < b->position;
    });
  }
  auto it = std::lower_bound(by_parent.begin(), by_parent.end(), parent_key,
                             [](const Indice *entry, std::string_view key) { return entry->parent_key < key; });
  std::vector<const Indice *> children;
  for (; it != by_parent.end() && (*it)->parent_key == parent_key; ++it) children.push_back(*it);
  return children;
}

}  // namespace USDA_NRCS::STATSGO2_SSURGO
