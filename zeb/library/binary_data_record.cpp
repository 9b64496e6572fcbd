#include "zeb/library/binary_data_record.h"

#include "orvex/numeric/float16.h"
#include "orvex/units/units_clad.h"
#include "orvex/units/units_convertor.h"
#include "zeb/library/variable_code.h"
#include "zeb/library/zeb_date_time.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iomanip>
#include <iostream>
#include <string>
#include <typeinfo>

namespace ZEB {

namespace {

bool is_missing_or_not_valid(std::uint8_t code) { return code == quality_not_valid || code == quality_missing; }

}  // namespace

// ---- construction -----------------------------------------------------------

Binary_data_record_cowl::Binary_data_record_cowl(std::vector<float> &values_, std::uint16_t code)
    : Data_record_header(code), values(&values_) {}

Binary_data_record_cowl::Binary_data_record_cowl(std::vector<float> &values_, const Binary_data_record_cowl &other)
    : Data_record_header(other),
      values(&values_),
      has_units(other.has_units),
      units_code(other.units_code),
      attribute(other.attribute),
      value(other.value),
      attributes(other.attributes),
      allow_float16(other.allow_float16) {}

Binary_data_record_cowl::Binary_data_record_cowl(std::vector<float> &values_, const Data_record_creation_layout &layout,
                                                 double first_date_time, bool allow_float16_)
    : Data_record_header(layout, first_date_time),
      values(&values_),
      units_code(layout.preferred_units_code),
      allow_float16(allow_float16_) {}

Binary_data_record_clad::Binary_data_record_clad(std::uint16_t code) : Binary_data_record_cowl(own_values, code) {
  take_kept_storage();
}

Binary_data_record_clad::~Binary_data_record_clad() {
  ORVEX::Recycled_vectors<float>::give(own_values);
  ORVEX::Recycled_vectors<std::uint8_t>::give(attributes);
}

void Binary_data_record_clad::take_kept_storage() {
  ORVEX::Recycled_vectors<float>::take(own_values);
  ORVEX::Recycled_vectors<std::uint8_t>::take(attributes);
  keep_window();
}

// The window is kept here, once own_values is made (the base is made before it).
Binary_data_record_clad::Binary_data_record_clad(const Binary_data_record_clad &other)
    : Binary_data_record_cowl(own_values, other), own_values(other.own_values) {
  keep_window();
}

Binary_data_record_clad::Binary_data_record_clad(const Data_record_creation_layout &layout, double first_date_time,
                                                 bool allow_float16_)
    : Binary_data_record_cowl(own_values, layout, first_date_time, allow_float16_) {
  take_kept_storage();
  const std::uint16_t n =
      presized_value_count(layout.time_step_units_code, layout.time_stamp_step_units_code, first_date_time);
  if (n) {
    own_values.assign(n, 0.0f);
    attributes.assign(n, quality_missing);
  }
  keep_window();
}

// ---- qualities and encoding -------------------------------------------------

std::uint32_t Binary_data_record_cowl::get_num_values() const {
  return value_kind() == kind_single_value ? 1 : static_cast<std::uint32_t>(values->size());
}

bool Binary_data_record_cowl::has_attribute_markers() const { return !attributes.empty(); }

std::uint16_t Binary_data_record_cowl::read(ORVEX::Binary_file_interface &file, bool big_body_sizes) {
  note_reading_change();
  return Data_record_header::read(file, big_body_sizes);
}

void Binary_data_record_cowl::keep_window() {
  note_reading_change();
  const std::vector<float> &stored = *values;
  open_window.values = values->data();
  open_window.qualities = attributes.empty() ? nullptr : attributes.data();
  // Beyond the qualities an index reads missing (get_at).
  open_window.reads = attributes.empty() ? stored.size() : std::min(stored.size(), attributes.size());
  // As stores_in_place asks, for the indexes a 16-bit value count reaches.
  const std::size_t reached = std::min<std::size_t>(stored.size(), std::size_t(max_value_index) + 1);
  open_window.stores = attributes.size() == stored.size() && !float16_decided ? reached : 0;
  // As store_at stores a value of the common quality at an index already stored.
  open_window.common_stores = attributes.empty() && !float16_decided ? reached : 0;
}

void Binary_data_record_cowl::expand_attributes() {
  if (attributes.empty()) attributes.assign(values->size(), attribute);
  attributes.resize(values->size(), quality_missing);
  keep_window();
}

void Binary_data_record_cowl::consolodate_attributes() {
  // Nothing changes then: the window stays as it is.
  if (!is_modified() || value_kind() == kind_single_value) return;
  const Window_keeper keeper{*this};
  if (attributes.empty()) {
    // A common quality with bit 6 set would read back as the marker of
    // per-value qualities: such a record stores them per value.
    if ((attribute & attribute_markers) && !values->empty()) expand_attributes();
    return;
  }
  attributes.resize(values->size(), quality_missing);
  if (attributes.empty()) return;
  const std::uint8_t first = attributes.front();
  // All bytes are equal when each equals its successor.
  const bool all_equal = std::memcmp(attributes.data(), attributes.data() + 1, attributes.size() - 1) == 0;
  if (all_equal && attributes_consolidatable && !(first & attribute_markers)) {
    attribute = first;
    attributes.clear();
  }
}

void Binary_data_record_cowl::set_modified(bool modified) {
  Data_record_header::set_modified(modified);
  // Changed values may no longer survive 16-bit storage: decide again.
  if (modified) float16_decided = false;
  keep_window();
}

void Binary_data_record_cowl::identify_IO() {
  consolodate_attributes();
  Data_record_header::identify_IO();
  has_units = !has_no_units_code();
}

bool Binary_data_record_cowl::is_float16_lossless() const {
  for (const float v : *values) {
    if (!ORVEX::float16_preserves_precision(v, 3)) {
      const float written = ORVEX::float16_to_float32(ORVEX::float32_to_float16(v));
      std::cerr << "output inprecision::"
                << " value=" << v << " written=" << written << " var=" << std::uppercase << std::hex << variable_code
                << std::dec << std::nouppercase << '\n';
      return false;
    }
  }
  return true;
}

bool Binary_data_record_cowl::stores_float16() {
  if (!is_series()) return false;
  if (!float16_decided) {
    float16_chosen = (allow_float16 || read_as_float16) && is_float16_lossless();
    float16_decided = true;
    keep_window();
  }
  return float16_chosen;
}

std::uint16_t Binary_data_record_cowl::get_code_for_writing() {
  const std::uint16_t code = get_code();
  if (!is_series()) return code;
  return with_kind(code, stores_float16() ? kind_data_set_float16 : kind_data_set);
}

std::uint32_t Binary_data_record_cowl::compute_record_body_size() {
  std::uint32_t size = header_part_size() + (has_units ? 4 : 0);
  if (value_kind() == kind_single_value) return size + 5;
  const std::uint32_t n = get_num_values();
  size += 1 + n * (stores_float16() ? 2 : 4);
  if (has_attribute_markers()) size += n;
  return size;
}

bool Binary_data_record_cowl::has_valid_values() const {
  if (value_kind() == kind_single_value) return !is_missing_or_not_valid(attribute);
  if (values->empty()) return false;
  if (attributes.empty()) return !is_missing_or_not_valid(attribute);
  // Indexes beyond the qualities read as missing.
  const std::size_t n = std::min(values->size(), attributes.size());
  return std::any_of(attributes.begin(), attributes.begin() + static_cast<std::ptrdiff_t>(n),
                     [](std::uint8_t q) { return !is_missing_or_not_valid(q); });
}

// ---- body -------------------------------------------------------------------

void Binary_data_record_cowl::read_float32_values(ORVEX::Binary_file_interface &file, std::uint16_t count) {
  values->resize(count);
  const std::size_t bytes = std::size_t(count) * sizeof(float);
  if (const char *ahead = bytes > 0 ? file.take_bytes_ahead(bytes) : nullptr)
    std::memcpy(values->data(), ahead, bytes);
  else
    file.read_float32_array(values->data(), count);
  keep_window();
}

void Binary_data_record_cowl::write_float32_values(ORVEX::Binary_file_interface &file, std::uint32_t count) {
  file.write_float32_array(values->data(), std::min<std::size_t>(count, values->size()));
}

void Binary_data_record_cowl::read_half_float_values(ORVEX::Binary_file_interface &file, std::uint16_t count) {
  std::vector<std::uint16_t> words(count);
  file.read_uint16_array(words.data(), count);
  values->resize(count);
  std::transform(words.begin(), words.end(), values->begin(), ORVEX::float16_to_float32);
  keep_window();
}

void Binary_data_record_cowl::write_half_float_values(ORVEX::Binary_file_interface &file, std::uint32_t count) {
  std::vector<std::uint16_t> words(std::min<std::size_t>(count, values->size()));
  std::transform(values->begin(), values->begin() + words.size(), words.begin(), ORVEX::float32_to_float16);
  file.write(words.data(), words.size() * sizeof(std::uint16_t));
}

bool Binary_data_record_cowl::read_body_start(ORVEX::Binary_file_interface &file, std::uint16_t &count,
                                              std::uint64_t &needed) {
  const Window_keeper keeper{*this};
  // Settles the fields' flags (identify_IO) before it reads them.
  if (!read_header_part(file, count)) return false;
  const std::uint8_t kind = value_kind();
  // The values the header announces must fit in the body.
  needed = body_start_size();
  needed += kind == kind_single_value ? 4 : std::uint64_t(count) * (kind == kind_data_set_float16 ? 2 : 4);
  if (needed > rec_length) return false;
  if (has_units) units_code = file.read_uint32();
  attribute = file.read_uint8();
  attributes.clear();
  // The body holds these fields and nothing more: a value count that
  // disagrees with the body's length would take qualities from value bytes.
  const bool per_value_qualities = kind != kind_single_value && (attribute & attribute_markers);
  return needed + (per_value_qualities ? count : 0) == rec_length;
}

const char *Binary_data_record_cowl::read_body_start_bytes(const char *body, std::uint16_t &count,
                                                           std::uint64_t &needed) {
  // As read_body_start reads the fields from the file.
  // A body too short for its header part: the reading field by field decides.
  // The fields' flags stay as they are while the fields are read.
  const std::uint32_t part_size = header_part_size();
  if (part_size > rec_length) return nullptr;
  if (!read_header_part_from(body, count)) return nullptr;
  const char *at = body + part_size;
  const std::uint8_t kind = value_kind();
  needed = part_size + (has_units ? 4 : 0) + 1;  // body_start_size
  needed += kind == kind_single_value ? 4 : std::uint64_t(count) * (kind == kind_data_set_float16 ? 2 : 4);
  if (needed > rec_length) return nullptr;
  if (has_units) {
    std::memcpy(&units_code, at, sizeof units_code);
    at += sizeof units_code;
  }
  std::memcpy(&attribute, at, sizeof attribute);
  at += sizeof attribute;
  attributes.clear();
  const bool per_value_qualities = kind != kind_single_value && (attribute & attribute_markers);
  return needed + (per_value_qualities ? count : 0) == rec_length ? at : nullptr;
}

bool Binary_data_record_cowl::read_body_bytes(const char *body) {
  identify_IO();
  std::uint16_t count = 0;
  std::uint64_t needed = 0;
  const char *at = read_body_start_bytes(body, count, needed);
  if (!at) return false;
  const std::uint8_t kind = value_kind();
  const bool per_value_qualities = kind != kind_single_value && (attribute & attribute_markers);
  if (kind == kind_single_value) {
    std::memcpy(&value, at, sizeof value);
    return true;
  }
  // Every value is written below: storage of a record gone is taken with the
  // values it held, not made anew (nor set twice).
  ORVEX::Recycled_vectors<float>::take_as_held(*values);
  if (kind == kind_data_set_float16) {
    read_as_float16 = float16_decided = float16_chosen = true;
    values->resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      std::uint16_t word = 0;
      std::memcpy(&word, at + 2 * i, sizeof word);
      (*values)[i] = ORVEX::float16_to_float32(word);
    }
    at += std::size_t(count) * 2;
  } else {
    values->resize(count);
    if (count > 0) std::memcpy(values->data(), at, std::size_t(count) * sizeof(float));
    at += std::size_t(count) * sizeof(float);
  }
  if (per_value_qualities) {
    attributes_consolidatable = false;
    const auto *codes = reinterpret_cast<const std::uint8_t *>(at);
    attributes.assign(codes, codes + count);
    if (attributes.empty()) attribute = quality_missing;
  }
  return true;
}

