#pragma once
// Descriptive statistics of a stream of values, kept without storing the
// values: count, sum, minimum, maximum, mean, sum of squares, standard
// deviation, coefficient of variation, first and last value.

#include "orvex/container/item.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <ostream>
#include <sstream>
#include <string>

namespace ORVEX::statistical {

// Index of each statistic in the store, in selection sets (bit i = 1 << i)
// and in the label tables.
enum Statistic_index : uint8_t {
  value_statistic = 0,
  count_statistic = 1,
  sum_statistic = 2,
  min_statistic = 3,
  max_statistic = 4,
  mean_statistic = 5,
  stddev_statistic = 6,
  coefvar_statistic = 7,
  sumsqrs_statistic = 8,
  median_statistic = 9,
  mode_statistic = 10,
  initial_statistic = 11,
  final_statistic = 12,
};
constexpr uint8_t statistic_count = 16;

constexpr uint16_t statistic_bit(uint8_t index) { return static_cast<uint16_t>(1u << index); }

// Label lists, each ended by a null entry.
inline constexpr const char *statistic_labels[] = {"value",   "count",   "sum",    "min",  "max",     "mean",  "stddev",
                                                   "coefvar", "sumsqrs", "median", "mode", "initial", "final", nullptr};
inline constexpr const char *statistic_short_labels[] = {"vl", "ct", "sm", "mn", "mx", "av", "sd",
                                                         "cv", "ss", "me", "md", "in", "fn", nullptr};
inline constexpr const char *percentile_decile_labels[] = {"10%", "20%", "30%", "40%",  "50%",  "60%",
                                                           "70%", "80%", "90%", "100%", nullptr};
inline constexpr const char *percentile_mid_decile_labels[] = {"5%",  "15%", "25%", "35%", "45%",  "55%",
                                                               "65%", "75%", "85%", "95%", nullptr};

// Reading the statistics; a statistic that is not available is NaN.
class Descriptive {
public:
  virtual ~Descriptive() = default;
  virtual uint32_t get_count() const = 0;
  virtual float get_value() const = 0;
  virtual float get_min() const = 0;
  virtual float get_max() const = 0;
  virtual float get_sum() const = 0;
  virtual float get_mean() const = 0;
  virtual float get_sum_of_squares() const = 0;
  virtual float get_standard_deviation() const = 0;
  virtual float get_coefficient_of_variation() const = 0;
  virtual float get_median() const { return std::numeric_limits<float>::quiet_NaN(); }
  virtual float get_mode() const { return std::numeric_limits<float>::quiet_NaN(); }
  virtual float get_initial() const = 0;
  virtual float get_final() const = 0;
  virtual float get_statistic(uint8_t /*index*/) const { return std::numeric_limits<float>::quiet_NaN(); }
};

// Feeding and controlling a sample.
class Sample : public virtual Descriptive {
public:
  // Appends the value that the sample watches.
  virtual float append_current() = 0;
  // The set of statistics the sample is asked to provide (bit i = index i).
  virtual uint16_t get_applicable() const = 0;
  bool is_applicable(uint8_t index) const {
    return index < statistic_count && (get_applicable() & statistic_bit(index)) != 0;
  }
  // Stores the set with the statistics it implies; returns the stored set.
  virtual uint16_t set_applicable(uint16_t applicable) = 0;
  // The same under the names the datasets and inspections use.
  uint16_t get_selection() const { return get_applicable(); }
  uint16_t set_selection(uint16_t selection) { return set_applicable(selection); }
  virtual void reset() = 0;
  // Resets, then makes the value the mean and the last value.
  virtual void reset_to(float value) = 0;
  virtual float get_reserved() const = 0;
  // Writes the applicable statistics; returns the number of lines written.
  virtual uint32_t write_formatted(std::ostream & /*out*/, const Item_format & /*format*/,
                                   uint16_t /*indent_level*/) const {
    return 0;
  }
};

// The store of statistic values, addressed by statistic index.
template <typename Statistic_type = float>
class Descriptive_data : public virtual Descriptive {
public:
  Descriptive_data() { Descriptive_data::reset(); }

