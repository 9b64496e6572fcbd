#pragma once
// The properties of one value of a parameter file or one column of a table:
// name, short name, caption, hint, ontology term, units, warning and error
// ranges, and the width, start, precision and radix with which it is shown.
// Texts answered by the queries stay valid while the object is unchanged; a
// null text means none.

#include <cstdint>
#include <memory>
#include <string>

#include "orvex/chronometry/date_format.h"
#include "orvex/chronometry/time_format.h"
#include "orvex/units/units_clad.h"
#include "orvex/validate/labeled_units_enum.h"
#include "orvex/validate/parameter_abstract.h"

namespace ORVEX {

class Data_record;

// What can be asked of a described value. Every query answers none (or 0)
// unless an implementation says otherwise. Not deleted through this
// interface (its destructor is not virtual).
class Field {
public:
  virtual const char *get_name() const { return nullptr; }
  virtual const char *get_name_short() const { return nullptr; }
  virtual const char *get_caption() const { return nullptr; }
  virtual const char *get_hint() const { return nullptr; }
  virtual const char *get_reserved() const { return nullptr; }
  virtual const char *get_ontology() const { return nullptr; }
  virtual Units_code get_units_code() const { return 0; }
  virtual const char *get_units_caption() const { return nullptr; }
  virtual const char *get_format() const { return nullptr; }
  // The ZEB variable code of the value; 0 when it is tied to none.
  virtual uint32_t get_variable_code() const { return 0; }

protected:
  Field() = default;
  Field(const Field &) = default;
  Field &operator=(const Field &) = default;
  ~Field() = default;
};

class Parameter_properties : public virtual Field {
public:
  virtual ~Parameter_properties() = default;
  // Whether the key is get_key, compared byte by byte.
  virtual bool is_key_string(const std::string &key) const;
  // The name; when that is empty, the caption (possibly none).
  virtual const char *get_key() const;
  // Base: the field's format.
  virtual const char *get_format_text() const { return get_format(); }
  virtual const Date_format *get_date_format() const = 0;
  virtual const Time_format *get_time_format() const = 0;
};

// Properties whose date and time formats are made from the format text on
// first request and kept.
class Parameter_properties_abstract : public virtual Field, public virtual Parameter_properties {
public:
  // The format made from get_format_text on the first request that finds a
  // text; none without a text. Not remade when the text changes later.
  const Date_format *get_date_format() const override;
  const Time_format *get_time_format() const override;
  ~Parameter_properties_abstract() override = default;

protected:
  mutable std::unique_ptr<Date_format> date_format;
  mutable std::unique_ptr<Time_format> time_format;
};

class Parameter_properties_string : public virtual Field,
                                    public virtual Parameter_properties,
                                    public virtual Parameter_properties_abstract {
public:
  Parameter_properties_string() = default;
  Parameter_properties_string(const Parameter_properties_string &) = delete;
  Parameter_properties_string &operator=(const Parameter_properties_string &) = delete;
  ~Parameter_properties_string() override = default;

  // The name, or the short name when the name is empty.
  const char *get_name() const override;
  // The short name, or the name when the short name is empty.
  const char *get_name_short() const override;
  const char *get_caption() const override { return caption.c_str(); }
  const char *get_hint() const override { return hint.c_str(); }
  const char *get_ontology() const override { return ontology.c_str(); }
  virtual const std::string &get_ontology_string() const { return ontology; }
  // The units code; while it is 0 it is read from the units caption (and
  // kept, so that the "units" entry then writes it).
  Units_code get_units_code() const override;
  const char *get_units_caption() const override { return units_caption.c_str(); }
  virtual const std::string &get_units_caption_string() const { return units_caption; }
  // The text of the format source: the units caption.
  const char *get_format_text() const override { return format_source.c_str(); }

  // Declares "name", "name_short", "caption", "hint", "ontology", "units"
  // and "units_caption" in the record's current section.
  virtual bool setup_structure(Data_record &record, bool for_write);

  std::string name;
  std::string name_short;
  std::string caption;
  std::string hint;
  std::string ontology;
  mutable Labeled_units_enum units;
  std::string units_caption;
  const std::string &format_source = units_caption;
  uint32_t variable_code = 0;  // set by classes built on these properties
};

class Parameter_number_properties_interface {
public:
  virtual ~Parameter_number_properties_interface() = default;
  virtual float get_min_warning() const = 0;
  virtual float get_max_warning() const = 0;
  virtual float get_min_error() const = 0;
  virtual float get_max_error() const = 0;
  virtual uint8_t get_precision() const = 0;
  virtual uint8_t get_radix() const = 0;
};

class Parameter_number_properties : public Parameter_range,
                                    public Parameter_format,
                                    public virtual Parameter_number_properties_interface {
public:
  Parameter_number_properties();
  ~Parameter_number_properties() override = default;

  float get_min_warning() const override { return min_warning; }
  float get_max_warning() const override { return max_warning; }
  float get_min_error() const override { return min_error; }
  float get_max_error() const override { return max_error; }
  virtual uint16_t get_width() const { return width; }
  uint8_t get_precision() const override { return precision; }
  uint8_t get_radix() const override { return radix; }

  // Declares the ranges, "precision", "radix" and "width" in the record's
  // current section.
  virtual bool setup_structure(Data_record &record, bool for_write);
};

}  // namespace ORVEX

