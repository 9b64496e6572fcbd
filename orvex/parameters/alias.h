#pragma once
// An alternative key of a parameter-file entry: a file that still uses an
// older key name reaches the declared entry of the actual key.

#include <string>
#include <string_view>

#include "orvex/container/item.h"

namespace ORVEX {

class Alias : public Item {
public:
  Alias(std::string_view actual_key, std::string_view alias_text) : actual(actual_key), alias(alias_text) {}
  ~Alias() override = default;

  // The alias text: lists find an alias by it.
  const char *key_string(std::string &buffer) const override;
  bool is_key_string(const std::string &key) const override { return key == alias; }
  bool is_key_cstr(const char *key) const override { return key && alias == key; }
  const char *label_string(std::string &buffer) const override;
  const std::string &get_key() const { return alias; }
  const std::string &get_actual() const { return actual; }

private:
  std::string actual;
  std::string alias;
};

}  // namespace ORVEX
