/*
 * Decides whether a path is included or excluded by an ordered list of wildcard rules. A rule
 * turns the outer separators of its pattern into flags when it is made; is_included then brings a
 * name into the same form, and is_included_path walks the rules from the front and lets the first
 * match decide, or the default when none matches. The include and exclude methods all end in
 * add_rule, where at_front therefore sets the priority.
 */
#include "orvex/OS/seclusion.h"

#include <algorithm>
#include <cstring>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/path_component_list.h"
#include "orvex/string/ascii.h"
#include "orvex/string/string_conversion.h"

namespace ORVEX {

namespace {

bool is_path_separator(char c) { return c == '/' || c == '\\'; }

char fold(char c, bool case_insensitive) { return case_insensitive ? ascii::to_lower(c) : c; }

}  // namespace

// ---- Seclusion::Clusion ------------------------------------------------------

Seclusion::Clusion::Clusion(std::uint8_t kind, const std::string &pattern_) : inclusive(kind), pattern(pattern_) {
  // "/build/" becomes "build" with rooted and directory_only set. A pattern of one repeated
  // separator turns empty, as find_first_not_of gives npos and erase then removes everything.
  if (!pattern.empty() && is_path_separator(pattern.front())) {
    clusion_flags |= rooted;
    const char first = pattern.front();
    pattern.erase(0, pattern.find_first_not_of(first));
  }
  // A drive such as "C:\" roots the pattern too.
  if (pattern.size() >= 3 && pattern[1] == ':' && is_path_separator(pattern[2])) clusion_flags |= rooted;
  if (!pattern.empty() && is_path_separator(pattern.back())) {
    clusion_flags |= directory_only;
    const char last = pattern.back();
    while (pattern.size() > 1 && pattern.back() == last) pattern.pop_back();
  }
}

// Orders by bytes, with a prefix first, so "ab" comes before "abc". Kind and flags are not
// compared: an include and an exclude rule with the same stored text are equal.
std::int32_t Seclusion::Clusion::compare(const Item &other) const {
  const auto *rule = dynamic_cast<const Clusion *>(&other);
  if (!rule) return Item::compare(other);
  const std::size_t shorter = std::min(pattern.size(), rule->pattern.size());
  for (std::size_t i = 0; i < shorter; ++i) {
    const auto a = static_cast<unsigned char>(pattern[i]);
    const auto b = static_cast<unsigned char>(rule->pattern[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  if (pattern.size() == rule->pattern.size()) return 0;
  return pattern.size() < rule->pattern.size() ? -1 : 1;
}

bool Seclusion::Clusion::is_key_string(const std::string &key) const { return key == pattern; }

const char *Seclusion::Clusion::append_to_string(std::string &buffer) const {
  buffer += inclusive ? "+ " : "- ";
  if (clusion_flags & rooted) buffer += '/';
  buffer += pattern;
  if (clusion_flags & directory_only) buffer += '/';
  return buffer.c_str();
}

// ---- Seclusion ---------------------------------------------------------------

Seclusion::Seclusion(bool case_insensitive_) : case_insensitive(case_insensitive_) {}

// The default is the opposite of the first rule: an inclusive pattern leaves out whatever no rule
// matches, an exclusive one lets it in. A null pattern adds no rule but still sets that default.
Seclusion::Seclusion(const char *pattern, bool case_insensitive_, bool inclusive)
    : case_insensitive(case_insensitive_), included_by_default(!inclusive) {
  if (pattern) add_rule(pattern, inclusive ? 1 : 0, false);
}

Seclusion::Seclusion(const std::wstring &pattern, bool case_insensitive_, bool inclusive)
    : Seclusion(OS::narrowed(pattern).c_str(), case_insensitive_, inclusive) {}

Seclusion::~Seclusion() = default;

bool Seclusion::add_rule(const std::string &pattern, std::uint8_t kind, bool at_front) {
  auto *rule = new Clusion(kind, pattern);
  if (at_front)
    prepend(rule);
  else
    append(rule);
  return true;
}

bool Seclusion::include_pattern_cstr(const char *pattern, bool at_front) {
  return add_rule(pattern ? pattern : "", 1, at_front);
}

bool Seclusion::include_pattern_wstr(const wchar_t *pattern, bool at_front) {
  return include_pattern_wstring(pattern ? pattern : L"", at_front);
}

bool Seclusion::include_pattern_wstring(const std::wstring &pattern, bool at_front) {
  return add_rule(OS::narrowed(pattern), 1, at_front);
}

bool Seclusion::exclude_pattern_cstr(const char *pattern, bool at_front) {
  return add_rule(pattern ? pattern : "", 0, at_front);
}

bool Seclusion::exclude_pattern_wstr(const wchar_t *pattern, bool at_front) {
  return exclude_pattern_wstring(pattern ? pattern : L"", at_front);
}

bool Seclusion::exclude_pattern_wstring(const std::wstring &pattern, bool at_front) {
  return add_rule(OS::narrowed(pattern), 0, at_front);
}

bool Seclusion::is_included(const OS::Directory_entry_name &name) const {
  const bool qualified = name.is_qualified(true);
  const bool is_directory = name.is_directory();
  std::string path = name.c_str();
  std::replace(path.begin(), path.end(), '\\', '/');
  // The root is cut off, as a leading separator is from the patterns: "C:\a\b" and "/a/b" both
  // become "a/b".
  if (path.size() >= 2 && path[1] == ':')
    path.erase(0, std::min<std::size_t>(3, path.size()));
  else if (!path.empty() && path.front() == '/')
    path.erase(0, 1);
  return is_included_path(path, is_directory, qualified);
}

bool Seclusion::is_included_path(const std::string &path, bool is_directory, bool qualified) const {
  auto it = iterator();
  for (Item *item = it->first(); item; item = it->next()) {
    const auto *rule = dynamic_cast<const Clusion *>(item);
    if (!rule) continue;
    bool applies = true;
    std::size_t start = 0;
    // Without component matching the flags are ignored and the pattern has to fit the whole path.
    if (component_matching) {
      if ((rule->clusion_flags & Clusion::directory_only) && !is_directory) applies = false;
      if ((rule->clusion_flags & Clusion::rooted) && !qualified) applies = false;
      if (applies) {
        // Compare with the path's last n components.
        const std::size_t n = 1 + std::count(rule->pattern.begin(), rule->pattern.end(), '/');
        std::size_t seen = 0;
        for (std::size_t i = path.size(); i-- > 0;)
          if (path[i] == '/' && ++seen == n) {
            start = i + 1;
            break;
          }
      }
    }
    if (applies && wildcard_match(path.c_str() + start, rule->pattern.c_str(), case_insensitive, 0))
      return rule->inclusive != 0;
  }
  return included_by_default;
}

bool Seclusion::is_included_wstring(const std::wstring &path, bool is_directory, bool qualified) const {
  return is_included_path(OS::narrowed(path), is_directory, qualified);
}

// Text and pattern end at a null character or at terminator, and a null pointer for either gives
// false. The only wildcard is '*'; a '?' matches just itself.
bool Seclusion::wildcard_match(const char *text, const char *pattern, bool case_insensitive, char terminator) {
  if (!text || !pattern) return false;
  const auto ended = [terminator](char c) { return c == 0 || c == terminator; };
  const auto same = [case_insensitive](char a, char b) {
    return fold(a, case_insensitive) == fold(b, case_insensitive);
  };
  std::size_t t = 0, p = 0;
  bool starred = false;
  std::size_t star_t = 0, star_p = 0;
  for (;;) {
    if (!ended(text[t])) {
      if (!ended(pattern[p]) && same(text[t], pattern[p])) {
        ++t;
        ++p;
      } else if (pattern[p] == '*') {
        if (ended(pattern[p + 1])) return true;
        ++p;
        // Remembers the latest '*': star_p is the pattern position after it, and star_t the place
        // from which the text can be tried again.
        starred = true;
        star_t = t;
        star_p = p;
      } else {
        if (!starred) return false;
        // Restarts the part after the '*' without moving the text back. This can pass over a
        // match, which the retry at the end of the text then finds.
        if (p != star_p) {
          p = star_p;
          if (same(text[t], pattern[p])) ++p;
        }
        ++t;
      }
    } else {
      if (ended(pattern[p])) return true;
      // With the text used up, each remaining '*' stands for nothing and is skipped; another
      // character calls for a retry.
      const char was = pattern[p++];
      if (was != '*') {
        if (!starred) return false;
        if (ended(text[star_t])) return false;
        // Each retry begins one character later, so the loop ends. "aaab" against "*aab" fails at
        // first and matches once the retry begins at index 1.
        t = star_t;
        p = star_p;
        ++star_t;
      }
    }
  }
}

// ---- Inclusion ---------------------------------------------------------------

Inclusion::Inclusion(const std::wstring &pattern, bool case_insensitive) : Seclusion(pattern, case_insensitive, true) {}

// A null pattern adds no rule, so nothing is included until one is added.
Inclusion::Inclusion(const char *pattern, bool case_insensitive) : Seclusion(pattern, case_insensitive, true) {}

}  // namespace ORVEX
