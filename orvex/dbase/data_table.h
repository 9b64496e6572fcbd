#pragma once
// A data source made of numbered records that can be walked: the common
// interface of the table kinds (dBase files, spreadsheets, tabular text).

#include <cstdint>

#include "orvex/parameters/data_source.h"

namespace ORVEX {

class Data_table : public Data_source_abstract {
public:
  using Data_source_abstract::Data_source_abstract;
  ~Data_table() override = default;

  virtual bool goto_first() = 0;
  virtual bool goto_index(std::uint32_t index_0_based) = 0;
  virtual bool goto_last() = 0;
  virtual bool goto_next(std::uint32_t count = 1) = 0;
  virtual std::uint32_t get_current_index_0_based() = 0;
  virtual std::int32_t get_record_count() = 0;
  // Adds the record at the end; the new record count.
  virtual std::int32_t append(Data_record &record) = 0;
  // Marks the current record deleted; its number.
  virtual std::int32_t delete_record() = 0;
  virtual bool reset() = 0;
};

}  // namespace ORVEX