void Binary_data_record_cowl::renew_for_reading() {
  const Window_keeper keeper{*this};
  values->clear();
  attributes.clear();
  // As the members' initialisers make them.
  has_units = false;
  units_code = 0;
  attribute = quality_not_valid;
  value = 0;
  attributes_consolidatable = true;
  allow_float16 = read_as_float16 = float16_decided = float16_chosen = false;
}

bool Binary_data_record_cowl::read_body(ORVEX::Binary_file_interface &file) {
  const Window_keeper keeper{*this};
  // The whole body read ahead (the usual case): read from its bytes; where
  // that fails, the reading field by field below decides, as it always did.
  if (values->empty() && attributes.empty() && rec_length > 0) {
    if (const char *body = file.take_bytes_ahead(rec_length)) {
      if (read_body_bytes(body)) return true;
      file.seek(file.tell() - rec_length);
    }
  }
  std::uint16_t count = 0;
  std::uint64_t needed = 0;
  if (!read_body_start(file, count, needed)) return false;
  const std::uint8_t kind = value_kind();
  if (kind == kind_single_value) {
    value = file.read_float32();
    return true;
  }
  if (kind == kind_data_set_float16) {
    read_as_float16 = float16_decided = float16_chosen = true;
    read_half_float_values(file, count);
  } else {
    read_float32_values(file, count);
  }
  if (attribute & attribute_markers) {
    if (needed + count > rec_length) return false;
    attributes_consolidatable = false;
    if (const char *ahead = file.take_bytes_ahead(count)) {
      const auto *codes = reinterpret_cast<const std::uint8_t *>(ahead);
      attributes.assign(codes, codes + count);
    } else {
      attributes.resize(count);
      file.read_uint8_array(attributes.data(), count);
    }
    // An empty series with the marker has no common quality to keep.
    if (attributes.empty()) attribute = quality_missing;
  }
  return true;
}

