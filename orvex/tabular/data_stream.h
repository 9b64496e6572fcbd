#pragma once
// Line streams that tabular files read and write: over a file (input or
// output) or over a text held in memory. Lines are read without their line
// end (LF or CRLF); a stream can remember line positions to go back to.

#include <cstdint>
#include <fstream>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "orvex/container/dynamic_array.h"
#include "orvex/container/text_list.h"

namespace ORVEX {

class Data_stream {
public:
  using Position = int64_t;

  virtual ~Data_stream() = default;
  // The next line into text (whose storage is reused), consumed; empty when
  // there is none.
  virtual void read_line(std::string &text) = 0;
  // The same as a new text.
  std::string read_line() {
    std::string text;
    read_line(text);
    return text;
  }
  virtual bool write_line(const std::string &text) = 0;
  virtual bool at_eof() const { return false; }
  // No error (reaching the end is no error).
  virtual bool good() const { return false; }
  // Forgets the remembered line positions and remembers the current one.
  virtual bool start_line_index() = 0;
  // Remembers the position of the next line (when line indexing is on).
  virtual bool mark_line() = 0;
  // As at_eof, good and read_line in turn, for a reader of many lines: false,
  // with text as it was, at the end or when the stream is not good.
  virtual bool read_next_line(std::string &text) {
    if (at_eof() || !good()) return false;
    read_line(text);
    return true;
  }
  // As read_next_line, where the next line lies whole in the stream's own
  // buffer: its text there (without its line end, followed by the line end's
  // bytes), which lasts until the stream is read, moved or closed. False,
  // having read nothing, where it does not lie there (read_next_line reads
  // it then).
  virtual bool next_line_in_buffer(std::string_view &) { return false; }
  // As mark_line, where its result is not asked for.
  virtual void mark_line_read() { mark_line(); }
  virtual bool is_ready() = 0;
  // Goes to the remembered line position of that index.
  virtual bool goto_line(uint32_t index) = 0;
  // The current position; -1 when it has none.
  virtual Position tell() = 0;
  // Goes to the position when the stream is good (otherwise reports it on
  // the standard error stream); whether it went there.
  virtual bool seek_if_good(Position position) = 0;
  virtual bool is_in_memory() const { return false; }
  virtual bool clear_state() = 0;
  virtual bool close() { return true; }
};

class File_data_stream : public Data_stream {
public:
  File_data_stream(std::string file_name, bool index_lines);

  bool start_line_index() override;
  bool mark_line() override;
  // Nothing to remember without line indexing.
  void mark_line_read() override {
    if (index_lines) mark_line();
  }
  // Without line indexing only index 0 can be remembered.
  bool goto_line(uint32_t index) override;
  bool seek_if_good(Position position) override;
  // The position reached, -1 when the seek failed.
  virtual Position seek(Position position) = 0;
  const std::string &get_file_name() const { return file_name; }

protected:
  std::string file_name;
  bool index_lines;
  Dynamic_array<unsigned long> line_positions;  // k: position of the k-th remembered line
};

class File_data_istream : public File_data_stream {
public:
  File_data_istream(const std::string &file_name, bool index_lines);
  ~File_data_istream() override;

  using Data_stream::read_line;
  void read_line(std::string &text) override;
  bool read_next_line(std::string &text) override;
  bool next_line_in_buffer(std::string_view &line) override;
  // An input stream writes nothing.
  bool write_line(const std::string &text) override;
  bool at_eof() const override;
  bool good() const override;
  // Open and good; with remembered lines, at the first of them.
  bool is_ready() override;
  Position tell() override;
  Position seek(Position position) override;
  bool clear_state() override;
  bool close() override;

private:
  // The file's buffer, which gives a line straight from the bytes it holds,
  // and the stream over it.
  class Line_buffer;
  std::unique_ptr<Line_buffer> buffer;
  std::unique_ptr<std::istream> stream;
};

class File_data_ostream : public File_data_stream {
public:
  // Writes the named file (an existing one is emptied).
  explicit File_data_ostream(const std::string &file_name);
  // Writes to the given stream (to standard output when none); the stream
  // is deleted with this one only when owned.
  File_data_ostream(std::ostream *stream, bool owned);
  ~File_data_ostream() override;

  // An output stream reads nothing.
  using Data_stream::read_line;
  void read_line(std::string &text) override;
  bool write_line(const std::string &text) override;
  bool good() const override;
  bool is_ready() override { return good(); }
  Position tell() override;
  Position seek(Position position) override;
  bool clear_state() override;
  bool close() override;

private:
  std::ostream &target() const;

  std::ostream *stream = nullptr;  // none: standard output
  bool owned = false;
};

// The lines of a text held in memory (split at line feeds).
class C_str_data_stream : public Data_stream, public Text_list {
public:
  // A position among the lines: the node of the current line, none past the
  // last line.
  struct Iterator {
    const Unidirectional_list::Node *node = nullptr;
  };

  explicit C_str_data_stream(const std::string &text);

  using Data_stream::read_line;
  void read_line(std::string &text) override;
  bool write_line(const std::string &text) override;
  bool at_eof() const override { return current.node == nullptr; }
  bool good() const override { return true; }
  // Marks the current line (the first when there is none).
  bool start_line_index() override;
  // Marks the current line when none is marked yet (the first line to come
  // back to); true.
  bool mark_line() override;
  bool is_ready() override { return goto_line(0); }
  // The line index lines after the marked one becomes current.
  bool goto_line(uint32_t index) override;
  Position tell() override { return -1; }
  bool seek_if_good(Position) override { return false; }
  bool is_in_memory() const override { return true; }
  bool clear_state() override { return true; }

private:
  Iterator current;
  bool marked = false;
  Iterator marked_line;
};

}  // namespace ORVEX
