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
