#pragma once
// Growable array of numbers: grows when an element beyond its end is
// written, reads a default value for every element never written, records
// whether it is sorted, and offers element-wise arithmetic and sums.

#include <algorithm>
#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace ORVEX {

// Inclusive range of element indices.
struct Index_range {
  uint32_t first = 0;
  uint32_t last = 0;
};

namespace dynamic_array_detail {

// Sum and difference in the element's width; integers wrap around.
template <typename T>
T add(T a, T b) {
  if constexpr (std::is_integral_v<T>) {
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(static_cast<U>(a) + static_cast<U>(b)));
  } else {
    return static_cast<T>(a + b);
  }
}

template <typename T>
T subtract(T a, T b) {
  if constexpr (std::is_integral_v<T>) {
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(static_cast<U>(a) - static_cast<U>(b)));
  } else {
    return static_cast<T>(a - b);
  }
}

// A 64-bit float result stored in an element. Integer elements take the low
// bits of the value truncated toward zero to 64 bits; a value that has no
// 64-bit integer (NaN, out of range) gives the integer 0x8000000000000000,
// as the processor's truncating conversion does.
template <typename T>
T from_float64(double value) {
  if constexpr (std::is_integral_v<T>) {
    constexpr double limit = 9223372036854775808.0;  // 2^63
    uint64_t bits = uint64_t{1} << 63;
    if (value > -limit && value < limit) bits = static_cast<uint64_t>(static_cast<int64_t>(value));
    return static_cast<T>(static_cast<std::make_unsigned_t<T>>(bits));
  } else {
    return static_cast<T>(value);
  }
}

}  // namespace dynamic_array_detail

template <typename T>
class Dynamic_array {
public:
  // Order codes.
  static constexpr int32_t unordered = 0;
  static constexpr int32_t ascending = 1;
  static constexpr int32_t descending = 2;

  // With a non-zero initial count, that many elements are in use, each equal
  // to the default value.
  explicit Dynamic_array(uint32_t initial_count = 0, int32_t resize_overage = 10, T default_value = T{})
      : allocated(initial_count),
        resize_overage(resize_overage),
        empty(initial_count == 0),
        last_index(initial_count == 0 ? 0 : int64_t{initial_count} - 1),
        data(std::max<uint32_t>(1, initial_count), default_value),
        default_value(default_value) {}

  virtual ~Dynamic_array() = default;
  Dynamic_array(const Dynamic_array &) = default;
  Dynamic_array &operator=(const Dynamic_array &) = default;

  uint32_t get_count() const { return empty ? 0 : static_cast<uint32_t>(last_index + 1); }
  uint32_t get_last_index() const { return static_cast<uint32_t>(last_index); }
  bool is_empty() const { return empty; }
  int32_t get_order() const { return order; }
  bool is_modified() const { return modified; }

  // The element at index, or the default value beyond the store or beyond
  // the last element in use. With allow_resize the array first grows to
  // cover the index.
  T get(uint32_t index, bool allow_resize = false) {
    if (allow_resize) if_necessary_resize_for(index);
    return read(index);
  }
  T get(uint32_t index) const { return read(index); }

  // Reference to the element; the array grows to cover the index.
  T &get_ref(uint32_t index) {
    if_necessary_resize_for(index);
    return data[index];
  }

  bool if_necessary_resize_for(uint32_t index) {
    if (index >= allocated || empty) resize_to(uint64_t{index} + 1);
    last_index = std::max<int64_t>(last_index, index);
    return modified;
  }

  void resize(uint32_t count) { resize_to(count); }

  // Sum of the first min(n, get_count()) elements, in extended precision.
  double sum(uint32_t n) const {
    long double total = 0;
    const uint32_t end = std::min(n, get_count());
    for (uint32_t i = 0; i < end; ++i) total += static_cast<long double>(data[i]);
    return static_cast<double>(total);
  }
  double sum() const { return sum(get_count()); }

  // Smallest / greatest of elements 0 to last (at most the last in use).
  // An empty array answers the type's greatest value for min and its
  // smallest positive normal value (0 for unsigned types) for max.
  T min(uint32_t last) const {
    if (empty || last_index < 0) return std::numeric_limits<T>::max();
    return extreme(last, [](T a, T b) { return b < a; });
  }
  T max(uint32_t last) const {
    if (empty || last_index < 0) return std::numeric_limits<T>::min();
    return extreme(last, [](T a, T b) { return b > a; });
  }

