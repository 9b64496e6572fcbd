#include "netCDF/file.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>

#include "platform/os/file_system.h"

namespace netCDF {

uint32_t value_size(int32_t type) {
  switch (type) {
    case type_byte:
    case type_char:
      return 1;
    case type_short:
      return 2;
    case type_int:
    case type_float:
    case type_uint:
      return 4;
    case type_double:
    case type_int64:
    case type_uint64:
      return 8;
    case type_ubyte:
      return 1;
    case type_ushort:
      return 2;
    default:
      return 0;
  }
}

namespace {

// The first bytes of an HDF5 file, as netCDF-4 files begin.
constexpr unsigned char hdf5_signature[8] = {0x89, 'H', 'D', 'F', '\r', '\n', 0x1A, '\n'};

}  // namespace

bool is_netCDF4_file(const std::string &file_name) {
  std::ifstream in;
  if (!platform::os::open_regular(file_name, in)) return false;
  unsigned char first[8] = {};
  in.read(reinterpret_cast<char *>(first), sizeof first);
  return in.gcount() == sizeof first && std::memcmp(first, hdf5_signature, sizeof first) == 0;
}

namespace {

uint64_t big_endian(const unsigned char *bytes, std::size_t count) {
  uint64_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = (value << 8) | bytes[i];
  return value;
}

double decode(const unsigned char *bytes, int32_t type) {
  switch (type) {
    case type_byte:
      return static_cast<double>(static_cast<signed char>(bytes[0]));
    case type_char:
      return static_cast<double>(static_cast<signed char>(bytes[0]));
    case type_short:
      return static_cast<double>(static_cast<int16_t>(big_endian(bytes, 2)));
    case type_int:
      return static_cast<double>(static_cast<int32_t>(big_endian(bytes, 4)));
    case type_float:
      return static_cast<double>(std::bit_cast<float>(static_cast<uint32_t>(big_endian(bytes, 4))));
    case type_double:
      return std::bit_cast<double>(big_endian(bytes, 8));
    case type_ubyte:
      return static_cast<double>(bytes[0]);
    case type_ushort:
      return static_cast<double>(big_endian(bytes, 2));
    case type_uint:
      return static_cast<double>(big_endian(bytes, 4));
    case type_int64:
      return static_cast<double>(static_cast<int64_t>(big_endian(bytes, 8)));
    case type_uint64:
      return static_cast<double>(big_endian(bytes, 8));
    default:
      return 0.0;
  }
}

uint32_t padding_of(uint64_t length) { return static_cast<uint32_t>((4 - length % 4) % 4); }

}  // namespace

std::optional<double> File::Attribute::first_value() const {
  if (values.empty()) return std::nullopt;
  return values.front();
}

const File::Attribute *File::Variable::find_attribute(const std::string &attribute_name) const {
  for (const Attribute &attribute : attributes)
    if (attribute.name == attribute_name) return &attribute;
  return nullptr;
}

// Reads the header from the file's start; every read is bounded by the file
// size, and a failed check records the reason and stops the reading.
class File::Header_reader {
public:
  Header_reader(std::ifstream &stream_, uint64_t file_size_) : stream(stream_), file_size(file_size_) {}

  bool fail(const std::string &why) {
    if (reason.empty()) reason = why;
    return false;
  }
  uint64_t remaining() const { return file_size - position; }