void Binary_data_record_cowl::write_body(ORVEX::Binary_file_interface &file) {
  if (is_series()) take_code_for_writing(get_code_for_writing());
  Data_record_header::write_body(file);
  if (has_units) file.write_uint32(units_code);
  const bool markers = value_kind() != kind_single_value && has_attribute_markers();
  file.write_uint8(markers ? attribute_markers : attribute);
  if (value_kind() == kind_single_value) {
    file.write_float32(value);
    return;
  }
  const std::uint32_t n = get_num_values();
  if (value_kind() == kind_data_set_float16)
    write_half_float_values(file, n);
  else
    write_float32_values(file, n);
  if (markers) {
    std::vector<std::uint8_t> qualities(n);
    for (std::uint32_t i = 0; i < n; ++i) qualities[i] = quality_at(static_cast<std::int32_t>(i));
    file.write(qualities.data(), n);
  }
}

std::uint64_t Binary_data_record_cowl::body_bytes_to_write() const {
  std::uint64_t size = std::uint64_t(header_part_size()) + (has_units ? 4 : 0) + 1;
  const std::uint8_t kind = value_kind();
  if (kind == kind_single_value) return size + 4;
  const std::uint64_t n = get_num_values();
  size += std::min<std::uint64_t>(n, values->size()) * (kind == kind_data_set_float16 ? 2 : 4);
  if (has_attribute_markers()) size += n;
  return size;
}

