#pragma once
// Periods of a run: an initiation date, a completion date, a level, a name
// and a count of increments.

#include "orvex/container/item.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace VD {

class Period : public virtual ORVEX::Item {
public:
  // 0 when both periods have the same level and initiation, else -1.
  int32_t compare(const ORVEX::Item &other) const override = 0;
  virtual bool complete(double completion) = 0;
  virtual bool write(std::ostream &out, uint16_t indentation) const = 0;
  virtual bool increment() = 0;
  virtual uint32_t get_count() const = 0;
  ~Period() override = default;
  using ORVEX::Item::write;
};

class Period_clad : public virtual Period {
protected:
  double initiation;        // date (YYYYDDD as float64)
  double completion = 0.0;  // set by complete
  uint8_t level;
  std::string name;
  uint32_t count = 0;

public:
  Period_clad(double initiation, uint8_t level, const std::string &name);

  int32_t compare(const ORVEX::Item &other) const override;
  bool complete(double completion) override;
  // "- period:", "  name: ", "  initiation: ", "  completion: ", each line
  // indented by the given number of blanks, then an empty line.
  bool write(std::ostream &out, uint16_t indentation) const override;
  bool increment() override;
  uint32_t get_count() const override { return count; }

  double get_initiation() const { return initiation; }
  double get_completion() const { return completion; }
  uint8_t get_level() const { return level; }
  const std::string &get_name() const { return name; }
};

}  // namespace VD
