#include "orvex/validate/labeled_units_enum.h"

#include <string>
#include <unordered_map>

#include "orvex/units/units_identify.h"

namespace ORVEX {

namespace {
// The units library marks a component it does not recognise with 0xFFFF.
constexpr uint16_t unrecognised_component = 0xFFFF;

// The units library's reading of a label, kept per thread once read: a
// description names the same few units again and again, and the library
// compares a label with each of its tables. The reading depends on the
// label alone.
Units_code identified_code(std::string_view label) {
  struct Text_hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  thread_local std::unordered_map<std::string, Units_code, Text_hash, std::equal_to<>> read;
  if (const auto found = read.find(label); found != read.end()) return found->second;
  const Units_code code = U_identify_units_code(label);
  // Damaged files may hold any number of labels: only a bounded number is kept.
  if (read.size() >= 1024) read.clear();
  read.emplace(label, code);
  return code;
}
}  // namespace

Labeled_units_enum::Labeled_units_enum(Units_code code)
    : Enum_abstract(static_cast<const char *const *>(nullptr)), units(code) {}

Units_code Labeled_units_enum::units_code_of(const char *text) {
  if (text == nullptr) return 0;
  const Units_code code = identified_code(text);
  if ((code & 0xFFFF) == unrecognised_component || (code >> 16) == unrecognised_component) return 0;
  return code;
}

const char *Labeled_units_enum::append_label_to(std::string &buffer) const { return units.label_string(buffer); }

Units_code Labeled_units_enum::code_of(const char *text) const {
  if (!label_reader) return units_code_of(text);
  return text ? label_reader(text) : 0;
}

bool Labeled_units_enum::set_label(const char *label) {
  units.set(code_of(label));
  // A label that reads as code 0 is unitless only when the units library
  // recognises it ("-", "unitless"); blanks alone name nothing.
  const std::string_view text = label ? std::string_view(label) : std::string_view();
  const bool blank = text.find_first_not_of(" \t") == std::string_view::npos;
  // A blank label (an empty units caption asked later) leaves the mark.
  if (units.get() != 0) {
    unread = false;
  } else if (!blank) {
    const Units_code identified = identified_code(text);
    unread = (identified & 0xFFFF) == unrecognised_component || (identified >> 16) == unrecognised_component;
  }
  return units.get() != 0;
}

int32_t Labeled_units_enum::get_int32() const { return static_cast<int32_t>(units.get()); }

int32_t Labeled_units_enum::set_int32(int32_t value) {
  unread = false;
  units.set(static_cast<Units_code>(value));
  return value;
}

bool Labeled_units_enum::is_label(const char *label) const { return code_of(label) != 0; }

const char *Labeled_units_enum::append_description_to(std::string &buffer) const {
  std::string description, abbreviation;
  units.compose_description(description, abbreviation);
  buffer += description;
  return buffer.c_str();
}

}  // namespace ORVEX