  // Appends the source's elements in range (all its elements in use when
  // none); returns the new count.
  uint32_t append_array(const Dynamic_array &source, std::optional<Index_range> range = std::nullopt) {
    uint64_t first = 0;
    uint64_t last = 0;
    if (range) {
      first = range->first;
      last = range->last;
    } else if (source.get_count() > 0) {
      last = source.get_count() - 1;
    } else {
      return get_count();
    }
    for (uint64_t i = first; i <= last; ++i) append(source.get(static_cast<uint32_t>(i)));
    return get_count();
  }

  // As copy; used by the database record classes to copy value arrays.
  uint32_t copy_from(const Dynamic_array &source, uint32_t count) { return copy_elements(source, count); }

  // New store of max(1, count) elements: the elements held keep their value,
  // the others start at the default value. A count that does not reach the
  // last element in use truncates the array. The caller sets `allocated`.
  virtual T *reallocate_array(uint32_t count) { return reallocate_store(count); }

  // Empties the array; the next growth starts every element again at the
  // default value.
  virtual bool clear() {
    last_index = 0;
    empty = true;
    allocated = 0;
    return true;
  }

  // Records the order code without reordering.
  virtual int32_t set_order(int32_t new_order) {
    order = new_order;
    return order;
  }

  // Exchanges element i with element count - 1 - i for every i < count / 2
  // (count 0: the number of elements in use).
  virtual void reverse(uint32_t count) {
    if (empty) return;
    if (count == 0) count = get_count();
    for (uint32_t i = 0; i < count / 2; ++i) {
      const uint32_t j = count - 1 - i;
      const T a = read(i);
      const T b = read(j);
      set(i, b);
      set(j, a);
    }
  }

  // Sorts to ascending (1) or descending (2) order; other codes leave the
  // array unchanged. A recorded order is trusted only when the elements
  // really stand in it.
  virtual void sort(int32_t new_order) {
    if (new_order != ascending && new_order != descending) return;
    if (order == new_order && holds_order(new_order)) return;
    if (get_count() < 2) return;
    const int32_t opposite = new_order == ascending ? descending : ascending;
    if (order == opposite && holds_order(opposite)) {
      reverse(get_count());
      set_order(new_order);
      return;
    }
    std::vector<T> values(data.begin(), data.begin() + get_count());
    partition_sort(values, unordered, new_order);
    resize(0);
    for (const T &value : values) append(value);
    set_order(new_order);
  }

  // A store exists.
  virtual bool good() const { return !data.empty(); }

  virtual T set_fast(uint32_t index, T value) {
    if_necessary_resize_for(index);
    empty = false;
    data[index] = value;
    modified = true;
    return value;
  }

  // The index of the first of the get_count() elements equal to the value;
  // false when none is.
  bool find_index(T value, uint32_t &index) const {
    for (uint32_t i = 0; i < get_count(); ++i)
      if (data[i] == value) {
        index = i;
        return true;
      }
    return false;
  }
  virtual T set(uint32_t index, T value) {
    if_necessary_resize_for(index);
    empty = false;
    if (std::bit_cast<Bits>(data[index]) != std::bit_cast<Bits>(value)) {
      data[index] = value;
      modified = true;
    }
    return value;
  }

  // Removes the element at index and shifts the following ones down; the
  // count drops by one also when index is past the last element (which then
  // answers 0).
  virtual T remove(uint32_t index) {
    if (empty) return T{};
    const T removed = int64_t{index} <= last_index ? data[index] : T{};
    for (int64_t i = index; i < last_index; ++i) data[i] = data[i + 1];
    if (last_index <= 0) {
      last_index = 0;
      empty = true;
    } else {
      --last_index;
    }
    return removed;
  }

  // Takes up to amount from the element without leaving less than
  // minimum_remaining; returns what was taken.
  virtual T withdraw(uint32_t index, T amount, T minimum_remaining) {
    const T element = read(index);
    T taken = std::min(amount, element);
    if (dynamic_array_detail::subtract(element, taken) < minimum_remaining)
      taken = dynamic_array_detail::subtract(element, minimum_remaining);
    set(index, dynamic_array_detail::subtract(element, taken));
    return taken;
  }

  virtual T append(T value) {
    append_index(value);
    return value;
  }

  // As append; returns the index where the value went.
  virtual uint32_t append_index(T value) {
    const uint32_t count = get_count();
    if (count == 1) {
      order = value > data[0] ? ascending : descending;
    } else if (count >= 2 && count <= data.size()) {
      const T previous = data[count - 1];
      if ((order == ascending && value < previous) || (order == descending && value > previous)) order = unordered;
    }
    set(count, value);
    return count;
  }

