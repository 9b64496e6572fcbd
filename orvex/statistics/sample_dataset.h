#pragma once
// Samples that keep every value received, in a growable float array, and
// work their statistics out from the whole array on request: the sample
// (n - 1) standard deviation, the median and any single value. The cowl form
// works on an array owned by its user, the clad form owns its array.

#include "orvex/container/dynamic_array.h"
#include "orvex/statistics/sample.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <ostream>
#include <sstream>
#include <string>

namespace ORVEX::statistical {

// The texts of the "observation" line of a dataset's writer: the kept values
// between an opening and a closing text, each followed by the separator.
struct Observation_format {
  const char *list_opening = nullptr;
  const char *list_separator = nullptr;
  const char *list_closing = nullptr;
};

template <typename Value_type = double, typename Statistic_type = float, typename Element_type = float>
class Sample_dataset_cowl : public Sample_abstract<Value_type, Statistic_type> {
  using Base = Sample_abstract<Value_type, Statistic_type>;

public:
  // Bits of the statistics that recompute works out from the values.
  static constexpr uint16_t recomputed = 0x01DC;

  // The values must outlive the dataset.
  Sample_dataset_cowl(Value_type &watched, Dynamic_array<Element_type> &values_) : Base(watched), values(values_) {
    Sample_dataset_cowl::reset();
  }

  Value_type append(Value_type x) override {
    values.append(static_cast<Element_type>(x));
    return Base::append(x);
  }

  uint32_t get_count() const override { return values.get_count(); }

  float get_mean() const override { return up_to_date(mean_statistic); }
  float get_standard_deviation() const override { return up_to_date(stddev_statistic); }
  float get_coefficient_of_variation() const override { return up_to_date(coefvar_statistic); }
  float get_sum_of_squares() const override { return up_to_date(sumsqrs_statistic); }

  // Read from the values directly. An empty dataset answers the greatest
  // float for the minimum and the lowest float for the maximum.
  float get_min() const override {
    return get_count() == 0 ? std::numeric_limits<float>::max() : static_cast<float>(values.get_min());
  }
  float get_max() const override {
    return get_count() == 0 ? std::numeric_limits<float>::lowest() : static_cast<float>(values.get_max());
  }
  float get_sum() const override { return static_cast<float>(values.get_sum()); }

  // The first value (the array's fill value when there is none) and the
  // last one (NaN when there is none).
  float get_initial() const override { return static_cast<float>(values.get(0)); }
  float get_final() const override {
    const uint32_t n = get_count();
    return n == 0 ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(values.get(n - 1));
  }

  float get_median() const override {
    refresh_if_modified();
    if ((this->computed & statistic_bit(median_statistic)) == 0) {
      this->statistics[median_statistic] = static_cast<Statistic_type>(calc_median());
      this->computed |= statistic_bit(median_statistic);
    }
    return static_cast<float>(this->statistics[median_statistic]);
  }

  // The element at index (the fill value outside the array), growing the
  // array first when grow is set.
  virtual double get_value_at(uint32_t index, bool grow) { return static_cast<double>(values.get(index, grow)); }
  double get_value_at(uint32_t index) const { return static_cast<double>(values.get(index)); }
  float get_reserved() const override { return static_cast<float>(values.get(0)); }

  virtual bool is_modified() const { return values.is_modified(); }
  virtual void clear() {
    values.clear();
    this->reset();
  }
  virtual void set_value_at(uint32_t index, Value_type x) {
    this->computed = 0;
    values.set(index, static_cast<Element_type>(x));
  }
  virtual void remove_at(uint32_t index) {
    this->computed = 0;
    values.remove(index);
  }

  // Works every statistic out from the values.
  virtual void recompute() const {
    auto &s = this->statistics;
    uint16_t &valid = this->computed;
    const uint16_t selection = this->applicable;
    valid &= static_cast<uint16_t>(~recomputed);
    values.clear_modified();
    const uint32_t n = get_count();
    s[count_statistic] = static_cast<Statistic_type>(n);
    s[min_statistic] = static_cast<Statistic_type>(1e9);
    s[max_statistic] = static_cast<Statistic_type>(-1e9);
    double sum = 0.0;
    double sum_of_squares = 0.0;
    bool negative = false;
    if ((selection & recomputed) != 0) {
      for (uint32_t i = 0; i < n; ++i) {
        const double x = get_value_at(i);
        if (selection & statistic_bit(min_statistic))
          s[min_statistic] = std::min(s[min_statistic], static_cast<Statistic_type>(x));
        if (selection & statistic_bit(max_statistic))
          s[max_statistic] = std::max(s[max_statistic], static_cast<Statistic_type>(x));
        sum += x;
        if (selection & statistic_bit(sumsqrs_statistic)) sum_of_squares += x * x;
        if (x < 0.0) negative = true;
      }
      valid |= recomputed;
    }
    const uint16_t mean_bit = statistic_bit(mean_statistic);
    const uint16_t deviation_bits = statistic_bit(stddev_statistic) | statistic_bit(coefvar_statistic);
    if (n == 0) {
      s[mean_statistic] = 0;
      s[stddev_statistic] = 0;
      valid |= mean_bit | statistic_bit(stddev_statistic);
    } else if (selection & mean_bit) {
      s[mean_statistic] = static_cast<Statistic_type>(sum / n);
      valid |= mean_bit;
    } else {
      valid &= static_cast<uint16_t>(~mean_bit);
    }
    if (selection & deviation_bits) {
      const double mean = static_cast<double>(s[mean_statistic]);
      double deviations = 0.0;
      for (uint32_t i = 0; i < n; ++i) {
        const double d = get_value_at(i) - mean;
        deviations += d * d;
      }
      // Fewer than two values or no spread: no deviation. A mean of 0 leaves
      // only the coefficient of variation undefined, not the deviation.
      if (n < 2 || std::fabs(deviations) <= 1e-6) {
        s[stddev_statistic] = 0;
        s[coefvar_statistic] = 0;
        valid &= static_cast<uint16_t>(~deviation_bits);
      } else {
        const double deviation = std::sqrt(deviations / (n - 1));
        if (selection & statistic_bit(stddev_statistic)) {
          s[stddev_statistic] = static_cast<Statistic_type>(deviation);
          valid |= statistic_bit(stddev_statistic);
        }
        if (selection & statistic_bit(coefvar_statistic)) {
          s[coefvar_statistic] =
              static_cast<Statistic_type>(negative || std::fabs(mean) <= 1e-6 ? 0.0 : deviation / mean * 100.0);
          valid |= statistic_bit(coefvar_statistic);
        }
      }
    }
    values.clear_modified();
    s[sum_statistic] = static_cast<Statistic_type>(sum);
    s[sumsqrs_statistic] = static_cast<Statistic_type>(sum_of_squares);
    s[initial_statistic] = static_cast<Statistic_type>(get_initial());
    s[final_statistic] = static_cast<Statistic_type>(get_final());
    valid |= statistic_bit(sum_statistic) | statistic_bit(sumsqrs_statistic);
  }

