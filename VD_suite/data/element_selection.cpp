#include "VD_suite/data/element_selection.h"

#include "orvex/tabular/tabular_format.h"

namespace ORVEX {

void Element_selection::want(std::uint32_t time_step, const std::string &key, std::uint32_t variable_code) {
  Wanted &wanted = by_time_step[time_step];
  if (!key.empty()) wanted.keys.insert(key);
  if (variable_code != 0) wanted.variables.insert(variable_code);
}

bool Element_selection::wants_key(std::uint32_t time_step, const std::string &key) const {
  const auto found = by_time_step.find(time_step);
  return found != by_time_step.end() && found->second.keys.count(key) != 0;
}

Element_selection Element_selection::of_format(const Tabular_format &format) {
  Element_selection selection;
  const std::uint32_t time_step = format.detail_lines.time_step_units.get();
  selection.by_time_step[time_step];
  for (std::uint32_t i = 0; i < format.columns.count(); ++i) {
    const Table_definition::Column *column = format.column_at(i);
    selection.want(time_step, column->get_ontology_string(), column->get_variable_code());
  }
  return selection;
}

}  // namespace ORVEX
