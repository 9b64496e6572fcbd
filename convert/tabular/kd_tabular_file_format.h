#pragma once
// The tabular format description that the tabular convertors read and write:
// a description of a table's layout and columns (the base) with what ties
// the table to ZEB: metadata fields of the preamble or of workbook cells,
// station identification and per-year file naming, and for every column the
// ZEB variable, units, record code and statistic of its values.
//
// One template serves both description families: the newest
// (ORVEX::Tabular_format, KD_tabular_file_format) and the older one. A base
// must offer a nested Column (an Item that declares its keys with
// setup_structure), the owned column list `columns`, the virtual
// setup_parameters (record, for_write) that declares its keys and its column
// sections, the virtual make_column factory of its column sections, get_end
// and set_start. A base with a `format_file_type` (the older family; a
// labelled code with get_int32) gets the metadata fields' "worksheet" key,
// written only for Lotus123 (4) and Excel (5) descriptions.

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>

#include "orvex/container/item.h"
#include "orvex/container/unidirectional_list.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/vv_section.h"
#include "orvex/tabular/common_tabular_file_format.h"
#include "orvex/tabular/parameter_properties.h"
#include "orvex/tabular/tabular_codes.h"
#include "orvex/tabular/tabular_format.h"
#include "orvex/validate/labeled_units_enum.h"
#include "zeb/library/variable_code.h"

namespace ORVEX {

// Which statistic of a set record a column exports.
class Statistic_clad : public Tabular_code_clad {
public:
  enum : int32_t { value = 0, count, sum, min, max, mean, stddev, coefvar, sumsqrs, median, mode, initial, final };
  explicit Statistic_clad(int32_t initial_code = value);
};

}  // namespace ORVEX

// What a metadata field stands for.
class Field_data_clad : public ORVEX::Tabular_code_clad {
public:
  enum : int32_t {
    static_text = 0,
    ZEB_general_comment,
    ZEB_database_description,
    ZEB_generating_application,
    ZEB_location,
    ZEB_scalar_data,
    ZEB_timestamp,
    parent_path
  };
  explicit Field_data_clad(int32_t initial = static_text);
};

class Generating_application_var_clad : public ORVEX::Tabular_code_clad {
public:
  enum : int32_t { version = 0, description, build_date };
  explicit Generating_application_var_clad(int32_t initial = version);
};

// Which part of the station geolocation a location field holds.
class Location_var_clad : public ORVEX::Tabular_code_clad {
public:
  enum : int32_t {
    station_ID = 0,
    ISO_6709_2008,
    latitude_decimal_degrees,
    latitude_deg_min_sec,
    longitude_decimal_degrees,
    longitude_deg_min_sec,
    elevation_meters,
    elevation_feet,
    country_name,
    state_name,
    county_name,
    description,
    station_name,
    comment,
    station_number
  };
  explicit Location_var_clad(int32_t initial = station_ID);
};

// A single value of a text preamble or of a workbook cell.
class KD_metadata_field : public ORVEX::Item,
                          public ORVEX::Parameter_properties_string,
                          public ORVEX::Parameter_number_properties {
public:
  using Field_data_clad = ::Field_data_clad;
  using Generating_application_var_clad = ::Generating_application_var_clad;
  using Location_var_clad = ::Location_var_clad;

  KD_metadata_field();
  ~KD_metadata_field() override = default;

  // The property keys, then the field's own; file_type (the older family's
  // description file type, or -1) decides whether "worksheet" is written.
  bool setup_structure(ORVEX::Data_record &record, bool for_write) override;
  bool setup_structure(ORVEX::Data_record &record, bool for_write, int32_t file_type);
  // The item key is the description.
  bool is_key_string(const std::string &key) const override { return key == description; }
  const char *label_string(std::string &buffer) const override { return (buffer += description).c_str(); }
  // The field of a cell: one-based row and column, sheet name empty or equal.
  bool is_at(uint16_t one_based_row, uint16_t one_based_column, const std::string &sheet) const;

  std::string description;
  std::string sheet_name{"Sheet 1"};
  ORVEX::Relative_to_clad relative_to;
  bool every_page = false;
  uint16_t row = 0, col = 0, pos = 0;
  uint16_t caption_row = 0, caption_col = 0;
  Field_data_clad field;
  Location_var_clad location_variable;
  std::string static_text;
  uint8_t parent_path = 0;
  uint16_t database_entry_index = 0;  // "database_description" and "database_comment"
  Generating_application_var_clad generating_application_variable;
};

