#pragma once
// The elements a target wants, per time step: the element keys and the
// variable codes of the columns of a tabular format description. Emitters
// pass on only the values of wanted elements.
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "orvex/convert/emitter.h"

namespace ORVEX {

class Tabular_format;

class Element_selection {
public:
  // Registers the key (when not empty) and the variable code (when not 0)
  // under the time step.
  void want(std::uint32_t time_step, const std::string &key, std::uint32_t variable_code);
  // Whether the key is wanted at the time step.
  bool wants_key(std::uint32_t time_step, const std::string &key) const;

  // Every column's ontology and variable code under the format's time-step
  // units (a day by default).
  static Element_selection of_format(const Tabular_format &format);

private:
  struct Wanted {
    std::set<std::string> keys;
    std::set<std::uint32_t> variables;
  };
  std::map<std::uint32_t, Wanted> by_time_step;
};

}  // namespace ORVEX
