#pragma once
// Name filters: an ordered list of wildcard rules, each an inclusion or an
// exclusion; the first rule that matches an entry decides, and a default
// verdict applies when none does.

#include <cstdint>
#include <string>

#include "orvex/container/item.h"
#include "orvex/container/unidirectional_list.h"

namespace ORVEX {

namespace OS {
class Directory_entry_name;
}

class Seclusion : public Unidirectional_list {
public:
  // One rule.
  class Clusion : public Item {
  public:
    static constexpr std::uint8_t directory_only = 0x01;
    static constexpr std::uint8_t rooted = 0x02;

    // kind 1 inclusion, 0 exclusion.
    Clusion(std::uint8_t kind, const std::string &pattern);

    std::int32_t compare(const Item &other) const override;
    bool is_key_string(const std::string &key) const override;
    // "+ " or "- ", "/" when rooted, the pattern, "/" when directory-only.
    const char *append_to_string(std::string &buffer) const override;

    bool is_directory_pattern() const { return (clusion_flags & directory_only) != 0; }
    bool is_rooted() const { return (clusion_flags & rooted) != 0; }

    std::uint8_t inclusive = 0;
    std::string pattern;
    std::uint8_t clusion_flags = 0;
  };

  // The option group that fills a filter from command-line options
  // (seclusion_arguments.h).
  class Arguments;

  explicit Seclusion(bool case_insensitive);
  // The pattern (when given) becomes the one rule, an inclusion when
  // inclusive is set; entries no rule matches are included when it is not.
  Seclusion(const char *pattern, bool case_insensitive, bool inclusive);
  Seclusion(const std::wstring &pattern, bool case_insensitive, bool inclusive);
  ~Seclusion() override;

  bool add_rule(const std::string &pattern, std::uint8_t kind, bool at_front);
  bool include_pattern_cstr(const char *pattern, bool at_front = false);
  bool include_pattern_wstr(const wchar_t *pattern, bool at_front = false);
  bool include_pattern_wstring(const std::wstring &pattern, bool at_front = false);
  bool exclude_pattern_cstr(const char *pattern, bool at_front = false);
  bool exclude_pattern_wstr(const wchar_t *pattern, bool at_front = false);
  bool exclude_pattern_wstring(const std::wstring &pattern, bool at_front = false);
  // The same under the names the option groups and later tools use.
  bool add_pattern(const std::string &pattern, bool inclusive, bool at_front) {
    return add_rule(pattern, inclusive ? 1 : 0, at_front);
  }
  bool include_pattern(const char *pattern, bool at_front = false) { return include_pattern_cstr(pattern, at_front); }
  bool include_pattern_wide(const std::wstring &pattern, bool at_front = false) {
    return include_pattern_wstring(pattern, at_front);
  }
  bool include_pattern_string(const std::string &pattern, bool at_front = false) {
    return include_pattern_cstr(pattern.c_str(), at_front);
  }
  bool exclude_pattern(const char *pattern, bool at_front = false) { return exclude_pattern_cstr(pattern, at_front); }
  bool exclude_pattern_wide(const std::wstring &pattern, bool at_front = false) {
    return exclude_pattern_wstring(pattern, at_front);
  }
  bool exclude_pattern_string(const std::string &pattern, bool at_front = false) {
    return exclude_pattern_cstr(pattern.c_str(), at_front);
  }

  // Appends the patterns of a pattern file (seclusion_arguments.cpp): one
  // per line, "#" or ";" starts a comment, "+ " and "- " prefixes choose the
  // kind (a "-" line is always an exclusion). The number of patterns added.
  std::uint32_t load_patterns(const std::string &file_name, bool inclusive);
  // The same for a seclusion file named by a C text; 0 when it cannot be opened.
  int load_file(const char *file_name, bool inclusive);

  // Decides for a name (asks it whether it is a qualified directory).
  bool is_included(const OS::Directory_entry_name &name) const;
  // Decides for a path whose separators are '/', without drive or leading '/'.
  bool is_included_path(const std::string &path, bool is_directory, bool qualified) const;
  bool is_included_wstring(const std::wstring &path, bool is_directory, bool qualified) const;
  // The same under the names the later tools use.
  bool is_matching(const std::string &name, bool is_directory, bool qualified) const {
    return is_included_path(name, is_directory, qualified);
  }
  bool is_matching_text(const char *name, bool is_directory, bool qualified) const {
    return name && is_included_path(name, is_directory, qualified);
  }
  bool is_matching_wide(const std::wstring &name, bool is_directory, bool qualified) const {
    return is_included_wstring(name, is_directory, qualified);
  }
  bool is_matching_entry_name(const OS::Directory_entry_name &name) const { return is_included(name); }
  bool default_answer() const { return included_by_default; }

  // Only '*' is special; a NUL or the terminator ends text and pattern alike.
  static bool wildcard_match(const char *text, const char *pattern, bool case_insensitive, char terminator = 0);

  std::uint8_t case_insensitive = 0;
  bool component_matching = true;
  bool included_by_default = false;
};

// A filter holding exactly one inclusion rule.
class Inclusion : public Seclusion {
public:
  Inclusion(const std::wstring &pattern, bool case_insensitive);
  Inclusion(const char *pattern, bool case_insensitive);
};

}  // namespace ORVEX
