/*
 * Finds the export row of a time stamp by walking a tree of year, day, hour, minute and second
 * nodes down to the target time step, where a leaf's slot holds the row number. Time stamps and
 * values lie outside the tree, in one Export_tuples that the top node owns and the nodes below it
 * write into. setup comes first, since a node has no slots before it; find_tuple and days_from
 * then make rows as they are asked for. At the end move_tuples_to reads the slots in order, which
 * puts the rows into time order, and empties the tree.
 */
#include "convert/tabular/tuple_index.h"

#include <algorithm>
#include <cmath>

namespace ZEB {

namespace {

std::uint32_t child_level_of(std::uint32_t level) {
  switch (level) {
    case time_step::year:
      return time_step::day;
    case time_step::day:
      return time_step::hour;
    case time_step::hour:
      return time_step::minute;
    case time_step::minute:
      return time_step::second;
    default:
      return time_step::none;
  }
}

bool is_index_level(std::uint32_t code) {
  return code == time_step::year || code == time_step::day || code == time_step::hour || code == time_step::minute ||
         code == time_step::second;
}

// The date part (YYYYDDD) of a time stamp that is not negative.
std::int64_t date_of(double date_time) { return static_cast<std::int64_t>(date_time); }

// Seconds after midnight of a time stamp's day fraction (not negative).
std::int32_t second_of_day(double date_time) {
  // The fraction of a double is seldom exact, so it is rounded, not cut: 13/24 of a day may come
  // out just below 46800 seconds and would then fall into hour 12.
  const double fraction = date_time - static_cast<double>(date_of(date_time));
  const auto seconds = static_cast<std::int32_t>(std::llround(fraction * 86400.0));
  // In the last half second of a day the rounding reaches 86400, which would be hour 24; 86399
  // keeps the time stamp in the day's last slot.
  return seconds >= 86400 ? 86399 : seconds;
}

}  // namespace

void Export_tuples::make_room(std::uint32_t row, std::size_t column) {
  if (column >= columns.size()) columns.resize(column + 1);
  // A column takes room for every row reserved or made at once.
  Column &values = columns[column];
  const std::size_t rows = std::max<std::size_t>(std::size_t{row} + 1, stamps.capacity());
  values.values.resize(rows);
  values.present.resize(rows);
}

void Export_tuples::take(Export_tuples &other, const std::vector<std::uint32_t> &order) {
  // Swapping whole arrays is right only when this list has no rows and the order names every row
  // of the other as 0, 1, 2 and so on.
  bool in_place = empty() && order.size() == other.size();
  for (std::size_t k = 0; in_place && k < order.size(); ++k) in_place = order[k] == k;
  if (in_place) {
    // The rows were made in time order: they are taken as they are.
    stamps.swap(other.stamps);
    columns.swap(other.columns);
    other.clear();
    return;
  }
  // New rows go behind those already here: with 5 rows present and the order 2, 0, 1, the other's
  // row 2 becomes row 5, its row 0 row 6 and its row 1 row 7.
  const std::size_t first = stamps.size();
  stamps.reserve(first + order.size());
  for (const std::uint32_t row : order) stamps.push_back(other.stamps[row]);
  if (columns.size() < other.columns.size()) columns.resize(other.columns.size());
  for (std::size_t k = 0; k < other.columns.size(); ++k) {
    const Column &from = other.columns[k];
    Column &to = columns[k];
    to.values.resize(stamps.size());
    to.present.resize(stamps.size());
    for (std::size_t at = 0; at < order.size(); ++at) {
      const std::uint32_t row = order[at];
      // A column may be shorter than the rows, so its length is tested before the flag. A value
      // skipped here stays absent, as resize fills present with 0.
      if (row >= from.present.size() || !from.present[row]) continue;
      to.values[first + at] = from.values[row];
      to.present[first + at] = 1;
    }
  }
  other.clear();
}

// rows is initialised from own_rows and so relies on own_rows being declared before it in the
// class.
Tuple_index::Tuple_index() : own_rows(std::make_unique<Export_tuples>()), rows(own_rows.get()) {}

Tuple_index::Tuple_index(Export_tuples &rows_) : rows(&rows_) {}

Tuple_index::~Tuple_index() = default;

void Tuple_index::setup(std::uint32_t target_, std::uint32_t level_, std::int16_t first_year_, std::uint16_t years) {
  // set_up stays true after the rows are moved out, so an emptied index cannot be set up again.
  if (set_up) return;
  set_up = true;
  target = is_index_level(target_) ? target_ : time_step::day;
  level = level_;
  leaf = target == level && target != time_step::none;
  switch (level) {
    case time_step::year:
      slot_count = years;
      first_year = first_year_;
      break;
    case time_step::day:
      slot_count = 366;
      break;
    case time_step::hour:
      slot_count = 24;
      break;
    case time_step::minute:
    case time_step::second:
      slot_count = 60;
      break;
    default:
      slot_count = 0;
      break;
  }
  if (leaf)
    slot_rows.assign(slot_count, no_row);
  else
    children.resize(slot_count);
  // The rows of a year index's period, reserved at once (up to a bound, so
  // that a long sparse period does not take room it never uses).
  if (level == time_step::year && own_rows) {
    // 100 years of days reserve 36600 rows; 100 years of hours would be 878400 and are cut to the
    // bound of 262144.
    std::size_t per_year = 366;
    if (target == time_step::hour) per_year *= 24;
    if (target == time_step::minute) per_year *= 1440;
    if (target == time_step::second) per_year *= 86400;
    rows->reserve(std::min<std::size_t>(per_year * years, std::size_t{1} << 18));
  }
}

// The result is not checked against a node's slot count. With first year 2000, 2004060.5 gives
// year slot 4, day slot 59 and hour slot 12; day 0 or a year before the first gives a negative
// slot, so callers test both ends.
std::int32_t Tuple_index::slot_of(std::uint32_t level, double date_time, std::int16_t first_year) {
  // The negated test also turns away NaN, and below 100000000 the date fits the 32-bit integer it
  // is cast to.
  if (!(date_time >= 0 && date_time < 100000000.0)) return -1;  // no date-time of the index's years
  const auto date = static_cast<std::int32_t>(date_of(date_time));
  switch (level) {
    case time_step::year:
      return date / 1000 - first_year;
    case time_step::day:
      return date % 1000 - 1;
    case time_step::hour:
      return second_of_day(date_time) / 3600;
    case time_step::minute:
      return second_of_day(date_time) / 60 % 60;
    case time_step::second:
      return second_of_day(date_time) % 60;
    default:
      return -1;
  }
}

// Two time stamps have the same key exactly when they share a leaf. For minutes, 2004060.5 gives
// 2004060 * 24 + 12 = 48097452, one number per hour. The keys for seconds outgrow 32 bits, hence
// the 64-bit type.
std::int64_t Tuple_index::leaf_key(double date_time) const {
  if (level != time_step::year || leaf) return no_leaf_key;
  if (!(date_time >= 0 && date_time < 100000000.0)) return no_leaf_key;  // as slot_of
  const std::int64_t date = date_of(date_time);
  switch (target) {
    case time_step::day:
      return date / 1000;  // the year
    case time_step::hour:
      return date;  // the year and its day
    case time_step::minute:
      return date * 24 + second_of_day(date_time) / 3600;
    case time_step::second:
      return date * 1440 + second_of_day(date_time) / 60;
    default:
      return no_leaf_key;
  }
}

// Time stamps in the same slot share one row, which keeps the first one's stamp: on an hour leaf
// 2004060.5 and 2004060.51 both lead to slot 12.
std::uint32_t Tuple_index::tuple_in_leaf(double date_time) {
  const std::int32_t slot = slot_of(level, date_time, first_year);
  if (slot < 0 || slot >= slot_count) return no_row;
  return tuple_at(static_cast<std::size_t>(slot), date_time);
}

Tuple_index &Tuple_index::child_at(std::size_t slot) {
  std::unique_ptr<Tuple_index> &child = children[slot];
  if (!child) {
    // make_unique cannot reach the private constructor, so new is called here. The first year and
    // year count passed next are 0 because only the year level reads them.
    child.reset(new Tuple_index(*rows));
    child->setup(target, child_level_of(level), 0, 0);
  }
  return *child;
}

std::uint32_t Tuple_index::find_tuple(double date_time) {
  const std::int64_t key = leaf_key(date_time);
  if (key != no_leaf_key && last_leaf && key == last_leaf_key) return last_leaf->tuple_in_leaf(date_time);
  Tuple_index *node = this;
  while (node) {
    if (node->leaf) {
      const std::uint32_t row = node->tuple_in_leaf(date_time);
      // Only a leaf that gave a row is remembered, so a failed lookup leaves the previous shortcut
      // in force.
      if (row != no_row && key != no_leaf_key) {
        last_leaf = node;
        last_leaf_key = key;
      }
      return row;
    }
    const std::int32_t slot = slot_of(node->level, date_time, node->first_year);
    if (slot < 0 || slot >= node->slot_count) return no_row;
    node = &node->child_at(static_cast<std::size_t>(slot));
  }
  return no_row;
}

// The year's node is made here even if no day gets a row. The result points into the tree and must
// not be used after move_tuples_to, which destroys that node.
Tuple_index::Days Tuple_index::days_from(double date) {
  Days days;
  if (level != time_step::year || target != time_step::day || leaf) return days;
  const std::int32_t year_slot = slot_of(level, date, first_year);
  if (year_slot < 0 || year_slot >= slot_count) return days;
  Tuple_index &year = child_at(static_cast<std::size_t>(year_slot));
  days.leaf = &year;
  days.first_slot = slot_of(year.level, date, 0);
  return days;
}

std::uint32_t Tuple_index::Days::consecutive_rows(std::int32_t k0, std::int32_t k1, double first_stamp) {
  if (!leaf || k0 < 0 || k1 <= k0) return no_row;
  const std::int32_t from = first_slot + k0, to = first_slot + k1;
  if (from < 0 || to > leaf->slot_count) return no_row;
  std::uint32_t *const slots = leaf->slot_rows.data();
  const std::uint32_t first = slots[from];
  if (first == no_row) {
    // All slots are tested before the first row is made, so a partly filled run is left unchanged.
    // The rows made next are numbered without a gap, as nothing else makes rows in between.
    for (std::int32_t slot = from; slot < to; ++slot)
      if (slots[slot] != no_row) return no_row;
    for (std::int32_t slot = from; slot < to; ++slot) slots[slot] = leaf->rows->make(first_stamp + (slot - from));
    return slots[from];
  }
  for (std::int32_t slot = from; slot < to; ++slot)
    if (slots[slot] != first + static_cast<std::uint32_t>(slot - from)) return no_row;
  return first;
}

std::uint32_t Tuple_index::move_tuples_to(Export_tuples &list) {
  const std::uint32_t top_slots = slot_count;
  // The top's count is already saved above, because the walk sets it to 0 along with the others.
  last_leaf = nullptr;  // the nodes go
  std::vector<std::uint32_t> order;
  order.reserve(rows->size());
  // Depth first in slot order, without recursion (an explicit stack of nodes
  // and their next slot).
  std::vector<std::pair<Tuple_index *, std::size_t>> stack{{this, 0}};
  while (!stack.empty()) {
    auto &[node, next] = stack.back();
    if (node->leaf) {
      for (const std::uint32_t row : node->slot_rows)
        if (row != no_row) order.push_back(row);
      node->slot_rows.clear();
      node->slot_count = 0;
      stack.pop_back();
      continue;
    }
    if (next >= node->children.size()) {
      node->children.clear();
      node->slot_count = 0;
      stack.pop_back();
      continue;
    }
    // The slot is advanced before the push: emplace_back may move the stack's storage, after which
    // node and next no longer refer to anything valid.
    Tuple_index *child = node->children[next++].get();
    if (child) stack.emplace_back(child, 0);
  }
  list.take(*rows, order);
  return top_slots;
}

}  // namespace ZEB
