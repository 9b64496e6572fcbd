/*
 * Reads and writes text tables line by line over a file, another output stream or a text in
 * memory, and goes back to lines remembered earlier. Input lines come straight from the file
 * buffer's block, while the istream over it carries the end and error state that at_eof and good
 * report. File streams store byte positions, first with start_line_index and then with mark_line,
 * and goto_line seeks to them; the memory stream keeps one marked node and counts on from it.
 */
#include "orvex/tabular/data_stream.h"

#include <cstring>
#include <iostream>
#include <istream>
#include <memory>

#include "orvex/container/item_string.h"
#include "orvex/string/text_line.h"
#include "platform/os/file_system.h"

namespace ORVEX {

// ---- File streams --------------------------------------------------------------

File_data_stream::File_data_stream(std::string file_name_, bool index_lines_)
    : file_name(std::move(file_name_)), index_lines(index_lines_) {}

bool File_data_stream::start_line_index() {
  line_positions.clear();
  const Position position = tell();
  if (position >= 0) line_positions.append(static_cast<unsigned long>(position));
  return good();
}

bool File_data_stream::mark_line() {
  if (index_lines) {
    const Position position = tell();
    if (position >= 0) line_positions.append(static_cast<unsigned long>(position));
  }
  return good();
}

// For "one\ntwo\n", start_line_index stores 0 and a mark_line after the first read stores 4, so
// goto_line(1) seeks to 4 and "two" is read next. An index not yet stored leaves the stream where
// it is.
bool File_data_stream::goto_line(uint32_t index) {
  if (!index_lines && index != 0) return false;
  if (index >= line_positions.get_count()) return false;
  const auto position = static_cast<Position>(line_positions.get(index));
  return seek(position) == position;
}

bool File_data_stream::seek_if_good(Position position) {
  // Asked before seeking, because the input stream's seek clears the error state and would hide an
  // earlier failure.
  if (!good()) {
    std::cerr << file_name << " table not good" << std::endl;
    return false;
  }
  return seek(position) == position;
}

class File_data_istream::Line_buffer : public std::filebuf {
public:
  // Reads the file in large blocks: a table of a century's days is a few
  // megabytes, read in a few dozen reads, not hundreds.
  Line_buffer() : storage(std::make_unique<char[]>(block_size)) { setbuf(storage.get(), block_size); }
  // Closed while its block is still there.
  ~Line_buffer() override { close(); }
  // Appends the characters up to the next newline (taken, not appended) to
  // text, as getline reads them; whether the end of the file came first.
  // The characters up to the next newline (taken), as take_line appends
  // them, where the newline is in the buffer; false (nothing taken) where not.
  bool line_in_buffer(std::string_view &line) {
    const char *const begin = gptr();
    const char *const end = egptr();
    // An empty get area may have null pointers, which memchr must not be given; nothing is
    // refilled here, take_line does that.
    if (begin == end) return false;
    const auto *const newline =
        static_cast<const char *>(std::memchr(begin, '\n', static_cast<std::size_t>(end - begin)));
    if (!newline) return false;
    line = std::string_view(begin, static_cast<std::size_t>(newline - begin));
    gbump(static_cast<int>(newline - begin) + 1);
    return true;
  }
  bool take_line(std::string &text) {
    for (;;) {
      const char *const begin = gptr();
      const char *const end = egptr();
      if (begin == end) {
        // sgetc refills the block without consuming a character. A last line without a newline,
        // such as "one", is appended on one pass and the next pass finds the end here.
        if (traits_type::eq_int_type(sgetc(), traits_type::eof())) return true;
        continue;
      }
      const auto *const newline =
          static_cast<const char *>(std::memchr(begin, '\n', static_cast<std::size_t>(end - begin)));
      const char *const stop = newline ? newline : end;
      text.append(begin, stop);
      gbump(static_cast<int>(stop - begin) + (newline ? 1 : 0));
      if (newline) return false;
    }
  }

private:
  // Distances within the block are cast to int for gbump, so the size must stay within int's
  // range.
  static constexpr std::streamsize block_size = 64 * 1024;
  std::unique_ptr<char[]> storage;
};

// The istream holds a plain pointer to the buffer, so buffer is declared before stream in the
// class and outlives it. Opening the filebuf directly does not touch the istream's state, hence
// the failbit set by hand.
File_data_istream::File_data_istream(const std::string &file_name_, bool index_lines_)
    : File_data_stream(file_name_, index_lines_),
      buffer(std::make_unique<Line_buffer>()),
      stream(std::make_unique<std::istream>(buffer.get())) {
  // As an input file stream opens.
  if (!buffer->open(platform::os::native_path(file_name_), std::ios::in)) stream->setstate(std::ios::failbit);
}

File_data_istream::~File_data_istream() = default;

void File_data_istream::read_line(std::string &text) {
  text.clear();
  if (!stream) return;
  // The end is reached; that is no error.
  if (stream->good()) {
    // Only eofbit is set, not failbit, so good stays true after the last line.
    if (buffer->take_line(text)) stream->setstate(std::ios::eofbit);
  } else if (!std::getline(*stream, text) && stream->eof() && !stream->bad()) {
    // getline on a stream already at its end adds failbit; putting back eofbit alone keeps
    // repeated reads there from looking like errors. A failed open has no eofbit and so stays
    // failed.
    stream->clear(std::ios::eofbit);
  }
  remove_line_end(text);
}

bool File_data_istream::read_next_line(std::string &text) {
  // Neither at the end nor failed (at_eof and good).
  if (!stream || stream->eof() || !buffer->is_open() || stream->fail()) return false;
  File_data_istream::read_line(text);
  return true;
}

bool File_data_istream::next_line_in_buffer(std::string_view &line) {
  // Where read_next_line would take the line from the buffer (a good stream).
  if (!stream || !buffer->is_open() || stream->rdstate() != std::ios::goodbit || !buffer->line_in_buffer(line))
    return false;
  line = without_line_end(line);
  return true;
}

bool File_data_istream::write_line(const std::string &) { return false; }

bool File_data_istream::at_eof() const { return stream && stream->eof(); }

bool File_data_istream::good() const { return stream && buffer->is_open() && !stream->fail(); }

bool File_data_istream::is_ready() {
  if (!stream || !buffer->is_open()) return false;
  clear_state();
  return line_positions.is_empty() || goto_line(0);
}

Data_stream::Position File_data_istream::tell() {
  if (!stream || stream->fail()) return -1;
  // Asked of the buffer, so that a stream at its end keeps its state.
  return static_cast<Position>(stream->rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in));
}