  bool bytes(unsigned char *target, uint64_t count) {
    if (count > remaining()) return fail("the header is cut short");
    stream.read(reinterpret_cast<char *>(target), static_cast<std::streamsize>(count));
    if (!stream) return fail("the header could not be read");
    position += count;
    return true;
  }
  bool skip(uint64_t count) {
    unsigned char scratch[8];
    while (count > 0) {
      const uint64_t step = count < sizeof scratch ? count : sizeof scratch;
      if (!bytes(scratch, step)) return false;
      count -= step;
    }
    return true;
  }
  bool word(uint32_t &value) {
    unsigned char b[4];
    if (!bytes(b, 4)) return false;
    value = static_cast<uint32_t>(big_endian(b, 4));
    return true;
  }
  // A count or length: 64 bits in the 64-bit data format, else 32.
  bool count(uint64_t &value) {
    if (!wide_counts) {
      uint32_t narrow = 0;
      if (!word(narrow)) return false;
      value = narrow;
      return true;
    }
    return offset(value, true);
  }
  // The same where the reader holds 32 bits: a larger value is refused.
  bool count32(uint32_t &value, const char *what) {
    uint64_t wide = 0;
    if (!count(wide)) return false;
    if (wide > 0xFFFFFFFFu) return fail(std::string(what) + " is larger than this reader takes");
    value = static_cast<uint32_t>(wide);
    return true;
  }
  bool offset(uint64_t &value, bool wide) {
    unsigned char b[8];
    if (!bytes(b, wide ? 8 : 4)) return false;
    value = big_endian(b, wide ? 8 : 4);
    return true;
  }
  bool name(std::string &text) {
    uint32_t length = 0;
    if (!count32(length, "a name's length")) return false;
    if (static_cast<uint64_t>(length) + padding_of(length) > remaining()) return fail("a name is longer than the file");
    text.assign(length, '\0');
    if (!bytes(reinterpret_cast<unsigned char *>(text.data()), length)) return false;
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    return skip(padding_of(length));
  }
  // The tag and count of a list; an absent list is tag 0 and count 0.
  bool list_head(uint32_t expected_tag, uint32_t &count, uint64_t smallest_element) {
    uint32_t tag = 0;
    if (!word(tag) || !count32(count, "a header list's count")) return false;
    if (tag == 0 && count == 0) return true;
    if (tag != expected_tag) return fail("a header list has tag " + std::to_string(tag));
    if (count > remaining() / smallest_element) return fail("a header list counts more elements than the file holds");
    return true;
  }
  bool attribute(Attribute &attribute) {
    uint32_t type = 0;
    uint32_t count = 0;
    if (!name(attribute.name) || !word(type) || !count32(count, "an attribute's count")) return false;
    attribute.type = static_cast<int32_t>(type);
    const uint32_t size = known_type(attribute.type) ? value_size(attribute.type) : 0;
    if (size == 0) return fail("attribute \"" + attribute.name + "\" has the unknown type " + std::to_string(type));
    const uint64_t length = static_cast<uint64_t>(count) * size;
    if (length + padding_of(length) > remaining())
      return fail("attribute \"" + attribute.name + "\" holds more values than the file");
    std::vector<unsigned char> raw(length);
    if (!bytes(raw.data(), length)) return false;
    attribute.values.reserve(count);
    for (uint32_t i = 0; i < count; ++i) attribute.values.push_back(decode(raw.data() + i * size, attribute.type));
    if (attribute.type == type_char) {
      attribute.text.assign(raw.begin(), raw.end());
      while (!attribute.text.empty() && attribute.text.back() == '\0') attribute.text.pop_back();
    }
    return skip(padding_of(length));
  }
  bool attributes(std::vector<Attribute> &list) {
    uint32_t count = 0;
    if (!list_head(tag_attributes, count, 12)) return false;
    list.resize(count);
    for (Attribute &each : list)
      if (!attribute(each)) return false;
    return true;
  }

  // Whether the format has the type: the types from type_ubyte on only
  // the 64-bit data format.
  bool known_type(int32_t type) const { return value_size(type) != 0 && (wide_counts || type <= type_double); }

