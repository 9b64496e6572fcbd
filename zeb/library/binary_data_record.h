#pragma once
// Data records: one value, a vector, or a time series of float32 or 16-bit
// float values of one variable, each with a quality code, in one units code.

#include "zeb/library/data_record_header.h"

#include "orvex/format/recycled_blocks.h"
#include "orvex/quality/quality.h"
#include "orvex/validate/parameter_cowl_t.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <vector>

namespace ZEB {

static_assert(std::endian::native == std::endian::little,
              "16-bit values are stored as they lie in memory: little-endian machines only");

// Quality codes the records use.
using ORVEX::quality_missing;
using ORVEX::quality_not_valid;
constexpr std::uint8_t attribute_markers = 0x40;  // per-value qualities follow

class Binary_data_record_cowl : public Data_record_header {
protected:
  std::vector<float> *values;  // owned by whoever constructed the record
public:
  bool has_units = false;
  std::uint32_t units_code = 0;
  std::uint8_t attribute = quality_not_valid;  // common quality (when no per-value qualities)
  float value = 0;                             // kind 0
protected:
  std::vector<std::uint8_t> attributes;  // per-value qualities; empty: homogeneous
  bool attributes_consolidatable = true;
  bool allow_float16 = false;
  bool read_as_float16 = false;
  bool float16_decided = false;
  bool float16_chosen = false;

public:
  // The indexes the value path serves straight from the arrays: below
  // stores, an index already stored with a quality of its own in a record
  // not decided for 16-bit storage (a store in place, once the record is
  // loaded and modified); below reads, a stored value, of the quality
  // qualities[index] or, without per-value qualities (null), the common
  // attribute. Every member that changes the arrays or the 16-bit decision
  // renews it; the header fields, code and units are for the caller to check.
  struct Window {
    float *values = nullptr;
    std::uint8_t *qualities = nullptr;
    // Word-sized: the value path compares its index with them as it is.
    std::size_t stores = 0;
    std::size_t reads = 0;
    // Without per-value qualities, not decided for 16-bit storage: below it,
    // an index already stored, where a value of the common quality (the
    // record's attribute, as it is at the store) replaces the value in place.
    std::size_t common_stores = 0;
    Window() = default;
    // A copied record's arrays are its own: a copy starts closed.
    Window(const Window &) {}
    Window &operator=(const Window &) {
      values = nullptr;
      qualities = nullptr;
      stores = reads = common_stores = 0;
      return *this;
    }
  };

  Binary_data_record_cowl(std::vector<float> &values, std::uint16_t code);
  Binary_data_record_cowl(std::vector<float> &values, const Binary_data_record_cowl &other);
  Binary_data_record_cowl(std::vector<float> &values, const Data_record_creation_layout &layout, double first_date_time,
                          bool allow_float16);

  bool read_body(ORVEX::Binary_file_interface &file) override;
  // As every record reads itself; the record leaves memory until its body
  // is read whole, which get_reading_changes counts.
  std::uint16_t read(ORVEX::Binary_file_interface &file, bool big_body_sizes) override;
  // Makes the record's body again as one just made with its code (no
  // values, the body's fields as made), its arrays keeping their storage:
  // a reader of many records of one code reads each into the same record
  // (reading reads the header's fields of the code again).
  void renew_for_reading();
  void write_body(ORVEX::Binary_file_interface &file) override;
  // As every record writes itself; the whole record in one piece where the
  // file takes it so (take_room_to_write), with the same bytes.
  void write(ORVEX::Binary_file_interface &file, bool big_body_sizes) override;
  void write(std::ostream &stream, std::uint16_t indent);
  void identify_IO() override;
  std::uint32_t compute_record_body_size() override;
  std::uint32_t get_num_values() const override;
  std::uint16_t get_code_for_writing() override;
  bool has_valid_values() const override;
  void set_modified(bool modified = true) override;
  // Final: value access asks them for every value.
  bool is_modified() const final { return Binary_record::is_modified(); }
  bool in_memory() const final { return Binary_record::in_memory(); }
  using Data_record_header::write;
  using Record_base::dump;
  void dump(std::ostream &stream, std::uint16_t indent) override { write(stream, indent); }

