#pragma once
// Reading the cells of an .xls workbook: the BIFF record stream (BIFF2 to
// BIFF8, CONTINUE records joined to the record they continue) and the cell
// values in it. Every read stays inside its record; damage is reported as a
// Format_error naming the byte offset in the stream.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/xls/compound_file.h"

namespace platform::xls {

struct Record {
  std::uint16_t code = 0;
  std::size_t offset = 0;               // of the header in the stream
  Bytes body;                           // with the bodies of following CONTINUE records appended
  std::vector<std::size_t> boundaries;  // body offsets at which a CONTINUE body begins
};

class Record_reader {
public:
  Record_reader(const Bytes &stream, std::size_t start = 0) : stream_(stream), at_(start) {}
  // The next record; false at the end of the stream or at zero padding (a
  // record of code 0 whose length is 0 or above the version's limit).
  bool next(Record &record);
  std::size_t position() const { return at_; }
  void set_length_limit(std::size_t limit) { limit_ = limit; }

private:
  const Bytes &stream_;
  std::size_t at_;
  std::size_t limit_ = 8224;
};

// What the cell reader hands over, in stream order.
class Cell_sink {
public:
  virtual ~Cell_sink() = default;
  virtual void sheet_name(const std::string &utf8_name) = 0;  // one per BOUNDSHEET record
  virtual void sheet_begins(std::uint16_t ordinal) = 0;       // at each sheet's BOF, from 0
  virtual void number(std::uint16_t row, std::uint16_t column, double value) = 0;
  virtual void text(std::uint16_t row, std::uint16_t column, const std::string &utf8_text) = 0;
  virtual void date_1904(bool on) = 0;
};

// The BIFF version of a BOF record (2, 3, 4, 5 for BIFF5 and 7, 8), 0 when it is none.
int bof_version(const Record &record);

// Reads the cells of a workbook stream; the number of records read after the
// first BOF. Throws Format_error when no BOF starts the stream (nor one at
// byte 1536) or a record is damaged.
std::size_t read_cells(const Bytes &stream, Cell_sink &sink);

// The workbook stream of a file: the "Workbook" (or Excel 5/95 "Book") stream
// of a compound file, or the file itself when it is a plain BIFF2-8 record
// stream. Throws Format_error.
Bytes workbook_stream(Bytes file);

std::string utf8_from_utf16(const std::u16string &text);

}  // namespace platform::xls
