#include "zeb/library/database_file_indexed.h"

#include "zeb/library/zeb_date_time.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <typeinfo>

namespace ZEB {

namespace {

bool is_sub_daily(std::uint32_t time_step) {
  return (time_step >= 0x1300 && time_step < 0x1900) || time_step == 0x1643;
}

}  // namespace

std::pair<double, double> data_record_coverage(const Binary_data_record_cowl &record) {
  const double first = record.get_time_stamp();
  const double last = std::max(record.get_final_time_series_date(), record.get_final_time_series_time());
  return {first, last};
}

bool Time_stamped_record_item::covers(double date_time) const {
  if (date_time < earliest_date_time) return false;
  if (is_sub_daily(time_step)) return date_time <= latest_date_time;
  // Every time of the last day belongs to the record.
  return date_time < std::floor(latest_date_time) + 1.0;
}

void Time_stamped_record_item::write(std::ostream &stream) const {
  stream << static_cast<std::int64_t>(earliest_date_time) << ' ' << (index_node ? index_node->position : 0);
}

bool Variable_index_item::matches(std::uint16_t record_code, std::uint32_t variable, Variable_match rule) const {
  // Variables match by their full code: a short property number would
  // otherwise match every variable whose low bits happen to equal it.
  const std::uint32_t number =
      (variable_code & 0x40000000u) ? (variable_code >> 8) & 0xFFFFu : variable_code & 0xFFFFFFu;
  const bool by_number = rule == Variable_match::standard_number_or_full_code && number == variable;
  if (variable != 0 && variable_code != variable && !by_number) return false;
  if (record_code != 0 && record_type_code != record_code && record_type_code != (record_code | 0x30)) return false;
  return true;
}

Time_stamped_record_list::iterator Variable_index_item::first_candidate(double date_time) {
  // One day more than the widest span (the last day counts whole), and one
  // more against rounding.
  return records.lower_bound(date_time - widest_span - 2.0);
}

Database_file_indexed::Database_file_indexed(const char *file_name, std::int32_t mode_, bool allow_float16_)
    : Database_file(file_name, mode_, allow_float16_) {}

Database_file_indexed::~Database_file_indexed() {
  found_item = nullptr;
  indexes.clear();
  current_data_rec = nullptr;
  current_nondata_rec = nullptr;
  geolocation_rec = nullptr;
}

Binary_data_record_cowl *Database_file_indexed::load_data_record(Node *node) {
  return node ? as_data_record(node->get(*this)) : nullptr;
}

namespace {

// What the variable index needs of a data record on file: the header part and
// the number of values, the body checked as a full read checks it, the values
// themselves left unread.
class Data_record_index_part : public Binary_data_record_clad {
  std::uint32_t count = 0;

public:
  explicit Data_record_index_part(std::uint16_t code) : Binary_data_record_clad(code) {}
  std::uint32_t get_num_values() const override { return value_kind() == 0 ? 1 : count; }
  bool read_body(ORVEX::Binary_file_interface &file) override {
    std::uint16_t announced = 0;
    std::uint64_t needed = 0;
    if (!read_body_start(file, announced, needed)) return false;
    count = announced;
    return value_kind() == 0 || !(attribute & attribute_markers) || needed + announced <= rec_length;
  }
};

}  // namespace

bool Database_file_indexed::index_from_header(Node &node, std::optional<std::pair<std::uint16_t, bool>> &class_known) {
  // Only records of the classes whose reading the index part follows (asked
  // of the factory once for a run of records of one code).
  const std::uint16_t code = node.get_code();
  if (!class_known || class_known->first != code) {
    const std::unique_ptr<ORVEX::Binary_record> made = instanciate_record(code);
    class_known.emplace(code, made && (typeid(*made) == typeid(Binary_data_record_clad) ||
                                       typeid(*made) == typeid(Vector_data_record)));
  }
  if (!class_known->second) return false;
  ORVEX::Binary_file_fstream *file = node.positioned ? provide_binary_file() : nullptr;
  if (!file || !file->seek(node.position)) return true;
  Data_record_index_part part(node.get_code());
  part.read(*file, uses_big_body_sizes());
  if (!part.in_memory()) return true;  // damaged or truncated: not indexed
  const auto [first, last] = data_record_coverage(part);
  update_variable_index(part.get_code(), part.get_variable_code(), first, last, part.get_time_step(), &node);
  return true;
}

bool Database_file_indexed::initialize() {
  if (index_initialized) return true;
  initializing = true;
  const bool result = Database_file::initialize();
  std::optional<std::pair<std::uint16_t, bool>> class_known;
  for (auto &node : index) {
    if (node->get_code() & 0x40) continue;
    // Records on file are indexed from their headers, without loading their values.
    if (!node->in_memory() && index_from_header(*node, class_known)) continue;
    if (Binary_data_record_cowl *data = load_data_record(node.get())) {
      const auto [first, last] = data_record_coverage(*data);
      update_variable_index(data->get_code(), data->get_variable_code(), first, last, data->get_time_step(),
                            node.get());
      finish_node(*node);
    }
  }
  current_data_rec = nullptr;
  initializing = false;
  index_initialized = true;
  return result;
}

void Database_file_indexed::update_variable_index(std::uint16_t record_code, std::uint32_t variable_code,
                                                  double earliest, double latest, std::uint32_t time_step, Node *node) {
  const auto [entry, added] = indexes.try_emplace({record_code, variable_code},
                                                  Variable_index_item{record_code, variable_code, {}, nullptr, 0.0});
  if (added) found_item = nullptr;
  Variable_index_item &item = entry->second;
  item.Xlatest_index_node = node;
  // A record already indexed for this time and time step hides a later one.
  const bool present =
      std::any_of(item.first_candidate(earliest), item.records.upper_bound(earliest),
                  [&](const auto &held) { return held.second.time_step == time_step && held.second.covers(earliest); });
  if (present) return;
  item.records.emplace(earliest, Time_stamped_record_item{earliest, latest, time_step, node});
  item.widest_span = std::max(item.widest_span, latest - earliest);
}

ORVEX::Binary_record *Database_file_indexed::append_record(std::unique_ptr<ORVEX::Binary_record> record,
                                                           bool write_immediately) {
  ORVEX::Binary_record *appended = Database_file::append_record(std::move(record), write_immediately);
  if (initializing) return appended;
  if (auto *data = as_data_record(appended)) {
    // Indexed by the span it is made for, as it will be when reopened.
    const auto [first, last] = data_record_coverage(*data);
    update_variable_index(data->get_code(), data->get_variable_code(), first, last, data->get_time_step(),
                          index.back().get());
  }
  return appended;
}

bool Database_file_indexed::finish() {
  for (auto &[key, item] : indexes) item.Xlatest_index_node = nullptr;
  return Database_file::finish();
}

Variable_index_item *Database_file_indexed::find_item(std::uint16_t record_code, std::uint32_t variable_code) {
  if (record_code != 0 && variable_code != 0) {
    if (found_item && found_key.first == record_code && found_key.second == variable_code) return found_item;
    // The first match in order: the exact code sorts before code | 0x30.
    for (const std::uint16_t code : {record_code, static_cast<std::uint16_t>(record_code | 0x30)}) {
      const auto found = indexes.find({code, variable_code});
      if (found != indexes.end()) {
        found_key = {record_code, variable_code};
        found_item = &found->second;
        return found_item;
      }
    }
    if (variable_match == Variable_match::full_code) return nullptr;
  }
  for (auto &[key, item] : indexes)
    if (item.matches(record_code, variable_code, variable_match)) return &item;
  return nullptr;
}

Binary_data_record_cowl *Database_file_indexed::locate_data_record(std::uint16_t record_code,
                                                                   std::uint32_t variable_code,
                                                                   const Time_query &query) {
  Variable_index_item *item = find_item(record_code, variable_code);
  if (!item) return nullptr;
  const double target = query.get_datetime64();
  if (Binary_data_record_cowl *shortcut = load_data_record(item->Xlatest_index_node))
    if (shortcut->contains_time_step(item->variable_code, target)) return shortcut;
  for (auto at = item->first_candidate(target); at != item->records.end(); ++at) {
    auto &[earliest, entry] = *at;
    if (earliest > target) break;
    if (!entry.covers(target) || (query.time_step != 0 && entry.time_step != query.time_step)) continue;
    Binary_data_record_cowl *record = load_data_record(entry.index_node);
    if (record) item->Xlatest_index_node = entry.index_node;
    return record;
  }
  return nullptr;
}

Binary_data_record_cowl *Database_file_indexed::locate_or_create_data_record(const Time_query &query,
                                                                             const Data_record_creation_layout &layout,
                                                                             bool &record_created) {
  record_created = false;
  Binary_data_record_cowl *record = locate_data_record(layout.get_code(), layout.variable_code, query);
  if (!record) {
    const std::uint8_t kind = (layout.get_code() >> 4) & 7;
    double first = query.get_datetime64();
    // A set starts at the query's lower bound, when it has one.
    if ((kind == 2 || kind == 3) && query.low_date_time != 0) first = query.low_date_time;
    record =
        static_cast<Binary_data_record_cowl *>(append_record(make_data_record(layout, first, allow_float16), false));
    record_created = true;
  }
  current_data_rec = record;
  return record;
}

float Database_file_indexed::get_value(std::uint16_t record_code, std::uint32_t variable_code, const Time_query &query,
                                       std::uint32_t &units, ORVEX::Quality &quality) {
  quality.set_code(quality_missing);
  Binary_data_record_cowl *record = locate_data_record(record_code, variable_code, query);
  if (!record) return 0.0f;
  current_data_rec = record;
  return Database_file::get_value(variable_code, query, units, quality);
}

float Database_file_indexed::set_value(float value, const Time_query &query, std::uint32_t units,
                                       ORVEX::Quality &quality, const Data_record_creation_layout &layout,
                                       bool &record_created, bool override_safety) {
  Binary_data_record_cowl *record = locate_or_create_data_record(query, layout, record_created);
  float converted = 0;
  if (!convert_value(value, units, converted, record->get_units_code())) return 0.0f;
  return record->set_value(converted, quality, query.get_datetime64(), override_safety);
}

bool Database_file_indexed::set_vector(const std::vector<float> &values, double first_date_time, std::uint32_t units,
                                       ORVEX::Quality &quality, const Data_record_creation_layout &layout,
                                       bool &record_created) {
  const Time_query_single_date query(first_date_time, layout.time_step_units_code, Time_query::at);
  locate_or_create_data_record(query, layout, record_created);
  return Database_file::set_vector(values, first_date_time, units, quality, layout, record_created);
}

std::uint16_t Database_file_indexed::get_vector(std::vector<float> &values, std::uint16_t record_code,
                                                std::uint32_t variable_code, const Time_query &query,
                                                std::uint32_t &units, ORVEX::Quality &quality) {
  current_data_rec = locate_data_record(record_code, variable_code, query);
  if (!current_data_rec) return 0;
  return Database_file::get_vector(values, record_code, variable_code, query, units, quality);
}

bool Database_file_indexed::get_measure(VD::Parameter &measure, std::uint32_t variable_code, const Time_query &query,
                                        std::uint16_t record_code) {
  current_data_rec = locate_data_record(record_code, variable_code, query);
  if (!current_data_rec) return false;
  return Database_file::get_measure(measure, variable_code, query);
}

bool Database_file_indexed::set_measure(const VD::Parameter &measure, const Time_query &query,
                                        const Data_record_creation_layout &layout) {
  bool created = false;
  locate_or_create_data_record(query, layout, created);
  return Database_file::set_measure(measure, layout.variable_code, query);
}

double Database_file_indexed::extreme_date_time(std::uint16_t record_code, std::uint32_t variable_code, bool latest) {
  double result = latest ? no_latest_date_time : no_earliest_date_time;
  bool found = false;
  for (auto &[key, item] : indexes) {
    if (!item.matches(record_code, variable_code, variable_match)) continue;
    for (auto &[first, entry] : item.records) {
      const double candidate = latest ? entry.latest_date_time : entry.earliest_date_time;
      if (!found || (latest ? candidate > result : candidate < result)) result = candidate;
      found = true;
    }
  }
  return result;
}

double Database_file_indexed::get_earliest_date_time(std::uint16_t record_code, std::uint32_t variable_code) {
  return extreme_date_time(record_code, variable_code, false);
}

double Database_file_indexed::get_latest_date_time(std::uint16_t record_code, std::uint32_t variable_code) {
  return extreme_date_time(record_code, variable_code, true);
}

void Database_file_indexed::forget_index_node(Node *node) {
  Database_file::forget_index_node(node);
  // The variable index must not keep pointing at a node that leaves the index.
  for (auto &[key, item] : indexes) {
    if (item.Xlatest_index_node == node) item.Xlatest_index_node = nullptr;
    std::erase_if(item.records, [node](const auto &entry) { return entry.second.index_node == node; });
  }
}

}  // namespace ZEB
