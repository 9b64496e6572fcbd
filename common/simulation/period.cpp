/*
 * Implements a period that is equal to another by level and initiation, counts increments and
 * writes itself as indented text.
 */
#include "common/simulation/period.h"

#include <charconv>

namespace VD {

namespace {

// A date value as its shortest exact text, whatever the locale.
std::string date_text(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

Period_clad::Period_clad(double initiation_, uint8_t level_, const std::string &name_)
    : initiation(initiation_), level(level_), name(name_) {}

// This is a test for equality, not an order: unequal periods give -1 in both directions, so it
// cannot be used for sorting.
int32_t Period_clad::compare(const ORVEX::Item &other) const {
  const auto *period = dynamic_cast<const Period_clad *>(&other);
  if (period == nullptr) return -1;
  return period->level == level && period->initiation == initiation ? 0 : -1;
}

bool Period_clad::complete(double completion_) {
  completion = completion_;
  return true;
}

// A period not yet completed shows 0 as its completion. The result is false also when the stream
// had already failed before the call.
bool Period_clad::write(std::ostream &out, uint16_t indentation) const {
  const std::string indent(indentation, ' ');
  out << indent << "- period:\n"
      << indent << "  name: " << name << '\n'
      << indent << "  initiation: " << date_text(initiation) << '\n'
      << indent << "  completion: " << date_text(completion) << '\n'
      << '\n';
  return out.good();
}

bool Period_clad::increment() {
  ++count;
  return true;
}

}  // namespace VD