// The ZEB part of a column: how its values are stored in or taken from ZEB
// data records. variable_code and record_date bind members of the column
// (its properties' variable code and its time-stamp mark).
class KD_column_mapping {
public:
  virtual ~KD_column_mapping() = default;
  // Declares "variable_code" ... "missing_is_0" in the current section.
  void setup_mapping(ORVEX::Data_record &record, bool for_write, uint32_t &variable_code, bool &record_date);

  ORVEX::Labeled_units_enum ZEB_units_code{0};
  uint16_t ZEB_record_code = 0;
  ORVEX::Statistic_clad statistic;
  int16_t period = -1;  // -1: none
  bool missing_is_0 = false;
};

// The numbered "metadata_field" sections: reading one beyond the list adds a
// field.
class Metadata_fields_section_VV : public ORVEX::VV_container_enumerated_section {
public:
  Metadata_fields_section_VV(ORVEX::Unidirectional_list &fields, int32_t file_type);
  bool setup_element_structure(ORVEX::Data_record &record, bool for_write, uint16_t index) override;

private:
  int32_t file_type;
};

// The identification keys and the file-name extension, shared by both
// families (declared in the description's record).
struct KD_identification {
  std::string filename_extension;
  int16_t date_column = 0;
  int16_t ID_column = 0;
  int16_t name_column = 0;
  uint8_t extension_year_digits = 0;
  bool year_filename_suffix = false;

  void setup_structure(ORVEX::Data_record &record, const std::string &primary_section);
};

template <typename Base>
class KD_tabular_file_format_over : public Base, public KD_identification {
public:
  using Metadata_field = KD_metadata_field;

  class Column : public Base::Column, public KD_column_mapping {
  public:
    bool setup_structure(ORVEX::Data_record &record, bool for_write) override {
      const bool declared = Base::Column::setup_structure(record, for_write);
      setup_mapping(record, for_write, this->variable_code, this->timestamp);
      return declared;
    }
    // A column mapped to a variable holds that variable's values, dates among
    // them (an anthesis date is no time stamp of its row): its units do not
    // make it the time stamp, only its ontology or its own key does.
    bool detect_timestamp() override {
      if (this->variable_code == 0) return Base::Column::detect_timestamp();
      if (this->ontology.find("timestamp") != std::string::npos) this->timestamp = true;
      return true;
    }
    // The caption of its units: its own, else describe(units code) when it
    // has a code; in parentheses when asked.
    template <typename Describe>
    std::string units_caption_shown(bool in_parentheses, Describe &&describe) const {
      std::string units = this->units_caption;
      if (units.empty() && this->get_units_code() != 0) units = describe(this->get_units_code());
      return in_parentheses ? "(" + units + ")" : units;
    }
    // How many table columns its values take: its spread for a layered or
    // short-property variable code, else 1.
    int copies() const {
      const bool spreads =
          (this->variable_code & (ZEB::variable_code_is_layered | ZEB::variable_code_is_short_property)) != 0;
      return spreads && this->spread > 0 ? this->spread : 1;
    }
    ~Column() override = default;
  };

  KD_tabular_file_format_over() = default;
  ~KD_tabular_file_format_over() override = default;

  bool setup_parameters(ORVEX::Data_record &record, bool for_write) override {
    const bool declared = Base::setup_parameters(record, for_write);
    const std::string primary = record.get_primary_section_name();
    record.set_current_section(primary);
    record.expect_enumerated_section(std::make_unique<Metadata_fields_section_VV>(metadata_fields, file_type()));
    KD_identification::setup_structure(record, primary);
    return declared;
  }
  typename Base::Column *make_column() const override { return new Column; }
  // The year suffix asks for four year digits, whatever the file said.
  bool get_end() override {
    if (year_filename_suffix) extension_year_digits = 4;
    return Base::get_end();
  }
  bool set_start() override { return Base::set_start(); }

  // The first field of a cell (one-based row and column), or none.
  Metadata_field *find_metadata_field(uint16_t row, uint16_t column, const std::string &sheet) const {
    auto it = metadata_fields.iterator();
    for (ORVEX::Item *item = it->first(); item; item = it->next())
      if (auto *field = dynamic_cast<Metadata_field *>(item); field && field->is_at(row, column, sheet)) return field;
    return nullptr;
  }

  ORVEX::Unidirectional_list metadata_fields{false, true};

private:
  int32_t file_type() const {
    if constexpr (requires(const Base &base) { base.format_file_type; })
      return this->format_file_type.get_int32();
    else
      return -1;
  }
};

using KD_tabular_file_format = KD_tabular_file_format_over<ORVEX::Tabular_format>;
// The older form of the description (the stream-gauge importer's).
using KD_common_tabular_file_format = KD_tabular_file_format_over<ORVEX::Common_tabular_file_format>;