  // Sets the values one after another after the last element in use, up to
  // a value equal to 0 (not stored) or the end of the values; returns the
  // new count.
  virtual uint32_t append_values(std::span<const T> values) {
    for (const T &value : values) {
      if (value == T{}) break;
      set(get_count(), value);
    }
    return get_count();
  }

  virtual void set_values(std::span<const T> values) {
    for (size_t i = 0; i < values.size(); ++i) set(static_cast<uint32_t>(i), values[i]);
    modified = true;
  }

  // The 8-bit array takes its values as a text of bytes.
  void set_values(std::string_view bytes) requires std::same_as<T, unsigned char> {
    set_values(std::span<const T>(reinterpret_cast<const T *>(bytes.data()), bytes.size()));
  }

  // Copies count elements of the source (count 0: all its elements in use);
  // returns the last index in use, or 1 when the source is empty (which
  // leaves this array empty too).
  virtual uint32_t copy(const Dynamic_array &source, uint32_t count) { return copy_elements(source, count); }

  // The elements in use as 64-bit floats; returns their number.
  virtual uint32_t get_values(std::vector<double> &out) const {
    const uint32_t count = get_count();
    out.assign(data.begin(), data.begin() + count);
    return count;
  }

  virtual T get_min() const { return min(get_last_index()); }
  virtual T get_max() const { return max(get_last_index()); }

  virtual double increment_by(const Dynamic_array &other) {
    for (uint32_t i = 0; i < other.get_count(); ++i) set(i, dynamic_array_detail::add(read(i), other.read(i)));
    return sum();
  }
  virtual double decrement_by(const Dynamic_array &other) {
    for (uint32_t i = 0; i < other.get_count(); ++i) set(i, dynamic_array_detail::subtract(read(i), other.read(i)));
    return sum();
  }
  virtual double increment_by(uint32_t index, T x) {
    add_to(index, x);
    return sum();
  }
  virtual double decrement_by(uint32_t index, T x) {
    subtract_from(index, x);
    return sum();
  }
  virtual T add_to(uint32_t index, T x) { return set(index, dynamic_array_detail::add(read(index), x)); }
  virtual T subtract_from(uint32_t index, T x) { return set(index, dynamic_array_detail::subtract(read(index), x)); }

  virtual double multiply_by(double x) {
    for (uint32_t i = 0; i < get_count(); ++i)
      set(i, dynamic_array_detail::from_float64<T>(static_cast<double>(read(i)) * x));
    return sum();
  }

  // Division by 0 sets every element to 9999999.99 converted to T.
  virtual double divide_by(double x) {
    for (uint32_t i = 0; i < get_count(); ++i) {
      const double result = x == 0.0 ? 9999999.99 : static_cast<double>(read(i)) / x;
      set(i, dynamic_array_detail::from_float64<T>(result));
    }
    return sum();
  }

  virtual double get_sum() const { return sum(); }

  virtual bool clear_modified() {
    modified = false;
    return false;
  }

private:
  using Bits = std::conditional_t<
      sizeof(T) == 1, uint8_t,
      std::conditional_t<sizeof(T) == 2, uint16_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;

  T *reallocate_store(uint64_t count) {
    std::vector<T> store(std::max<uint64_t>(1, count), default_value);
    const size_t kept = std::min<size_t>({store.size(), data.size(), allocated});
    std::copy_n(data.begin(), kept, store.begin());
    data = std::move(store);
    allocated = std::min<uint64_t>(allocated, data.size());
    if (static_cast<int64_t>(count) <= last_index) {
      last_index = static_cast<int64_t>(count) - 1;
      modified = true;
    }
    return data.data();
  }

  T read(uint32_t index) const {
    if (index >= allocated || int64_t{index} > last_index || index >= data.size()) return default_value;
    return data[index];
  }

  void resize_to(uint64_t count) {
    last_index = static_cast<int64_t>(count) - 1;
    const uint64_t wanted = count + static_cast<uint64_t>(std::max<int32_t>(0, resize_overage));
    if (wanted <= std::numeric_limits<uint32_t>::max())
      reallocate_array(static_cast<uint32_t>(wanted));
    else
      reallocate_store(wanted);
    allocated = std::min<uint64_t>(wanted, data.size());
    modified = true;
    empty = count == 0;
  }

  template <typename Better>
  T extreme(uint32_t last, Better better) const {
    const uint32_t end = static_cast<uint32_t>(std::min<int64_t>(last, last_index));
    T best = read(0);
    for (uint32_t i = 1; i <= end; ++i)
      if (better(best, read(i))) best = read(i);
    return best;
  }