  // The median of the values (the fill value when there are none).
  double calc_median() const {
    Dynamic_array<Element_type> sorted(values);
    sorted.sort(Dynamic_array<Element_type>::descending);
    const uint32_t n = sorted.get_count();
    if (n == 0) return static_cast<double>(sorted.get(0));
    if (n % 2 == 1) return static_cast<double>(sorted.get(n / 2));
    return (static_cast<double>(sorted.get(n / 2 - 1)) + static_cast<double>(sorted.get(n / 2))) / 2.0;
  }

  // The median and mode lines when selected, the "observation" line of the
  // kept values when the value is selected, then the selected statistics as
  // the abstract sample writes them. Answers the lines written plus one.
  uint32_t write_formatted(std::ostream &out, const Item_format &format, uint16_t indent_level) const override {
    return write_formatted(out, format, Observation_format{}, indent_level);
  }
  uint32_t write_formatted(std::ostream &out, const Item_format &format, const Observation_format &list,
                           uint16_t indent_level) const {
    const std::string indent = format.indent_char != 0 ? std::string(indent_level, format.indent_char) : std::string();
    const auto write = [&out](const char *text) {
      if (text != nullptr) out << text;
    };
    const auto number = [&out](double x) {
      std::ostringstream text;
      text.imbue(std::locale::classic());
      text.flags(out.flags());
      text.precision(out.precision());
      text << x;
      return text.str();
    };
    uint32_t lines = 0;
    if (this->is_applicable(median_statistic)) {
      out << indent << statistic_labels[median_statistic];
      write(format.key_separator);
      out << number(get_median()) << '\n';
      ++lines;
    }
    if (this->is_applicable(mode_statistic)) {
      out << indent << statistic_labels[mode_statistic];
      write(format.key_separator);
      out << number(this->get_mode()) << '\n';
      ++lines;
    }
    if (this->is_applicable(value_statistic)) {
      out << indent << "observation";
      write(format.key_separator);
      write(list.list_opening);
      for (uint32_t i = 0; i < get_count(); ++i) {
        out << number(static_cast<float>(get_value_at(i)));
        write(list.list_separator);
      }
      write(list.list_closing);
      out << '\n';
      ++lines;
    }
    refresh_if_modified();
    recompute();
    return lines + Base::write_formatted(out, format, indent_level) + 1;
  }

protected:
  Dynamic_array<Element_type> &values;  // not owned by the cowl

private:
  // A change of the values outdates every statistic.
  void refresh_if_modified() const {
    if (values.is_modified()) this->computed = 0;
  }
  // The statistic, recomputed first when it is out of date.
  float up_to_date(uint8_t index) const {
    refresh_if_modified();
    if ((this->computed & statistic_bit(index)) == 0) recompute();
    return static_cast<float>(this->statistics[index]);
  }
};

// Holds the clad dataset's array; a base, so that the array exists before
// the cowl part binds to it.
template <typename Element_type>
struct Sample_dataset_values {
  Dynamic_array<Element_type> own_values{0, 30, Element_type{}};
};

template <typename Value_type = double, typename Statistic_type = float, typename Element_type = float>
class Sample_dataset_clad : private Sample_dataset_values<Element_type>,
                            public Sample_dataset_cowl<Value_type, Statistic_type, Element_type> {
  using Cowl = Sample_dataset_cowl<Value_type, Statistic_type, Element_type>;

public:
  explicit Sample_dataset_clad(Value_type &watched) : Cowl(watched, this->own_values) { Sample_dataset_clad::reset(); }
  Sample_dataset_clad(const Sample_dataset_clad &) = delete;
  Sample_dataset_clad &operator=(const Sample_dataset_clad &) = delete;

  // Empties the dataset's own values too.
  void reset() override {
    this->values.clear();
    Cowl::reset();
  }
};

}  // namespace ORVEX::statistical
