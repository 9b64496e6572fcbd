#pragma once
// Test helper: a receiver that records what an emitter tells it, one line per
// call ("begin <target>", "end <target>", "<key> <date-time> <value> <units>
// <variable>", units and variable in hexadecimal).

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "orvex/convert/emitter.h"

namespace test_support {

class Recording_receiver : public ORVEX::Receiver {
public:
  std::int32_t take_value(float value, std::uint32_t units, double date_time, const std::string &label,
                          std::uint32_t variable) override {
    char line[256];
    std::snprintf(line, sizeof line, " %.0f %.4g %X %X", date_time, static_cast<double>(value), units, variable);
    calls.push_back(label + line);
    return 0;
  }
  std::int32_t take_values(const ORVEX::Dynamic_array<float> &, std::uint32_t, double, const std::string &,
                           std::uint32_t) override {
    return -1;
  }
  bool activate_target(const std::string &name) override {
    calls.push_back("begin " + name);
    return true;
  }
  const char *get_target_name(std::string &name) const override { return name.c_str(); }
  bool deactivate_target(const std::string &name) override {
    calls.push_back("end " + name);
    return true;
  }
  std::vector<std::string> calls;
};

}  // namespace test_support
