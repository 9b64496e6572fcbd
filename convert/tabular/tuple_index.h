#pragma once
// The tuples of an export: one row per time stamp holding one value per
// export column, found through a tree of time levels (year, day, hour,
// minute, second) whose slots lead straight to a row without a search.
// Nodes are made on first use, so that a sparse minute or second index costs
// only what it holds. The rows keep their values by column, each column in
// one array, so that the values of a record go into their column and the
// lines are written from arrays, without an object per time stamp.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "orvex/units/units_codes.h"

namespace ZEB {

// Time-step codes of the index levels.
namespace time_step {
constexpr std::uint32_t none = 0;
constexpr std::uint32_t second = 0x1600;
constexpr std::uint32_t minute = ORVEX::units_code::minute;
constexpr std::uint32_t hour = 0x1800;
constexpr std::uint32_t day = ORVEX::units_code::day;
constexpr std::uint32_t year = ORVEX::units_code::year;
}  // namespace time_step

// The rows of an export: their time stamps (YYYYDDD with the day fraction)
// and, by export column (0-based), their values. A value that was never
// stored is absent (not 0). Rows are numbered from 0 in the order they were
// made; the index's rows, once moved out, are in time order.
class Export_tuples {
public:
  // The number of no row.
  static constexpr std::uint32_t no_row = 0xFFFFFFFFu;

  std::size_t size() const { return stamps.size(); }
  bool empty() const { return stamps.empty(); }
  double time_stamp(std::size_t row) const { return stamps[row]; }
  // The time stamps, by row.
  const std::vector<double> &time_stamps() const { return stamps; }
  std::optional<float> get_value(std::size_t row, std::size_t column) const {
    if (column >= columns.size()) return std::nullopt;
    const Column &values = columns[column];
    return row < values.present.size() && values.present[row] ? std::optional<float>(values.values[row]) : std::nullopt;
  }
  // One column's values and whether each was stored, by row; both may be
  // shorter than the rows (the rows beyond hold no value of the column).
  struct Column {
    std::vector<float> values;
    std::vector<std::uint8_t> present;  // 1: the row holds the value
  };
  // The column, or none when no value was ever stored in it.
  const Column *column(std::size_t k) const { return k < columns.size() ? &columns[k] : nullptr; }

  // A new row with its time stamp, without values; its number.
  std::uint32_t make(double time_stamp) {
    stamps.push_back(time_stamp);
    return static_cast<std::uint32_t>(stamps.size() - 1);
  }
  // Stores (or replaces) the column's value of a row that was made.
  void set_value(std::uint32_t row, std::size_t column, float value) {
    if (column >= columns.size() || row >= columns[column].values.size()) make_room(row, column);
    Column &values = columns[column];
    values.values[row] = value;
    values.present[row] = 1;
  }
  // The column with room for that many rows, to store a run of values into
  // (a value stored that way is marked present).
  Column &column_with_room(std::size_t column, std::size_t rows) {
    if (rows > 0 && (column >= columns.size() || rows > columns[column].values.size()))
      make_room(static_cast<std::uint32_t>(rows - 1), column);
    return columns[column];
  }
  // Room for that many rows, so that neither the time stamps nor a column
  // grows while they are made.
  void reserve(std::size_t rows) { stamps.reserve(rows); }
  void clear() {
    stamps.clear();
    columns.clear();
  }
  // Appends the other's rows in the order given (each a row of the other),
  // which then holds none.
  void take(Export_tuples &other, const std::vector<std::uint32_t> &order);

private:
  std::vector<double> stamps;
  std::vector<Column> columns;  // made on first use
  void make_room(std::uint32_t row, std::size_t column);
};

class Tuple_index {
public:
  static constexpr std::uint32_t no_row = Export_tuples::no_row;

  Tuple_index();
  ~Tuple_index();
  Tuple_index(const Tuple_index &) = delete;
  Tuple_index &operator=(const Tuple_index &) = delete;