  // Value access by date-time or index; the quality is in and out.
  float get_value(ORVEX::Quality &quality, double date_time) const;
  float get_at(std::int32_t index, ORVEX::Quality &quality) const {
    const auto at = static_cast<std::size_t>(index);
    if (index < 0 || at >= values->size()) {
      // An index that holds no stored value is missing.
      quality.set_code_fast(quality_missing);
      return 0.0f;
    }
    quality.set_code_fast(attributes.empty() ? attribute : at < attributes.size() ? attributes[at] : quality_missing);
    return (*values)[at];
  }
  virtual float set_value(float value, ORVEX::Quality &quality, double date_time, bool override_safety);
  // Not virtual (no class overrides it) and inline for the usual store
  // (store_in_place): whole-record writers call it for every value.
  float set_at(std::int32_t index, float new_value, ORVEX::Quality &quality, bool override_safety) {
    return store_value_at(index, new_value, quality, override_safety);
  }
  // What set_at does.
  float store_value_at(std::int32_t index, float new_value, ORVEX::Quality &quality, bool override_safety) {
    if (stores_in_place(index, quality)) return store_in_place(index, new_value, quality, override_safety);
    return store_value_otherwise(index, new_value, quality, override_safety);
  }
  // Whether a store at the index is the usual one: an index already stored,
  // with a quality of its own, in a record already marked modified, from a
  // quality that keeps its code in a plain variable.
  bool stores_in_place(std::int32_t index, const ORVEX::Quality &quality) const {
    return static_cast<std::uint32_t>(index) <= max_value_index && is_series() &&
           series_stores_in_place(index, quality);
  }
  // stores_in_place for a series record (its code of a data set kind) and
  // an index of at most 0xFFFE, as the value path's shortcut knows them.
  bool series_stores_in_place(std::int32_t index, const ORVEX::Quality &quality) const {
    const auto at = static_cast<std::size_t>(index);
    return quality.code_variable() && at < values->size() && attributes.size() == values->size() && is_modified() &&
           !float16_decided;
  }
  // store_value_at when stores_in_place holds; it calls nothing.
  float store_in_place(std::int32_t index, float new_value, ORVEX::Quality &quality, bool override_safety) {
    const auto at = static_cast<std::size_t>(index);
    std::int32_t *const code = quality.code_variable();
    const std::int32_t offered = *code;
    if (!replaces(offered, attributes[at], override_safety)) {
      *code = attributes[at];
      return (*values)[at];
    }
    (*values)[at] = new_value;
    attributes[at] = static_cast<std::uint8_t>(offered);
    return new_value;
  }
  virtual std::int32_t set_quality_at(std::int32_t index, const ORVEX::Quality &quality);
  // Value access through a measure (amount with units, and quality).
  virtual void get_measure_at(VD::Parameter &measure, std::int32_t index) const;
  // False, storing nothing, when the measure's units cannot be converted to the record's.
  virtual bool set_measure_at(const VD::Parameter &measure, std::int32_t index);
  virtual bool get_measure(VD::Parameter &measure, double date_time) const;
  virtual bool set_measure(const VD::Parameter &measure, double date_time);
  double get_earliest_date_time(double earliest) const;
  double get_latest_date_time(double latest) const;

  // The quality of the value at the index: the common quality while the
  // record is homogeneous; missing for an index that holds no stored value.
  std::uint8_t quality_at(std::int32_t index) const {
    const auto at = static_cast<std::size_t>(index);
    if (index < 0 || at >= values->size()) return quality_missing;
    if (attributes.empty()) return attribute;
    return at < attributes.size() ? attributes[at] : quality_missing;
  }
  // The value at the index; 0 for an index that holds no stored value.
  float value_at(std::int32_t index) const {
    const auto at = static_cast<std::size_t>(index);
    return index < 0 || at >= values->size() ? 0.0f : (*values)[at];
  }
  // Whole-record reading: the stored values by index, and their per-value
  // qualities (empty while the record is homogeneous, every value then of
  // the common quality attribute; an index beyond them is missing).
  std::span<const float> stored_values() const { return *values; }
  std::span<const std::uint8_t> stored_qualities() const { return attributes; }
  // Whole-record writing: the values from the index first on, each with its
  // quality, stored as set_at stores each of them (checked once for the
  // usual in-place case). The qualities span is as long as the values span.
  void store_values(std::int32_t first, std::span<const float> new_values, std::span<const std::uint8_t> new_qualities,
                    bool override_safety);
  bool has_attribute_markers() const;
  void consolodate_attributes();
  bool is_float16_lossless() const;
  bool is_float16_allowed() const { return allow_float16; }
  bool stores_float16();
  std::uint32_t get_units_code() const { return units_code; }
  const std::vector<float> &get_values() const { return *values; }
  // The value path's window over the arrays (see Window).
  const Window &window() const { return open_window; }

protected:
  // Reads the body up to the values: header part, units code and common
  // quality. False when the values the header announces do not fit the body;
  // needed receives the bytes they take with what comes before them.
  bool read_body_start(ORVEX::Binary_file_interface &file, std::uint16_t &count, std::uint64_t &needed);
  // read_body_start from the bytes of the body's start (body_start_size of
  // them, the body being rec_length long), once identify_IO has settled the
  // fields' flags: the bytes after the common quality, or null where
  // read_body_start would fail.
  const char *read_body_start_bytes(const char *body, std::uint16_t &count, std::uint64_t &needed);
  // The bytes read_body_start reads, once identify_IO has settled the fields' flags.
  std::uint32_t body_start_size() const { return header_part_size() + (has_units ? 4 : 0) + 1; }
  void read_float32_values(ORVEX::Binary_file_interface &file, std::uint16_t count);
  void write_float32_values(ORVEX::Binary_file_interface &file, std::uint32_t count);
  void read_half_float_values(ORVEX::Binary_file_interface &file, std::uint16_t count);
  void write_half_float_values(ORVEX::Binary_file_interface &file, std::uint32_t count);
  // Through the final get_code: asked for every value.
  bool is_series() const { return is_data_set_kind(value_kind_of(get_code())); }
  // The code the record is written with becomes its own (get_header_changes counts a change).
  void take_code_for_writing(std::uint16_t code) {
    if (code != rec_code) set_code(code);
  }

