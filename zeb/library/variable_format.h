/*
 * Keeps variable and units definitions as cloneable items and gives each kind a record type around
 * it. Both variable kinds share their codes, keys and preferred units through an abstract base,
 * and differ in text, size and dump. The record template holds its definition by value and
 * supplies construction, copying and dumping once, while the body's size, reading and writing are
 * specialized for each definition type.
 */
#pragma once
// Variable and units definitions, and the records that store them
// (0x60 variable format 0, 0x63 ontological variable, 0x64 units format 0).

#include "orvex/container/item.h"
#include "orvex/units/units_clad.h"
#include "zeb/library/record_base.h"
#include "zeb/library/variable_code.h"

#include <cstdint>
#include <iosfwd>
#include <string>

namespace ZEB {

class Variable_format_abstract : public ORVEX::Item {
public:
  Variable_code_clad variable_code;
  ORVEX::Units_clad preferred_units{0xFFFFFFFFu};

public:
  Variable_format_abstract() = default;
  Variable_format_abstract(std::uint32_t variable, std::uint32_t units)
      : variable_code(variable), preferred_units(units) {}
  Variable_format_abstract(const Variable_format_abstract &other) = default;
  Variable_format_abstract &operator=(const Variable_format_abstract &other) = default;

  std::uint32_t get_key_nat32() const override { return variable_code.get(); }
  // Must agree with get_key_nat32: both use the whole code, so two codes that differ only in their
  // qualifier are different keys.
  bool is_key_nat32(std::uint32_t key) const override { return key == variable_code.get(); }
  int32_t compare(const ORVEX::Item &other) const override;
  // The reference is to the derived class's own string, description or ontology, so it is valid
  // only while the definition lives and follows later changes to it.
  virtual const std::string &get_definition_text() const = 0;
  virtual std::uint32_t compute_variable_format_size() const = 0;
  virtual void dump(std::ostream &stream, std::uint16_t indent) const = 0;

  std::uint32_t get_variable_code() const { return variable_code.get(); }
  // Its exact code, qualifier included.
  bool is_variable(std::uint32_t code) const { return code == variable_code.get(); }
  std::uint32_t get_preferred_units_code() const { return preferred_units.get(); }
};

class Variable_format_0 : public Variable_format_abstract {
public:
  float min_warning = 0, max_warning = 0, min_error = 0, max_error = 0;
  std::string description;
  std::string abbreviation;  // in memory only
public:
  Variable_format_0() = default;
  Variable_format_0(const Variable_format_0 &other) = default;
  Variable_format_0 &operator=(const Variable_format_0 &other) = default;
  Variable_format_0(std::uint32_t variable, std::uint32_t preferred_units, float min_warning, float max_warning,
                    float min_error, float max_error, const char *description, const char *abbreviation);
  // A full copy made with new, abbreviation included; the raw pointer leaves the caller to own and
  // delete it.
  Item *clone() const override { return new Variable_format_0(*this); }
  const char *label_string(std::string &text) const override;
  const std::string &get_definition_text() const override { return description; }
  // Counts bytes, the description's length plus a fixed 25, so a 10-byte description gives 35. The
  // abbreviation does not count because it is not stored, and a field added to the stored form has
  // to be added to this sum as well.
  std::uint32_t compute_variable_format_size() const override {
    return static_cast<std::uint32_t>(description.size() + 25);
  }
  void dump(std::ostream &stream, std::uint16_t indent) const override;
};

class Variable_format_ontological : public Variable_format_abstract {
public:
  std::string ontology;

public:
  Variable_format_ontological() = default;
  Item *clone() const override { return new Variable_format_ontological(*this); }
  const char *label_string(std::string &text) const override;
  const std::string &get_definition_text() const override { return ontology; }
  std::uint32_t compute_variable_format_size() const override {
    return static_cast<std::uint32_t>(ontology.size() + 9);
  }
  void dump(std::ostream &stream, std::uint16_t indent) const override;
};

class Units_definition : public ORVEX::Item {
public:
  ORVEX::Units_clad units_code;
  std::string description;
  std::string abbreviation;
  // The longest text that the record reader takes back whole.
  static constexpr std::size_t max_text_length = 254;

public:
  Units_definition() = default;
  Item *clone() const override { return new Units_definition(*this); }
  const char *label_string(std::string &text) const override;
  int32_t compare(const ORVEX::Item &other) const override;
  // Copies into the caller's string and returns that same string, so the result does not depend on
  // this object's lifetime; being virtual, it lets a derived class build the text instead.
  virtual std::string &get_abbreviation(std::string &text) const { return text = abbreviation; }
  virtual std::uint32_t compute_units_format_size() const;
  virtual void dump(std::ostream &stream, std::uint16_t indent) const;
};

// A record holding one definition.
template <typename Definition, std::uint16_t Code>
class Definition_record : public Record_base {
public:
  Definition definition;

public:
  Definition_record() : Record_base(Code) {}
  // The template gives no body here for this and the next two, so a new definition type needs its
  // own specializations beside those declared below.
  std::uint32_t compute_record_body_size() override;
  bool read_body(ORVEX::Binary_file_interface &file) override;
  void write_body(ORVEX::Binary_file_interface &file) override;
  // The body is the definition.
  bool read_definition(ORVEX::Binary_file_interface &file) { return read_body(file); }
  void write_definition(ORVEX::Binary_file_interface &file) { write_body(file); }
  std::unique_ptr<Record_base> clone() const override { return std::make_unique<Definition_record>(*this); }
  using Record_base::dump;
  // An override alone would hide the base's other dump overloads, hence the using-declaration
  // above it.
  void dump(std::ostream &stream, std::uint16_t indent) override { definition.dump(stream, indent); }
};

using Variable_definition_format_0_record = Definition_record<Variable_format_0, code_variable_definition_format_0>;
using Variable_definition_format_ontological_record =
    Definition_record<Variable_format_ontological, code_variable_definition_ontological>;
using Units_definition_format_0_record = Definition_record<Units_definition, code_units_definition_format_0>;

// These declarations have to be seen before anything instantiates the members, or a translation
// unit could use the general template instead. A full specialization is an ordinary function, so
// its definition belongs in one source file unless it is marked inline.
template <>
std::uint32_t Variable_definition_format_0_record::compute_record_body_size();
template <>
bool Variable_definition_format_0_record::read_body(ORVEX::Binary_file_interface &file);
template <>
void Variable_definition_format_0_record::write_body(ORVEX::Binary_file_interface &file);
template <>
std::uint32_t Variable_definition_format_ontological_record::compute_record_body_size();
template <>
bool Variable_definition_format_ontological_record::read_body(ORVEX::Binary_file_interface &file);
template <>
void Variable_definition_format_ontological_record::write_body(ORVEX::Binary_file_interface &file);
template <>
std::uint32_t Units_definition_format_0_record::compute_record_body_size();
template <>
bool Units_definition_format_0_record::read_body(ORVEX::Binary_file_interface &file);
template <>
void Units_definition_format_0_record::write_body(ORVEX::Binary_file_interface &file);

}  // namespace ZEB