  std::ifstream &stream;
  uint64_t file_size;
  uint64_t position = 0;
  std::string reason;
  bool wide_counts = false;  // the 64-bit data format (version 5)
};

File::File(const std::string &file_name_, std::ostream &errors_) : errors(errors_), file_name(file_name_) {
  std::error_code failed;
  if (!std::filesystem::exists(file_name, failed)) {
    errors << "File not found:" << file_name << std::endl;
    return;
  }
  stream.rdbuf()->pubsetbuf(stream_buffer.data(), static_cast<std::streamsize>(stream_buffer.size()));
  // A folder, FIFO or device is never read (nor waited on).
  if (!platform::os::open_regular(file_name, stream)) {
    error = platform::os::last_failure().text;
  } else if (file_size = std::filesystem::file_size(file_name, failed); failed) {
    error = failed.message();
  } else if (!values.open(file_name)) {
    error = platform::os::last_failure().text;
  } else if (read_header()) {
    header_present = true;
    return;
  }
  errors << "error: " << file_name << ": not read as a netCDF classic file: " << error << std::endl;
  dimensions.clear();
  attributes.clear();
  variables.clear();
  version = 0;
  record_count = 0;
}

File::~File() = default;

bool File::read_header() {
  Header_reader in(stream, file_size);
  unsigned char magic[4];
  if (!in.bytes(magic, 4)) {
    error = in.reason;
    return false;
  }
  if (std::memcmp(magic, hdf5_signature, 4) == 0) {
    error = "it is a netCDF-4 (HDF5) file";
    return false;
  }
  if (magic[0] != 'C' || magic[1] != 'D' || magic[2] != 'F') {
    error = "it does not begin with \"CDF\"";
    return false;
  }
  if (magic[3] != 1 && magic[3] != 2 && magic[3] != 5) {
    error = "its format version " + std::to_string(magic[3]) + " is not read (versions 1, 2 and 5 are)";
    return false;
  }
  version = magic[3];
  const bool wide = version != 1;
  in.wide_counts = version == 5;
  uint64_t records = 0;
  bool ok = in.count(records);
  uint32_t count = 0;
  ok = ok && in.list_head(tag_dimensions, count, 8);
  if (ok) {
    dimensions.resize(count);
    bool unlimited_seen = false;
    for (Dimension &dimension : dimensions) {
      if (!in.name(dimension.name) || !in.count32(dimension.length, "a dimension's length")) {
        ok = false;
        break;
      }
      if (dimension.length == 0) {
        if (unlimited_seen) {
          ok = in.fail("more than one dimension is unlimited");
          break;
        }
        unlimited_seen = true;
      }
    }
  }
  ok = ok && in.attributes(attributes);
  ok = ok && in.list_head(tag_variables, count, 16);
  if (ok) {
    variables.resize(count);
    for (Variable &variable : variables) {
      uint32_t rank = 0;
      if (!in.name(variable.name) || !in.count32(rank, "a variable's rank")) {
        ok = false;
        break;
      }
      if (rank > in.remaining() / 4) {
        ok = in.fail("variable \"" + variable.name + "\" has more dimensions than the file holds");
        break;
      }
      for (uint32_t k = 0; ok && k < rank; ++k) {
        uint32_t id = 0;
        ok = in.count32(id, "a dimension id");
        if (ok && id >= dimensions.size())
          ok = in.fail("variable \"" + variable.name + "\" names dimension " + std::to_string(id) + " of " +
                       std::to_string(dimensions.size()));
        if (ok && k > 0 && dimensions[id].length == 0)
          ok = in.fail("variable \"" + variable.name + "\" has the unlimited dimension after its first");
        variable.dimension_ids.push_back(id);
      }
      uint32_t type = 0;
      ok = ok && in.attributes(variable.attributes) && in.word(type) &&
           in.count32(variable.data_size, "a variable's size") && in.offset(variable.begin, wide);
      if (!ok) break;
      variable.type = static_cast<int32_t>(type);
      if (!in.known_type(variable.type)) {
        ok = in.fail("variable \"" + variable.name + "\" has the unknown type " + std::to_string(type));
        break;
      }
      if (variable.begin > file_size) {
        ok = in.fail("variable \"" + variable.name + "\" begins beyond the end of the file");
        break;
      }
    }
  }
  if (!ok) {
    error = in.reason.empty() ? "the header is damaged" : in.reason;
    return false;
  }
  // Bytes of one record: every record variable's share, except that a single
  // record variable is not padded.
  std::vector<const Variable *> record_variables;
  for (const Variable &variable : variables)
    if (is_record_variable(variable)) record_variables.push_back(&variable);
  if (record_variables.size() == 1) {
    const Variable &only = *record_variables.front();
    uint64_t size = value_size(only.type);
    for (std::size_t k = 1; k < only.dimension_ids.size(); ++k) size *= dimensions[only.dimension_ids[k]].length;
    record_size = size;
  } else {
    for (const Variable *variable : record_variables) record_size += variable->data_size;
  }
  if (records == (version == 5 ? ~uint64_t{0} : uint64_t{0xFFFFFFFFu})) {
    // Streaming: the records that the file holds.
    uint64_t first = file_size;
    for (const Variable *variable : record_variables) first = std::min(first, variable->begin);
    record_count = record_size > 0 ? (file_size - first) / record_size : 0;
  } else {
    record_count = records;
  }
  return data_part_is_whole();
}

bool File::data_part_is_whole() {
  // Every value the header declares, the records included, lies in the file.
  for (const Variable &variable : variables) {
    const bool record_variable = is_record_variable(variable);
    uint64_t bytes = value_size(variable.type);
    bool fits = variable.begin <= file_size;
    for (std::size_t k = record_variable ? 1 : 0; fits && k < variable.dimension_ids.size(); ++k) {
      const uint64_t length = dimensions[variable.dimension_ids[k]].length;
      if (length != 0 && bytes > file_size / length) fits = false;
      bytes *= length;
    }
    uint64_t end = variable.begin;
    if (fits && record_variable && record_count > 0) {
      if (record_size != 0 && record_count - 1 > file_size / record_size) fits = false;
      end += (record_count - 1) * record_size;
    }
    if (fits && !(record_variable && record_count == 0)) {
      if (bytes > file_size - std::min(end, file_size)) fits = false;
      end += bytes;
    }
    if (!fits || end > file_size) {
      error = "the data part is cut short: the values of variable \"" + variable.name +
              "\" reach beyond the end of the file (" + std::to_string(file_size) + " bytes)";
      if (record_variable) error += " at the " + std::to_string(record_count) + " records the header declares";
      return false;
    }
  }
  return true;
}

namespace {

// Big-endian writes of the header's fields.
class Header_writer {
public:
  Header_writer(std::ostream &out_, bool wide_counts_) : out(out_), wide_counts(wide_counts_) {}
  void bytes(const void *data, std::size_t count) {
    out.write(static_cast<const char *>(data), static_cast<std::streamsize>(count));
    written += count;
  }
  void number(uint64_t value, std::size_t size) {
    unsigned char b[8];
    for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<unsigned char>(value >> (8 * (size - 1 - i)));
    bytes(b, size);
  }
  void word(uint32_t value) { number(value, 4); }
  // A count or length in the width of the format.
  void count(uint64_t value) { number(value, wide_counts ? 8 : 4); }
  void padding(uint64_t length) {
    static const char zeros[4] = {0, 0, 0, 0};
    bytes(zeros, padding_of(length));
  }
  void name(const std::string &text) {
    count(text.size());
    bytes(text.data(), text.size());
    padding(text.size());
  }
  void value(double v, int32_t type) {
    switch (type) {
      case type_byte:
      case type_char:
        number(static_cast<uint8_t>(static_cast<int8_t>(v)), 1);
        break;
      case type_ubyte:
        number(static_cast<uint8_t>(v), 1);
        break;
      case type_short:
        number(static_cast<uint16_t>(static_cast<int16_t>(v)), 2);
        break;
      case type_ushort:
        number(static_cast<uint16_t>(v), 2);
        break;
      case type_int:
        number(static_cast<uint32_t>(static_cast<int32_t>(v)), 4);
        break;
      case type_uint:
        number(static_cast<uint32_t>(v), 4);
        break;
      case type_int64:
        number(static_cast<uint64_t>(static_cast<int64_t>(v)), 8);
        break;
      case type_uint64:
        number(static_cast<uint64_t>(v), 8);
        break;
      case type_float:
        number(std::bit_cast<uint32_t>(static_cast<float>(v)), 4);
        break;
      default:
        number(std::bit_cast<uint64_t>(v), 8);
        break;
    }
  }
  void attributes(const std::vector<File::Attribute> &list) {
    word(list.empty() ? 0 : File::tag_attributes);
    count(list.size());
    for (const File::Attribute &attribute : list) {
      name(attribute.name);
      word(static_cast<uint32_t>(attribute.type));
      count(attribute.values.size());
      for (double v : attribute.values) value(v, attribute.type);
      padding(attribute.values.size() * value_size(attribute.type));
    }
  }