  // Once only: the node's level and, on the year level, the first year and
  // the number of years (its slots). The target is the time step of the
  // tuples; one the index has no level for (week, month ...) is kept at the
  // day level (its time stamps are days).
  void setup(std::uint32_t target, std::uint32_t level, std::int16_t first_year, std::uint16_t years);
  // The row of the time stamp, made when absent; no_row for a time stamp
  // outside the index (a year outside its years) or on a level without
  // slots. It keeps its number until the rows are moved out.
  std::uint32_t find_tuple(double date_time);
  // Stores (or replaces) the column's value of a row the index made.
  void set_value(std::uint32_t row, std::size_t column, float value) { rows->set_value(row, column, value); }
  // The rows made so far, in the order they were made.
  const Export_tuples &made_rows() const { return *rows; }
  Export_tuples &made_rows() { return *rows; }

  // The days of one year from a whole date on, in an index of years whose
  // tuples are days: day k (from 0) is the date plus k. Each day's row is
  // the one find_tuple gives, found without a search.
  class Days {
  public:
    // The row of day k with its time stamp (the date plus k), made when
    // absent; no_row beyond the year or outside the index.
    std::uint32_t tuple(std::int32_t k, double time_stamp) {
      const std::int32_t slot = first_slot + k;
      return leaf && k >= 0 && slot >= 0 && slot < leaf->slot_count
                 ? leaf->tuple_at(static_cast<std::size_t>(slot), time_stamp)
                 : no_row;
    }
    // The first row of the days k0 to k1 - 1 when their rows follow one
    // another, made so (with their time stamps, the first's plus k - k0)
    // when none of them has one yet; no_row when some days have rows and
    // others not, or the rows are not in order, or beyond the year.
    std::uint32_t consecutive_rows(std::int32_t k0, std::int32_t k1, double first_stamp);

  private:
    friend class Tuple_index;
    Tuple_index *leaf = nullptr;  // not owned; none: no day has a row
    std::int32_t first_slot = 0;
  };
  // The days from the whole date on; without rows for another index or a
  // date outside its years.
  Days days_from(double date);

  // Appends every row in time order (the index keeps none); answers the
  // top level's slot count before it was cleared.
  std::uint32_t move_tuples_to(Export_tuples &list);

  std::uint32_t get_level() const { return level; }
  bool is_leaf() const { return leaf; }
  std::uint16_t get_slot_count() const { return slot_count; }
  bool is_set_up() const { return set_up; }
  // The slot of a time stamp on a level; -1 for a level without slots.
  static std::int32_t slot_of(std::uint32_t level, double date_time, std::int16_t first_year);

private:
  // A node below the top, making its rows in the top's rows.
  explicit Tuple_index(Export_tuples &rows);

  std::uint32_t level = time_step::none;
  std::uint32_t target = time_step::none;
  bool leaf = false;
  bool set_up = false;
  std::uint16_t slot_count = 0;
  std::int16_t first_year = 0;
  std::unique_ptr<Export_tuples> own_rows;             // of the top node
  Export_tuples *rows;                                 // the top's; never null
  std::vector<std::unique_ptr<Tuple_index>> children;  // made on first use
  std::vector<std::uint32_t> slot_rows;                // of a leaf, by slot; no_row: none yet
  // The leaf a year index found last and the key of its time stamps
  // (leaf_key), so that the values of a record, which share a leaf, go
  // straight to it. Not owned; none once the rows were moved out.
  Tuple_index *last_leaf = nullptr;
  std::int64_t last_leaf_key = 0;
  // What identifies the leaf of a time stamp below a year index (the slots
  // of the levels above the leaf, not negative); no_leaf_key for a time
  // stamp outside the index. A plain number, as it is asked for every value.
  static constexpr std::int64_t no_leaf_key = -1;
  std::int64_t leaf_key(double date_time) const;
  // The row of the time stamp in a leaf, made when absent; no_row outside its slots.
  std::uint32_t tuple_in_leaf(double date_time);
  // The row of a leaf's slot (within its slots), made with the time stamp when absent.
  std::uint32_t tuple_at(std::size_t slot, double date_time) {
    std::uint32_t &row = slot_rows[slot];
    if (row == no_row) row = rows->make(date_time);
    return row;
  }
  // The child node in a slot (within the slots), made when absent.
  Tuple_index &child_at(std::size_t slot);
};

}  // namespace ZEB
