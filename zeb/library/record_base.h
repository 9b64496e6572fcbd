#pragma once
// Base of every ZEB record, and the metadata records: markers, texts, period
// and free space.

#include "orvex/format/binary_record.h"
#include "zeb/library/record_type_distinguisher.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

namespace ZEB {

// Record codes of the ZEB file.
enum Record_code : std::uint16_t {
  code_BOF = 0x40,
  code_marker_end_definitions = 0x42,
  code_EOF = 0x47,
  code_general_comment = 0x58,
  code_database_description = 0x59,
  code_generating_application = 0x5A,
  code_period = 0x5B,
  code_geolocation = 0x5C,
  code_free_space = 0x5F,
  code_variable_definition_format_0 = 0x60,
  code_variable_definition_ontological = 0x63,
  code_units_definition_format_0 = 0x64
};

class Record_base : public Record_type_distinguisher_interface, public ORVEX::Binary_record {
  // get_header_changes and get_reading_changes, and the bounds granted to a
  // file's shortcut (get_read_bound, get_store_bound) that their changes
  // take back; an assignment counts as a change, a copy starts anew.
  struct Header_changes {
    std::uint32_t count = 0;
    std::uint32_t reading = 0;
    std::uint64_t read_bound = 0;
    std::uint64_t store_bound = 0;
    Header_changes() = default;
    Header_changes(const Header_changes &) {}
    Header_changes &operator=(const Header_changes &) {
      ++count;
      ++reading;
      read_bound = store_bound = 0;
      return *this;
    }
  };
  Header_changes header_changes;

protected:
  std::string unknown_data;  // body of unknown structure, kept as read
  void note_header_change() {
    ++header_changes.count;
    ++header_changes.reading;
    header_changes.read_bound = header_changes.store_bound = 0;
  }
  // What a reader's shortcut to the record serves from changed beside the
  // header (get_reading_changes).
  void note_reading_change() {
    ++header_changes.reading;
    header_changes.read_bound = 0;
  }

public:
  explicit Record_base(std::uint16_t code);
  Record_base(const Record_base &other);

