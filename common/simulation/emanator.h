#pragma once
// The registry through which simulation elements announce themselves for
// examination.

#include "orvex/chronometry/date_abstract.h"
#include "orvex/container/enumeration_list.h"
#include "orvex/container/item.h"
#include "orvex/container/text_list.h"

#include <cstdint>
#include <string>

namespace VD {

class Simulation_element_abstract;

class Emanator : public ORVEX::Item {
public:
  std::string description;
  std::string name;
  int32_t level;
  Simulation_element_abstract *element;  // not owned
  Emanator *context;                     // the enclosing element's emanator, may be null
  int32_t state = 1;                     // inspections sample only while not 3

  Emanator(const std::string &description, const std::string &name, int32_t level, Simulation_element_abstract *element,
           Emanator *context);
  // Concludes the emanator's inspections (level 0, taking the last sample)
  // when an examination exists.
  ~Emanator() override;
  Emanator(const Emanator &) = delete;
  Emanator &operator=(const Emanator &) = delete;

  // The key is the element's address.
  const Simulation_element_abstract *get_key() const { return element; }
  bool is_key(const Simulation_element_abstract *key) const { return key == element; }
  // 0 for the same element.
  int32_t compare(const ORVEX::Item &other) const override;
  // The non-empty descriptions of the context chain, from the outermost
  // context down to this emanator.
  void append_path(ORVEX::Text_list &path) const;
  // Whether the destructor takes a last sample of the inspections.
  bool take_last_sample = true;
};

class Emanators : public ORVEX::Enumeration_list {
  [[maybe_unused]] const int32_t *today;  // the run's date given at creation, not owned

  explicit Emanators(const int32_t &today);

public:
  ~Emanators() override;
  // The process-wide registry, created on the first call.
  static Emanators &instance(const int32_t &today);
  // The registry, or none when no one created it yet.
  static Emanators *get();

  // Registers the element: appends an inspection period to the examination
  // and associates it. Answers the new emanator, or none when the element
  // was registered before ("error: duplicate emanator" on standard output)
  // or when there is no examination.
  Emanator *emanate(Simulation_element_abstract *element, const std::string &description, const std::string &name,
                    int32_t level, Emanator *context, const ORVEX::Date_const_abstract &date);
  Emanator *find_emanator(const Simulation_element_abstract *element) const;
  // Removes and destroys the element's emanator (concluding its inspections
  // without a last sample, since the element is going away).
  bool withdraw(const Simulation_element_abstract *element);
};

}  // namespace VD
