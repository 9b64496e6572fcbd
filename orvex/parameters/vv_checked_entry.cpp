/*
 * Declares entries in a record's current section that test a text before their variable takes it.
 * The expect functions go through declare, which looks the key up and builds an entry only for a
 * new one. For strings, names and labels that entry wraps the plain entry, while hexadecimal words
 * have an entry class of their own. The hexadecimal entry and the label check refer to the
 * caller's variable, which has to live as long as they are used.
 */
#include "orvex/parameters/vv_checked_entry.h"

#include <cstdio>
#include <functional>

#include "orvex/OS/smart_file_name.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/vv_filename_entry.h"
#include "orvex/quality/enum_abstract.h"
#include "orvex/string/ascii.h"

namespace ORVEX {
namespace {

// An entry that hands a text to the entry it holds only when the check
// accepts it; everything else is the held entry's.
class Checked_entry final : public VV_abstract_entry {
public:
  using Check = std::function<bool(std::string_view text)>;
  Checked_entry(std::unique_ptr<VV_abstract_entry> held, Check check)
      : held(std::move(held)), check(std::move(check)) {}

  const char *label_string(std::string &buffer) const override { return held->label_string(buffer); }
  const char *key_string(std::string &buffer) const override { return held->key_string(buffer); }
  bool is_key_cstr(const char *key) const override { return held->is_key_cstr(key); }
  bool is_key_string(const std::string &key) const override { return held->is_key_string(key); }
  const char *append_to_string(std::string &buffer) const override { return held->append_to_string(buffer); }
  bool write(std::ostream &out) const override { return held->write(out); }
  bool write_description(std::ostream &out) const override { return held->write_description(out); }
  const char *get_key(std::string &buffer) const override { return held->get_key(buffer); }
  // The answer is true for a refused text as well, so a caller can't tell from it whether the
  // variable changed.
  bool set_str(const char *text) override {
    if (check(text ? text : "")) held->set_str(text);
    return true;
  }
  uint16_t get_max_strlen() const override { return held->get_max_strlen(); }
  uint32_t get_type() const override { return held->get_type(); }

private:
  std::unique_ptr<VV_abstract_entry> held;
  Check check;
};

// A word in lower-case hexadecimal; read only from hexadecimal digits.
class Hexadecimal_word_entry final : public VV_base_entry {
public:
  Hexadecimal_word_entry(std::string_view key, uint32_t &word) : VV_base_entry(key, 8, {}, {}), word(word) {}
  const char *append_to_string(std::string &buffer) const override {
    // Room for the eight digits of 32 bits and the closing zero; 255 gives "ff" and 0 gives "0",
    // without padding.
    char text[9];
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(word));
    return (buffer += text).c_str();
  }
  bool set_str(const char *text) override {
    // Blanks go at both ends, a carriage return also at the end.
    const std::string_view digits = ascii::trimmed_end(ascii::trimmed(text ? text : ""), " \t\r");
    // A ninth digit would push bits out of the 32-bit value, so nine are refused even when the
    // first is 0.
    if (digits.empty() || digits.size() > 8) return true;
    uint32_t value = 0;
    for (const char c : digits) {
      const int digit = ascii::hex_digit_value(c);
      if (digit < 0) return true;
      // Each digit moves the earlier ones up by four bits: "1f" gives 1, then 1 * 16 + 15 = 31.
      value = value << 4 | static_cast<uint32_t>(digit);
    }
    // Assigned only after the whole text has been checked, so "12g4" leaves no half-read value
    // behind.
    word = value;
    return true;
  }
  uint32_t get_type() const override { return VV_type::nat32; }

private:
  uint32_t &word;
};

// make runs before this returns and isn't kept, so the callers' lambdas may capture by reference.
// Without a current section the result is null and nothing is built.
VV_abstract_entry *declare(Data_record &record, std::string_view key,
                           const std::function<std::unique_ptr<VV_abstract_entry>()> &make) {
  VV_Section *section = record.get_current_section();
  if (!section) return nullptr;
  if (VV_abstract_entry *existing = section->find_entry(std::string(key))) return existing;
  return section->append_entry(make());
}

Checked_entry::Check no_longer_than(uint16_t max_length) {
  // max_length is copied because the check outlives this call. The limit itself is allowed: with
  // 5, "ABCDE" passes and "ABCDEF" doesn't.
  return [max_length](std::string_view text) { return text.size() <= max_length; };
}

}  // namespace

VV_abstract_entry *expect_bounded_string(Data_record &record, std::string_view key, std::string &variable,
                                         uint16_t max_length) {
  return declare(record, key, [&] {
    return std::make_unique<Checked_entry>(std::make_unique<VV_string_entry>(key, variable, max_length),
                                           no_longer_than(max_length));
  });
}

VV_abstract_entry *expect_bounded_directory_entry_name(Data_record &record, std::string_view key,
                                                       OS::Directory_entry_name &path, uint16_t max_length) {
  return declare(record, key, [&] {
    return std::make_unique<Checked_entry>(std::make_unique<VV_directory_entry_entry>(key, path, max_length),
                                           no_longer_than(max_length));
  });
}

VV_abstract_entry *expect_bounded_filename(Data_record &record, std::string_view key,
                                           legacy::ORVEX::File_name &file_name, uint16_t max_length) {
  return declare(record, key, [&] {
    return std::make_unique<Checked_entry>(std::make_unique<VV_filename_entry>(key, file_name, max_length),
                                           no_longer_than(max_length));
  });
}

VV_abstract_entry *expect_hexadecimal_word(Data_record &record, std::string_view key, uint32_t &variable) {
  return declare(record, key, [&] { return std::make_unique<Hexadecimal_word_entry>(key, variable); });
}

VV_abstract_entry *expect_known_label(Data_record &record, std::string_view key, Enum_abstract &enumeration) {
  return declare(record, key, [&] {
    // The check is stored in the entry, so it captures a copy of this pointer and no reference to
    // a local.
    Enum_abstract *known = &enumeration;
    return std::make_unique<Checked_entry>(std::make_unique<VV_enum_entry>(key, enumeration),
                                           [known](std::string_view text) {
                                             const std::string label(text);
                                             // The label is tested by setting it, so the current
                                             // number is saved and put back either way; after a
                                             // match the held entry makes the lasting assignment.
                                             const int32_t kept = known->get_int32();
                                             const bool matched = known->set_label(label.c_str());
                                             known->set_int32(kept);
                                             return matched;
                                           });
  });
}

void expect_hexadecimal_word_array(Data_record &record, std::string_view name, uint32_t *words, uint16_t first,
                                   uint16_t last) {
  record.set_current_section(name);
  // The 32-bit index ends the loop even when last is 65535, where a 16-bit one would wrap to 0.
  // With first above last no entry is declared, though the section has been selected.
  for (uint32_t index = first; index <= last; ++index)
    expect_hexadecimal_word(record, std::to_string(index), words[index]);
}

}  // namespace ORVEX
