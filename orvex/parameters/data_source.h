#pragma once
// Anything that fills a parameter record and stores it: a parameter file, a
// command line, a table.

#include <cstdint>
#include <string>
#include <string_view>

namespace ORVEX {

class Data_record;

class Data_source {
public:
  virtual ~Data_source() = default;
  virtual bool create(Data_record &record) = 0;
  // Fills the record from the source; base: true.
  virtual bool get(Data_record &record);
  // The next record: declares the structure for reading when there is none;
  // base: false.
  virtual bool get_next(Data_record &record);
  virtual bool set(Data_record &record, bool append) = 0;
  // Appends the source's label; none when the source has none.
  virtual const char *label_string(std::string &buffer) const = 0;
  virtual void where_cstr(const char *) {}
  virtual void where_long(int32_t) {}
  virtual void where2_long(int32_t) {}
  virtual uint32_t delete_records() { return 0; }
  virtual bool is_modified() const { return false; }
  // Writes the record to the medium.
  virtual bool write_record(Data_record &record, bool append) = 0;
};

// The common part of storing records.
class Data_source_abstract : public virtual Data_source {
public:
  // Told about every entry of each record stored.
  class Change_recorder {
  public:
    virtual ~Change_recorder() = default;
    virtual void record_position(int32_t position) = 0;
    virtual void record_entry(std::string_view value, std::string_view key, std::string_view section) = 0;
    virtual void end_record() = 0;
  };

  explicit Data_source_abstract(Change_recorder *change_recorder = nullptr) : change_recorder(change_recorder) {}

  bool create(Data_record &record) override;
  // Calls get_start, declares the structure for reading when needed; false.
  bool get(Data_record &record) override;
  // set_start, the structure for writing when needed, write_record, set_end;
  // the result of write_record.
  bool set(Data_record &record, bool append) override;
  uint32_t delete_records() override;
  bool is_modified() const override { return modified; }

  // Tells the change recorder, when there is one, about the record: its
  // position, then every entry of every section in order (value, key,
  // section name), then the end.
  void forward_entries(const Data_record &record);

  bool get_resolve_inheritance() const { return resolve_inheritance; }
  // When false, [inherit] names are only collected in the record.
  void set_resolve_inheritance(bool resolve) { resolve_inheritance = resolve; }

protected:
  Change_recorder *change_recorder;  // not owned
  bool modified = false;
  bool resolve_inheritance = true;
};

}  // namespace ORVEX