namespace legacy::ORVEX {

using ::ORVEX::Units_code;

// Declares the property keys of the older library generation in the
// record's current section: "name", "name_short", "name_subsection",
// "width", "caption", "hint", "description_URL", "units" (read by this
// generation's units labels) and "units_caption" (no "ontology").
void declare_older_property_keys(::ORVEX::Data_record &record, ::ORVEX::Parameter_properties_string &properties,
                                 std::string &name_subsection, uint16_t &width, std::string &description_URL);
// "min_warning", "max_warning", "min_error", "max_error", "precision" and
// "radix" (no "width").
void declare_older_number_keys(::ORVEX::Data_record &record, ::ORVEX::Parameter_number_properties &number);

// What the older generation's properties answer.
class Parameter_properties_interface {
public:
  virtual ~Parameter_properties_interface() = default;
  // The name when it is not empty, else the caption.
  virtual const char *get_label() const;
  virtual const char *get_name() const = 0;
  virtual const char *get_name_short() const = 0;
  virtual const char *get_name_subsection() const = 0;
  virtual uint16_t get_width() const = 0;
  virtual const char *get_caption() const = 0;
  virtual const char *get_hint() const = 0;
  virtual const char *get_description_URL() const = 0;
  virtual Units_code get_units_code() const = 0;
  virtual const char *get_units_caption() const = 0;
};

// The older generation's properties of a value: the newest ones with a
// subsection name, a width and a description address, under this
// generation's keys.
class Parameter_properties_string : public ::ORVEX::Parameter_properties_string,
                                    public virtual Parameter_properties_interface {
public:
  Parameter_properties_string();
  const char *get_name() const override { return ::ORVEX::Parameter_properties_string::get_name(); }
  const char *get_name_short() const override { return ::ORVEX::Parameter_properties_string::get_name_short(); }
  // The subsection name, or the name when it is empty.
  const char *get_name_subsection() const override;
  uint16_t get_width() const override { return width; }
  const char *get_caption() const override { return caption.c_str(); }
  const char *get_hint() const override { return hint.c_str(); }
  const char *get_description_URL() const override { return description_URL.c_str(); }
  // While 0, read once from the units caption by this generation's labels.
  Units_code get_units_code() const override { return ::ORVEX::Parameter_properties_string::get_units_code(); }
  const char *get_units_caption() const override { return units_caption.c_str(); }
  bool setup_structure(::ORVEX::Data_record &record, bool for_write) override;

  std::string name_subsection;
  uint16_t width = 0;
  std::string description_URL;
};

class Parameter_number_properties : public ::ORVEX::Parameter_number_properties {
public:
  bool setup_structure(::ORVEX::Data_record &record, bool for_write) override;
};

}  // namespace legacy::ORVEX