  // Final: the records ask it for every value, and calls on a record type need no dispatch.
  std::uint16_t get_code() const final { return rec_code; }
  bool read_body(ORVEX::Binary_file_interface &file) override;
  void write_body(ORVEX::Binary_file_interface &file) override;
  virtual std::unique_ptr<Record_base> clone() const;
  using ORVEX::Binary_record::dump;
  void dump(std::ostream &stream, std::uint16_t indent) override;
  void set_code(std::uint16_t code) {
    rec_code = code;
    note_header_change();
  }
  // How many times the record's code or, in a data record, its stamp, time
  // step or variable changed through its members (its setters, reading,
  // writing, assignment): a file's shortcut to the record holds while the
  // count it kept is the record's. Once a record is a file's, those fields
  // are changed through the members only.
  std::uint32_t get_header_changes() const { return header_changes.count; }
  // get_header_changes' changes, and in a data record those of its value
  // window (its arrays renewed) and of its being read (it may leave memory):
  // a file's shortcut that reads values from the window holds while the
  // count it kept is the record's.
  std::uint32_t get_reading_changes() const { return header_changes.reading; }
  // The indexes below which a file's shortcut to the record may read values
  // as its header and window stand (get_read_bound) or store them as its
  // header stands (get_store_bound), as the file granted them: every change
  // get_reading_changes counts takes back the first, every one
  // get_header_changes counts both (0: none granted).
  std::uint64_t get_read_bound() const { return header_changes.read_bound; }
  std::uint64_t get_store_bound() const { return header_changes.store_bound; }
  void grant_bounds(std::uint64_t read, std::uint64_t store) {
    header_changes.read_bound = read;
    header_changes.store_bound = store;
  }
  void grant_read_bound(std::uint64_t read) { header_changes.read_bound = read; }
  // Zero-terminated text bounded by what is left of the body (and by max_width).
  static void read_bounded_text(ORVEX::Binary_file_interface &file, std::string &text,
                                std::uint32_t max_width = 0xFFFFFFFFu);
};

class Marker_record : public Record_base {
public:
  explicit Marker_record(std::uint16_t code) : Record_base(code) {}
  std::uint32_t compute_record_body_size() override { return 0; }
  void write_body(ORVEX::Binary_file_interface &) override {}
};

class Marker_BOF_record : public Marker_record {
public:
  std::uint16_t database_version;

public:
  explicit Marker_BOF_record(std::uint16_t version = 256) : Marker_record(code_BOF), database_version(version) {}
  bool read_body(ORVEX::Binary_file_interface &file) override;
  void write_body(ORVEX::Binary_file_interface &file) override;
  std::uint32_t compute_record_body_size() override { return 2; }
  // Keeps the version (a base copy would lose the body).
  std::unique_ptr<Record_base> clone() const override { return std::make_unique<Marker_BOF_record>(*this); }
};

class Text_record : public Record_base {
public:
  std::string text;

public:
  Text_record(std::uint16_t code, const char *text_);
  bool read_body(ORVEX::Binary_file_interface &file) override;
  void write_body(ORVEX::Binary_file_interface &file) override;
  std::uint32_t compute_record_body_size() override { return static_cast<std::uint32_t>(text.size() + 1); }
  std::unique_ptr<Record_base> clone() const override { return std::make_unique<Text_record>(*this); }
  const std::string &get_text() const { return text; }
  void set_text(const std::string &value) {
    text = value;
    set_modified(true);
  }
};

class General_comment_record : public Text_record {
public:
  explicit General_comment_record(const char *text_ = nullptr) : Text_record(code_general_comment, text_) {}
};

class Database_description_record : public Text_record {
public:
  explicit Database_description_record(const char *text_ = nullptr) : Text_record(code_database_description, text_) {}
};

class Free_space_record : public Text_record {
public:
  // The text is 32 copies of the fill character (none for 0).
  explicit Free_space_record(char fill = 0);
};

class Generating_application_record : public Text_record {
public:
  std::uint16_t version;

public:
  Generating_application_record(std::uint16_t version_ = 0, const char *text_ = nullptr)
      : Text_record(code_generating_application, text_), version(version_) {}
  bool read_body(ORVEX::Binary_file_interface &file) override;
  void write_body(ORVEX::Binary_file_interface &file) override;
  std::uint32_t compute_record_body_size() override { return Text_record::compute_record_body_size() + 2; }
  std::unique_ptr<Record_base> clone() const override { return std::make_unique<Generating_application_record>(*this); }
};

// Bits of a period record's options: which fields the record holds. The
// start and the end each answer to two bits, so those two are masks.
enum Period_option : std::uint32_t {
  period_start_date_time = 0x03,
  period_end_date_time = 0x0C,
  period_application_code = 0x10,
  period_enumeration = 0x20,
  period_index = 0x40,
  period_variable_code = 0x80,
};

class Period_record : public Text_record {
public:
  std::uint32_t options;
  double start_date_time;
  double end_date_time;
  std::uint32_t application_code;
  std::uint32_t enumeration;
  std::uint32_t index;
  std::uint32_t variable_code;

public:
  Period_record(const char *text_ = nullptr, std::uint32_t options_ = 0, double start = 0, double end = 0,
                std::uint32_t application_code_ = 0, std::uint32_t enumeration_ = 0, std::uint32_t index_ = 0,
                std::uint32_t variable_code_ = 0);
  bool read_body(ORVEX::Binary_file_interface &file) override;
  void write_body(ORVEX::Binary_file_interface &file) override;
  std::uint32_t compute_record_body_size() override;
  std::unique_ptr<Record_base> clone() const override { return std::make_unique<Period_record>(*this); }
  using Record_base::dump;
  void dump(std::ostream &stream, std::uint16_t indent) override;
};

}  // namespace ZEB
