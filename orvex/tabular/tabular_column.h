#pragma once
// The description of one column of a table: its parameter properties (name,
// captions, units, ranges, width and start), its data type, its place in a
// workbook, how many table columns it spans, a fixed text and whether it is
// the table's time stamp.

#include <cstdint>
#include <string>

#include "orvex/tabular/delineation.h"
#include "orvex/tabular/parameter_properties.h"
#include "orvex/tabular/tabular_codes.h"

namespace ORVEX {

class Data_record;

class Tabular_column : public Parameter_properties_string, public Parameter_number_properties {
public:
  // The column keys of the newest descriptions that a build declares; a key
  // it lacks is read as an unexpected entry (binding nothing) and never
  // written.
  struct Key_set {
    bool position = true;  // "position", the other key of "start"
    bool number = true;
    bool parent_path = true;
    bool static_text = true;
    // The reading of units labels ("units", "units_code", a units caption).
    Labeled_units_enum::Label_reader units_label_reader = nullptr;
    // The report format editor's columns (the older library generation):
    // the older property and number keys, "label" (the name) also written,
    // then "start", "data_type", "spread", "columns", "missing", "sheet".
    bool older_generation = false;
  };
  static const Key_set newest_keys;
  // The weather-generator converter's columns: none of the four; its
  // older reading of units labels.
  static const Key_set weather_generator_keys;
  static const Key_set report_format_editor_keys;

  Tabular_column() = default;
  ~Tabular_column() override = default;

  // Marks the column a time stamp when its ontology holds "timestamp", or
  // when its units are a date or time (0x1000 to 0x1BFF); otherwise the mark
  // stays. True.
  virtual bool detect_timestamp();
  // Declares the column keys in the record's current section: the
  // properties' keys, then "start"/"position", "number", "data_type",
  // "spread", "sheet", "parent_path", "static_text" (those of the key set);
  // when reading also the older keys "label", "units_code" and "description".
  bool setup_structure(Data_record &record, bool for_write) override;
  // The keys of the column's spread, declared after "data_type": "spread"
  // (the table columns spanned) in this form, the flag `spreads` in the
  // older generation's. True.
  virtual bool setup_spread_structure(Data_record &record, bool for_write);
  virtual bool is_timestamp() const { return timestamp; }

  Data_type_clad data_type{Data_type_clad::character};
  Delineation_sheet sheet_position;
  uint16_t spread = 0;  // table columns the column spans
  uint8_t parent_path = 0;
  std::string static_text;
  bool timestamp = false;
  // Of the report format editor's columns: its further property texts, the
  // table columns it spans, its missing-value text, and whether setting it
  // up for writing leaves "label" out.
  std::string name_subsection;
  std::string description_URL;
  int16_t columns = 0;
  std::string missing = "missing";
  bool without_label = false;
  // Whether the column spreads over table columns: the older generation's
  // "spread", a flag.
  bool spreads = false;
  const Key_set *keys = &newest_keys;  // not owned, never null
};

}  // namespace ORVEX