  bool holds_order(int32_t wanted) const {
    for (uint32_t i = 1; i < get_count(); ++i) {
      if (wanted == ascending && data[i] < data[i - 1]) return false;
      if (wanted == descending && data[i] > data[i - 1]) return false;
    }
    return true;
  }

  // True when every sorted arrangement of the values is the same sequence of
  // bits, so that any sorting algorithm gives the partition sort's result.
  static bool sorted_result_is_unique(std::span<const T> values) {
    if constexpr (std::is_floating_point_v<T>) {
      return std::none_of(values.begin(), values.end(), [](T v) { return std::isnan(v) || v == T{}; });
    } else {
      return true;
    }
  }

  // Order recorded for a sequence built by append from an array that starts
  // with order 1.
  static int32_t order_by_appending(std::span<const T> values) {
    int32_t recorded = ascending;
    for (size_t i = 1; i < values.size(); ++i) {
      if (i == 1)
        recorded = values[1] > values[0] ? ascending : descending;
      else if ((recorded == ascending && values[i] < values[i - 1]) ||
               (recorded == descending && values[i] > values[i - 1]))
        recorded = unordered;
    }
    return recorded;
  }

  // Quicksort by partition around the first element, into the lesser
  // elements (not greater than the pivot) and the greater ones, each kept in
  // their original sequence; a part already recorded in the wanted order is
  // kept, one recorded in the opposite order is reversed. Parts are worked
  // off an explicit stack, the smaller first, so that the stack stays
  // logarithmic; past a depth bound a part whose sorted result is unique is
  // finished by std::sort.
  static void partition_sort(std::vector<T> &values, int32_t recorded, int32_t wanted) {
    struct Part {
      size_t begin;
      size_t end;
      int32_t recorded;
      uint32_t depth;
    };
    const uint32_t depth_bound = 2 * static_cast<uint32_t>(std::bit_width(values.size())) + 8;
    std::vector<Part> stack{{0, values.size(), recorded, 0}};
    std::vector<T> lesser, greater;
    while (!stack.empty()) {
      const Part part = stack.back();
      stack.pop_back();
      const auto first = values.begin() + static_cast<std::ptrdiff_t>(part.begin);
      const auto last = values.begin() + static_cast<std::ptrdiff_t>(part.end);
      const size_t count = part.end - part.begin;
      if (count < 2 || part.recorded == wanted) continue;
      if (part.recorded == ascending || part.recorded == descending) {
        std::reverse(first, last);
        continue;
      }
      if (part.depth > depth_bound && sorted_result_is_unique({&*first, count})) {
        if (wanted == ascending)
          std::sort(first, last, [](T a, T b) { return a < b; });
        else
          std::sort(first, last, [](T a, T b) { return a > b; });
        continue;
      }
      const T pivot = *first;
      lesser.clear();
      greater.clear();
      for (auto it = first + 1; it != last; ++it) (*it > pivot ? greater : lesser).push_back(*it);
      std::vector<T> &low = wanted == ascending ? lesser : greater;
      std::vector<T> &high = wanted == ascending ? greater : lesser;
      auto out = std::copy(low.begin(), low.end(), first);
      *out++ = pivot;
      std::copy(high.begin(), high.end(), out);
      Part low_part{part.begin, part.begin + low.size(), order_by_appending(low), part.depth + 1};
      Part high_part{part.begin + low.size() + 1, part.end, order_by_appending(high), part.depth + 1};
      if (low.size() < high.size()) std::swap(low_part, high_part);
      stack.push_back(low_part);   // the larger part, worked off later
      stack.push_back(high_part);  // the smaller part, next
    }
  }

  uint32_t copy_elements(const Dynamic_array &source, uint32_t count) {
    if (source.empty) {
      resize(0);
      return 1;
    }
    if (source.last_index != last_index) resize(count != 0 ? count : static_cast<uint32_t>(source.last_index + 1));
    for (int64_t i = 0; i <= last_index; ++i) set(static_cast<uint32_t>(i), source.read(static_cast<uint32_t>(i)));
    modified = true;
    return get_last_index();
  }

  uint64_t allocated;      // elements of the store that hold values
  int32_t resize_overage;  // extra elements allocated whenever the array grows
  bool empty;              // no element in use
  int64_t last_index;      // last element in use (-1 right after resize (0))
  bool modified = false;   // set by every change of value, cleared by clear_modified
  std::vector<T> data;     // the element store
  T default_value;         // value of every element never written
  int32_t order = ascending;
};

}  // namespace ORVEX