char *Binary_data_record_cowl::put_body(char *at) {
  if (is_series()) take_code_for_writing(get_code_for_writing());
  Fields_to_bytes fields{at};
  put_header_part(fields);
  if (has_units) fields.uint32(units_code);
  const bool markers = value_kind() != kind_single_value && has_attribute_markers();
  fields.uint8(markers ? attribute_markers : attribute);
  if (value_kind() == kind_single_value) {
    fields.float32(value);
    return fields.at;
  }
  const std::uint32_t n = get_num_values();
  const std::size_t stored = std::min<std::size_t>(n, values->size());
  if (value_kind() == kind_data_set_float16) {
    for (std::size_t i = 0; i < stored; ++i) fields.uint16(ORVEX::float32_to_float16((*values)[i]));
  } else if (stored > 0) {
    std::memcpy(fields.at, values->data(), stored * sizeof(float));
    fields.at += stored * sizeof(float);
  }
  if (markers) {
    // Every quality as quality_at answers it: the stored ones, missing beyond them.
    const std::size_t held = std::min<std::size_t>({n, values->size(), attributes.size()});
    if (held > 0) std::memcpy(fields.at, attributes.data(), held);
    if (n > held) std::memset(fields.at + held, quality_missing, n - held);
    fields.at += n;
  }
  return fields.at;
}