  // Every entry NaN, then count, sum, mean, standard deviation, coefficient
  // of variation and sum of squares 0, min 1e9 and max -1e9 (so that the
  // first value becomes minimum and maximum).
  virtual void reset() {
    statistics.fill(std::numeric_limits<Statistic_type>::quiet_NaN());
    statistics[count_statistic] = 0;
    statistics[sum_statistic] = 0;
    statistics[min_statistic] = static_cast<Statistic_type>(1e9);
    statistics[max_statistic] = static_cast<Statistic_type>(-1e9);
    statistics[mean_statistic] = 0;
    statistics[stddev_statistic] = 0;
    statistics[coefvar_statistic] = 0;
    statistics[sumsqrs_statistic] = 0;
  }
  virtual void reset_to(float value) {
    reset();
    statistics[mean_statistic] = static_cast<Statistic_type>(value);
  }
  // NaN for an index outside the store.
  float get_statistic(uint8_t index) const override {
    return index < statistic_count ? static_cast<float>(statistics[index]) : std::numeric_limits<float>::quiet_NaN();
  }
  // An index outside the store refers to a scratch entry.
  virtual Statistic_type &ref_statistic(uint8_t index) { return index < statistic_count ? statistics[index] : scratch; }
  virtual const Statistic_type &ref_statistic_const(uint8_t index) const {
    return index < statistic_count ? statistics[index] : scratch;
  }

protected:
  // Mutable: the statistics computed when read are kept here.
  mutable std::array<Statistic_type, statistic_count> statistics{};
  Statistic_type scratch = std::numeric_limits<Statistic_type>::quiet_NaN();
};

// The common sample machinery.
template <typename Value_type = float, typename Statistic_type = float>
class Sample_abstract : public Descriptive_data<Statistic_type>, public virtual Sample {
  using Data = Descriptive_data<Statistic_type>;

public:
  // Watches its own current value.
  Sample_abstract() : current_ref(&current) { Sample_abstract::reset(); }
  // Watches the caller's variable, which must outlive the sample.
  explicit Sample_abstract(Value_type &watched) : current_ref(&watched) { Sample_abstract::reset(); }
  Sample_abstract(const Sample_abstract &other) : Data(other) { copy_fields(other); }
  Sample_abstract &operator=(const Sample_abstract &other) {
    Data::operator=(other);
    copy_fields(other);
    return *this;
  }

  void reset() override {
    Data::reset();
    computed = 0;
    current = std::numeric_limits<Value_type>::quiet_NaN();
  }
  void reset_to(float value) override {
    Data::reset_to(value);
    current = static_cast<Value_type>(value);
  }
  float get_statistic(uint8_t index) const override { return Data::get_statistic(index); }

  // The variable whose value append_current appends.
  virtual Value_type &ref_current() { return *current_ref; }
  // The last value appended, for reading.
  const Value_type &ref_value_const() const { return current; }
  uint16_t get_applicable() const override { return applicable; }
  uint16_t set_applicable(uint16_t set) override {
    applicable = set;
    if (applicable & statistic_bit(coefvar_statistic)) applicable |= statistic_bit(stddev_statistic);
    if (applicable & statistic_bit(stddev_statistic)) applicable |= statistic_bit(mean_statistic);
    if (applicable & statistic_bit(mean_statistic))
      applicable |= statistic_bit(count_statistic) | statistic_bit(sum_statistic);
    return applicable;
  }
  virtual Value_type get_current() const { return current; }

  virtual Value_type append(Value_type x) {
    computed = 0;
    this->statistics[value_statistic] = static_cast<Statistic_type>(x);
    current = x;
    computed |= statistic_bit(value_statistic);
    return x;
  }

  float get_value() const override { return static_cast<float>(current); }
  float get_min() const override { return static_cast<float>(this->statistics[min_statistic]); }
  float get_max() const override { return static_cast<float>(this->statistics[max_statistic]); }
  float get_sum() const override { return static_cast<float>(this->statistics[sum_statistic]); }
  float get_mean() const override { return static_cast<float>(this->statistics[mean_statistic]); }
  float get_sum_of_squares() const override { return static_cast<float>(this->statistics[sumsqrs_statistic]); }
  float get_standard_deviation() const override { return static_cast<float>(this->statistics[stddev_statistic]); }

  // The indent (the format's indent character indent_level times), the
  // format's item_begin, one line "indent label key_separator value" for
  // each applicable statistic from count to final, then item_separator and
  // item_end. Numbers are written in the stream's floating format with "."
  // whatever the stream's locale.
  uint32_t write_formatted(std::ostream &out, const Item_format &format, uint16_t indent_level) const override {
    const std::string indent = format.indent_char != 0 ? std::string(indent_level, format.indent_char) : std::string();
    const auto write = [&out](const char *text) {
      if (text != nullptr) out << text;
    };
    out << indent;
    write(format.item_begin);
    uint32_t lines = 0;
    for (uint8_t index = count_statistic; index <= final_statistic; ++index) {
      if ((applicable & statistic_bit(index)) == 0) continue;
      std::ostringstream number;
      number.imbue(std::locale::classic());
      number.flags(out.flags());
      number.precision(out.precision());
      number << static_cast<double>(current_statistic(index));
      out << indent << statistic_labels[index];
      write(format.key_separator);
      out << number.str() << '\n';
      ++lines;
    }
    write(format.item_separator);
    write(format.item_end);
    return lines;
  }

