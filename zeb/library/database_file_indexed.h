#pragma once
// The ZEB database file with an index of its data records by record code,
// variable code and time: locates the record that holds a value, or creates
// one from a creation layout for writing.

#include "zeb/library/database_file.h"

#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <utility>

namespace ZEB {

// Date-time answers when a variable has no data.
constexpr double no_earliest_date_time = 9999365.0;
constexpr double no_latest_date_time = -9999001.0;

struct Time_stamped_record_item {
  double earliest_date_time;
  double latest_date_time;
  std::uint32_t time_step;
  ORVEX::Binary_record_index_node_dynamic *index_node;  // not owned
  // Whether the record holds the date-time (the last day counts whole).
  bool covers(double date_time) const;
  // Earliest date-time truncated, a blank, and the record's file position.
  void write(std::ostream &stream) const;
};

// Data records by earliest date-time.
using Time_stamped_record_list = std::multimap<double, Time_stamped_record_item>;

// How a requested variable code matches the index: by the full code, or also
// by the bare standard number of the stored code (bits 0-23, or bits 8-23
// when bit 30 is set), as the phenology generation of the library matched.
enum class Variable_match { full_code, standard_number_or_full_code };

struct Variable_index_item {
  std::uint16_t record_type_code;
  std::uint32_t variable_code;
  Time_stamped_record_list records;
  ORVEX::Binary_record_index_node_dynamic *Xlatest_index_node = nullptr;  // shortcut, not owned
  // The largest latest minus earliest date-time of the records: a record
  // whose earliest lies further before a date-time cannot hold it.
  double widest_span = 0;
  bool matches(std::uint16_t record_code, std::uint32_t variable,
               Variable_match rule = Variable_match::full_code) const;
  // The first record that can hold the date-time, in order of earliest.
  Time_stamped_record_list::iterator first_candidate(double date_time);
};

// Items by record code, then variable code.
using Variable_index_list = std::map<std::pair<std::uint16_t, std::uint32_t>, Variable_index_item>;

class Database_file_indexed : public Database_file {
protected:
  Variable_index_list indexes;

public:
  Database_file_indexed(const char *file_name, std::int32_t mode, bool allow_float16);
  ~Database_file_indexed() override;

  ORVEX::Binary_record *append_record(std::unique_ptr<ORVEX::Binary_record> record, bool write_immediately) override;
  bool initialize() override;
  bool finish() override;

  virtual float get_value(std::uint16_t record_code, std::uint32_t variable_code, const Time_query &query,
                          std::uint32_t &units, ORVEX::Quality &quality);
  using Database_file::get_value;
  float set_value(float value, const Time_query &query, std::uint32_t units, ORVEX::Quality &quality,
                  const Data_record_creation_layout &layout, bool &record_created, bool override_safety) override;
  bool set_vector(const std::vector<float> &values, double first_date_time, std::uint32_t units,
                  ORVEX::Quality &quality, const Data_record_creation_layout &layout, bool &record_created) override;
  std::uint16_t get_vector(std::vector<float> &values, std::uint16_t record_code, std::uint32_t variable_code,
                           const Time_query &query, std::uint32_t &units, ORVEX::Quality &quality) override;
  virtual bool get_measure(VD::Parameter &measure, std::uint32_t variable_code, const Time_query &query,
                           std::uint16_t record_code);
  virtual bool set_measure(const VD::Parameter &measure, const Time_query &query,
                           const Data_record_creation_layout &layout);
  using Database_file::get_measure;
  using Database_file::set_measure;
  virtual Binary_data_record_cowl *locate_data_record(std::uint16_t record_code, std::uint32_t variable_code,
                                                      const Time_query &query);
  Binary_data_record_cowl *locate_or_create_data_record(const Time_query &query,
                                                        const Data_record_creation_layout &layout,
                                                        bool &record_created);
  virtual double get_earliest_date_time(std::uint16_t record_code, std::uint32_t variable_code);
  virtual double get_latest_date_time(std::uint16_t record_code, std::uint32_t variable_code);
  const Variable_index_list &get_variable_index() const { return indexes; }
  void set_variable_match(Variable_match rule) {
    variable_match = rule;
    found_item = nullptr;
  }

protected:
  void forget_index_node(Node *node) override;

private:
  void update_variable_index(std::uint16_t record_code, std::uint32_t variable_code, double earliest, double latest,
                             std::uint32_t time_step, Node *node);
  Variable_index_item *find_item(std::uint16_t record_code, std::uint32_t variable_code);
  Binary_data_record_cowl *load_data_record(Node *node);
  // Indexes a data record on file from its header (as loading it would);
  // false when its class is not one whose reading this follows. class_known
  // remembers that answer for the code last asked.
  bool index_from_header(Node &node, std::optional<std::pair<std::uint16_t, bool>> &class_known);
  // The smallest earliest or the largest latest date-time of the matching items.
  double extreme_date_time(std::uint16_t record_code, std::uint32_t variable_code, bool latest);
  bool initializing = false;
  bool index_initialized = false;
  Variable_match variable_match = Variable_match::full_code;
  // The item found last for a record code and variable (the next value
  // usually asks for the same); forgotten whenever an item is added.
  std::pair<std::uint16_t, std::uint32_t> found_key{0, 0};
  Variable_index_item *found_item = nullptr;
};

// The range of date-times a data record covers, from its header.
std::pair<double, double> data_record_coverage(const Binary_data_record_cowl &record);

}  // namespace ZEB