void Binary_data_record_cowl::write(ORVEX::Binary_file_interface &file, bool big_body_sizes) {
  // As Binary_record::write.
  identify_IO();
  rec_length = compute_record_body_size();
  const std::uint16_t code = get_code_for_writing();
  if (is_series()) take_code_for_writing(code);
  const std::uint32_t header = header_size(big_body_sizes);
  char *at = body_bytes_to_write() == rec_length ? file.take_room_to_write(std::size_t(header) + rec_length) : nullptr;
  if (at) {
    Fields_to_bytes fields{at};
    fields.uint16(code);
    if (big_body_sizes)
      fields.uint32(rec_length);
    else
      fields.uint16(static_cast<std::uint16_t>(rec_length));
    put_body(fields.at);
  } else {
    write_header(file, big_body_sizes, code);
    write_body(file);
  }
  Binary_record::set_modified(false);
}

// ---- value access -----------------------------------------------------------

float Binary_data_record_cowl::get_value(ORVEX::Quality &quality, double date_time) const {
  if (is_series()) return get_at(time_step_index(date_time), quality);
  if (date_time == time_stamp) {
    if (value_kind() == kind_single_value) {
      quality.set_code(attribute);
      return value;
    }
    // A vector keeps its elements in the values: one element is the value at
    // the stamp; several are no single value.
    if (values->size() == 1) return get_at(0, quality);
  }
  quality.set_code(quality_not_valid);
  return 0.0f;
}

namespace {

// Each value and its quality replaced where the offered quality is the same
// or better (or by override). The offered arrays do not overlap the stored
// ones. When every offered value replaces (the usual whole-record store),
// the arrays are copied as they are.
void replace_where_better(float *__restrict stored, std::uint8_t *__restrict held,
                          const float *__restrict offered_values, const std::uint8_t *__restrict offered_qualities,
                          std::size_t count, bool override_safety) {
  std::uint8_t worse = 0;  // whether any offered quality is worse than the held one
  if (!override_safety) {
    // In blocks of a fixed length, each index of a block into its own flag,
    // which the compiler compares and keeps many at a time; the flags
    // gathered once at the end.
    constexpr std::size_t block = 32;
    std::uint8_t any[block] = {};
    std::size_t i = 0;
    for (; i + block <= count; i += block)
      for (std::size_t j = 0; j < block; ++j)
        any[j] |= static_cast<std::uint8_t>(offered_qualities[i + j] > held[i + j]);
    if (i < count && count >= block) {
      // The rest within one more block, ending with the last index (some indexes compared twice).
      const std::size_t last = count - block;
      for (std::size_t j = 0; j < block; ++j)
        any[j] |= static_cast<std::uint8_t>(offered_qualities[last + j] > held[last + j]);
    } else {
      for (; i < count; ++i) worse |= static_cast<std::uint8_t>(offered_qualities[i] > held[i]);
    }
    for (const std::uint8_t flag : any) worse |= flag;
  }
  if (worse == 0) {
    std::copy_n(offered_values, count, stored);
    std::copy_n(offered_qualities, count, held);
    return;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (offered_qualities[i] > held[i]) continue;
    stored[i] = offered_values[i];
    held[i] = offered_qualities[i];
  }
}

}  // namespace

void Binary_data_record_cowl::store_values(std::int32_t first, std::span<const float> new_values,
                                           std::span<const std::uint8_t> new_qualities, bool override_safety) {
  const std::size_t count = std::min(new_values.size(), new_qualities.size());
  const auto start = static_cast<std::size_t>(first);
  // stores_in_place for every index at once.
  if (first >= 0 && start + count <= values->size() && (count == 0 || start + count - 1 <= max_value_index) &&
      attributes.size() == values->size() && is_series() && is_modified() && !float16_decided) {
    float *stored = values->data() + start;
    std::uint8_t *held = attributes.data() + start;
    const std::less<> before;
    const bool overlapping = (before(new_values.data(), stored + count) && before(stored, new_values.data() + count)) ||
                             (before(new_qualities.data(), held + count) && before(held, new_qualities.data() + count));
    if (overlapping) {
      for (std::size_t i = 0; i < count; ++i) {
        if (!replaces(new_qualities[i], held[i], override_safety)) continue;
        stored[i] = new_values[i];
        held[i] = new_qualities[i];
      }
    } else {
      replace_where_better(stored, held, new_values.data(), new_qualities.data(), count, override_safety);
    }
    return;
  }
  ORVEX::Quality_clad quality(0);
  for (std::size_t i = 0; i < count; ++i) {
    quality.set_code(new_qualities[i]);
    store_value_at(first + static_cast<std::int32_t>(i), new_values[i], quality, override_safety);
  }
}