Data_stream::Position File_data_istream::seek(Position position) {
  if (!stream || !buffer->is_open()) return -1;
  stream->clear();
  stream->seekg(position);
  return stream->fail() ? -1 : position;
}

bool File_data_istream::clear_state() {
  if (stream) stream->clear();
  return true;
}

// stream goes first because it points to buffer. The other methods test stream before they use
// buffer, so they can still be called afterwards.
bool File_data_istream::close() {
  stream.reset();
  buffer.reset();
  return true;
}

File_data_ostream::File_data_ostream(const std::string &file_name_)
    : File_data_stream(file_name_, true),
      stream(new std::ofstream(platform::os::native_path(file_name_), std::ios::out | std::ios::trunc)),
      owned(true) {}

File_data_ostream::File_data_ostream(std::ostream *stream_, bool owned_)
    : File_data_stream("", true), stream(stream_), owned(owned_ && stream_ != nullptr) {}

File_data_ostream::~File_data_ostream() { close(); }

std::ostream &File_data_ostream::target() const { return stream ? *stream : std::cout; }

void File_data_ostream::read_line(std::string &text) { text.clear(); }

bool File_data_ostream::write_line(const std::string &text) {
  std::ostream &out = target();
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.put('\n');
  return good();
}

bool File_data_ostream::good() const { return target().good(); }

Data_stream::Position File_data_ostream::tell() {
  return target().fail() ? -1 : static_cast<Position>(target().tellp());
}

// Unlike the input stream's seek this keeps an error state: seekp does nothing on a failed stream,
// and -1 comes back until clear_state.
Data_stream::Position File_data_ostream::seek(Position position) {
  target().seekp(position);
  return target().fail() ? -1 : position;
}

bool File_data_ostream::clear_state() {
  target().clear();
  return true;
}

bool File_data_ostream::close() {
  if (owned) {
    target().flush();
    delete stream;
    // Cleared together with owned so that the destructor's close, after an explicit one, does not
    // delete again.
    stream = nullptr;
    owned = false;
  } else {
    target().flush();
  }
  return true;
}

// ---- Memory stream -------------------------------------------------------------

C_str_data_stream::C_str_data_stream(const std::string &text) {
  std::size_t begin = 0;
  // A line feed at the very end starts no further line: "a\n\nb\n" gives "a", "" and "b". An empty
  // text gives no nodes, so the stream is at its end at once.
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    add_string(std::string(without_line_end(std::string_view(text).substr(begin, end - begin))));
    begin = end + 1;
  }
  current.node = head;
}

void C_str_data_stream::read_line(std::string &text) {
  text.clear();
  if (!current.node) return;
  text.assign(*dynamic_cast<const Item_string *>(current.node->item.get()));
  current.node = current.node->next;
}

bool C_str_data_stream::write_line(const std::string &text) {
  add_string(text);
  return true;
}

bool C_str_data_stream::start_line_index() {
  marked_line.node = current.node ? current.node : head;
  marked = true;
  return true;
}

// Unlike a file stream's, later calls change nothing; start_line_index is what moves the mark.
bool C_str_data_stream::mark_line() {
  if (!marked) {
    marked_line = current;
    marked = true;
  }
  return true;
}

bool C_str_data_stream::goto_line(uint32_t index) {
  const Unidirectional_list::Node *node = marked ? marked_line.node : head;
  // With the second line marked, index 1 makes the third current. Running off the list leaves
  // current unchanged.
  for (uint32_t i = 0; node && i < index; ++i) node = node->next;
  if (!node) return false;
  current.node = node;
  return true;
}

}  // namespace ORVEX