  std::ostream &out;
  bool wide_counts;
  uint64_t written = 0;
};

}  // namespace

uint64_t File::write_header(std::ostream &out) const {
  const bool wide_counts = version == 5;
  Header_writer writer(out, wide_counts);
  const unsigned char magic[4] = {'C', 'D', 'F',
                                  static_cast<unsigned char>(version == 2 || version == 5 ? version : 1)};
  writer.bytes(magic, 4);
  writer.count(record_count);
  writer.word(dimensions.empty() ? 0 : tag_dimensions);
  writer.count(dimensions.size());
  for (const Dimension &dimension : dimensions) {
    writer.name(dimension.name);
    writer.count(dimension.length);
  }
  writer.attributes(attributes);
  writer.word(variables.empty() ? 0 : tag_variables);
  writer.count(variables.size());
  for (const Variable &variable : variables) {
    writer.name(variable.name);
    writer.count(variable.dimension_ids.size());
    for (std::size_t id : variable.dimension_ids) writer.count(id);
    writer.attributes(variable.attributes);
    writer.word(static_cast<uint32_t>(variable.type));
    writer.count(variable.data_size);
    writer.number(variable.begin, version == 1 ? 4 : 8);
  }
  return writer.written;
}

const File::Variable *File::find_variable(const std::string &name) const {
  for (const Variable &variable : variables)
    if (variable.name == name) return &variable;
  return nullptr;
}

const File::Dimension *File::find_dimension(const std::string &name) const {
  for (const Dimension &dimension : dimensions)
    if (dimension.name == name) return &dimension;
  errors << "dimension not found:" << name << std::endl;
  return nullptr;
}

const File::Dimension *File::get_dimension(std::size_t position) const {
  return position < dimensions.size() ? &dimensions[position] : nullptr;
}

bool File::is_record_variable(const Variable &variable) const {
  return !variable.dimension_ids.empty() && dimensions[variable.dimension_ids.front()].length == 0;
}

std::unique_ptr<File::Accessor> File::provide_accessor(const std::string &variable_name) {
  return std::make_unique<Accessor>(*this, find_variable(variable_name));
}

std::optional<double> File::read_value(uint64_t offset, int32_t type) {
  const uint32_t size = value_size(type);
  if (size == 0 || offset > file_size || size > file_size - offset) return std::nullopt;
  unsigned char bytes[8];
  if (!values.read_at(offset, bytes, size)) return std::nullopt;
  return decode(bytes, type);
}

File::Indexer::Indexer(const File &file, const Variable &variable_) : variable(variable_) {
  record_variable = file.is_record_variable(variable);
  const std::size_t rank = variable.dimension_ids.size();
  uint64_t stride = 1;
  for (std::size_t k = 0; k < rank; ++k) {
    const std::size_t id = variable.dimension_ids[rank - 1 - k];
    const uint32_t length = file.dimensions[id].length;
    strides.push_back(stride);
    if (length == 0) {
      const uint64_t count = file.record_count;
      lengths.push_back(count > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(count));
    } else {
      lengths.push_back(length);
      stride *= length;
    }
  }
  record_size = file.record_size;
}

std::optional<uint64_t> File::Indexer::offset_of(const std::array<uint32_t, 6> &indices) const {
  const uint64_t size = value_size(variable.type);
  const std::size_t rank = strides.size();
  uint64_t offset = variable.begin;
  for (std::size_t k = 0; k < rank; ++k) {
    const uint32_t index = k < indices.size() ? indices[k] : 0;
    if (index >= lengths[k]) return std::nullopt;
    if (record_variable && k == rank - 1)
      offset += record_size * index;
    else
      offset += size * strides[k] * index;
  }
  return offset;
}

File::Accessor::Accessor(File &file_, const Variable *variable) : file(file_) {
  if (variable) indexer = std::make_unique<Indexer>(file, *variable);
}

std::optional<double> File::Accessor::get_value(uint32_t i0, uint32_t i1, uint32_t i2, uint32_t i3, uint32_t i4,
                                                uint32_t i5) const {
  if (!indexer) return std::nullopt;
  const std::optional<uint64_t> offset = indexer->offset_of({i0, i1, i2, i3, i4, i5});
  if (!offset) return std::nullopt;
  return file.read_value(*offset, indexer->variable.type);
}

const unsigned char *File::bytes_in_memory(uint64_t &count) {
  count = 0;
  if (!header_present) return nullptr;
  const unsigned char *bytes = values.mapped_bytes();
  // A file cut short since it was mapped is read value by value.
  if (!bytes || !values.holds_mapped_bytes()) return nullptr;
  count = std::min(values.mapped_size(), file_size);
  return bytes;
}

std::vector<std::optional<double>> File::Accessor::get_series(const std::array<uint32_t, 6> &indices, uint32_t first,
                                                              uint32_t count) const {
  std::vector<std::optional<double>> series;
  if (!indexer || indexer->lengths.empty()) return series;
  const std::size_t slowest = indexer->lengths.size() - 1;
  std::array<uint32_t, 6> at = indices;
  if (slowest >= at.size()) return series;
  const uint32_t length = indexer->lengths[slowest];
  series.resize(first < length ? std::min(count, length - first) : 0);
  if (series.empty()) return series;
  at[slowest] = first;
  const std::optional<uint64_t> start = indexer->offset_of(at);
  // An index beyond its dimension leaves every value missing.
  if (!start) return series;
  const int32_t type = indexer->variable.type;
  const uint64_t size = value_size(type);
  // Successive values lie one step of the slowest dimension apart.
  const uint64_t step = indexer->record_variable ? indexer->record_size : size * indexer->strides[slowest];
  uint64_t available = 0;
  if (const unsigned char *bytes = file.bytes_in_memory(available)) {
    uint64_t offset = *start;
    for (std::optional<double> &value : series) {
      if (offset <= available && size <= available - offset) value = decode(bytes + offset, type);
      offset += step;
    }
    return series;
  }
  uint64_t offset = *start;
  for (std::optional<double> &value : series) {
    value = file.read_value(offset, type);
    offset += step;
  }
  return series;
}

double File::Accessor::get_float64(uint32_t i0, uint32_t i1, uint32_t i2, uint32_t i3, uint32_t i4, uint32_t i5) const {
  return get_value(i0, i1, i2, i3, i4, i5).value_or(0.0);
}

int32_t File::Accessor::get_int32(uint32_t i0, uint32_t i1, uint32_t i2, uint32_t i3, uint32_t i4, uint32_t i5) const {
  const double value = get_float64(i0, i1, i2, i3, i4, i5);
  if (!std::isfinite(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

}  // namespace netCDF
