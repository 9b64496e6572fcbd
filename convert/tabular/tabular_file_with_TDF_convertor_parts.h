#pragma once
// What the parts of the tabular convertor share: the import with its columns
// (tabular_file_with_TDF_convertor.cpp), the export
// (tabular_file_with_TDF_convertor_export.cpp) and the export layout
// (tabular_file_with_TDF_convertor_export_layout.cpp). Included by those
// files only.

#include <cstdint>
#include <string>
#include <vector>

#include "convert/tabular/delineated_data_record.h"
#include "orvex/tabular/tabular_codes.h"
#include "orvex/units/units_codes.h"

namespace ZEB::tdf_convertor_parts {

using ORVEX::Data_type_clad;

// Units codes of the date parts and coordinates a column can hold, beyond
// those ORVEX::units_code names.
constexpr std::uint32_t units_day_of_month = 0x1020;
constexpr std::uint32_t units_day_of_year = 0x1040;
constexpr std::uint32_t units_month = 0x1200;
constexpr std::uint32_t units_hour = 0x1800;
constexpr std::uint32_t units_second = 0x1600;
constexpr std::uint32_t units_longitude = 0x4003;
constexpr std::uint32_t units_latitude = 0x4004;

std::vector<ORVEX::Tabular_data_column *> as_data_columns(const auto &columns) {
  std::vector<ORVEX::Tabular_data_column *> list;
  list.reserve(columns.size());
  for (const auto &column : columns) list.push_back(column.get());
  return list;
}

}  // namespace ZEB::tdf_convertor_parts