  // Takes the watched variable's value as the last value and appends it.
  float append_current() override {
    const Value_type x = *current_ref;
    this->statistics[value_statistic] = static_cast<Statistic_type>(x);
    return static_cast<float>(append(x));
  }

protected:
  Value_type current = std::numeric_limits<Value_type>::quiet_NaN();
  Value_type *current_ref;        // never owned
  mutable uint16_t computed = 0;  // statistics whose stored entries are up to date
  uint16_t applicable = 0xFFFF;   // statistics the sample is asked to provide

private:
  // The stored entry; the statistics computed when read are brought up to
  // date first.
  float current_statistic(uint8_t index) const {
    if (index == stddev_statistic) return get_standard_deviation();
    if (index == coefvar_statistic) return get_coefficient_of_variation();
    return get_statistic(index);
  }

  void copy_fields(const Sample_abstract &other) {
    current = other.current;
    current_ref = other.current_ref == &other.current ? &current : other.current_ref;
    computed = other.computed;
    applicable = other.applicable;
  }
};

// Running accumulator: every statistic is updated as each value arrives,
// the standard deviation and the coefficient of variation when read.
template <typename Value_type = float, typename Statistic_type = float>
class Sample_cumulative : public Sample_abstract<Value_type, Statistic_type> {
  using Base = Sample_abstract<Value_type, Statistic_type>;

public:
  Sample_cumulative() { Sample_cumulative::reset(); }
  explicit Sample_cumulative(Value_type &watched) : Base(watched) { Sample_cumulative::reset(); }

  void reset() override {
    count = 0;
    initial = std::numeric_limits<Value_type>::quiet_NaN();
    final = std::numeric_limits<Value_type>::quiet_NaN();
    Base::reset();
  }

  // The store mirrors count, initial and final, so that get_statistic and
  // write_formatted show them.
  Value_type append(Value_type x) override {
    Base::append(x);
    auto &s = this->statistics;
    ++count;
    if (count == 1) {
      initial = x;
      s[initial_statistic] = static_cast<Statistic_type>(x);
    }
    final = x;
    s[final_statistic] = static_cast<Statistic_type>(x);
    s[count_statistic] = static_cast<Statistic_type>(count);
    this->computed |=
        statistic_bit(count_statistic) | statistic_bit(initial_statistic) | statistic_bit(final_statistic);
    s[sum_statistic] += static_cast<Statistic_type>(x);
    s[mean_statistic] = s[sum_statistic] / static_cast<Statistic_type>(count);
    if (static_cast<Statistic_type>(x) < s[min_statistic]) s[min_statistic] = static_cast<Statistic_type>(x);
    if (static_cast<Statistic_type>(x) > s[max_statistic]) s[max_statistic] = static_cast<Statistic_type>(x);
    // The square in floating point: an integer square would overflow.
    const double square = static_cast<double>(x) * static_cast<double>(x);
    s[sumsqrs_statistic] = static_cast<Statistic_type>(static_cast<double>(s[sumsqrs_statistic]) + square);
    this->computed |= statistic_bit(sum_statistic) | statistic_bit(min_statistic) | statistic_bit(max_statistic) |
                      statistic_bit(mean_statistic) | statistic_bit(sumsqrs_statistic);
    return x;
  }

  uint32_t get_count() const override { return count; }

  // Population form (divisor n); 0 for no value or a variance not above 0.
  virtual double calc_standard_deviation() const {
    if (count == 0) return 0.0;
    const double mean = static_cast<double>(this->statistics[mean_statistic]);
    const double variance = static_cast<double>(this->statistics[sumsqrs_statistic]) / count - mean * mean;
    return variance > 0.0 ? std::sqrt(variance) : 0.0;
  }

  float get_standard_deviation() const override {
    if ((this->computed & statistic_bit(stddev_statistic)) == 0) {
      this->statistics[stddev_statistic] = static_cast<Statistic_type>(calc_standard_deviation());
      this->computed |= statistic_bit(stddev_statistic);
    }
    return static_cast<float>(this->statistics[stddev_statistic]);
  }

  // Standard deviation / mean · 100; 0 when the mean is 0.
  float get_coefficient_of_variation() const override {
    if ((this->computed & statistic_bit(coefvar_statistic)) == 0) {
      const double mean = static_cast<double>(this->statistics[mean_statistic]);
      const double deviation = get_standard_deviation();
      this->statistics[coefvar_statistic] = static_cast<Statistic_type>(mean == 0.0 ? 0.0 : deviation / mean * 100.0);
      this->computed |= statistic_bit(coefvar_statistic);
    }
    return static_cast<float>(this->statistics[coefvar_statistic]);
  }

  float get_initial() const override { return static_cast<float>(initial); }
  float get_final() const override { return static_cast<float>(final); }
  float get_reserved() const override { return 9999.0f; }

private:
  uint32_t count = 0;
  Value_type initial = std::numeric_limits<Value_type>::quiet_NaN();
  Value_type final = std::numeric_limits<Value_type>::quiet_NaN();
};

}  // namespace ORVEX::statistical
