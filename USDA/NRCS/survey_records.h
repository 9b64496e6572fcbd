#pragma once
// The rows of the soil survey's tabular text tables (the Access
// import/export layout: "|" between fields, texts in double quotes, no header
// line): map units, components, horizons and horizon texture groups. Each
// record declares the table's columns in file order; a row's fields are
// assigned to them in that order.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "USDA/NRCS/survey_enumerations.h"

namespace USDA_NRCS {

enum class Column_type : uint8_t { text, int8, uint8, uint16, uint32, float32, enumeration, yes_no };

struct Column {
  std::string name;
  Column_type type;
  uint16_t length;  // longest text kept
};

// Splits one line of an import/export table: fields between "|" outside
// double quotes, the quotes removed ("" inside quotes is one quote).
void split_import_export_line(std::string_view line, std::vector<std::string_view> &fields,
                              std::string &unquoted_storage);

class Survey_record {
public:
  Survey_record(std::string_view section_name, std::string_view file_name, const std::vector<Column> &columns);
  virtual ~Survey_record() = default;
  // Empty texts, zero numbers.
  void reset();
  // The fields in column order; fewer fields leave the remaining columns as
  // they were, extra fields are ignored. Texts are cut to their length.
  void assign(std::span<const std::string_view> fields);
  // The values of another record of the same table.
  void copy_values_from(const Survey_record &other) { values = other.values; }
  // Splits the line and assigns its fields.
  void assign_line(std::string_view line);
  // The column's position, -1 when the record has no such column.
  int32_t column_index(std::string_view name) const;
  const std::string &text(int32_t column) const { return values[static_cast<std::size_t>(column)]; }
  const std::string &text(std::string_view name) const;
  // The column's number (0 when empty or not a number), held at the column's width.
  double number(std::string_view name) const;

  const std::string section_name;  // "mapunit", "component", "chorizon", "chtexturegrp"
  const std::string file_name;     // "mapunit.txt" ...
  const std::vector<Column> &columns;

protected:
  std::vector<std::string> values;
};

class Mapunit_record : public Survey_record {
public:
  Mapunit_record();
  const std::string &mukey() const { return text(mukey_column); }
  static const std::vector<Column> &layout();

private:
  int32_t mukey_column;
};

class Component_record : public Survey_record {
public:
  Component_record();
  const std::string &cokey() const { return text(cokey_column); }
  const std::string &mukey() const { return text(mukey_column); }
  uint8_t comppct_r() const { return static_cast<uint8_t>(number("comppct_r")); }
  int32_t nirrcapcl() const;
  int32_t irrcapcl() const;
  int32_t hydgrp() const;
  int32_t compkind() const;
  static const std::vector<Column> &layout();

private:
  int32_t cokey_column;
  int32_t mukey_column;
};

class CHorizon_record : public Survey_record {
public:
  CHorizon_record();
  const std::string &chkey() const { return text(chkey_column); }
  const std::string &cokey() const { return text(cokey_column); }
  static const std::vector<Column> &layout();

private:
  int32_t chkey_column;
  int32_t cokey_column;
};

class CHtexturegrp_record : public Survey_record {
public:
  CHtexturegrp_record();
  const std::string &chkey() const { return text(chkey_column); }
  const std::string &texture() const { return text(0); }
  static const std::vector<Column> &layout();

private:
  int32_t chkey_column;
};

}  // namespace USDA_NRCS