float Binary_data_record_cowl::store_value_otherwise(std::int32_t index, float new_value, ORVEX::Quality &quality,
                                                     bool override_safety) {
  if (!is_series()) return new_value;
  if (index < 0 || static_cast<std::uint32_t>(index) > max_value_index) {
    // No index rule for this time step: nothing can be stored.
    quality.set_code(quality_not_valid);
    return 0.0f;
  }
  const auto at = static_cast<std::size_t>(index);
  std::vector<float> &stored = *values;
  const std::int32_t offered = quality.get_code();
  const auto q = static_cast<std::uint8_t>(offered);
  if (at < stored.size()) {
    const std::uint8_t current = quality_at(index);
    if (!replaces(offered, current, override_safety)) {
      quality.set_code(current);
      return stored[at];
    }
    if (attributes.size() == stored.size()) {
      // The usual case: an index already stored, with a quality of its own.
      stored[at] = new_value;
      attributes[at] = q;
      if (!is_modified() || float16_decided) set_modified(true);
      return new_value;
    }
  }
  store_at(at, new_value, q);
  return new_value;
}

void Binary_data_record_cowl::store_at(std::size_t at, float new_value, std::uint8_t q) {
  const Window_keeper keeper{*this};
  std::vector<float> &stored = *values;
  const std::size_t old_count = stored.size();
  if (at >= old_count) {
    if (old_count == 0) attribute = q;
    stored.resize(at + 1, 0.0f);
  }
  stored[at] = new_value;
  if (!is_modified() || float16_decided) set_modified(true);
  if (attributes.size() == stored.size()) {
    attributes[at] = q;
    return;
  }
  // Qualities per value only when they differ: from the common quality, or
  // at indexes skipped over, which were never stored and stay missing.
  if (attributes.empty() && q == attribute && at <= old_count) return;
  if (attributes.empty()) attributes.assign(std::min(old_count, stored.size()), attribute);
  attributes.resize(stored.size(), quality_missing);
  attributes[at] = q;
}

float Binary_data_record_cowl::set_value(float new_value, ORVEX::Quality &quality, double date_time,
                                         bool override_safety) {
  if (is_series()) {
    if (time_step > UT_last_known) set_time_step(UT_day);
    return set_at(time_step_index(date_time), new_value, quality, override_safety);
  }
  if (date_time != time_stamp) return 0.0f;
  if (!replaces(quality.get_code(), attribute, override_safety)) {
    quality.set_code(attribute);
    return value;
  }
  attribute = static_cast<std::uint8_t>(quality.get_code());
  value = new_value;
  set_modified(true);
  return new_value;
}

std::int32_t Binary_data_record_cowl::set_quality_at(std::int32_t index, const ORVEX::Quality &quality) {
  const std::int32_t code = quality.get_code();
  if (!is_series() || index < 0 || static_cast<std::size_t>(index) >= values->size()) return code;
  expand_attributes();
  attributes[index] = static_cast<std::uint8_t>(code);
  return code;
}

double Binary_data_record_cowl::get_earliest_date_time(double earliest) const {
  if (value_kind() != kind_single_value) {
    // The span of the variable's data: the first index that holds a valid value.
    for (std::size_t i = 0; i < values->size(); ++i)
      if (quality_at(static_cast<std::int32_t>(i)) < quality_not_valid)
        return std::min(earliest, get_date_time_for_index(static_cast<std::uint16_t>(i)));
    return earliest;
  }
  return std::min(earliest, time_stamp);
}

double Binary_data_record_cowl::get_latest_date_time(double latest) const {
  if (value_kind() != kind_single_value) {
    for (std::size_t i = values->size(); i-- > 0;)
      if (quality_at(static_cast<std::int32_t>(i)) < quality_not_valid)
        return std::max(latest, get_date_time_for_index(static_cast<std::uint16_t>(i)));
    return latest;
  }
  return std::max(latest, time_stamp);
}

void Binary_data_record_cowl::get_measure_at(VD::Parameter &measure, std::int32_t index) const {
  measure.ref_quality().set_code(quality_at(index));
  measure.set_in_units(value_at(index), static_cast<std::int32_t>(units_code));
}

