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
  if (!further) further = std::make_unique<std::vector<std::optional<float>>>();
  if (at >= further->size()) further->resize((at / 20 + 1) * 20);
  (*further)[at] = value;
}

Export_tuple &Tuple_blocks::make(double time_stamp) {
  if (blocks.empty() || blocks.back().size() == blocks.back().capacity()) {
    // From 64 tuples, doubling up to 4096: a small export stays small.
    blocks.emplace_back().reserve(std::size_t{64} << std::min<std::size_t>(blocks.size(), 6));
  }
  ++made;
  return blocks.back().emplace_back(time_stamp);
}

void Tuple_blocks::take(Tuple_blocks &other) {
  for (std::vector<Export_tuple> &block : other.blocks) blocks.push_back(std::move(block));
  made += other.made;
  other.clear();
}

Tuple_index::Tuple_index() : own_blocks(std::make_unique<Tuple_blocks>()), blocks(own_blocks.get()) {}

Tuple_index::Tuple_index(Tuple_blocks &blocks_) : blocks(&blocks_) {}

Tuple_index::~Tuple_index() = default;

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
  return tuple_at(static_cast<std::size_t>(slot), date_time);
}

Tuple_index &Tuple_index::child_at(std::size_t slot) {
  std::unique_ptr<Tuple_index> &child = children[slot];
  if (!child) {
    child.reset(new Tuple_index(*blocks));
    child->setup(target, child_level_of(level), 0, 0);
  }
  return *child;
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
    node = &node->child_at(static_cast<std::size_t>(slot));
  }
  return nullptr;
}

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

std::uint32_t Tuple_index::move_tuples_to(Export_tuples &list) {
  const std::uint32_t top_slots = slot_count;
  last_leaf = nullptr;  // the nodes go
  list.order.reserve(list.order.size() + blocks->count());
  // Depth first in slot order, without recursion (an explicit stack of nodes
  // and their next slot).
  std::vector<std::pair<Tuple_index *, std::size_t>> stack{{this, 0}};
  while (!stack.empty()) {
    auto &[node, next] = stack.back();
    if (node->leaf) {
      for (const Export_tuple *tuple : node->tuples)
        if (tuple) list.order.push_back(tuple);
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
  list.blocks.take(*blocks);
  return top_slots;
}

}  // namespace ZEB
