#pragma once
// Reader of netCDF classic files (format versions 1 and 2, the latter with
// 64-bit data offsets, and version 5, the 64-bit data format with 64-bit
// counts and the unsigned and 64-bit integer types): the header
// (dimensions, global attributes, variables with their attributes) is read
// when the file is opened, and single values are then read on demand by
// index, straight from the file (a series of values from the file mapped
// into memory).
//
// Every count, length and offset of the header is checked against the size
// of the file and against the dimension list; a header that does not hold
// is refused as a whole (the file then has no variables and every read is
// missing), and so is a file whose data part does not hold every value and
// record the header declares (a download cut short). HDF5-based (netCDF-4)
// files are refused by their magic word (is_netCDF4_file tells them).

#include <array>
#include <cstdint>
#include <fstream>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/random_access_file.h"

namespace netCDF {

// Value types of the classic format; those from type_ubyte on are only in
// the 64-bit data format (version 5).
enum Type : int32_t {
  type_byte = 1,
  type_char = 2,
  type_short = 3,
  type_int = 4,
  type_float = 5,
  type_double = 6,
  type_ubyte = 7,
  type_ushort = 8,
  type_uint = 9,
  type_int64 = 10,
  type_uint64 = 11,
};

// Bytes of one value of the type; 0 for a type the format does not have.
uint32_t value_size(int32_t type);

// Whether the file begins with the HDF5 signature of a netCDF-4 file (a
// regular file only; nothing is waited on).
bool is_netCDF4_file(const std::string &file_name);

class File {
public:
  // Tags of the header lists.
  static constexpr uint32_t tag_dimensions = 10;
  static constexpr uint32_t tag_variables = 11;
  static constexpr uint32_t tag_attributes = 12;

  struct Dimension {
    std::string name;
    uint32_t length = 0;  // 0: the record (unlimited) dimension
  };

  struct Attribute {
    std::string name;
    int32_t type = 0;
    std::vector<double> values;  // every value, whatever its type (characters as signed bytes)
    std::string text;            // the characters of a type 2 attribute
    // The first value; none for an attribute without values.
    std::optional<double> first_value() const;
  };

  struct Variable {
    std::string name;
    std::vector<std::size_t> dimension_ids;  // positions in the dimension list, slowest-varying first
    std::vector<Attribute> attributes;
    int32_t type = 0;
    uint32_t data_size = 0;  // the header's vsize
    uint64_t begin = 0;      // offset of the first value
    const Attribute *find_attribute(const std::string &name) const;
  };

  // The strides of one variable.
  class Indexer {
  public:
    Indexer(const File &file, const Variable &variable);
    // The byte offset of the value at the indices (fastest-varying first);
    // none when an index lies beyond its dimension.
    std::optional<uint64_t> offset_of(const std::array<uint32_t, 6> &indices) const;

    const Variable &variable;
    bool record_variable = false;
    std::vector<uint64_t> strides;  // values, fastest-varying dimension first
    std::vector<uint32_t>
        lengths;               // dimension lengths, fastest-varying first (the record count for the record dimension)
    uint64_t record_size = 0;  // bytes between two records
  };

  // Reads values of one variable; an accessor must not outlive its file.
  class Accessor {
  public:
    Accessor(File &file, const Variable *variable);
    bool has_variable() const { return indexer != nullptr; }
    // The value at the indices, fastest-varying first (for a variable over
    // (time, lat, lon): lon, lat, time); indices beyond the variable's
    // dimensions are ignored. None without a variable, for an index beyond
    // its dimension and for a value beyond the end of the file.
    std::optional<double> get_value(uint32_t i0 = 0, uint32_t i1 = 0, uint32_t i2 = 0, uint32_t i3 = 0, uint32_t i4 = 0,
                                    uint32_t i5 = 0) const;
    // The value, 0 when it is missing.
    double get_float64(uint32_t i0 = 0, uint32_t i1 = 0, uint32_t i2 = 0, uint32_t i3 = 0, uint32_t i4 = 0,
                       uint32_t i5 = 0) const;
    // The value truncated toward zero, 0 when it is missing.
    int32_t get_int32(uint32_t i0 = 0, uint32_t i1 = 0, uint32_t i2 = 0, uint32_t i3 = 0, uint32_t i4 = 0,
                      uint32_t i5 = 0) const;
    const Variable *get_variable() const { return indexer ? &indexer->variable : nullptr; }
    // Values along the slowest-varying dimension, the other indices given
    // (fastest-varying first), read in one pass in the order of the file:
    // entry t as get_value with index first + t in that dimension, for up
    // to count indices within the dimension. Empty without a variable or
    // for a variable without dimensions.
    std::vector<std::optional<double>> get_series(const std::array<uint32_t, 6> &indices, uint32_t first,
                                                  uint32_t count) const;

  private:
    File &file;
    std::unique_ptr<Indexer> indexer;
  };

  // Opens the file and reads its header; a missing file prints
  // "File not found:" and the name on errors, a refused header an "error:"
  // line naming the file and the reason. errors must outlive the file.
  File(const std::string &file_name, std::ostream &errors);
  virtual ~File();
  File(const File &) = delete;
  File &operator=(const File &) = delete;

  // Whether the file exists and its header was read and accepted.
  bool is_readable() const { return header_present; }
  // Why the header was refused; empty when it was read.
  const std::string &get_error() const { return error; }
  const std::string &get_file_name() const { return file_name; }
  // 1 (classic), 2 (64-bit offsets) or 5 (64-bit data); 0 when no header was read.
  uint8_t get_version() const { return version; }
  uint64_t get_record_count() const { return record_count; }

  const Variable *find_variable(const std::string &name) const;
  // None after printing "dimension not found:" and the name on errors.
  const Dimension *find_dimension(const std::string &name) const;
  // The dimension at the 0-based position, none beyond the list.
  const Dimension *get_dimension(std::size_t position) const;
  // Whether the variable's slowest-varying dimension is the record dimension.
  bool is_record_variable(const Variable &variable) const;
  // Bytes of one record: the sizes of all record variables (one record
  // variable alone is not padded).
  uint64_t get_record_size() const { return record_size; }
  // An accessor, without variable when there is none of that name.
  std::unique_ptr<Accessor> provide_accessor(const std::string &variable_name);

  // Writes the header in the layout it is read in (the file's version, its
  // record count, the three lists); the bytes written.
  uint64_t write_header(std::ostream &out) const;

  const std::vector<Dimension> &get_dimensions() const { return dimensions; }
  const std::vector<Attribute> &get_attributes() const { return attributes; }
  const std::vector<Variable> &get_variables() const { return variables; }

protected:
  std::ostream &errors;  // not owned

private:
  class Header_reader;
  bool read_header();
  // Whether the file holds every value its header declares; else the error.
  bool data_part_is_whole();
  // One value of the type at the offset; none beyond the end of the file.
  std::optional<double> read_value(uint64_t offset, int32_t type);
  // The file's bytes in memory for a pass of reads, null when they cannot be
  // read that way (then read_value reads each value); the bytes counted.
  const unsigned char *bytes_in_memory(uint64_t &count);

  std::string file_name;
  // The header's reader.
  std::array<char, 512> stream_buffer{};
  std::ifstream stream;
  // The values, read where they lie.
  platform::os::Random_access_file values;
  uint64_t file_size = 0;
  bool header_present = false;
  std::string error;
  uint8_t version = 0;
  uint64_t record_count = 0;
  uint64_t record_size = 0;
  std::vector<Dimension> dimensions;
  std::vector<Attribute> attributes;
  std::vector<Variable> variables;
};

}  // namespace netCDF