namespace {

// The measure's amount in the units code; false when it cannot be converted.
bool measure_amount_in(const VD::Parameter &measure, std::uint32_t units_code, float &amount) {
  ORVEX::Units_clad units;
  const double value = measure.get_with_units(units);
  if (units.get() == units_code) {
    amount = static_cast<float>(value);
    return true;
  }
  return ORVEX::units_convertor().convert(value, units.get(), amount, units_code);
}

}  // namespace

bool Binary_data_record_cowl::set_measure_at(const VD::Parameter &measure, std::int32_t index) {
  float amount = 0;
  if (!measure_amount_in(measure, units_code, amount)) return false;
  ORVEX::Quality_clad quality(measure.ref_quality().get_code());
  set_at(index, amount, quality, true);
  return true;
}

bool Binary_data_record_cowl::get_measure(VD::Parameter &measure, double date_time) const {
  if (is_series()) {
    get_measure_at(measure, time_step_index(date_time));
    return true;
  }
  if (date_time != time_stamp) {
    measure.ref_quality().set_code(quality_not_valid);
    return false;
  }
  measure.ref_quality().set_code(attribute);
  return measure.set_in_units(value, static_cast<std::int32_t>(units_code));
}

bool Binary_data_record_cowl::set_measure(const VD::Parameter &measure, double date_time) {
  if (is_series()) return set_measure_at(measure, time_step_index(date_time));
  if (date_time != time_stamp) return false;
  float amount = 0;
  if (!measure_amount_in(measure, units_code, amount)) return false;
  value = amount;
  attribute = static_cast<std::uint8_t>(measure.ref_quality().get_code());
  set_modified(true);
  return true;
}

void Vector_data_record::set(std::uint16_t index, float new_value, const ORVEX::Quality &quality) {
  set_modified(true);
  attribute = static_cast<std::uint8_t>(quality.get_code());
  attributes.clear();
  if (index >= values->size()) values->resize(std::size_t(index) + 1, 0.0f);
  (*values)[index] = new_value;
  keep_window();
}

Binary_data_record_cowl *as_data_record(ORVEX::Binary_record *record) {
  if (!record) return nullptr;
  const std::type_info &type = typeid(*record);
  if (type == typeid(Binary_data_record_clad)) return static_cast<Binary_data_record_clad *>(record);
  if (type == typeid(Vector_data_record)) return static_cast<Vector_data_record *>(record);
  return dynamic_cast<Binary_data_record_cowl *>(record);
}

std::unique_ptr<Binary_data_record_clad> make_data_record(const Data_record_creation_layout &layout,
                                                          double first_date_time, bool allow_float16) {
  if (layout.value_kind() == kind_vector)
    return std::make_unique<Vector_data_record>(layout, first_date_time, allow_float16);
  return std::make_unique<Binary_data_record_clad>(layout, first_date_time, allow_float16);
}

// ---- dump -------------------------------------------------------------------

void Binary_data_record_cowl::write(std::ostream &stream, std::uint16_t indent) {
  Record_base::dump(stream, indent);
  const std::string I(indent, ' ');
  std::string label;
  std::string step_label, units_label;
  ORVEX::Units_clad(time_step).label_string(step_label);
  ORVEX::Units_clad(units_code).label_string(units_label);
  stream << I << "timestamp: " << (time_step == UT_year ? year_of(time_stamp) : date_part(time_stamp)) << '\n';
  stream << I << "timestep_units: " << step_label << " # 0x" << std::hex << time_step << '\n';
  stream << I << "variable: 0x" << variable_code << " # " << variable_code_label(variable_code, label) << '\n';
  stream << I << "units: " << units_label << " # 0x" << units_code << '\n';
  stream << I << "# count " << std::dec << get_num_values() << '\n';
  stream << I << "value: ";
  if (value_kind() == kind_single_value)
    stream << value;
  else {
    stream << "[";
    for (std::size_t i = 0; i < values->size(); ++i) stream << (i ? ", " : "") << (*values)[i];
    stream << "]";
  }
  stream << '\n' << I << "attribute: {";
  if (value_kind() == kind_single_value || attributes.empty()) {
    stream << I << "homogeneous: 0x" << std::hex << unsigned(attribute);
  } else {
    stream << "heterogeneous: [";
    for (std::size_t i = 0; i < values->size(); ++i)
      stream << (i ? ", " : "") << "0x" << std::hex << unsigned(quality_at(static_cast<std::int32_t>(i)));
    stream << "]";
  }
  stream << I << "}" << '\n';
}

}  // namespace ZEB
