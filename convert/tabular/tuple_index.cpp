#include "convert/tabular/tuple_index.h"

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
  const double fraction = date_time - static_cast<double>(date_of(date_time));
  const auto seconds = static_cast<std::int32_t>(std::llround(fraction * 86400.0));
  return seconds >= 86400 ? 86399 : seconds;
}

}  // namespace

std::int32_t Searchable_tuple::compare(const ORVEX::Item &other) const {
  const auto *tuple = dynamic_cast<const Searchable_tuple *>(&other);
  if (!tuple) return 0;
  return time_stamp < tuple->time_stamp ? -1 : (time_stamp > tuple->time_stamp ? 1 : 0);
}

void Export_tuple::set_further_value(std::size_t at, float value) {
  // Grows by 20 columns at a time.
  if (at >= further.size()) further.resize((at / 20 + 1) * 20);
  further[at] = value;
}

void Tuple_index::setup(std::uint32_t target_, std::uint32_t level_, std::int16_t first_year_, std::uint16_t years) {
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
    tuples.resize(slot_count);
  else
    children.resize(slot_count);
}

std::int32_t Tuple_index::slot_of(std::uint32_t level, double date_time, std::int16_t first_year) {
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

Export_tuple *Tuple_index::tuple_in_leaf(double date_time) {
  const std::int32_t slot = slot_of(level, date_time, first_year);
  if (slot < 0 || slot >= slot_count) return nullptr;
  std::unique_ptr<Export_tuple> &tuple = tuples[static_cast<std::size_t>(slot)];
  if (!tuple) tuple = std::make_unique<Export_tuple>(date_time);
  return tuple.get();
}

Export_tuple *Tuple_index::find_tuple(double date_time) {
  const std::int64_t key = leaf_key(date_time);
  if (key != no_leaf_key && last_leaf && key == last_leaf_key) return last_leaf->tuple_in_leaf(date_time);
  Tuple_index *node = this;
  while (node) {
    if (node->leaf) {
      Export_tuple *tuple = node->tuple_in_leaf(date_time);
      if (tuple && key != no_leaf_key) {
        last_leaf = node;
        last_leaf_key = key;
      }
      return tuple;
    }
    const std::int32_t slot = slot_of(node->level, date_time, node->first_year);
    if (slot < 0 || slot >= node->slot_count) return nullptr;
    const auto at = static_cast<std::size_t>(slot);
    if (!node->children[at]) {
      node->children[at] = std::make_unique<Tuple_index>();
      node->children[at]->setup(node->target, child_level_of(node->level), 0, 0);
    }
    node = node->children[at].get();
  }
  return nullptr;
}

std::uint32_t Tuple_index::move_tuples_to(std::vector<std::unique_ptr<Export_tuple>> &list) {
  const std::uint32_t top_slots = slot_count;
  last_leaf = nullptr;  // the nodes go
  // Depth first in slot order, without recursion (an explicit stack of nodes
  // and their next slot).
  std::vector<std::pair<Tuple_index *, std::size_t>> stack{{this, 0}};
  while (!stack.empty()) {
    auto &[node, next] = stack.back();
    if (node->leaf) {
      for (auto &tuple : node->tuples)
        if (tuple) list.push_back(std::move(tuple));
      node->tuples.clear();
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
    Tuple_index *child = node->children[next++].get();
    if (child) stack.emplace_back(child, 0);
  }
  return top_slots;
}

}  // namespace ZEB
