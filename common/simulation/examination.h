#pragma once
// The simulation examination: variables of simulation elements (associates
// and inspectors) watched over inspection periods (inspections), with the
// statistics of concluded inspections collected in tally stores.

#include "common/simulation/emanator.h"
#include "common/simulation/period.h"
#include "orvex/container/bidirectional_list.h"
#include "orvex/container/item.h"
#include "orvex/statistics/sample.h"
#include "orvex/statistics/sample_dataset.h"
#include "orvex/units/units_clad.h"
#include "orvex/validate/number_keyed.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace VD {

// One variable of one element.
class Associate : public ORVEX::Item {
public:
  ORVEX::Units_clad units;
  // Not owned; none once the emanator is gone (the label is kept).
  Emanator *emanator;
  std::string name;
  int32_t statistic = 0;  // a statistic that qualifies the variable; 0 none
  std::string remark;

  Associate(Emanator &emanator, const std::string &name, ORVEX::Units_code units, int32_t statistic = 0);
  ~Associate() override = default;

  // The descriptions of the emanator's context chain, the name and the
  // statistic's label, joined with the separator, '/' replaced by '.'.
  // Built on the first call and kept.
  const std::string &get_qualified_label(char separator) const;
  // Whether the associate takes part in inspections (inspectors do).
  virtual bool is_inspected() const { return false; }

private:
  mutable std::optional<std::string> qualified_label;
};

// An associate with a typed reference to its variable.
class Associate_scalar : public Associate {
public:
  // The variable's element type code and address.
  class Number : public ORVEX::Number_keyed {
  public:
    template <typename T>
    explicit Number(T &variable) : address(&variable) {
      bind(variable);
    }
    void *get_address() const { return address; }

  private:
    void *address;
  };

  Number number;

  template <typename T>
  Associate_scalar(Emanator &emanator, const std::string &name, ORVEX::Units_code units, T &variable,
                   int32_t statistic = 0)
      : Associate(emanator, name, units, statistic), number(variable) {}
};

// The scalar associate that the examination inspects.
class Inspector_scalar : public Associate_scalar {
public:
  using Associate_scalar::Associate_scalar;
  bool is_inspected() const override { return true; }
};

class Inspection : public ORVEX::Item {
public:
  // An inspection period, created by the registry with an emanator.
  class Period : public VD::Period_clad {
  public:
    Emanator *context;  // not owned, may be null
    // The emanator created together with the period, once it was admitted.
    const Emanator *owner = nullptr;

    Period(double initiation, uint8_t level, const std::string &name, Emanator *context);
  };

  const int32_t id;
  Inspector_scalar &inspector;  // not owned
  Period &period;               // not owned
  ORVEX::Units_clad time_step;

  Inspection(Inspector_scalar &inspector, Period &period, ORVEX::Units_code time_step, uint16_t statistic_mask);
  ~Inspection() override;

  // -1 for another inspector, else the periods' comparison.
  int32_t compare(const ORVEX::Item &other) const override;
  // Takes a sample of the variable unless the emanator's state is 3.
  virtual bool inspect();
  virtual bool reset();
  bool is_statistic_selected(uint8_t index) const;
  // The statistic of the sample (brought up to date when computed on
  // request); NaN without a sample.
  double get_statistic(uint8_t index) const;
  const ORVEX::statistical::Sample *get_sample() const { return sample.get(); }

private:
  std::unique_ptr<ORVEX::statistical::Sample> sample;  // none for an unknown element type
};

class Examination {
public:
  // The statistics of the concluded inspections of one inspector and one
  // period, one dataset per statistic.
  class Inspection_tally_store : public ORVEX::Item {
  public:
    using Dataset = ORVEX::statistical::Sample_dataset_clad<double, float, float>;

    Inspector_scalar &inspector;  // not owned
    ORVEX::Units_clad time_step;
    Inspection::Period &period;  // not owned

    Inspection_tally_store(Inspector_scalar &inspector, Inspection::Period &period, ORVEX::Units_code time_step);
    ~Inspection_tally_store() override;

    // 0 for the same inspector and equal periods, else -1.
    int32_t compare(const ORVEX::Item &other) const override;
    // Whether the text is the inspector's qualified label (separator '.').
    bool is_key_string(const std::string &key) const override;
    bool tally(const Inspection &inspection);
    const Dataset *get_dataset(uint8_t index) const;

  private:
    // The datasets' watched variable; they are only appended to.
    double placeholder = 65535.0;
    std::array<std::unique_ptr<Dataset>, 13> datasets;
  };

  const int32_t *today;  // the run's current date, not owned
  uint16_t statistic_mask;
  ORVEX::Bidirectional_list associates;
  ORVEX::Bidirectional_list inspections;
  ORVEX::Bidirectional_list concluded;
  ORVEX::Bidirectional_list concluded_level_1;
  ORVEX::Bidirectional_list tally_stores;
  ORVEX::Bidirectional_list periods;

  Examination(const int32_t &today, uint16_t statistic_mask);
  ~Examination();
  Examination(const Examination &) = delete;
  Examination &operator=(const Examination &) = delete;

  // Creates the process-wide examination (once; later calls answer the
  // existing one).
  static Examination &create(const int32_t &today, uint16_t statistic_mask = 0xFFFF);
  // The process-wide examination; when there is none, writes
  // "error(programming): examination have not been instanciated." to
  // standard error and answers none.
  static Examination *get();
  // The examination, or none, without a message.
  static Examination *find();
  // Destroys the process-wide examination.
  static void destroy();

  // The emanator is going away: its associates keep their label and no
  // longer refer to it.
  void release_emanator(const Emanator &emanator);
  // Takes ownership of an associate.
  Associate *add_associate(Associate *associate);
  Inspection::Period *add_period(Inspection::Period *period);

  // One inspection of the period for every inspected associate whose
  // emanator has the emanator's level; whether any was created.
  bool associate(Inspection::Period &period, ORVEX::Units_code time_step, const Emanator &emanator,
                 uint16_t statistic_mask);
  // Completes the emanator's periods and concludes its inspections whose
  // period has the level or level 2.
  bool conclude(uint8_t level, const Emanator &emanator, bool take_last_sample);
  bool tally(const Inspection &inspection);
  Inspection_tally_store &provide_tally_store(const Inspection &inspection, ORVEX::Units_code time_step);
  // Every active inspection takes a sample (the run calls it each day).
  bool inspect_all();
};

}  // namespace VD
