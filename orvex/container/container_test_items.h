#pragma once
// Items for the container tests: a key text, selection and check marks, an
// optional numeric key, and a tally that counts constructions and deletions.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orvex/container/container.h"
#include "orvex/container/item.h"

namespace container_test {

struct Tally {
  int alive = 0;
  int deleted = 0;
};

class Probe : public ORVEX::Item {
public:
  Probe(Tally &tally, std::string key, bool selected = false, bool checked = false)
      : tally(tally), key(std::move(key)), selected(selected), checked(checked) {
    ++tally.alive;
  }
  ~Probe() override {
    --tally.alive;
    ++tally.deleted;
  }
  Item *clone() const override {
    if (!cloneable) return nullptr;
    auto *copy = new Probe(tally, key + "'", selected, checked);
    return copy;
  }
  const char *append_to_string(std::string &buffer) const override { return (buffer += key).c_str(); }
  bool is_key_cstr(const char *text) const override { return text && key == text; }
  bool is_key_nat32(uint32_t value) const override { return number && *number == value; }
  uint32_t get_key_nat32() const override { return number ? *number : Item::get_key_nat32(); }
  bool is_selected() const override { return selected; }
  bool is_checked() const override { return checked; }
  bool set_selected(bool value) override { return selected = value; }
  bool set_checked(bool value) override { return checked = value; }

  Tally &tally;
  std::string key;
  bool selected;
  bool checked;
  bool cloneable = true;
  std::optional<uint32_t> number;
  int tag = 0;  // tells equal items apart
};

// The key texts of a container's items in iteration order.
inline std::vector<std::string> keys_of(const ORVEX::Container &container) {
  std::vector<std::string> keys;
  auto it = container.iterator();
  for (ORVEX::Item *item = it->first(); item; item = it->next()) {
    std::string text;
    item->append_to_string(text);
    keys.push_back(text);
  }
  return keys;
}

// The key texts met walking backwards from the last item.
inline std::vector<std::string> keys_backwards(const ORVEX::Container &container) {
  std::vector<std::string> keys;
  auto it = container.iterator();
  for (ORVEX::Item *item = it->last(); item; item = it->prev()) {
    std::string text;
    item->append_to_string(text);
    keys.push_back(text);
  }
  return keys;
}

using Keys = std::vector<std::string>;

}  // namespace container_test
