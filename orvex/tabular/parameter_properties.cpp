/*
 * Works out the names, formats and units of parameters and declares the entries by which a record
 * exchanges them. Names fall back on one another when empty, while formats and the units code are
 * derived on request and then kept. The legacy part declares its keys through two shared
 * functions, one for the descriptive fields and one for the number fields, which its
 * setup_structure methods call.
 */
#include "orvex/tabular/parameter_properties.h"

#include "orvex/parameters/data_record.h"
#include "orvex/units/units_code_from_label.h"

namespace ORVEX {

namespace {
const char *text_or_empty(const char *text) { return text ? text : ""; }
}  // namespace

// The key may be null, and comparing a std::string with a null pointer is undefined, so null is
// compared as an empty text.
bool Parameter_properties::is_key_string(const std::string &key) const { return key == text_or_empty(get_key()); }

const char *Parameter_properties::get_key() const {
  const char *name = get_name();
  return name && *name ? name : get_caption();
}

// Built on the first request that finds a format text and then kept, so a later change of the text
// does not reach it. Without a text the result is null and the next call asks again.
const Date_format *Parameter_properties_abstract::get_date_format() const {
  if (!date_format) {
    if (const char *text = get_format_text()) {
      date_format = std::make_unique<Date_format>(0, 0, '\0', false);
      date_format->set_format_string(text);
    }
  }
  return date_format.get();
}

// Kept in the same way as the date format, and built from the same text.
const Time_format *Parameter_properties_abstract::get_time_format() const {
  if (!time_format) {
    if (const char *text = get_format_text()) time_format = std::make_unique<Time_format>(text);
  }
  return time_format.get();
}

// The long and the short name stand in for each other. With both empty the result is an empty text
// and not null, which is why get_key tests the first character too. The pointer belongs to the
// string and is valid until that changes.
const char *Parameter_properties_string::get_name() const { return (name.empty() ? name_short : name).c_str(); }

const char *Parameter_properties_string::get_name_short() const {
  return (name_short.empty() ? name : name_short).c_str();
}

// The caption is consulted while the code is 0; a code already set takes precedence over it.
Units_code Parameter_properties_string::get_units_code() const {
  if (units.get() == 0) units.set_label(units_caption.c_str());
  return units.get();
}

bool Parameter_properties_string::setup_structure(Data_record &record, bool) {
  record.expect_string("name", name, 255);
  record.expect_string("name_short", name_short, 255);
  record.expect_string("caption", caption, 255);
  record.expect_string("hint", hint, 1023);
  record.expect_string("ontology", ontology, 1023);
  record.expect_enum("units", units);
  record.expect_string("units_caption", units_caption, 255);
  return true;
}

// Warning and error limits start out equal, so until one is changed no value lies between them.
Parameter_number_properties::Parameter_number_properties()
    : Parameter_range{-999999.0f, 999999.0f, -999999.0f, 999999.0f}, Parameter_format(0, 0, 3, 10) {}

bool Parameter_number_properties::setup_structure(Data_record &record, bool) {
  record.expect_float32("min_warning", min_warning);
  record.expect_float32("max_warning", max_warning);
  record.expect_float32("min_error", min_error);
  record.expect_float32("max_error", max_error);
  record.expect_nat8("precision", precision, 10);
  record.expect_nat8("radix", radix, 10);
  record.expect_nat16("width", width, 10);
  return true;
}

}  // namespace ORVEX

namespace legacy::ORVEX {

void declare_older_property_keys(::ORVEX::Data_record &record, ::ORVEX::Parameter_properties_string &properties,
                                 std::string &name_subsection, uint16_t &width, std::string &description_URL) {
  // Set before the units entry is declared, so the reader is in place when the record comes to
  // read a label.
  properties.units.set_label_reader(&units_code_from_label);
  record.expect_string("name", properties.name, 255);
  record.expect_string("name_short", properties.name_short, 255);
  record.expect_string("name_subsection", name_subsection, 255);
  record.expect_nat16("width", width, 10);
  record.expect_string("caption", properties.caption, 255);
  record.expect_string("hint", properties.hint, 1023);
  record.expect_string("description_URL", description_URL, 1023);
  record.expect_enum("units", properties.units);
  record.expect_string("units_caption", properties.units_caption, 255);
}

// Leaves out the width, which declare_older_property_keys declares, so using both on one record
// does not declare it twice.
void declare_older_number_keys(::ORVEX::Data_record &record, ::ORVEX::Parameter_number_properties &number) {
  record.expect_float32("min_warning", number.min_warning);
  record.expect_float32("max_warning", number.max_warning);
  record.expect_float32("min_error", number.min_error);
  record.expect_float32("max_error", number.max_error);
  record.expect_nat8("precision", number.precision, 10);
  record.expect_nat8("radix", number.radix, 10);
}

const char *Parameter_properties_interface::get_label() const {
  const char *name = get_name();
  return name && *name ? name : get_caption();
}

// Set at construction, so that a units caption can be resolved even if no record structure has
// been declared.
Parameter_properties_string::Parameter_properties_string() { units.set_label_reader(&units_code_from_label); }

// Without a subsection name of its own the parameter answers with whatever get_name gives.
const char *Parameter_properties_string::get_name_subsection() const {
  return name_subsection.empty() ? get_name() : name_subsection.c_str();
}

bool Parameter_properties_string::setup_structure(::ORVEX::Data_record &record, bool) {
  declare_older_property_keys(record, *this, name_subsection, width, description_URL);
  return true;
}

bool Parameter_number_properties::setup_structure(::ORVEX::Data_record &record, bool) {
  declare_older_number_keys(record, *this);
  return true;
}

}  // namespace legacy::ORVEX