  // Renews the window after the arrays or the 16-bit decision changed.
  void keep_window();

private:
  // read_body from the whole body's bytes (rec_length of them), for a
  // record that holds no values yet (so that identify_IO changes nothing
  // of them); false where read_body would fail.
  bool read_body_bytes(const char *body);
  // The bytes write_body writes, once its code is the one for writing.
  std::uint64_t body_bytes_to_write() const;
  // write_body into bytes: the body's end.
  char *put_body(char *at);
  // Renews the window when it leaves the scope (every way out of a member that changes the arrays).
  struct Window_keeper {
    Binary_data_record_cowl &record;
    ~Window_keeper() { record.keep_window(); }
  };
  Window open_window;
  // Gives every stored index its own quality entry.
  void expand_attributes();
  // Stores the value and its quality at the index (the value array grows as needed).
  void store_at(std::size_t at, float value, std::uint8_t quality);
  // The replacement rule of every store: a value of the offered quality
  // replaces one of the current quality when it is the same or better, or
  // when the caller overrides. A worse quality is a higher code.
  static bool replaces(std::int32_t offered, std::uint8_t current, bool override_safety) {
    return override_safety || offered <= current;
  }
  // store_value_at for every other case.
  float store_value_otherwise(std::int32_t index, float new_value, ORVEX::Quality &quality, bool override_safety);
  // Index beyond which a 16-bit value count cannot reach.
  static constexpr std::uint32_t max_value_index = 0xFFFE;
};

class Binary_data_record_clad : public Binary_data_record_cowl {
  std::vector<float> own_values;

public:
  explicit Binary_data_record_clad(std::uint16_t code);
  Binary_data_record_clad(const Binary_data_record_clad &other);
  // Presized as the layout's time step and span ask.
  Binary_data_record_clad(const Data_record_creation_layout &layout, double first_date_time, bool allow_float16);
  // The value and quality arrays' storage goes to the records made next.
  ~Binary_data_record_clad() override;
  std::unique_ptr<Record_base> clone() const override { return std::make_unique<Binary_data_record_clad>(*this); }

  // A record per year and variable: their blocks are reused.
  static void *operator new(std::size_t size) { return ORVEX::Recycled_blocks<Binary_data_record_clad>::take(size); }
  static void operator delete(void *block, std::size_t size) noexcept {
    ORVEX::Recycled_blocks<Binary_data_record_clad>::give(block, size);
  }

private:
  // Takes kept storage for the value and quality arrays.
  void take_kept_storage();
};

class Vector_data_record : public Binary_data_record_clad {
public:
  explicit Vector_data_record(std::uint16_t code) : Binary_data_record_clad(code) {}
  Vector_data_record(const Data_record_creation_layout &layout, double first_date_time, bool allow_float16)
      : Binary_data_record_clad(layout, first_date_time, allow_float16) {}
  Vector_data_record(const Vector_data_record &other) = default;
  std::unique_ptr<Record_base> clone() const override { return std::make_unique<Vector_data_record>(*this); }
  // Stores the value; the quality given last becomes the vector's quality.
  void set(std::uint16_t index, float value, const ORVEX::Quality &quality);
};

// The record as a data record, or null; the usual classes are told apart
// without a full dynamic cast, since value access asks this for every value.
Binary_data_record_cowl *as_data_record(ORVEX::Binary_record *record);

// A new record of the class its layout's code asks for (vector or series).
std::unique_ptr<Binary_data_record_clad> make_data_record(const Data_record_creation_layout &layout,
                                                          double first_date_time, bool allow_float16);

}  // namespace ZEB
