#pragma once
// The tuples of an export: one tuple per time stamp holding one value per
// export column, found through a tree of time levels (year, day, hour,
// minute, second) whose slots lead straight to a tuple without a search.
// Nodes are made on first use, so that a sparse minute or second index costs
// only what it holds.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "orvex/container/item.h"

namespace ZEB {

// Time-step codes of the index levels.
namespace time_step {
constexpr std::uint32_t none = 0;
constexpr std::uint32_t second = 0x1600;
constexpr std::uint32_t minute = 0x1700;
constexpr std::uint32_t hour = 0x1800;
constexpr std::uint32_t day = 0x1900;
constexpr std::uint32_t year = 0x1A00;
}  // namespace time_step

class Searchable_tuple : public ORVEX::Item {
public:
  explicit Searchable_tuple(double time_stamp_) : time_stamp(time_stamp_) {}
  ~Searchable_tuple() override = default;
  // Orders by time stamp.
  std::int32_t compare(const ORVEX::Item &other) const override;
  double time_stamp;  // YYYYDDD with the day fraction
};

// The values of one time stamp, by export column (0-based). A value that
// was never stored is absent (not 0). The first columns are held in the
// tuple itself, so that a tuple of a usual export needs no allocation.
class Export_tuple : public Searchable_tuple {
public:
  using Searchable_tuple::Searchable_tuple;
  Export_tuple(Export_tuple &&) noexcept = default;
  Export_tuple &operator=(Export_tuple &&) noexcept = default;
  void set_value(std::size_t column, float value) {
    if (column >= held_columns) return set_further_value(column - held_columns, value);
    held[column] = value;
    held_present = static_cast<std::uint16_t>(held_present | (1u << column));
  }
  std::optional<float> get_value(std::size_t column) const {
    if (column < held_columns) return (held_present >> column) & 1u ? std::optional<float>(held[column]) : std::nullopt;
    const std::size_t at = column - held_columns;
    return further && at < further->size() ? (*further)[at] : std::nullopt;
  }

private:
  static constexpr std::size_t held_columns = 16;
  std::array<float, held_columns> held{};
  std::uint16_t held_present = 0;  // bit k: column k holds a value
  // The columns from held_columns on; none while they hold no value.
  std::unique_ptr<std::vector<std::optional<float>>> further;
  void set_further_value(std::size_t at, float value);
};

// Tuples in blocks that never move, so that what points at them stays valid
// and a tuple costs no allocation of its own.
class Tuple_blocks {
public:
  Export_tuple &make(double time_stamp);
  // Takes every block of the other (which then holds none).
  void take(Tuple_blocks &other);
  void clear() {
    blocks.clear();
    made = 0;
  }
  std::size_t count() const { return made; }

private:
  std::vector<std::vector<Export_tuple>> blocks;  // each filled up to its capacity, but the last
  std::size_t made = 0;
};

// The tuples of an export in time order, kept where the index made them.
class Export_tuples {
public:
  const std::vector<const Export_tuple *> &in_order() const { return order; }
  void clear() {
    order.clear();
    blocks.clear();
  }

private:
  friend class Tuple_index;
  std::vector<const Export_tuple *> order;
  Tuple_blocks blocks;
};

class Tuple_index {
public:
  Tuple_index();
  ~Tuple_index();
  Tuple_index(const Tuple_index &) = delete;
  Tuple_index &operator=(const Tuple_index &) = delete;

  // Once only: the node's level and, on the year level, the first year and
  // the number of years (its slots). The target is the time step of the
  // tuples; one the index has no level for (week, month ...) is kept at the
  // day level (its time stamps are days).
  void setup(std::uint32_t target, std::uint32_t level, std::int16_t first_year, std::uint16_t years);
  // The tuple of the time stamp, made when absent; none for a time stamp
  // outside the index (a year outside its years) or on a level without
  // slots. It keeps its place until the tuples are moved out.
  Export_tuple *find_tuple(double date_time);

  // The days of one year from a whole date on, in an index of years whose
  // tuples are days: day k (from 0) is the date plus k. Each day's tuple is
  // the one find_tuple gives, found without a search.
  class Days {
  public:
    // The tuple of day k with its time stamp (the date plus k), made when
    // absent; none beyond the year or outside the index.
    Export_tuple *tuple(std::int32_t k, double time_stamp) {
      const std::int32_t slot = first_slot + k;
      return leaf && k >= 0 && slot >= 0 && slot < leaf->slot_count
                 ? leaf->tuple_at(static_cast<std::size_t>(slot), time_stamp)
                 : nullptr;
    }

  private:
    friend class Tuple_index;
    Tuple_index *leaf = nullptr;  // not owned; none: no day has a tuple
    std::int32_t first_slot = 0;
  };
  // The days from the whole date on; without tuples for another index or a
  // date outside its years.
  Days days_from(double date);

  // Appends every tuple in time order (the index keeps none); answers the
  // top level's slot count before it was cleared.
  std::uint32_t move_tuples_to(Export_tuples &list);

  std::uint32_t get_level() const { return level; }
  bool is_leaf() const { return leaf; }
  std::uint16_t get_slot_count() const { return slot_count; }
  bool is_set_up() const { return set_up; }
  // The slot of a time stamp on a level; -1 for a level without slots.
  static std::int32_t slot_of(std::uint32_t level, double date_time, std::int16_t first_year);

private:
  // A node below the top, making its tuples in the top's blocks.
  explicit Tuple_index(Tuple_blocks &blocks);

  std::uint32_t level = time_step::none;
  std::uint32_t target = time_step::none;
  bool leaf = false;
  bool set_up = false;
  std::uint16_t slot_count = 0;
  std::int16_t first_year = 0;
  std::unique_ptr<Tuple_blocks> own_blocks;            // of the top node
  Tuple_blocks *blocks;                                // the top's; never null
  std::vector<std::unique_ptr<Tuple_index>> children;  // made on first use
  std::vector<Export_tuple *> tuples;                  // of a leaf, by slot; in the blocks
  // The leaf a year index found last and the key of its time stamps
  // (leaf_key), so that the values of a record, which share a leaf, go
  // straight to it. Not owned; none once the tuples were moved out.
  Tuple_index *last_leaf = nullptr;
  std::int64_t last_leaf_key = 0;
  // What identifies the leaf of a time stamp below a year index (the slots
  // of the levels above the leaf, not negative); no_leaf_key for a time
  // stamp outside the index. A plain number, as it is asked for every value.
  static constexpr std::int64_t no_leaf_key = -1;
  std::int64_t leaf_key(double date_time) const;
  // The tuple of the time stamp in a leaf, made when absent; none outside its slots.
  Export_tuple *tuple_in_leaf(double date_time);
  // The tuple of a leaf's slot (within its slots), made with the time stamp when absent.
  Export_tuple *tuple_at(std::size_t slot, double date_time) {
    Export_tuple *&tuple = tuples[slot];
    if (!tuple) tuple = &blocks->make(date_time);
    return tuple;
  }
  // The child node in a slot (within the slots), made when absent.
  Tuple_index &child_at(std::size_t slot);
};

}  // namespace ZEB
